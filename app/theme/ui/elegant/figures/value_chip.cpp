#include "theme/ui/elegant/figures/value_chip.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

TextStyle valueChipCaptionStyle()
{
    return TextStyle { {}, 10, 300, 0.6, 1.1, std::nullopt };
}

TextStyle valueChipValueStyle(int weight)
{
    return TextStyle { {}, 14, weight, 0.2, 1.2, std::nullopt };
}

} // namespace

DeckValueChip::DeckValueChip(DeckValueChipParams params, QWidget* parent)
    : PressableWidget(parent)
    , tooltip_(new FigureTooltip(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setParams(std::move(params));
}

void DeckValueChip::setParams(DeckValueChipParams params)
{
    params_ = std::move(params);
    tooltip_->setText(params_.tooltip);
    setAccessibleName(params_.caption ? *params_.caption + QStringLiteral(" ") + params_.value : params_.value);
    setCursor(params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(params_.onTap ? Qt::TabFocus : Qt::NoFocus);
    if (!params_.onTap)
        clearPointerState();
    setFixedHeight(chipHeight());
    updateGeometry();
    update();
}

int DeckValueChip::valueWeight() const
{
    return params_.regularWeight ? 400 : AppTheme::darkWeight(this, 600);
}

QColor DeckValueChip::contentColor() const
{
    return params_.active ? AppTheme::txtPrimary(this) : AppTheme::txtSecondary(this);
}

qreal DeckValueChip::naturalTextWidth() const
{
    qreal w = FigureText::width(valueChipValueStyle(valueWeight()), params_.value);
    if (params_.caption)
        w = qMax(w, FigureText::width(valueChipCaptionStyle(), *params_.caption));
    w = std::ceil(w);
    if (params_.maxWidth)
        w = qMin(w, *params_.maxWidth);
    return w;
}

qreal DeckValueChip::textColumnWidth(qreal width) const
{
    const qreal room = qMax<qreal>(0, width - 2 * kPadding - kIconSize - kIconGap);
    return qMin(naturalTextWidth(), room);
}

QString DeckValueChip::shownValue() const
{
    return FigureText::elided(valueChipValueStyle(valueWeight()), params_.value, textColumnWidth(width()) + 0.5);
}

QSize DeckValueChip::sizeHint() const
{
    return { qCeil(2 * kPadding + kIconSize + kIconGap + naturalTextWidth()), chipHeight() };
}

QSize DeckValueChip::minimumSizeHint() const
{
    return { qCeil(2 * kPadding + kIconSize + kIconGap), chipHeight() };
}

void DeckValueChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), OrloRadius::kMd, OrloRadius::kMd);
    p.fillPath(box, AppTheme::bgSecondary(this));
    if (params_.onTap && (isHovered() || isPressed()))
        p.fillPath(box, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));

    const QColor color = contentColor();
    const qreal h = height();
    AppIcons::paintGlyph(p, QRectF(kPadding, (h - kIconSize) / 2, kIconSize, kIconSize), params_.icon, kIconSize, color);

    const qreal left = kPadding + kIconSize + kIconGap;
    const qreal column = textColumnWidth(width());
    const TextStyle valueStyle = valueChipValueStyle(valueWeight());
    qreal textHeight = valueStyle.lineHeight();
    const TextStyle captionStyle = valueChipCaptionStyle();
    if (params_.caption)
        textHeight += captionStyle.lineHeight();
    qreal top = (h - textHeight) / 2;
    if (params_.caption) {
        FigureText::paint(p, QRectF(left, top, column, captionStyle.lineHeight()), captionStyle,
                          AppTheme::txtTertiary(this), { FigureText::elided(captionStyle, *params_.caption, column + 0.5) });
        top += captionStyle.lineHeight();
    }
    FigureText::paint(p, QRectF(left, top, column, valueStyle.lineHeight()), valueStyle, color, { shownValue() });
}

void DeckValueChip::trigger()
{
    const auto tap = params_.onTap;
    tap();
}
