// The heat grid: a matrix of tinted cells under column labels, one row per row label. A cell's tint is its
// tone's colour at an opacity that grows with its intensity; a missing cell shows a dash.
#pragma once

#include "theme/ui/elegant/figures/elegant_tone.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class FigureTooltip;

struct HeatCell {
    QString text;
    ElegantTone tone = ElegantTone::neutral;
    double intensity = 0;   // 0..1
    QString tooltip;
};

struct HeatGridLayout {
    QList<QRectF> headers;              // one per column label
    QList<QRectF> rowLabels;            // one per row label
    QList<QList<QRectF>> cells;         // [row][column], each 44 high
    qreal height = 0;

    static HeatGridLayout compute(int rows, int columns, int labelFlex, qreal width);
};

class ElegantHeatGrid : public QWidget {
    Q_OBJECT
public:
    class Cell;

    ElegantHeatGrid(QStringList rowLabels = {}, QStringList columnLabels = {}, QList<QList<HeatCell>> cells = {},
                    int labelFlex = 3, QWidget* parent = nullptr);

    void setData(QStringList rowLabels, QStringList columnLabels, QList<QList<HeatCell>> cells, int labelFlex = 3);
    bool isEmpty() const { return rowLabels_.isEmpty() || columnLabels_.isEmpty(); }
    HeatGridLayout currentLayout() const;
    // The cell widget of a row and column (a dash cell when the row has no entry there).
    Cell* cellAt(int row, int column) const;

    // Opacity of a present cell's tint: 0.10 + 0.32 × intensity, intensity clamped to 0..1.
    static qreal tintOpacity(double intensity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildCells();
    void placeCells();

    QStringList rowLabels_;
    QStringList columnLabels_;
    QList<QList<HeatCell>> cells_;
    int labelFlex_ = 3;
    QList<QList<Cell*>> cellWidgets_;
};

class ElegantHeatGrid::Cell : public QWidget {
    Q_OBJECT
public:
    Cell(std::optional<HeatCell> cell, QWidget* parent);

    bool isMissing() const { return !cell_; }
    const std::optional<HeatCell>& cell() const { return cell_; }
    QColor fill() const;
    QString shownText() const;
    FigureTooltip* tooltip() const { return tooltip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<HeatCell> cell_;
    FigureTooltip* tooltip_;
};
