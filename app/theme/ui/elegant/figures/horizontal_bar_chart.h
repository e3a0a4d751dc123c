// Horizontal bars: one labelled row per category in data order (never sorted), the bar's length the row's
// total against the largest total, and the value at the right end. With series the bar is a stack of
// segments in series colours (2-wide gaps in the card colour when there is room); a series whose tone an
// earlier series already used is hatched, and a legend under the rows gives each series' total.
// Negative values count by size. A non-zero row never draws thinner than 2 % of the bar area.
//
// `HorizontalBarChart(HorizontalBarChartParams)`; the decisions are plain functions of `HorizontalBars`
// (row count, totals, bar factor, value labels, series paints, segment widths, hatch lines) so tests read
// them without pixels. Painted with QPainter; no chart library. Qt 6.4 cannot ask a font for tabular
// figures, so the value column is sized by measuring every label instead.
//
// Tests: `tests/home_views/`; shots in the home views gallery.
#pragma once

#include "theme/ui/elegant/figures/bar_breakdown_chart.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>

class ElegantDelayedTooltip;

struct HorizontalBarChartParams {
    QStringList labels;
    QList<double> values;               // one per row, used when there are no series
    QList<BarChartSeries> series;       // stacked when not empty
    ChartInk color;                     // plain bars and series without a tone
    std::optional<QStringList> valueLabels;
};

namespace HorizontalBars {
inline constexpr qreal kLabelWidth = 104;
inline constexpr qreal kGap = 12;
inline constexpr qreal kBarHeight = 8;
inline constexpr qreal kBarRadius = 4;
inline constexpr qreal kRowSpacing = 8;
inline constexpr qreal kMinFactor = 0.02;
inline constexpr qreal kSegmentGap = 2;
inline constexpr qreal kMinSegment = 1.5;
inline constexpr qreal kHatchWidth = 2.5;
inline constexpr qreal kHatchStep = 5;
inline constexpr qreal kLegendGap = 12;
inline constexpr qreal kLegendSpacing = 12;
inline constexpr qreal kLegendRunSpacing = 4;
inline constexpr qreal kSwatch = 8;

struct SegmentPaint {
    QColor color;
    bool hatched = false;
    bool operator==(const SegmentPaint&) const = default;
};

bool stacked(const HorizontalBarChartParams& params);
int rowCount(const HorizontalBarChartParams& params);
// Row i's value per series (|point|, -0 as 0), or its one |value| for a plain chart.
QList<double> rowValues(const HorizontalBarChartParams& params, int row);
double rowTotal(const HorizontalBarChartParams& params, int row);
double scaleOf(const HorizontalBarChartParams& params);
// The bar's share of the bar area: 0 for a zero total or scale, else total / scale within 0.02..1.
double factorOf(const HorizontalBarChartParams& params, int row);
QString valueLabel(const HorizontalBarChartParams& params, int row);
// Sum of |point| over the first rowCount points of series s.
double seriesTotal(const HorizontalBarChartParams& params, int series);
QList<SegmentPaint> seriesPaints(const QWidget* context, const HorizontalBarChartParams& params);

// The drawn segments of a stacked bar `width` wide: the series index and the left and width of each.
struct Segment {
    int series = 0;
    qreal left = 0;
    qreal width = 0;
};
struct StackLayout {
    bool gaps = false;
    QList<Segment> segments;
};
StackLayout stackLayout(const QList<double>& values, qreal width);
// The 45-degree strokes that hatch `box` (before clipping to it).
QList<QLineF> hatchLines(const QRectF& box);
void paintHatch(QPainter& painter, const QRectF& box, const QColor& color);
}

class HorizontalBarChart : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalBarChart(HorizontalBarChartParams params, QWidget* parent = nullptr);

    const HorizontalBarChartParams& params() const { return params_; }
    void setParams(HorizontalBarChartParams params);

    // Row i's label box, its bar area (the track) and its bar, in the widget.
    QRectF labelRect(int row) const;
    QRectF trackRect(int row) const;
    QRectF barRect(int row) const;
    // Width of the value column: the widest value label, rounded up, plus 1.
    qreal valueColumnWidth() const;
    // The row whose label box holds `position`, if any.
    std::optional<int> labelAt(QPoint position) const;
    int legendHeight(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal rowHeight() const;
    QFont labelFont() const;
    QFont valueFont() const;
    QFont legendTotalFont() const;

    HorizontalBarChartParams params_;
    ElegantDelayedTooltip* tooltip_;
};
