#include "theme/ui/elegant/figures/bar_breakdown_chart.h"

#include "theme/app_theme.h"
#include "theme/chart_palette.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/chart_parts.h"
#include "utils/json_writer.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>

namespace BarBreakdown {

QList<double> stackOf(const BarBreakdownChartParams& params, int index)
{
    if (params.series.isEmpty())
        return { index < params.values.size() ? params.values[index] : 0.0 };
    QList<double> stack;
    stack.reserve(params.series.size());
    for (const BarChartSeries& series : params.series)
        stack.append(index < series.points.size() ? series.points[index] : 0.0);
    return stack;
}

double totalOf(const QList<double>& stack)
{
    double sum = 0;
    for (double value : stack)
        sum += value;
    return sum;
}

double scaleOf(const BarBreakdownChartParams& params)
{
    double scale = 0;
    for (int i = 0; i < params.categories.size(); ++i)
        scale = std::max(scale, std::abs(totalOf(stackOf(params, i))));
    return scale;
}

double fractionOf(const BarBreakdownChartParams& params, int index)
{
    const double scale = scaleOf(params);
    return scale > 0 ? std::abs(totalOf(stackOf(params, index))) / scale : 0;
}

QString wholeNumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (std::abs(value) >= 1e21)
        return QString::fromLatin1(json::formatNumber(value));
    // Halves away from zero, and no "-0".
    const double rounded = std::round(value);
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

QString plainNumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value))
        return wholeNumberText(value);
    return QString::number(value, 'f', 2);
}

QString formatted(const BarBreakdownChartParams& params, double value)
{
    if (params.valueFormatter) {
        if (const std::optional<QString> text = params.valueFormatter(value))
            return *text;
    }
    return plainNumberText(value);
}

QString valueLabel(const BarBreakdownChartParams& params, int index)
{
    if (params.valueLabels && index < params.valueLabels->size())
        return params.valueLabels->at(index);
    const double total = totalOf(stackOf(params, index));
    if (params.valueFormatter) {
        if (const std::optional<QString> text = params.valueFormatter(total))
            return *text;
    }
    return wholeNumberText(total);
}

