// Two bars side by side per period (money out and money in by month), scaled against the largest value of
// the whole chart, with each period's label under its pair and a small legend below. An absent value is a
// 2-high stub in the divider colour; a period with neither value fades its label. Each bar may carry a
// tooltip shown after the pointer rests 500 ms. Painted with QPainter; the geometry is plain functions of
// `PairedBars` so tests read it without pixels.
//
// Tests: `tests/home_charts/paired_charts_test.cpp`; shots in the home charts gallery.
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

struct PairedBar {
    QString label;
    std::optional<double> first;
    std::optional<double> second;
    std::optional<QString> firstTooltip;
    std::optional<QString> secondTooltip;
};

// One legend entry of the paired charts: a 10 x 10 square in `color`, then the label.
struct PairedLegendEntry {
    QString label;
    QColor color;
};

namespace PairedBars {

inline constexpr qreal kBarWidth = 14;
inline constexpr qreal kBarGap = 3;
inline constexpr qreal kMinBar = 2;
inline constexpr qreal kLabelSize = 12;
inline constexpr qreal kLabelGap = 6;
inline constexpr qreal kLegendGap = 8;
inline constexpr int kTooltipMs = 500;

// The largest first or second value (absent counts as 0), 0 at the least.
double maximumOf(const QList<PairedBar>& bars);
// The height the bars stand in: chart height - 1.3 x label size - 6.
qreal barArea(qreal chartHeight);
// A bar's height: 2 when absent or the maximum is not above 0, else area x value / maximum, 2 at the least.
qreal heightOf(std::optional<double> value, double maximum, qreal area);

// Where the pieces of period `index` lie in a chart `width` wide (the bars row `chartHeight` high).
struct Column {
    QRectF first;
    QRectF second;
    QRectF label;
    bool faded = false; // both values absent
};
Column columnAt(const QList<PairedBar>& bars, int index, qreal width, qreal chartHeight);

} // namespace PairedBars

// What both paired charts share. The legend: the entries flowing in lines (12 apart, lines 4 apart), each
// a 10 x 10 square rounded 2 in its colour, 6, and its label (12 px, weight 300, secondary text colour).
namespace PairedCharts {
qreal legendHeight(const QList<PairedLegendEntry>& entries, qreal width);
void paintLegend(QPainter& painter, const QList<PairedLegendEntry>& entries, const QRectF& box, const QWidget* context);
// A transparent hover area over part of `chart` whose `FigureTooltip` shows `text` after 500 ms.
QWidget* tipZone(QWidget* chart, const QString& text);
} // namespace PairedCharts

class PairedBarsChart : public QWidget {
    Q_OBJECT
public:
    PairedBarsChart(QList<PairedBar> bars, QString firstLabel, QString secondLabel, qreal height = 150, QWidget* parent = nullptr);

    const QList<PairedBar>& bars() const { return bars_; }
    // The hover area of a bar that has a tooltip (its `FigureTooltip` is a child of it); nullptr otherwise.
    QWidget* tooltipZone(int index, bool second) const;
    // The legend's entries in the theme's colours.
    QList<PairedLegendEntry> legendEntries() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeZones();

    QList<PairedBar> bars_;
    QString firstLabel_;
    QString secondLabel_;
    qreal height_;
    QList<QWidget*> zones_; // two per bar, nullptr without a tooltip
};
