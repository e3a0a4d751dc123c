#include "widgets/home_v2/trend_chart.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/chart_palette.h"
#include "theme/ui/elegant/figures/chart_parts.h"
#include "utils/connector_name.h"
#include "utils/figure_wording.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kTrendLegendDot = 8;
constexpr qreal kTrendLegendDotGap = 4;
constexpr qreal kTrendLegendSpacing = 12;
constexpr qreal kTrendLegendRunSpacing = 4;
constexpr qreal kTrendLegendGap = 8;
constexpr qreal kTrendTipPadX = 12;
constexpr qreal kTrendTipPadY = 8;
constexpr qreal kTrendTipMaxWidth = 120;
constexpr qreal kTrendTipOffset = 16;
constexpr qreal kTrendTipRadius = 8;

QFont trendLegendFont()
{
    return AppTheme::plainText(12, 400).font();
}

QFont trendAxisFont()
{
    return AppTheme::plainText(11, 400).font();
}

QFont trendTipFont(bool bold)
{
    return AppTheme::plainText(12, bold ? 600 : 400).font();
}

QList<qreal> trendLegendWidths(const QList<TrendChartMath::Line>& lines, const QFontMetricsF& metrics)
{
    QList<qreal> widths;
    for (const TrendChartMath::Line& line : lines)
        widths.append(kTrendLegendDot + kTrendLegendDotGap + metrics.horizontalAdvance(line.label));
    return widths;
}

qreal trendLegendLineHeight(const QFontMetricsF& metrics)
{
    return std::max(kTrendLegendDot, metrics.height());
}

bool trendIsPercent(const std::optional<QString>& unit)
{
    return unit && *unit == QLatin1String("%");
}

bool trendIsMoney(const std::optional<QString>& unit)
{
    return unit && !unit->isEmpty();
}

} // namespace

namespace TrendChartMath {

QString platformLabel(const QString& label)
{
    const QString key = label.toLower();
    if (key == QLatin1String("twitter"))
        return QStringLiteral("X");
    if (key == QLatin1String("linkedin"))
        return QStringLiteral("LinkedIn");
    if (key == QLatin1String("facebook"))
        return QStringLiteral("Facebook");
    if (key == QLatin1String("instagram"))
        return QStringLiteral("Instagram");
    if (key == QLatin1String("youtube"))
        return QStringLiteral("YouTube");
    return label.contains(QLatin1Char('_')) ? prettyConnectorName(label) : label;
}

QColor platformColor(const QString& label)
{
    const QString key = label.toLower();
    QRgb rgb = 0xFF0078D4;
    if (key == QLatin1String("twitter"))
        rgb = 0xFF1DA1F2;
    else if (key == QLatin1String("linkedin"))
        rgb = 0xFF0077B5;
    else if (key == QLatin1String("facebook"))
        rgb = 0xFF4267B2;
    else if (key == QLatin1String("instagram"))
        rgb = 0xFFE1306C;
    else if (key == QLatin1String("youtube"))
        rgb = 0xFFFF0000;
    return QColor::fromRgba(rgb);
}

QList<QColor> categoricalHues(bool dark)
{
    return ChartPalette::series(dark, 6);
}

QList<Line> normalize(const QList<HomeWidgetMultiSeries>& series)
{
    QList<Line> out;
    for (const HomeWidgetMultiSeries& one : series) {
        const auto base = std::find_if(one.points.begin(), one.points.end(), [](double v) { return v > 0 && std::isfinite(v); });
        if (base == one.points.end())
            continue;
        Line line { platformLabel(one.label), platformColor(one.label), one.points, {}, false };
        for (double v : one.points)
            line.plotted.append(v == 0 ? 100.0 : v * 100.0 / *base);
        out.append(line);
    }
    return out;
}

QList<Line> absolute(const QList<HomeWidgetMultiSeries>& series, bool dark, const QColor& primary, const QColor& tertiary)
{
    const bool many = series.size() > 2;
    const QList<QColor> hues = categoricalHues(dark);
    QList<Line> out;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const HomeWidgetMultiSeries& one = series[i];
        if (one.points.isEmpty())
            continue;
        const QColor color = many ? hues[i % hues.size()] : (i == 0 ? primary : tertiary);
        out.append(Line { one.label, color, one.points, one.points, !many && i > 0 });
    }
    return out;
}