QString tooltipText(const BarBreakdownChartParams& params, int index)
{
    const QString category = index < params.categories.size() ? params.categories[index] : QString();
    const QList<double> stack = stackOf(params, index);
    const double sum = totalOf(stack);
    QStringList labels;
    for (const BarChartSeries& series : params.series)
        labels.append(series.label);
    if (labels.size() < 2)
        return category + QStringLiteral(" \u2014 ") + valueLabel(params, index);
    QStringList lines { category + QStringLiteral(" \u2014 ") + valueLabel(params, index) + QStringLiteral(" \u00b7 ")
        + formatted(params, sum) };
    const qsizetype count = std::min(stack.size(), labels.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (!(std::abs(stack[i]) > 0))
            continue;
        QString line = labels[i] + QStringLiteral(": ") + formatted(params, stack[i]);
        if (sum != 0)
            line += QStringLiteral(" (") + wholeNumberText(stack[i] / sum * 100) + QStringLiteral("%)");
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

qreal barHeight(qreal area, double fraction)
{
    if (!(fraction > 0) || area <= 0)
        return 0;
    return std::clamp<qreal>(area * fraction, std::min(kMinBar, area), area);
}

bool hasGaps(qreal height, int visibleSegments)
{
    return visibleSegments > 1 && height >= 4.0 * visibleSegments;
}

QList<Segment> segments(const QList<double>& stack, qreal height)
{
    QList<int> visible;
    double sum = 0;
    for (qsizetype i = stack.size() - 1; i >= 0; --i) {
        if (std::abs(stack[i]) > 0) {
            visible.append(int(i));
            sum += std::abs(stack[i]);
        }
    }
    QList<Segment> out;
    if (visible.isEmpty() || height <= 0)
        return out;
    QList<double> weights;
    double weightSum = 0;
    for (int i : visible) {
        const double weight = std::max(1.0, std::round(std::abs(stack[i]) / sum * 1000));
        weights.append(weight);
        weightSum += weight;
    }
    const qreal gaps = hasGaps(height, int(visible.size())) ? kSegmentGap * (visible.size() - 1) : 0;
    const qreal room = std::max<qreal>(0, height - gaps);
    // Listed from the last series to the first: the first series ends at the bottom.
    for (qsizetype k = visible.size() - 1; k >= 0; --k)
        out.append(Segment { visible[k], room * weights[k] / weightSum });
    return out;
}

QList<QColor> seriesColors(const QWidget* context, const BarBreakdownChartParams& params)
{
    if (params.series.size() < 2)
        return { params.color ? params.color(context) : AppTheme::txtSecondary(context) };
    const QList<QColor> palette = ChartPalette::series(context, int(params.series.size()));
    QList<QColor> colors;
    std::set<ElegantTone> used;
    for (qsizetype i = 0; i < params.series.size(); ++i) {
        const std::optional<ElegantTone> tone = params.series[i].tone;
        if (!tone) {
            colors.append(palette[i % palette.size()]);
            continue;
        }
        QColor color = ChartParts::seriesToneColor(context, *tone);
        if (!used.insert(*tone).second)
            color.setAlphaF(color.alphaF() * 0.5);
        colors.append(color);
    }
    return colors;
}

} // namespace BarBreakdown

namespace {
// Each legend entry's width: swatch and series name.
QList<qreal> barBreakdownLegendEntries(const BarBreakdownChartParams& params, const QFontMetricsF& metrics)
{
    QList<qreal> entries;
    for (const BarChartSeries& series : params.series)
        entries.append(BarBreakdown::kLegendSwatch + 6 + metrics.horizontalAdvance(series.label));
    return entries;
}
} // namespace

BarBreakdownChart::BarBreakdownChart(BarBreakdownChartParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("barBreakdownChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMouseTracking(true);
    tooltip_ = new ElegantDelayedTooltip(this, [this](QPoint position) {
        const std::optional<int> index = columnAt(position);
        return index ? BarBreakdown::tooltipText(params_, *index) : QString();
    }, BarBreakdown::kTooltipMs);
}

void BarBreakdownChart::setParams(BarBreakdownChartParams params)
{
    params_ = std::move(params);
    updateGeometry();
    update();
}

QFont BarBreakdownChart::valueFont() const
{
    return AppTheme::bodySmall().withSize(11).withWeight(600).withLetterSpacing(0.6).font();
}

QFont BarBreakdownChart::labelFont() const
{
    return AppTheme::bodySmall().withSize(11).withWeight(400).withLetterSpacing(0).font();
}

QFont BarBreakdownChart::legendFont() const
{
    return AppTheme::bodySmall().withSize(12).withWeight(400).withLetterSpacing(0).font();
}

int BarBreakdownChart::legendHeight(int width) const
{
    if (params_.series.size() < 2 || params_.categories.isEmpty())
        return 0;
    const QFontMetricsF metrics(legendFont());
    const qreal lineHeight = std::max<qreal>(BarBreakdown::kLegendSwatch, metrics.height());
    const int lines = ChartParts::legendLineCount(
        ChartParts::flowLegend(barBreakdownLegendEntries(params_, metrics), width, kLegendSpacing));
    return int(std::ceil(lines * lineHeight + (lines - 1) * kLegendRunSpacing)) + kLegendGap;
}

int BarBreakdownChart::heightForWidth(int width) const
{
    if (params_.categories.isEmpty())
        return 0;
    return legendHeight(width) + int(std::ceil(params_.height));
}

QSize BarBreakdownChart::sizeHint() const
{
    return { 320, heightForWidth(320) };
}

QSize BarBreakdownChart::minimumSizeHint() const
{
    return { 0, heightForWidth(320) };
}

void BarBreakdownChart::resizeEvent(QResizeEvent*)
{
    // The legend may wrap differently at the new width.
    if (params_.series.size() >= 2)
        updateGeometry();
}

QRectF BarBreakdownChart::columnRect(int index) const
{
    const int count = int(params_.categories.size());
    if (count == 0)
        return {};
    const qreal top = legendHeight(width());
    const qreal columnWidth = qreal(width()) / count;
    return QRectF(index * columnWidth, top, columnWidth, params_.height);
}

QRectF BarBreakdownChart::barAreaRect(int index) const
{
    const QRectF column = columnRect(index).adjusted(kColumnPadding, 0, -kColumnPadding, 0);
    const qreal valueHeight = QFontMetricsF(valueFont()).height();
    const qreal labelHeight = QFontMetricsF(labelFont()).height();
    const qreal top = column.top() + valueHeight + kValueGap;
    const qreal bottom = column.bottom() - labelHeight - kLabelGap;
    return QRectF(column.left(), top, column.width(), std::max<qreal>(0, bottom - top));
}

QRectF BarBreakdownChart::barRect(int index) const
{
    const QRectF area = barAreaRect(index);
    const qreal height = BarBreakdown::barHeight(area.height(), BarBreakdown::fractionOf(params_, index));
    const qreal width = std::min<qreal>(BarBreakdown::kBarWidth, area.width());
    return QRectF(area.center().x() - width / 2, area.bottom() - height, width, height);
}

QRectF BarBreakdownChart::valueRect(int index) const
{
    const QRectF column = columnRect(index).adjusted(kColumnPadding, 0, -kColumnPadding, 0);
    return QRectF(column.left(), column.top(), column.width(), QFontMetricsF(valueFont()).height());
}

std::optional<int> BarBreakdownChart::columnAt(QPoint position) const
{
    for (int i = 0; i < params_.categories.size(); ++i) {
        if (columnRect(i).contains(position))
            return i;
    }
    return std::nullopt;
}

void BarBreakdownChart::setHovered(std::optional<int> index)
{
    if (index == hovered_)
        return;
    hovered_ = index;
    update();
}

void BarBreakdownChart::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(columnAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void BarBreakdownChart::leaveEvent(QEvent* event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void BarBreakdownChart::paintEvent(QPaintEvent*)
{
    const int count = int(params_.categories.size());
    if (count == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QColor> colors = BarBreakdown::seriesColors(this, params_);

    if (params_.series.size() >= 2) {
        const QFont font = legendFont();
        const QFontMetricsF metrics(font);
        const qreal lineHeight = std::max<qreal>(BarBreakdown::kLegendSwatch, metrics.height());
        p.setFont(font);
        const QList<qreal> entries = barBreakdownLegendEntries(params_, metrics);
        const QList<ChartParts::LegendPlace> places = ChartParts::flowLegend(entries, width(), kLegendSpacing);
        qreal y = 0;
        int line = 0;
        for (qsizetype i = 0; i < params_.series.size(); ++i) {
            const QString& label = params_.series[i].label;
            const qreal entry = entries[i];
            const qreal x = places[i].left;
            if (places[i].line != line) {
                line = places[i].line;
                y += lineHeight + kLegendRunSpacing;
            }
            const QRectF swatch(x, y + (lineHeight - BarBreakdown::kLegendSwatch) / 2, BarBreakdown::kLegendSwatch,
                BarBreakdown::kLegendSwatch);
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i % colors.size()]);
            p.drawRoundedRect(swatch, 2, 2);
            p.setPen(AppTheme::txtSecondary(this));
            p.drawText(QRectF(x + BarBreakdown::kLegendSwatch + 6, y, entry, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                label);
        }
    }

    const QFont valueFont = this->valueFont();
    const QFont labelFont = this->labelFont();
    const QFontMetricsF valueMetrics(valueFont);
    const QFontMetricsF labelMetrics(labelFont);
    for (int i = 0; i < count; ++i) {
        const QRectF column = columnRect(i).adjusted(kColumnPadding, 0, -kColumnPadding, 0);
        const QRectF bar = barRect(i);
        // The value heads the column; the bar area under it takes the rest of the height.
        p.setFont(valueFont);
        p.setPen(AppTheme::txtPrimary(this));
        const QRectF valueBox = valueRect(i);
        p.drawText(valueBox, Qt::AlignHCenter | Qt::AlignVCenter,
            valueMetrics.elidedText(BarBreakdown::valueLabel(params_, i), Qt::ElideRight, column.width()));

        const QList<BarBreakdown::Segment> segments = BarBreakdown::segments(BarBreakdown::stackOf(params_, i), bar.height());
        const qreal gap = BarBreakdown::hasGaps(bar.height(), int(segments.size())) ? BarBreakdown::kSegmentGap : 0;
        qreal bottom = bar.bottom();
        p.setPen(Qt::NoPen);
        for (qsizetype k = 0; k < segments.size(); ++k) {
            const QRectF box(bar.left(), bottom - segments[k].height, bar.width(), segments[k].height);
            p.setBrush(colors[segments[k].stackIndex % colors.size()]);
            if (k == segments.size() - 1) {
                const qreal radius = std::min<qreal>(BarBreakdown::kTopRadius, std::min(box.height(), box.width() / 2));
                QPainterPath path;
                path.moveTo(box.bottomLeft());
                path.lineTo(box.left(), box.top() + radius);
                path.quadTo(box.topLeft(), QPointF(box.left() + radius, box.top()));
                path.lineTo(box.right() - radius, box.top());
                path.quadTo(box.topRight(), QPointF(box.right(), box.top() + radius));
                path.lineTo(box.bottomRight());
                path.closeSubpath();
                p.drawPath(path);
            } else {
                p.drawRect(box);
            }
            bottom = box.top() - gap;
        }

        p.setFont(labelFont);
        p.setPen(hovered_ == i ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this));
        const QRectF labelBox(column.left(), column.bottom() - labelMetrics.height(), column.width(), labelMetrics.height());
        p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignVCenter,
            labelMetrics.elidedText(params_.categories[i], Qt::ElideRight, column.width()));
    }
}
