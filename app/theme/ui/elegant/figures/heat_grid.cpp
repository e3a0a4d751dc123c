#include "theme/ui/elegant/figures/heat_grid.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/figures/figure_text.h"
#include "theme/ui/elegant/figures/figure_tooltip.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kHeatCellHeight = 44;
constexpr qreal kHeatHeaderGap = OrloSpacing::kSm;
constexpr qreal kHeatRowGap = OrloSpacing::kXs;
constexpr qreal kHeatCellInset = OrloSpacing::kXxs;
constexpr qreal kHeatLabelGap = OrloSpacing::kMd;
constexpr int kHeatTooltipMs = 300;

TextStyle heatHeaderStyle()
{
    return TextStyle { {}, 12, 300, 0.6, 1.4, std::nullopt };
}

TextStyle heatRowLabelStyle()
{
    return TextStyle { {}, 16, 600, std::nullopt, std::nullopt, std::nullopt };
}

} // namespace

HeatGridLayout HeatGridLayout::compute(int rows, int columns, int labelFlex, qreal width)
{
    HeatGridLayout out;
    if (rows <= 0 || columns <= 0)
        return out;
    const int flex = qMax(0, labelFlex);
    const qreal unit = width / (flex + columns);
    const qreal labelWidth = unit * flex;
    const qreal headerHeight = heatHeaderStyle().lineHeight();
    for (int c = 0; c < columns; ++c)
        out.headers << QRectF(labelWidth + c * unit, 0, unit, headerHeight);
    qreal y = headerHeight + kHeatHeaderGap;
    for (int r = 0; r < rows; ++r) {
        out.rowLabels << QRectF(0, y, qMax<qreal>(0, labelWidth - kHeatLabelGap), kHeatCellHeight);
        QList<QRectF> line;
        for (int c = 0; c < columns; ++c)
            line << QRectF(labelWidth + c * unit + kHeatCellInset, y, qMax<qreal>(0, unit - 2 * kHeatCellInset), kHeatCellHeight);
        out.cells << line;
        y += kHeatCellHeight + kHeatRowGap;
    }
    out.height = y;
    return out;
}

ElegantHeatGrid::ElegantHeatGrid(QStringList rowLabels, QStringList columnLabels, QList<QList<HeatCell>> cells,
                                 int labelFlex, QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setData(std::move(rowLabels), std::move(columnLabels), std::move(cells), labelFlex);
}

void ElegantHeatGrid::setData(QStringList rowLabels, QStringList columnLabels, QList<QList<HeatCell>> cells, int labelFlex)
{
    rowLabels_ = std::move(rowLabels);
    columnLabels_ = std::move(columnLabels);
    cells_ = std::move(cells);
    labelFlex_ = labelFlex;
    setHidden(isEmpty());
    rebuildCells();
    updateGeometry();
    update();
}

qreal ElegantHeatGrid::tintOpacity(double intensity)
{
    const double i = std::isfinite(intensity) ? qBound(0.0, intensity, 1.0) : 0.0;
    return 0.10 + 0.32 * i;
}

void ElegantHeatGrid::rebuildCells()
{
    for (const auto& row : std::as_const(cellWidgets_))
        qDeleteAll(row);
    cellWidgets_.clear();
    if (isEmpty())
        return;
    for (int r = 0; r < rowLabels_.size(); ++r) {
        QList<Cell*> row;
        for (int c = 0; c < columnLabels_.size(); ++c) {
            std::optional<HeatCell> cell;
            if (r < cells_.size() && c < cells_[r].size())
                cell = cells_[r][c];
            auto* widget = new Cell(cell, this);
            widget->show();
            row << widget;
        }
        cellWidgets_ << row;
    }
    placeCells();
}

ElegantHeatGrid::Cell* ElegantHeatGrid::cellAt(int row, int column) const
{
    if (row < 0 || row >= cellWidgets_.size() || column < 0 || column >= cellWidgets_[row].size())
        return nullptr;
    return cellWidgets_[row][column];
}

HeatGridLayout ElegantHeatGrid::currentLayout() const
{
    if (isEmpty())
        return {};
    return HeatGridLayout::compute(rowLabels_.size(), columnLabels_.size(), labelFlex_, width());
}

void ElegantHeatGrid::placeCells()
{
    const HeatGridLayout layout = currentLayout();
    for (int r = 0; r < cellWidgets_.size() && r < layout.cells.size(); ++r) {
        for (int c = 0; c < cellWidgets_[r].size(); ++c)
            cellWidgets_[r][c]->setGeometry(layout.cells[r][c].toRect());
    }
}

QSize ElegantHeatGrid::sizeHint() const
{
    if (isEmpty())
        return { 0, 0 };
    const int w = 80 * (labelFlex_ + int(columnLabels_.size())) / 2;
    return { w, heightForWidth(w) };
}

int ElegantHeatGrid::heightForWidth(int width) const
{
    if (isEmpty())
        return 0;
    return qCeil(HeatGridLayout::compute(rowLabels_.size(), columnLabels_.size(), labelFlex_, width).height);
}

void ElegantHeatGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCells();
}

void ElegantHeatGrid::paintEvent(QPaintEvent*)
{
    if (isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const HeatGridLayout layout = currentLayout();
    const TextStyle header = heatHeaderStyle();
    for (int c = 0; c < layout.headers.size(); ++c) {
        const QRectF box = layout.headers[c];
        FigureText::paint(p, box, header, AppTheme::txtTertiary(this),
                          { FigureText::elided(header, columnLabels_[c].toUpper(), box.width() + 0.5) }, Qt::AlignHCenter);
    }
    const TextStyle label = heatRowLabelStyle();
    const qreal lh = label.lineHeight();
    for (int r = 0; r < layout.rowLabels.size(); ++r) {
        const QRectF box = layout.rowLabels[r];
        FigureText::paint(p, QRectF(box.left(), box.center().y() - lh / 2, box.width(), lh), label,
                          AppTheme::txtPrimary(this), { FigureText::elided(label, rowLabels_[r], box.width() + 0.5) });
    }
}

ElegantHeatGrid::Cell::Cell(std::optional<HeatCell> cell, QWidget* parent)
    : QWidget(parent)
    , cell_(std::move(cell))
    , tooltip_(new FigureTooltip(this, kHeatTooltipMs))
{
    tooltip_->setText(cell_ ? cell_->tooltip : QString());
    setAccessibleName(shownText());
}

QColor ElegantHeatGrid::Cell::fill() const
{
    if (!cell_)
        return AppTheme::subtleOverlay(this, 0.03);
    return ColorMath::withAlpha(ElegantToneColors::resolve(this, cell_->tone), ElegantHeatGrid::tintOpacity(cell_->intensity));
}

QString ElegantHeatGrid::Cell::shownText() const
{
    return cell_ ? cell_->text : QStringLiteral("\u2014");
}

void ElegantHeatGrid::Cell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), OrloRadius::kXs, OrloRadius::kXs);
    p.fillPath(path, fill());
    const TextStyle style = cell_ ? TextStyle { {}, 14, 600, std::nullopt, std::nullopt, std::nullopt }
                                  : TextStyle { {}, 14, 300, 0.25, std::nullopt, std::nullopt };
    const QColor color = cell_ ? AppTheme::txtPrimary(this) : AppTheme::txtTertiary(this);
    const qreal lh = style.lineHeight();
    FigureText::paint(p, QRectF(4, (height() - lh) / 2, width() - 8, lh), style, color,
                      { FigureText::elided(style, shownText(), width() - 8 + 0.5) }, Qt::AlignHCenter);
}
