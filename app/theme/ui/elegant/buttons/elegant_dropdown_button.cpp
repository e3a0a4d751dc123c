#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kDropdownIconSize = 15;
constexpr qreal kDropdownGap = OrloSpacing::kSm;

TextStyle dropdownValueStyle() { return AppTheme::labelMedium().withWeight(500); }
TextStyle dropdownLabelStyle() { return AppTheme::labelMedium(); }

} // namespace

ElegantDropdownButton::ElegantDropdownButton(ElegantDropdownButtonParams params, QWidget* parent)
    : PressableWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setParams(std::move(params));
}

void ElegantDropdownButton::setParams(ElegantDropdownButtonParams params)
{
    params_ = std::move(params);
    setObjectName(params_.anchorKey);
    setAccessibleName(params_.label.value_or(QString()) + params_.text);
    if (!params_.onTap)
        clearPointerState();
    setCursor(params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (params_.pill && !shadow_ && parentWidget())
        shadow_ = new ShadowCaster(this);
    if (shadow_) {
        shadow_->setShadows(params_.pill ? AppTheme::shadowThemed(this) : QList<BoxShadow> {}, params_.height / 2);
        shadow_->setOpacity(params_.opacity);
    }
    updateGeometry();
    update();
}

qreal ElegantDropdownButton::fixedWidth() const
{
    qreal w = 2 * kPadding + kDropdownGap + kChevronSize;
    if (params_.icon)
        w += kDropdownIconSize + kDropdownGap;
    if (params_.label)
        w += QFontMetricsF(dropdownLabelStyle().font()).horizontalAdvance(*params_.label);
    return w;
}

qreal ElegantDropdownButton::textRoom() const
{
    return std::max<qreal>(0, width() - fixedWidth());
}

QString ElegantDropdownButton::shownText() const
{
    return QFontMetricsF(dropdownValueStyle().font()).elidedText(params_.text, Qt::ElideRight, textRoom());
}

QSize ElegantDropdownButton::sizeHint() const
{
    const qreal text = QFontMetricsF(dropdownValueStyle().font()).horizontalAdvance(params_.text);
    return QSize(int(std::ceil(fixedWidth() + text)), int(std::ceil(params_.height)));
}

QSize ElegantDropdownButton::minimumSizeHint() const
{
    return QSize(int(std::ceil(fixedWidth())), int(std::ceil(params_.height)));
}

QRectF ElegantDropdownButton::chevronRect() const
{
    const qreal h = params_.height;
    return QRectF(width() - kPadding - kChevronSize, (h - kChevronSize) / 2, kChevronSize, kChevronSize);
}

void ElegantDropdownButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(params_.opacity);
    const QRectF box(0, 0, width(), params_.height);
    const qreal radius = params_.pill ? std::min<qreal>(100, box.height() / 2) : OrloRadius::kSm;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, params_.fillColor.value_or(AppTheme::bgCard(this)));
    if (params_.onTap && (isHovered() || isPressed()))
        painter.fillPath(shape, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
    if (params_.pill) {
        painter.setPen(QPen(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.15), 0.5));
        painter.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    } else {
        painter.setPen(QPen(AppTheme::inkHairline(this), 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

    const QColor secondary = AppTheme::txtSecondary(this);
    qreal x = kPadding;
    if (params_.icon) {
        AppIcons::paintGlyph(painter, QRectF(x, (box.height() - kDropdownIconSize) / 2, kDropdownIconSize, kDropdownIconSize),
                             *params_.icon, kDropdownIconSize, secondary);
        x += kDropdownIconSize + kDropdownGap;
    }
    if (params_.label) {
        const QFont font = dropdownLabelStyle().font();
        const qreal w = QFontMetricsF(font).horizontalAdvance(*params_.label);
        painter.setFont(font);
        painter.setPen(secondary);
        painter.drawText(QRectF(x, 0, w + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *params_.label);
        x += w;
    }
    painter.setFont(dropdownValueStyle().font());
    painter.setPen(params_.textColor.value_or(AppTheme::txtPrimary(this)));
    painter.drawText(QRectF(x, 0, textRoom() + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
    AppIcons::paintGlyph(painter, chevronRect(), QChar(AppIcons::kChevronDown), kChevronSize, secondary);
}

qreal ElegantDropdownButton::focusRingRadius() const
{
    return params_.pill ? std::min<qreal>(100, params_.height / 2) : 6;
}

void ElegantDropdownButton::mousePressEvent(QMouseEvent* event)
{
    // A select without an action still keeps presses from what lies beneath.
    if (!params_.onTap) {
        event->accept();
        return;
    }
    PressableWidget::mousePressEvent(event);
}

void ElegantDropdownButton::trigger()
{
    const auto command = params_.onTap;
    if (command)
        command();
}

void ElegantDropdownButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && params_.pill && !shadow_ && parentWidget())
        setParams(params_);
    PressableWidget::changeEvent(event);
}
