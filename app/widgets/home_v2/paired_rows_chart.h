// One horizontal bar per category (this month's spend), with an optional thinner bar under it for a
// reference amount (the usual spend), all scaled against the largest amount of the chart. Each row is a
// 112-wide label of up to two lines (a tooltip shows it whole after 500 ms), the bars, and the value text
// at the right end. The legend shows only when some row has a reference amount. Painted with QPainter; the
// geometry is plain functions of `PairedRows` so tests read it without pixels.
//
// Tests: `tests/home_charts/paired_charts_test.cpp`; shots in the home charts gallery.
#pragma once

#include "widgets/home_v2/paired_bars_chart.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>


struct PairedRow {
    QString label;
    double value = 0;
    std::optional<double> usual;
    QString valueText;
    bool muted = false;
};

namespace PairedRows {

inline constexpr qreal kLabelWidth = 112;
inline constexpr qreal kGap = 12;
inline constexpr qreal kRowGap = 8;
inline constexpr qreal kMainHeight = 9;
inline constexpr qreal kUsualHeight = 5;
inline constexpr qreal kBarGap = 3;
inline constexpr qreal kRadius = 3;
inline constexpr int kTooltipMs = 500;

// The largest value or usual amount (absent counts as 0), 0 at the least.
double maximumOf(const QList<PairedRow>& rows);
// amount / maximum bounded to 0..1; 0 when the maximum is not above 0.
double fractionOf(double amount, double maximum);
bool showsLegend(const QList<PairedRow>& rows);

} // namespace PairedRows

class PairedRowsChart : public QWidget {
    Q_OBJECT
public:
    PairedRowsChart(QList<PairedRow> rows, QString mainLabel, QString usualLabel, QWidget* parent = nullptr);

    const QList<PairedRow>& rows() const { return rows_; }
    // Where row `index`'s pieces lie at the current width.
    struct RowGeometry {
        QRectF label;
        QRectF main;
        std::optional<QRectF> usual;
        QRectF value;
    };
    RowGeometry rowGeometry(int index) const;
    // The label as drawn (up to two lines, the last ending in an ellipsis when cut).
    QStringList labelLines(int index) const;
    // The hover area of row `index`'s label (its `FigureTooltip`, a child of it, shows the whole label).
    QWidget* labelZone(int index) const;
    QList<PairedLegendEntry> legendEntries() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<RowGeometry> layoutFor(qreal width) const;

    QList<PairedRow> rows_;
    QString mainLabel_;
    QString usualLabel_;
    QList<QWidget*> zones_;
};
