// A small list of records as a table inside a card: a tinted header of column titles and one row per
// record, with hover highlight, zebra stripes and a tap per row. Sortable columns show the sort in force
// and report header taps as a new sort; the table never reorders rows itself: the owner keeps the sort,
// reorders its records (ElegantTable<T>::sorted does it the usual way) and passes them back.
#pragma once

#include "theme/text_style.h"
#include "theme/orlo_tokens.h"

#include "theme/pressable_widget.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>

class ElegantCard;
class ElegantInkSurface;
class QVBoxLayout;

enum class ElegantSortDirection { ascending, descending };

QString toWire(ElegantSortDirection direction);
QString label(ElegantSortDirection direction);

struct ElegantTableSort {
    int columnIndex = 0;
    ElegantSortDirection direction = ElegantSortDirection::descending;
    bool operator==(const ElegantTableSort&) const = default;
};

// The sort a tap on the header of column `column` asks for: a column not sorted now starts descending,
// descending turns ascending, ascending drops the sort.
std::optional<ElegantTableSort> elegantNextSort(const std::optional<ElegantTableSort>& current, int column);

// How a column takes its width: as wide as its content, a fixed width, or a share of what is left.
struct ElegantColumnSizeContent {
    bool operator==(const ElegantColumnSizeContent&) const = default;
};
struct ElegantColumnSizeFixed {
    qreal width = 0;
    bool operator==(const ElegantColumnSizeFixed&) const = default;
};
struct ElegantColumnSizeFlex {
    int flex = 1;
    bool operator==(const ElegantColumnSizeFlex&) const = default;
};
using ElegantColumnSize = std::variant<ElegantColumnSizeContent, ElegantColumnSizeFixed, ElegantColumnSizeFlex>;

template <typename T>
struct ElegantTableColumn {
    QString title;                                               // may be empty (an action column)
    std::function<QWidget*(QWidget* context, const T& record)> cellBuilder;
    std::function<QVariant(const T& record)> sortValue;          // only on sortable columns; invalid: no value
    ElegantColumnSize size = ElegantColumnSizeFlex { 1 };
    Qt::Alignment alignment = Qt::AlignLeft;                     // AlignLeft, AlignHCenter or AlignRight
};

template <typename T>
struct ElegantTableParams {
    QList<T> rows;                                               // drawn in this order
    QList<ElegantTableColumn<T>> columns;
    std::optional<ElegantTableSort> sort;
    std::function<void(std::optional<ElegantTableSort>)> onSortChanged;
    std::function<void(const T&)> onRowTap;                      // required: every row is tappable
    std::function<QString(const T&)> rowLabel;                   // required: the row's spoken label
};

// The table with its record type taken out: what ElegantTable<T> hands to the widget.
struct ElegantTableShape {
    struct Column {
        QString title;
        bool sortable = false;
        ElegantColumnSize size = ElegantColumnSizeFlex { 1 };
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    QList<Column> columns;
    int rowCount = 0;
    std::function<QWidget*(QWidget* context, int row, int column)> cell;
    std::optional<ElegantTableSort> sort;
    std::function<void(std::optional<ElegantTableSort>)> onSortChanged;
    std::function<void(int row)> onRowTap;
    std::function<QString(int row)> rowLabel;
};

// One header cell: the title (bodySmall at 600, one line, ellipsis) and, when the sort names the column,
// the sort glyph 4 after it; the two sit together at the start, centre or end. Sortable cells take taps
// (and Enter or Space when focused).
class ElegantTableHeaderCell : public PressableWidget {
    Q_OBJECT
public:
    static constexpr char16_t kAscendingGlyph = 0xE070;
    static constexpr char16_t kDescendingGlyph = 0xE06D;

    ElegantTableHeaderCell(QString title, Qt::Alignment alignment, std::optional<ElegantSortDirection> direction,
                           std::function<void()> onTap, QWidget* parent = nullptr);

    QString title() const { return title_; }
    std::optional<ElegantSortDirection> direction() const { return direction_; }
    bool isSortable() const { return static_cast<bool>(onTap_); }
    static TextStyle titleStyle(const QWidget* context);
    // Where the title and the glyph are drawn in the cell's current box.
    QRectF titleRect() const;
    QRectF glyphRect() const;

