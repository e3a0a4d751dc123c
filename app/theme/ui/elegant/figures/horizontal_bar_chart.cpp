#include "theme/ui/elegant/figures/horizontal_bar_chart.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"
#include "theme/ui/elegant/figures/chart_parts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>

namespace HorizontalBars {

namespace {
// |v| with -0 read as 0.
double sizeOf(double value)
{
    const double size = std::abs(value);
    return size == 0 ? 0.0 : size;
}
} // namespace

bool stacked(const HorizontalBarChartParams& params)
{
    return !params.series.isEmpty();
}

int rowCount(const HorizontalBarChartParams& params)
{
    qsizetype count = params.labels.size();
    if (stacked(params)) {
        for (const BarChartSeries& series : params.series)
            count = std::min(count, series.points.size());
    } else {
        count = std::min(count, params.values.size());
    }
    return int(count);
}

QList<double> rowValues(const HorizontalBarChartParams& params, int row)
{
    if (!stacked(params))
        return { row < params.values.size() ? sizeOf(params.values[row]) : 0.0 };
    QList<double> values;
    values.reserve(params.series.size());
    for (const BarChartSeries& series : params.series)
        values.append(row < series.points.size() ? sizeOf(series.points[row]) : 0.0);
    return values;
}

double rowTotal(const HorizontalBarChartParams& params, int row)
{
    double total = 0;
    for (double value : rowValues(params, row))
        total += value;
    return total;
}

double scaleOf(const HorizontalBarChartParams& params)
{
    double scale = 0;
    for (int i = 0; i < rowCount(params); ++i)
        scale = std::max(scale, rowTotal(params, i));
    return scale;
}

double factorOf(const HorizontalBarChartParams& params, int row)
{
    const double scale = scaleOf(params);
    const double total = rowTotal(params, row);
    if (!(scale > 0) || !(total > 0))
        return 0;
    return std::clamp(total / scale, kMinFactor, 1.0);
}

QString valueLabel(const HorizontalBarChartParams& params, int row)
{
    if (params.valueLabels && row < params.valueLabels->size())
        return params.valueLabels->at(row);
    return BarBreakdown::wholeNumberText(rowTotal(params, row));
}

double seriesTotal(const HorizontalBarChartParams& params, int series)
{
    if (series < 0 || series >= params.series.size())
        return 0;
    const QList<double>& points = params.series[series].points;
    const qsizetype count = std::min<qsizetype>(rowCount(params), points.size());
    double total = 0;
    for (qsizetype i = 0; i < count; ++i)
        total += sizeOf(points[i]);
    return total;
}

QList<SegmentPaint> seriesPaints(const QWidget* context, const HorizontalBarChartParams& params)
{
    const QColor plain = params.color ? params.color(context) : AppTheme::txtSecondary(context);
    QList<SegmentPaint> paints;
    std::set<ElegantTone> used;
    for (const BarChartSeries& series : params.series) {
        if (!series.tone) {
            paints.append({ plain, false });
            continue;
        }
        const QColor color = ChartParts::seriesToneColor(context, *series.tone);
        paints.append({ color, !used.insert(*series.tone).second });
    }
    return paints;
}

StackLayout stackLayout(const QList<double>& values, qreal width)
{
    StackLayout out;
    QList<int> shown;
    double total = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i] > 0) {
            shown.append(int(i));
            total += values[i];
        }
    }
    if (shown.isEmpty() || !(width > 0))
        return out;
    const qsizetype n = shown.size();
    qreal share = width;
    if (width - kSegmentGap * (n - 1) >= kMinSegment * n) {
        out.gaps = n > 1;
        share = width - kSegmentGap * (n - 1);
    }
    const qreal minimum = share >= kMinSegment * n ? kMinSegment : 0;
    QList<qreal> widths;
    qsizetype widest = 0;
    for (qsizetype k = 0; k < n; ++k) {
        widths.append(values[shown[k]] * share / total);
        if (widths[k] > widths[widest])
            widest = k;
    }
    qreal raised = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (widths[k] < minimum) {
            raised += minimum - widths[k];
            widths[k] = minimum;
        }
    }
    widths[widest] = std::clamp(widths[widest] - raised, minimum, share);
    qreal x = 0;
    for (qsizetype k = 0; k < n; ++k) {
        if (k > 0 && out.gaps)
            x += kSegmentGap;
        out.segments.append({ shown[k], x, widths[k] });
        x += widths[k];
    }
    return out;
}

