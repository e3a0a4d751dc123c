#include "theme/ui/elegant/figures/mini_chart.h"

#include "theme/animated_value.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

MiniChart::MiniChart(QList<double> values, ChartInk ink, qreal height, QWidget* parent)
    : QWidget(parent)
    , values_(std::move(values))
    , ink_(std::move(ink))
    , height_(height)
    , progress_(new AnimatedValue(1, kAnimationMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("miniChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(height_)));
    connect(progress_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void MiniChart::setValues(QList<double> values)
{
    if (values == values_)
        return;
    const QList<double> shown = shownValues();
    values_ = std::move(values);
    if (shown.size() == values_.size() && values_.size() >= 2) {
        from_ = shown;
        progress_->jumpTo(0);
        progress_->animateTo(1);
    } else {
        from_.clear();
        progress_->jumpTo(1);
    }
    update();
}

QList<double> MiniChart::shownValues() const
{
    const qreal t = progress_->value();
    if (from_.size() != values_.size() || t >= 1)
        return values_;
    QList<double> out;
    out.reserve(values_.size());
    for (qsizetype i = 0; i < values_.size(); ++i)
        out.append(from_[i] + (values_[i] - from_[i]) * t);
    return out;
}

std::optional<MiniChartRange> MiniChart::rangeOf(const QList<double>& values)
{
    if (values.size() < 2)
        return std::nullopt;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double spread = *hi - *lo;
    double padding;
    if (spread > 0)
        padding = spread * 0.1;
    else
        padding = *hi * 0.05 > 1 ? *hi * 0.05 : 1;
    return MiniChartRange { 0, double(values.size() - 1), *lo - padding, *hi + padding };
}

QPointF MiniChart::pointAt(int index, double value, const MiniChartRange& range, const QRectF& box)
{
    const double spanX = range.maxX - range.minX;
    const double spanY = range.maxY - range.minY;
    const double x = spanX > 0 ? box.left() + (index - range.minX) / spanX * box.width() : box.left();
    const double y = spanY > 0 ? box.bottom() - (value - range.minY) / spanY * box.height() : box.center().y();
    return { x, y };
}

QPainterPath MiniChart::linePath(const QList<double>& values, const MiniChartRange& range, const QRectF& box)
{
    QPainterPath path;
    if (values.size() < 2)
        return path;
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(pointAt(int(i), values[i], range, box));
    // The tangent at each point runs parallel to its neighbours' chord; the control points sit a share of
    // that tangent away and are held inside the segment's vertical span so the curve never overshoots.
    auto tangent = [&](qsizetype i) {
        const QPointF prev = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF next = points[std::min<qsizetype>(i + 1, points.size() - 1)];
        return (next - prev) * kSmoothness;
    };
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        QPointF c1 = a + tangent(i - 1) / 2;
        QPointF c2 = b - tangent(i) / 2;
        const double top = std::min(a.y(), b.y());
        const double bottom = std::max(a.y(), b.y());
        c1.setY(std::clamp(c1.y(), top, bottom));
        c2.setY(std::clamp(c2.y(), top, bottom));
        path.cubicTo(c1, c2, b);
    }
    return path;
}

QSize MiniChart::sizeHint() const
{
    return { 160, int(std::ceil(height_)) };
}

QSize MiniChart::minimumSizeHint() const
{
    return { 0, int(std::ceil(height_)) };
}

void MiniChart::paintEvent(QPaintEvent*)
{
    const QList<double> shown = shownValues();
    const std::optional<MiniChartRange> range = rangeOf(shown);
    if (!range || !ink_)
        return;
    // The line's half width stays inside the box at the top and the bottom.
    const QRectF box = QRectF(rect()).adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    const QPainterPath line = linePath(shown, *range, box);
    const QColor color = ink_(this);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath area = line;
    area.lineTo(box.right(), rect().bottom() + 1);
    area.lineTo(box.left(), rect().bottom() + 1);
    area.closeSubpath();
    QLinearGradient fill(0, 0, 0, height());
    QColor top = color;
    top.setAlphaF(color.alphaF() * kFillAlpha);
    QColor bottom = color;
    bottom.setAlphaF(0);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(area);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
}