std::optional<Range> rangeOf(const QList<Line>& lines, int xLabelCount, bool unitMode)
{
    if (lines.isEmpty() || xLabelCount < 2)
        return std::nullopt;
    bool any = false;
    double low = 0;
    double high = 0;
    for (const Line& line : lines) {
        for (double v : line.plotted) {
            if (!std::isfinite(v))
                continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    const double bottom = unitMode ? 0.0 : low;
    const double top = high;
    double pad = unitMode ? 0.15 * top : 0.25 * (top - bottom);
    pad = std::max(pad, 0.5);
    Range range;
    range.minX = 0;
    range.maxX = xLabelCount - 1;
    range.maxY = top + pad;
    if (unitMode) {
        range.minY = 0;
    } else {
        range.minY = bottom - pad;
        if (bottom >= 0 && range.minY < 0)
            range.minY = 0;
    }
    range.interval = std::max((top - bottom) / 3.0, 1.0);
    return range;
}

QString axisValue(double value, const std::optional<QString>& unit)
{
    if (trendIsPercent(unit))
        return QString::number(std::llround(value)) + QLatin1Char('%');
    if (trendIsMoney(unit))
        return formatMoneyCompact(value, unit);
    return formatCountCompact(value);
}

QString exactValue(double value, const std::optional<QString>& unit)
{
    if (trendIsPercent(unit))
        return QString::number(value, 'f', 1) + QLatin1Char('%');
    if (trendIsMoney(unit))
        return formatMoneyExact(value, unit, std::abs(value) < 100 ? 2 : 0);
    return formatCountExact(value);
}

QList<AxisLabel> leftAxisLabels(const Range& range, const std::optional<QString>& unit)
{
    QList<AxisLabel> out;
    if (!(range.interval > 0) || !(range.maxY >= range.minY))
        return out;
    QList<double> values;
    const double epsilon = range.interval * 1e-9;
    for (double v = range.minY; v < range.maxY - epsilon && values.size() < 1000; v += range.interval)
        values.append(v);
    values.append(range.maxY);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = values[i];
        const QString text = axisValue(v, unit);
        const double next = v + range.interval;
        if (next <= range.maxY + epsilon && axisValue(next, unit) == text)
            continue;
        out.append(AxisLabel { v, text });
    }
    return out;
}

QList<int> bottomAxisPositions(int xLabelCount)
{
    QList<int> out;
    const int step = std::max(1, xLabelCount / 5);
    for (int i = 0; i < xLabelCount; i += step)
        out.append(i);
    return out;
}

QList<TooltipLine> tooltipLines(const QList<Line>& lines, const QStringList& xLabels, int x, const std::optional<QString>& unit)
{
    QList<TooltipLine> out;
    if (lines.isEmpty())
        return out;
    const QString heading = x >= 0 && x < xLabels.size() ? xLabels[x] : QString();
    const bool unitMode = trendIsMoney(unit);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const double value = x >= 0 && x < line.rawPoints.size() ? line.rawPoints[x] : 0.0;
        const QString valueText = unitMode ? exactValue(value, unit) : formatCountExact(value);
        QString text = line.label + QStringLiteral(": ") + valueText;
        if (i == 0)
            text = heading + QLatin1Char('\n') + text;
        out.append(TooltipLine { text, line.color, i == 0 });
    }
    return out;
}

QPointF pointAt(double x, double y, const Range& range, const QRectF& plot)
{
    const double spanX = range.maxX - range.minX;
    const double spanY = range.maxY - range.minY;
    const double fx = spanX > 0 ? (x - range.minX) / spanX : 0.5;
    const double fy = spanY > 0 ? (y - range.minY) / spanY : 0.5;
    return { plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height() };
}