QList<QLineF> hatchLines(const QRectF& box)
{
    QList<QLineF> lines;
    const qreal h = box.height();
    for (qreal x = box.left() - h; x < box.right() + h; x += kHatchStep)
        lines.append(QLineF(x, box.bottom(), x + h, box.top()));
    return lines;
}

void paintHatch(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setPen(QPen(color, kHatchWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    for (const QLineF& line : hatchLines(box))
        painter.drawLine(line);
    painter.restore();
}

} // namespace HorizontalBars

using namespace HorizontalBars;

HorizontalBarChart::HorizontalBarChart(HorizontalBarChartParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("horizontalBarChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMouseTracking(true);
    tooltip_ = new ElegantDelayedTooltip(this, [this](QPoint position) {
        const std::optional<int> row = labelAt(position);
        return row ? params_.labels.at(*row) : QString();
    });
}

void HorizontalBarChart::setParams(HorizontalBarChartParams params)
{
    params_ = std::move(params);
    updateGeometry();
    update();
}

QFont HorizontalBarChart::labelFont() const
{
    return AppTheme::bodySmall().withSize(12).withWeight(400).withLetterSpacing(0).font();
}

QFont HorizontalBarChart::valueFont() const
{
    return AppTheme::bodySmall().withSize(12).withWeight(600).withLetterSpacing(0.6).font();
}

QFont HorizontalBarChart::legendTotalFont() const
{
    return AppTheme::bodySmall().withSize(12).withWeight(600).withLetterSpacing(0).font();
}

qreal HorizontalBarChart::rowHeight() const
{
    return std::max({ QFontMetricsF(labelFont()).height(), QFontMetricsF(valueFont()).height(), kBarHeight });
}

qreal HorizontalBarChart::valueColumnWidth() const
{
    const QFontMetricsF metrics(valueFont());
    qreal widest = 0;
    for (int i = 0; i < rowCount(params_); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(valueLabel(params_, i)));
    return std::ceil(widest) + 1;
}

QRectF HorizontalBarChart::labelRect(int row) const
{
    return QRectF(0, row * (rowHeight() + kRowSpacing), kLabelWidth, rowHeight());
}

QRectF HorizontalBarChart::trackRect(int row) const
{
    const QRectF label = labelRect(row);
    const qreal left = kLabelWidth + kGap;
    const qreal right = width() - valueColumnWidth() - kGap;
    return QRectF(left, label.center().y() - kBarHeight / 2, std::max<qreal>(0, right - left), kBarHeight);
}

QRectF HorizontalBarChart::barRect(int row) const
{
    const QRectF track = trackRect(row);
    return QRectF(track.left(), track.top(), track.width() * factorOf(params_, row), track.height());
}

std::optional<int> HorizontalBarChart::labelAt(QPoint position) const
{
    for (int i = 0; i < rowCount(params_); ++i) {
        if (labelRect(i).contains(position))
            return i;
    }
    return std::nullopt;
}

namespace {
// Each legend entry's width: swatch, series name and series total.
QList<qreal> horizontalBarsLegendEntries(
    const HorizontalBarChartParams& params, const QFontMetricsF& labelMetrics, const QFontMetricsF& totalMetrics)
{
    QList<qreal> entries;
    for (int s = 0; s < params.series.size(); ++s)
        entries.append(kSwatch + 6 + labelMetrics.horizontalAdvance(params.series[s].label) + 4
            + totalMetrics.horizontalAdvance(BarBreakdown::wholeNumberText(seriesTotal(params, s))));
    return entries;
}
} // namespace

int HorizontalBarChart::legendHeight(int width) const
{
    if (!stacked(params_) || rowCount(params_) == 0)
        return 0;
    const QFontMetricsF labelMetrics(labelFont());
    const QFontMetricsF totalMetrics(legendTotalFont());
    const qreal lineHeight = std::max<qreal>(kSwatch, std::max(labelMetrics.height(), totalMetrics.height()));
    const int lines = ChartParts::legendLineCount(
        ChartParts::flowLegend(horizontalBarsLegendEntries(params_, labelMetrics, totalMetrics), width, kLegendSpacing));
    return int(std::ceil(kLegendGap + lines * lineHeight + (lines - 1) * kLegendRunSpacing));
}

int HorizontalBarChart::heightForWidth(int width) const
{
    const int rows = rowCount(params_);
    if (rows == 0)
        return 0;
    return int(std::ceil(rows * rowHeight() + (rows - 1) * kRowSpacing)) + legendHeight(width);
}

QSize HorizontalBarChart::sizeHint() const
{
    if (rowCount(params_) == 0)
        return { 0, 0 };
    return { 320, heightForWidth(320) };
}

QSize HorizontalBarChart::minimumSizeHint() const
{
    return { 0, heightForWidth(width() > 0 ? width() : 320) };
}

void HorizontalBarChart::resizeEvent(QResizeEvent*)
{
    if (stacked(params_))
        updateGeometry();
}

void HorizontalBarChart::paintEvent(QPaintEvent*)
{
    const int rows = rowCount(params_);
    if (rows == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<SegmentPaint> paints = seriesPaints(this, params_);
    const QColor plain = params_.color ? params_.color(this) : AppTheme::txtSecondary(this);
    QColor track = AppTheme::txtPrimary(this);
    track.setAlphaF(0.08);
    const QFont labelFont = this->labelFont();
    const QFont valueFont = this->valueFont();
    const QFontMetricsF labelMetrics(labelFont);
    const qreal valueWidth = valueColumnWidth();

    for (int i = 0; i < rows; ++i) {
        const QRectF label = labelRect(i);
        p.setFont(labelFont);
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
            labelMetrics.elidedText(params_.labels.at(i), Qt::ElideRight, label.width()));

        const QRectF area = trackRect(i);
        QPainterPath clip;
        clip.addRoundedRect(area, kBarRadius, kBarRadius);
        p.save();
        p.setClipPath(clip);
        p.fillRect(area, track);
        const QRectF bar = barRect(i);
        if (bar.width() > 0) {
            if (!stacked(params_)) {
                p.fillRect(bar, plain);
            } else {
                const StackLayout layout = stackLayout(rowValues(params_, i), bar.width());
                for (qsizetype k = 0; k < layout.segments.size(); ++k) {
                    const Segment& segment = layout.segments[k];
                    if (k > 0 && layout.gaps)
                        p.fillRect(QRectF(bar.left() + segment.left - kSegmentGap, bar.top(), kSegmentGap, bar.height()),
                            AppTheme::bgCard(this));
                    const QRectF box(bar.left() + segment.left, bar.top(), segment.width, bar.height());
                    const SegmentPaint& paint = paints[segment.series];
                    if (paint.hatched)
                        paintHatch(p, box, paint.color);
                    else
                        p.fillRect(box, paint.color);
                }
            }
        }
        p.restore();

        p.setFont(valueFont);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QRectF(width() - valueWidth, label.top(), valueWidth, label.height()), Qt::AlignRight | Qt::AlignVCenter,
            valueLabel(params_, i));
    }

    if (!stacked(params_))
        return;
    const QFont totalFont = legendTotalFont();
    const QFontMetricsF totalMetrics(totalFont);
    const qreal lineHeight = std::max<qreal>(kSwatch, std::max(labelMetrics.height(), totalMetrics.height()));
    const QList<qreal> entries = horizontalBarsLegendEntries(params_, labelMetrics, totalMetrics);
    const QList<ChartParts::LegendPlace> places = ChartParts::flowLegend(entries, width(), kLegendSpacing);
    qreal y = labelRect(rows - 1).bottom() + kLegendGap;
    int line = 0;
    for (int s = 0; s < params_.series.size(); ++s) {
        const QString name = params_.series[s].label;
        const QString total = BarBreakdown::wholeNumberText(seriesTotal(params_, s));
        const qreal nameWidth = labelMetrics.horizontalAdvance(name);
        const qreal entry = entries[s];
        const qreal x = places[s].left;
        if (places[s].line != line) {
            line = places[s].line;
            y += lineHeight + kLegendRunSpacing;
        }
        const QRectF swatch(x, y + (lineHeight - kSwatch) / 2, kSwatch, kSwatch);
        const SegmentPaint& paint = paints[s];
        if (paint.hatched) {
            p.save();
            QPainterPath round;
            round.addRoundedRect(swatch, 2, 2);
            p.setClipPath(round);
            paintHatch(p, swatch, paint.color);
            p.restore();
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(paint.color);
            p.drawEllipse(swatch);
        }
        p.setFont(labelFont);
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(QRectF(x + kSwatch + 6, y, nameWidth + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
        p.setFont(totalFont);
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QRectF(x + kSwatch + 6 + nameWidth + 4, y, entry, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, total);
    }
}
