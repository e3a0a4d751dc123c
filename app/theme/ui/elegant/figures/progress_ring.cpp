#include "theme/ui/elegant/figures/progress_ring.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"

#include <QPainter>

#include <cmath>

namespace {

TextStyle progressRingLabelStyle(const QWidget* context)
{
    Q_UNUSED(context);
    return TextStyle { {}, 12, 600, 0.6, 1.4, std::nullopt };
}

} // namespace

namespace ElegantRingPainter {

qreal radius(const QRectF& box, qreal strokeWidth)
{
    return (qMin(box.width(), box.height()) - strokeWidth) / 2;
}

bool shouldRepaint(qreal oldProgress, const QColor& oldArc, const QColor& oldTrack, qreal newProgress,
                   const QColor& newArc, const QColor& newTrack)
{
    if (std::isnan(oldProgress) || std::isnan(newProgress) || oldProgress != newProgress)
        return true;
    return oldArc != newArc || oldTrack != newTrack;
}

void paint(QPainter& painter, const QRectF& box, qreal progress, const QColor& arc, const QColor& track,
           qreal strokeWidth)
{
    const qreal r = radius(box, strokeWidth);
    const QRectF circle(box.center().x() - r, box.center().y() - r, 2 * r, 2 * r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(circle);
    if (progress > 0) {
        painter.setPen(QPen(arc, strokeWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles counter-clockwise in 1/16 degree: start at the top (90) and sweep negatively.
        painter.drawArc(circle, 90 * 16, -qRound(qMin<qreal>(progress, 1) * 360 * 16));
    }
    painter.restore();
}

} // namespace ElegantRingPainter

ElegantProgressRing::ElegantProgressRing(ElegantProgressRingParams params, QWidget* parent)
    : QWidget(parent)
    , tooltip_(new FigureTooltip(this))
{
    setParams(std::move(params));
}

void ElegantProgressRing::setParams(ElegantProgressRingParams params)
{
    params_ = std::move(params);
    tooltip_->setText(params_.tooltip.value_or(QString()).trimmed());
    setAccessibleName(params_.label);
    updateGeometry();
    update();
}

qreal ElegantProgressRing::clampedProgress(double value)
{
    if (!std::isfinite(value))
        return 0;
    return qBound(0.0, value, 1.0);
}

QColor ElegantProgressRing::trackColor() const
{
    return ColorMath::withAlpha(AppTheme::txtTertiary(this), 0.15);
}

QSize ElegantProgressRing::sizeHint() const
{
    const TextStyle style = progressRingLabelStyle(this);
    return { qCeil(kSize + kGap + FigureText::width(style, params_.label)), qCeil(kSize) };
}

void ElegantProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal top = (height() - kSize) / 2;
    ElegantRingPainter::paint(p, QRectF(0, top, kSize, kSize), clampedProgress(params_.value), params_.color,
                              trackColor(), kStrokeWidth);
    const TextStyle style = progressRingLabelStyle(this);
    const qreal left = kSize + kGap;
    const qreal lh = style.lineHeight();
    FigureText::paint(p, QRectF(left, (height() - lh) / 2, width() - left, lh), style, AppTheme::txtSecondary(this),
                      { FigureText::elided(style, params_.label, width() - left + 0.5) });
}
