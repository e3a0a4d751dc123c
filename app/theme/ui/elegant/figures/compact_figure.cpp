#include "theme/ui/elegant/figures/compact_figure.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QPainter>

#include <cmath>

CompactFigure::CompactFigure(QString text, std::optional<QString> exact, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent)
    , style_(std::move(style))
    , tooltip_(new FigureTooltip(this))
{
    tooltip_->setCondition([this] { return hasTooltip(); });
    setFigure(std::move(text), std::move(exact));
}

void CompactFigure::setFigure(QString text, std::optional<QString> exact)
{
    text_ = std::move(text);
    exact_ = std::move(exact);
    tooltip_->setText(exact_.value_or(QString()));
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void CompactFigure::setStyle(std::optional<TextStyle> style)
{
    style_ = std::move(style);
    updateGeometry();
    update();
}

bool CompactFigure::hasTooltip() const
{
    return exact_ && *exact_ != text_ && ResponsiveUtils::isExpanded(this);
}

TextStyle CompactFigure::effectiveStyle() const
{
    if (style_)
        return *style_;
    return TextStyle { {}, 14, 400, 0.2, 1.4, AppTheme::txtPrimary(this) };
}

QSize CompactFigure::sizeHint() const
{
    const TextStyle style = effectiveStyle();
    return { qCeil(FigureText::width(style, text_)), qCeil(style.lineHeight()) };
}

void CompactFigure::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = effectiveStyle();
    FigureText::paint(p, QRectF(rect()), style, style.color.value_or(AppTheme::txtPrimary(this)),
                      { FigureText::elided(style, text_, width() + 0.5) });
}
