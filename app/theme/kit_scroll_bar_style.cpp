#include "theme/kit_scroll_bar_style.h"

#include "theme/app_theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

KitScrollBarStyle::KitScrollBarStyle(QStyle* base)
    : QProxyStyle(base)
{
}

void KitScrollBarStyle::install()
{
    if (qobject_cast<KitScrollBarStyle*>(QApplication::style()))
        return;
    // The proxy takes the current style; the application takes the proxy.
    QApplication::setStyle(new KitScrollBarStyle(QApplication::style()));
}

int KitScrollBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kExtent;
    case PM_ScrollBarSliderMin:
        return kMinimumThumb;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int KitScrollBarStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const
{
    // A click on the track jumps to it, as the thumb has no arrows to step with.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition)
        return true;
    if (hint == SH_ScrollBar_ContextMenu)
        return false;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect KitScrollBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                        const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect whole = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? whole.width() : whole.height();
    const int range = bar->maximum - bar->minimum;
    int thumb = length;
    if (range > 0)
        thumb = std::clamp(int(qint64(length) * bar->pageStep / (range + bar->pageStep)), std::min(kMinimumThumb, length), length);
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                              bar->upsideDown);
    switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
        return {};
    case SC_ScrollBarGroove:
        return whole;
    case SC_ScrollBarSlider:
        return horizontal ? QRect(whole.left() + start, whole.top(), thumb, whole.height())
                          : QRect(whole.left(), whole.top() + start, whole.width(), thumb);
    case SC_ScrollBarSubPage:
        return horizontal ? QRect(whole.left(), whole.top(), start, whole.height())
                          : QRect(whole.left(), whole.top(), whole.width(), start);
    case SC_ScrollBarAddPage:
        return horizontal ? QRect(whole.left() + start + thumb, whole.top(), length - start - thumb, whole.height())
                          : QRect(whole.left(), whole.top() + start + thumb, whole.width(), length - start - thumb);
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

QStyle::SubControl KitScrollBarStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                            const QPoint& point, const QWidget* widget) const
{
    if (control != CC_ScrollBar)
        return QProxyStyle::hitTestComplexControl(control, option, point, widget);
    for (SubControl sub : { SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage }) {
        if (subControlRect(control, option, sub, widget).contains(point))
            return sub;
    }
    return SC_None;
}

void KitScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                           const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum)
        return; // nothing to scroll: no thumb
    const bool active = (bar->state & (State_MouseOver | State_Sunken)) || bar->activeSubControls == SC_ScrollBarSlider;
    const qreal thickness = active ? kThumbHover : kThumb;
    const QRectF slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    // At the far edge, 1 pixel in, so a widening thumb grows towards the content.
    const QRectF thumb = horizontal
        ? QRectF(slider.left() + 1, slider.bottom() + 1 - 1 - thickness, slider.width() - 2, thickness)
        : QRectF(slider.right() + 1 - 1 - thickness, slider.top() + 1, thickness, slider.height() - 2);
    QColor ink = AppTheme::txtTertiary(widget);
    ink.setAlphaF(active ? 0.65 : 0.4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    painter->drawRoundedRect(thumb, thickness / 2, thickness / 2);
    painter->restore();
}

void KitScrollBarStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The thumb follows the pointer over the bar, so the bar must hear it.
    if (qobject_cast<QScrollBar*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}
