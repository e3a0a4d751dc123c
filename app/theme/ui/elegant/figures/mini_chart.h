// The sparkline: one line through a list of numbers in one colour, a soft fill under it fading to nothing,
// and no axes, grid, dots, border or pointer feedback. Fewer than two numbers leave an empty box of the
// given height, so a layout does not jump when the data arrives.
//
// `MiniChart(values, ink, height)`: `ink` is resolved at paint time so the line follows the theme.
// `MiniChart::rangeOf(values)` is the plotted box (x 0..n-1; y widened by 10 % of the spread, or for a flat
// series by 5 % of its maximum when that is above 1, else by 1: a flat 100 gets 5, a flat 3 or -3 gets 1). `linePath(values, range, box)` is the
// smoothed line (smoothness 0.3; control points held inside each segment's vertical span, so the curve never
// overshoots a point). New values animate to the new line over 150 ms, linear, when the count is unchanged.
//
// Tests: `tests/kit_figures/mini_chart_test.cpp`; shots in the chat visuals gallery.
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;

// A colour read from the theme where the chart is drawn.
using ChartInk = std::function<QColor(const QWidget* context)>;

struct MiniChartRange {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool operator==(const MiniChartRange&) const = default;
};

class MiniChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;
    static constexpr qreal kLineWidth = 2;
    static constexpr qreal kSmoothness = 0.3;
    static constexpr qreal kFillAlpha = 0.18;

    MiniChart(QList<double> values, ChartInk ink, qreal height, QWidget* parent = nullptr);

    const QList<double>& values() const { return values_; }
    // New values: the line moves to them over 150 ms when the count is unchanged, else at once.
    void setValues(QList<double> values);
    // The values drawn now (between the old and the new values while animating).
    QList<double> shownValues() const;

    // The plotted range; nothing for fewer than two values.
    static std::optional<MiniChartRange> rangeOf(const QList<double>& values);
    // The value at index i placed in `box` for `range`.
    static QPointF pointAt(int index, double value, const MiniChartRange& range, const QRectF& box);
    // The smoothed line through the values in `box`.
    static QPainterPath linePath(const QList<double>& values, const MiniChartRange& range, const QRectF& box);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<double> values_;
    QList<double> from_;
    ChartInk ink_;
    qreal height_;
    AnimatedValue* progress_;
};
