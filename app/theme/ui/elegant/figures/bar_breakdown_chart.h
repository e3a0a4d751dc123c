// The bar breakdown: one vertical column per category with its value on top, a bar whose height is the
// category's total against the largest absolute total, and the category's name under it. With two or more
// series each bar is a stack of segments in series colours (the first series at the bottom) under a legend;
// hovering a column brings its name up to primary text and, after 300 ms, a tooltip that breaks the total
// down by series with percentages. Painted with QPainter; no chart library.
//
// `BarBreakdownChart(BarBreakdownChartParams)`; the decisions are plain functions of `BarBreakdown`
// (stacks, totals, the bar fraction, value labels, tooltips, bar and segment geometry, series colours) so
// tests read them without pixels. Numbers: `wholeNumberText` (no decimals, rounded; exponent form from
// 1e21; "NaN"), `plainNumberText` (no decimals when whole, else two).
//
// Tests: `tests/kit_figures/bar_breakdown_chart_test.cpp`; shots in the chat visuals gallery.
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"
#include "theme/ui/elegant/figures/mini_chart.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantDelayedTooltip;

// One stacked series: a label, one point per category (missing points count as 0) and an optional tone.
struct BarChartSeries {
    QString label;
    QList<double> points;
    std::optional<ElegantTone> tone;
};

struct BarBreakdownChartParams {
    QStringList categories;
    QList<double> values;               // one per category, used when there are no series
    QList<BarChartSeries> series;
    ChartInk color;                     // the colour of a chart with fewer than two series
    std::optional<QStringList> valueLabels;
    qreal height = 132;                 // the columns area
    std::function<std::optional<QString>(double)> valueFormatter;
};

namespace BarBreakdown {
inline constexpr qreal kBarWidth = 34;
inline constexpr qreal kMinBar = 2;
inline constexpr qreal kSegmentGap = 2;
inline constexpr qreal kTopRadius = 4;
inline constexpr int kTooltipMs = 300;
inline constexpr qreal kLegendSwatch = 9;

// Category i's stack: its value, or one point per series in series order.
QList<double> stackOf(const BarBreakdownChartParams& params, int index);
// The signed sum of the stack.
double totalOf(const QList<double>& stack);
// The largest absolute total (0 when every total is 0).
double scaleOf(const BarBreakdownChartParams& params);
// |total| / scale, 0 when the scale is 0.
double fractionOf(const BarBreakdownChartParams& params, int index);
QString valueLabel(const BarBreakdownChartParams& params, int index);
QString tooltipText(const BarBreakdownChartParams& params, int index);
// Series values in the tooltip: the formatter when given (and it gives a text), else plainNumberText.
QString formatted(const BarBreakdownChartParams& params, double value);
QString wholeNumberText(double value);
QString plainNumberText(double value);

// A bar area `area` high: the bar height for `fraction` (0, else between 2 and the area).
qreal barHeight(qreal area, double fraction);
// The drawn segments of a stack in a bar `height` high, bottom first: the stack index and the height of
// each; 2-high gaps between them only when the bar is at least 4 × their count high.
struct Segment {
    int stackIndex = 0;
    qreal height = 0;
};
QList<Segment> segments(const QList<double>& stack, qreal height);
bool hasGaps(qreal height, int visibleSegments);

// The colours series and stack values are drawn in (one, `color`, with fewer than two series).
QList<QColor> seriesColors(const QWidget* context, const BarBreakdownChartParams& params);
}

class BarBreakdownChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLegendGap = 12;
    static constexpr int kLegendSpacing = 16;
    static constexpr int kLegendRunSpacing = 6;
    static constexpr int kColumnPadding = 2;
    static constexpr int kValueGap = 4;
    static constexpr int kLabelGap = 6;

    explicit BarBreakdownChart(BarBreakdownChartParams params, QWidget* parent = nullptr);

    const BarBreakdownChartParams& params() const { return params_; }
    // New data; the hovered index is kept and refers to whatever column has it now.
    void setParams(BarBreakdownChartParams params);
    std::optional<int> hovered() const { return hovered_; }
    // The column under a point, if any.
    std::optional<int> columnAt(QPoint position) const;
    // Column i's rectangle, its bar area and its bar, in the widget.
    QRectF columnRect(int index) const;
    QRectF barAreaRect(int index) const;
    QRectF barRect(int index) const;
    // Where column i's value label is drawn: at the top of the column, over the bar area.
    QRectF valueRect(int index) const;
    // Height of the legend and its gap (0 with fewer than two series) at `width`.
    int legendHeight(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(std::optional<int> index);
    QFont valueFont() const;
    QFont labelFont() const;
    QFont legendFont() const;

    BarBreakdownChartParams params_;
    std::optional<int> hovered_;
    ElegantDelayedTooltip* tooltip_;
};
