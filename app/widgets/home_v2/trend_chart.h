// The multi-line visual of a home card: several series over one row of x labels, a legend above the plot
// and a pointer tooltip. Without a unit the chart compares growth: each series becomes an index whose
// first positive point is 100 (a 0 point sits at 100), and series named after a social platform take its
// name and brand colour; the tooltip still reads the real counts. With a unit (a currency code or "%") it
// plots the amounts: one or two series as a solid then a dashed line, more as solid palette lines.
//
// Painted with QPainter. The maths (lines, ranges, axis labels, curve, tooltip) are plain functions of
// `TrendChartMath`, so tests read them without pixels. No lines, or fewer than two x labels: an empty box
// of the chart's height.
//
// Tests: `tests/home_charts/trend_chart_test.cpp`; shots in the home charts gallery.
#pragma once

#include "models/home/widget_visual.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class AnimatedValue;
class FigureTooltip;

namespace TrendChartMath {

inline constexpr qreal kHeight = 120;
inline constexpr qreal kLeftAxis = 44;
inline constexpr qreal kBottomAxis = 24;
inline constexpr qreal kSmoothness = 0.25;
inline constexpr qreal kSolidWidth = 3;
inline constexpr qreal kDashedWidth = 2;
inline constexpr int kAnimationMs = 150;

// One plotted line.
struct Line {
    QString label;
    QColor color;
    QList<double> rawPoints; // as received: the tooltip reads these
    QList<double> plotted;   // the y values drawn
    bool dashed = false;
};

// "X", "LinkedIn", ... for the known platforms (label lower-cased); else the connector's pretty name when
// the label holds "_", else the label as it is.
QString platformLabel(const QString& label);
QColor platformColor(const QString& label);
// The six categorical hues of the theme (shared with the bar breakdown).
QList<QColor> categoricalHues(bool dark);

// Index mode: each series against its first positive point (100); series without one are left out.
QList<Line> normalize(const QList<HomeWidgetMultiSeries>& series);
// Unit mode: the amounts as they are. `primary`/`tertiary` are the theme's text colours for one or two
// series; more than two take the categorical hues by index.
QList<Line> absolute(const QList<HomeWidgetMultiSeries>& series, bool dark, const QColor& primary, const QColor& tertiary);

// The plotted range and the grid step.
struct Range {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    double interval = 1;
    bool operator==(const Range&) const = default;
};
// None when nothing plots (no lines, or fewer than two x labels).
std::optional<Range> rangeOf(const QList<Line>& lines, int xLabelCount, bool unitMode);

// Axis texts: "45%" with the unit "%", else the compact money text; index mode: the compact count.
QString axisValue(double value, const std::optional<QString>& unit);
// Tooltip values: "45.3%" with "%", else exact money with 2 decimals below 100 (absolute), 0 above;
// index mode: the exact count.
QString exactValue(double value, const std::optional<QString>& unit);
// The left axis labels, bottom up: the value each sits at and its text; a value whose next step would
// read the same text is left out.
struct AxisLabel {
    double value = 0;
    QString text;
};
QList<AxisLabel> leftAxisLabels(const Range& range, const std::optional<QString>& unit);
// The x positions that carry a bottom label: every max(1, n / 5)-th.
QList<int> bottomAxisPositions(int xLabelCount);

// The tooltip at x position `x` (the spot's x, truncated): the heading, then one line per drawn line,
// "Label: value" from the line's raw points (0 outside them).
struct TooltipLine {
    QString text;
    QColor color;
    bool bold = false;
};
QList<TooltipLine> tooltipLines(const QList<Line>& lines, const QStringList& xLabels, int x, const std::optional<QString>& unit);

// Where value (x, y) lands in `plot` for `range`.
QPointF pointAt(double x, double y, const Range& range, const QRectF& plot);
// The monotone curve through the points (smoothness 0.25, control points held inside each segment's
// vertical span so the curve never overshoots a point).
QPainterPath curvePath(const QList<QPointF>& points, qreal smoothness = kSmoothness);

} // namespace TrendChartMath

class TrendChart : public QWidget {
    Q_OBJECT
public:
    TrendChart(QList<HomeWidgetMultiSeries> series, QStringList xLabels, std::optional<QString> unit,
        qreal height = TrendChartMath::kHeight, QWidget* parent = nullptr);
    // The chart of a card's multi-line visual: its series, x labels and unit, 120 high.
    static TrendChart* forVisual(const HomeWidgetPreviewVisual& visual, QWidget* parent = nullptr);

    // New data: the lines move to it over 150 ms when their shape is unchanged, else at once.
    void setData(QList<HomeWidgetMultiSeries> series, QStringList xLabels, std::optional<QString> unit);

    bool unitMode() const;
    // The lines drawn now (computed from the inputs and the theme).
    QList<TrendChartMath::Line> lines() const;
    // Nothing is drawn but an empty box.
    bool isEmptyChart() const;
    // The plot's rectangle in the widget (below the legend, without the axes).
    QRectF plotRect() const;
    // The tooltip's text for x position `x`, as shown on a hover there.
    QString tooltipTextAt(int x) const;
    // The x position under a pointer at `pos`; none outside the plot.
    std::optional<int> xAt(const QPointF& pos) const;
    // The x position the tooltip is shown for; none when hidden.
    std::optional<int> hoveredX() const { return hoveredX_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal legendHeight(int width) const;

    QList<HomeWidgetMultiSeries> series_;
    QStringList xLabels_;
    std::optional<QString> unit_;
    qreal height_;
    QList<QList<double>> from_;
    AnimatedValue* progress_;
    std::optional<int> hoveredX_;
};