    Q_INVOKABLE void activate();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return isSortable(); }
    void trigger() override { activate(); }
    qreal focusRingRadius() const override { return 3; }

private:
    qreal groupWidth() const;

    QString title_;
    Qt::Alignment alignment_;
    std::optional<ElegantSortDirection> direction_;
    std::function<void()> onTap_;
};

class ElegantTableBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = OrloRadius::kSm;
    static constexpr int kGap = OrloSpacing::kMd;

    explicit ElegantTableBase(QWidget* parent = nullptr);

    void setShape(ElegantTableShape shape);
    const ElegantTableShape& shape() const { return shape_; }

    // What a tap on header cell `column` does: nothing for a column that is not sortable, else
    // onSortChanged with elegantNextSort.
    void tapHeader(int column);

    ElegantCard* card() const { return card_; }
    ElegantInkSurface* header() const { return header_; }
    QList<ElegantTableHeaderCell*> headerCells() const { return headerCells_; }
    QList<ElegantInkSurface*> rowViews() const { return rows_; }
    // The "Nothing to show yet." line while there are no rows (null otherwise).
    QWidget* emptyLine() const { return empty_; }
    // The widest natural width of column i over the header and all rows (content columns use it).
    qreal contentWidth(int column) const;

private:
    void rebuild();

    ElegantTableShape shape_;
    ElegantCard* card_;
    QVBoxLayout* stack_ = nullptr;
    ElegantInkSurface* header_ = nullptr;
    QList<ElegantTableHeaderCell*> headerCells_;
    QList<ElegantInkSurface*> rows_;
    QWidget* empty_ = nullptr;
};

template <typename T>
class ElegantTable : public ElegantTableBase {
public:
    explicit ElegantTable(ElegantTableParams<T> params, QWidget* parent = nullptr)
        : ElegantTableBase(parent)
    {
        setParams(std::move(params));
    }

    const ElegantTableParams<T>& params() const { return params_; }

    void setParams(ElegantTableParams<T> params)
    {
        params_ = std::move(params);
        ElegantTableShape shape;
        for (const auto& column : params_.columns)
            shape.columns << ElegantTableShape::Column { column.title, static_cast<bool>(column.sortValue), column.size, column.alignment };
        shape.rowCount = int(params_.rows.size());
        shape.cell = [this](QWidget* context, int row, int column) -> QWidget* {
            const auto& builder = params_.columns[column].cellBuilder;
            return builder ? builder(context, params_.rows[row]) : nullptr;
        };
        shape.sort = params_.sort;
        shape.onSortChanged = params_.onSortChanged;
        shape.onRowTap = [this](int row) {
            if (params_.onRowTap && row >= 0 && row < params_.rows.size()) {
                const T record = params_.rows[row];
                const auto tap = params_.onRowTap;
                tap(record);
            }
        };
        shape.rowLabel = [this](int row) { return params_.rowLabel ? params_.rowLabel(params_.rows[row]) : QString(); };
        setShape(std::move(shape));
    }

    // The usual owner's order: a copy of `rows` by the sorted column's sort value, ascending or descending,
    // with records that have no value last either way; equal values (and no sort) keep the given order.
    static QList<T> sorted(QList<T> rows, const QList<ElegantTableColumn<T>>& columns, const std::optional<ElegantTableSort>& sort)
    {
        if (!sort || sort->columnIndex < 0 || sort->columnIndex >= columns.size() || !columns[sort->columnIndex].sortValue)
            return rows;
        const auto& value = columns[sort->columnIndex].sortValue;
        const bool ascending = sort->direction == ElegantSortDirection::ascending;
        std::stable_sort(rows.begin(), rows.end(), [&](const T& a, const T& b) {
            const QVariant va = value(a);
            const QVariant vb = value(b);
            const bool hasA = va.isValid() && !va.isNull();
            const bool hasB = vb.isValid() && !vb.isNull();
            if (!hasA || !hasB)
                return hasA && !hasB;
            const QPartialOrdering order = QVariant::compare(va, vb);
            return ascending ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
        });
        return rows;
    }

private:
    ElegantTableParams<T> params_;
};