QPainterPath curvePath(const QList<QPointF>& points, qreal smoothness)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    // The tangent at each point runs parallel to its neighbours' chord; the control points sit a share of
    // it away and stay inside the segment's vertical span, so the curve never overshoots a point.
    auto tangent = [&](qsizetype i) {
        const QPointF prev = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF next = points[std::min<qsizetype>(i + 1, points.size() - 1)];
        return (next - prev) * smoothness;
    };
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        QPointF c1 = a + tangent(i - 1);
        QPointF c2 = b - tangent(i);
        const double top = std::min(a.y(), b.y());
        const double bottom = std::max(a.y(), b.y());
        c1.setY(std::clamp(c1.y(), top, bottom));
        c2.setY(std::clamp(c2.y(), top, bottom));
        c1.setX(std::clamp(c1.x(), std::min(a.x(), b.x()), std::max(a.x(), b.x())));
        c2.setX(std::clamp(c2.x(), std::min(a.x(), b.x()), std::max(a.x(), b.x())));
        path.cubicTo(c1, c2, b);
    }
    return path;
}

} // namespace TrendChartMath

using namespace TrendChartMath;

TrendChart::TrendChart(QList<HomeWidgetMultiSeries> series, QStringList xLabels, std::optional<QString> unit, qreal height, QWidget* parent)
    : QWidget(parent)
    , series_(std::move(series))
    , xLabels_(std::move(xLabels))
    , unit_(std::move(unit))
    , height_(height)
    , progress_(new AnimatedValue(1, kAnimationMs, QEasingCurve::Linear, this))
{
    setObjectName(QStringLiteral("trendChart"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(progress_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    QStringList names;
    for (const Line& line : lines())
        names.append(line.label);
    setAccessibleName(names.join(QStringLiteral(", ")));
}

TrendChart* TrendChart::forVisual(const HomeWidgetPreviewVisual& visual, QWidget* parent)
{
    return new TrendChart(visual.multiSeries, visual.xAxisLabels.value_or(QStringList {}), visual.unit, kHeight, parent);
}

void TrendChart::setData(QList<HomeWidgetMultiSeries> series, QStringList xLabels, std::optional<QString> unit)
{
    // What is drawn now becomes the start of the move to the new lines.
    QList<QList<double>> shown;
    const QList<Line> before = lines();
    for (const Line& line : before)
        shown.append(line.plotted);
    if (!from_.isEmpty() && progress_->isRunning()) {
        const qreal t = progress_->value();
        for (qsizetype i = 0; i < shown.size() && i < from_.size(); ++i) {
            for (qsizetype j = 0; j < shown[i].size() && j < from_[i].size(); ++j)
                shown[i][j] = from_[i][j] + (shown[i][j] - from_[i][j]) * t;
        }
    }
    series_ = std::move(series);
    xLabels_ = std::move(xLabels);
    unit_ = std::move(unit);
    const QList<Line> after = lines();
    bool sameShape = after.size() == shown.size();
    for (qsizetype i = 0; sameShape && i < after.size(); ++i)
        sameShape = after[i].plotted.size() == shown[i].size();
    hoveredX_.reset();
    if (sameShape && !after.isEmpty()) {
        from_ = shown;
        progress_->jumpTo(0);
        progress_->animateTo(1);
    } else {
        from_.clear();
        progress_->jumpTo(1);
    }
    QStringList names;
    for (const Line& line : after)
        names.append(line.label);
    setAccessibleName(names.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

bool TrendChart::unitMode() const
{
    return trendIsMoney(unit_);
}

QList<Line> TrendChart::lines() const
{
    if (unitMode())
        return absolute(series_, AppTheme::isDark(this), AppTheme::txtPrimary(this), AppTheme::txtTertiary(this));
    return normalize(series_);
}

bool TrendChart::isEmptyChart() const
{
    return !rangeOf(lines(), int(xLabels_.size()), unitMode()).has_value();
}

qreal TrendChart::legendHeight(int width) const
{
    const QList<Line> all = lines();
    if (all.isEmpty())
        return 0;
    const QFontMetricsF metrics(trendLegendFont());
    const int count = ChartParts::legendLineCount(ChartParts::flowLegend(trendLegendWidths(all, metrics), width, kTrendLegendSpacing));
    return count * trendLegendLineHeight(metrics) + (count - 1) * kTrendLegendRunSpacing;
}

int TrendChart::heightForWidth(int width) const
{
    if (isEmptyChart())
        return int(std::ceil(height_));
    return int(std::ceil(legendHeight(width) + kTrendLegendGap + height_));
}

QSize TrendChart::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

QSize TrendChart::minimumSizeHint() const
{
    return { 0, heightForWidth(320) };
}

QRectF TrendChart::plotRect() const
{
    if (isEmptyChart())
        return {};
    const qreal top = legendHeight(width()) + kTrendLegendGap;
    return QRectF(kLeftAxis, top, std::max<qreal>(0, width() - kLeftAxis), std::max<qreal>(0, height_ - kBottomAxis));
}

QString TrendChart::tooltipTextAt(int x) const
{
    QStringList texts;
    for (const TooltipLine& line : tooltipLines(lines(), xLabels_, x, unit_))
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

std::optional<int> TrendChart::xAt(const QPointF& pos) const
{
    const QRectF plot = plotRect();
    if (plot.isEmpty() || !plot.adjusted(-8, -8, 8, 8).contains(pos))
        return std::nullopt;
    const int n = int(xLabels_.size());
    const double fraction = std::clamp((pos.x() - plot.left()) / plot.width(), 0.0, 1.0);
    return std::clamp(int(std::lround(fraction * (n - 1))), 0, n - 1);
}

void TrendChart::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> x = xAt(event->position());
    if (x != hoveredX_) {
        hoveredX_ = x;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TrendChart::mousePressEvent(QMouseEvent* event)
{
    // A press (a touch) shows the values under it as a hover does.
    const std::optional<int> x = xAt(event->position());
    if (x != hoveredX_) {
        hoveredX_ = x;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TrendChart::leaveEvent(QEvent* event)
{
    if (hoveredX_) {
        hoveredX_.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

void TrendChart::changeEvent(QEvent* event)
{
    // The theme's colours and fonts feed the lines, the legend and the axes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QList<Line> all = lines();
    const std::optional<Range> found = rangeOf(all, int(xLabels_.size()), unitMode());
    if (!found)
        return;
    const Range range = *found;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Legend.
    {
        const QFont font = trendLegendFont();
        const QFontMetricsF metrics(font);
        const QList<ChartParts::LegendPlace> places = ChartParts::flowLegend(trendLegendWidths(all, metrics), width(), kTrendLegendSpacing);
        const qreal lineHeight = trendLegendLineHeight(metrics);
        p.setFont(font);
        for (qsizetype i = 0; i < all.size() && i < places.size(); ++i) {
            const qreal top = places[i].line * (lineHeight + kTrendLegendRunSpacing);
            const qreal left = places[i].left;
            p.setPen(Qt::NoPen);
            p.setBrush(all[i].color);
            p.drawEllipse(QRectF(left, top + (lineHeight - kTrendLegendDot) / 2, kTrendLegendDot, kTrendLegendDot));
            p.setPen(AppTheme::txtSecondary(this));
            p.setBrush(Qt::NoBrush);
            const qreal textLeft = left + kTrendLegendDot + kTrendLegendDotGap;
            p.drawText(QRectF(textLeft, top, std::max<qreal>(0, width() - textLeft), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, all[i].label);
        }
    }

    const QRectF plot = plotRect();
    // Grid: a horizontal line at every step.
    p.setPen(QPen(AppTheme::subtleOverlay(this, 0.06), 1));
    for (double v = range.minY; v <= range.maxY + range.interval * 1e-9; v += range.interval) {
        const qreal y = std::round(pointAt(0, v, range, plot).y()) + 0.5;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    // Axes.
    const QFont axisFont = trendAxisFont();
    const QFontMetricsF axisMetrics(axisFont);
    p.setFont(axisFont);
    p.setPen(AppTheme::txtTertiary(this));
    for (const AxisLabel& label : leftAxisLabels(range, unitMode() ? unit_ : std::nullopt)) {
        const qreal y = pointAt(0, label.value, range, plot).y();
        p.drawText(QRectF(0, y - axisMetrics.height() / 2, kLeftAxis - 4, axisMetrics.height()), Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    for (int i : bottomAxisPositions(int(xLabels_.size()))) {
        const QString text = xLabels_[i];
        const qreal w = axisMetrics.horizontalAdvance(text);
        const qreal cx = pointAt(i, range.minY, range, plot).x();
        const qreal left = std::clamp(cx - w / 2, plot.left(), std::max(plot.left(), plot.right() - w));
        p.drawText(QRectF(left, plot.bottom() + 6, w + 1, axisMetrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
    }

    // Lines, moving from the last shown values while animating.
    const qreal t = progress_->value();
    p.save();
    p.setClipRect(plot.adjusted(-2, -4, 2, 4));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        QList<QPointF> points;
        for (qsizetype j = 0; j < line.plotted.size(); ++j) {
            double v = line.plotted[j];
            if (t < 1 && i < from_.size() && j < from_[i].size())
                v = from_[i][j] + (v - from_[i][j]) * t;
            if (std::isfinite(v))
                points.append(pointAt(double(j), v, range, plot));
        }
        QPen pen(line.color, line.dashed ? kDashedWidth : kSolidWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (line.dashed)
            pen.setDashPattern({ 6.0 / kDashedWidth, 4.0 / kDashedWidth });
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curvePath(points));
    }
    p.restore();

    // Tooltip at the hovered position.
    if (hoveredX_) {
        const QList<TooltipLine> items = tooltipLines(all, xLabels_, *hoveredX_, unit_);
        if (items.isEmpty())
            return;
        qreal textWidth = 0;
        qreal textHeight = 0;
        for (const TooltipLine& item : items) {
            const QFontMetricsF metrics(trendTipFont(item.bold));
            const QRectF bounds = metrics.boundingRect(QRectF(0, 0, kTrendTipMaxWidth - 2 * kTrendTipPadX, 1000),
                Qt::AlignHCenter | Qt::TextWordWrap, item.text);
            textWidth = std::max(textWidth, bounds.width());
            textHeight += bounds.height();
        }
        const qreal boxWidth = std::min(kTrendTipMaxWidth, textWidth + 2 * kTrendTipPadX);
        const qreal boxHeight = textHeight + 2 * kTrendTipPadY;
        double topValue = range.minY;
        for (const Line& line : all) {
            if (*hoveredX_ < line.plotted.size() && std::isfinite(line.plotted[*hoveredX_]))
                topValue = std::max(topValue, line.plotted[*hoveredX_]);
        }
        const QPointF anchor = pointAt(*hoveredX_, topValue, range, plot);
        qreal left = std::clamp(anchor.x() - boxWidth / 2, plot.left(), std::max(plot.left(), plot.right() - boxWidth));
        qreal top = anchor.y() - kTrendTipOffset - boxHeight;
        top = std::clamp(top, plot.top(), std::max(plot.top(), plot.bottom() - boxHeight));
        const QRectF box(left, top, boxWidth, boxHeight);
        QPainterPath path;
        path.addRoundedRect(box, kTrendTipRadius, kTrendTipRadius);
        p.fillPath(path, AppTheme::bgCard(this));
        p.setPen(QPen(AppTheme::subtleOverlay(this, 0.12), 1));
        p.drawPath(path);
        qreal y = box.top() + kTrendTipPadY;
        const QRectF textBox = box.adjusted(kTrendTipPadX, kTrendTipPadY, -kTrendTipPadX, -kTrendTipPadY);
        for (const TooltipLine& item : items) {
            const QFont font = trendTipFont(item.bold);
            const QFontMetricsF metrics(font);
            const QRectF bounds = metrics.boundingRect(QRectF(0, 0, textBox.width(), 1000), Qt::AlignHCenter | Qt::TextWordWrap, item.text);
            p.setFont(font);
            p.setPen(AppTheme::txtPrimary(this));
            p.drawText(QRectF(textBox.left(), y, textBox.width(), bounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, item.text);
            y += bounds.height();
        }
    }
}
