// The spreadsheet editor's table model over a `CsvBuffer`: one grid row per buffer row, keyed by the row's
// id, one column per header. The grid keeps an order of its own (sorting and dragging change it) and may
// show only the rows a filter matches; the buffer's order changes only when the editor hands it the grid's
// order after a drag with nothing hidden. Cells read and write the buffer; a row number is the row's
// position in the grid plus one.
#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <memory>
#include <optional>

class CsvBuffer;

class CsvGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    CsvGridModel(std::shared_ptr<CsvBuffer> buffer, QObject* parent = nullptr);
    ~CsvGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A stable sort of the grid's rows by the column's text; -1 keeps the order.
    void sort(int column, Qt::SortOrder order) override;

    // The id of the grid row, or -1; the grid row of an id, or -1 when the grid does not show it.
    int rowIdAt(int gridRow) const;
    int gridRowOf(int id) const;
    // The ids the grid shows, in grid order.
    const QList<int>& shownIds() const { return shown_; }
    // True while a filter keeps some buffer rows out of the grid.
    bool hidesRows() const;

    // Puts the (already inserted) buffer row with `id` at grid row `at` (clamped).
    void insertGridRow(int at, int id);
    // Takes the ids' rows out of the grid at once.
    void removeGridRows(const QList<int>& ids);
    // Moves a grid row from one place to another.
    void moveGridRow(int from, int to);

    // Shows only rows whose cell in `column` holds `text` (case ignored); none shows every row again.
    void setFilter(std::optional<int> column, const QString& text = {});
    std::optional<int> filterColumn() const { return filterColumn_; }

private:
    bool matches(int id) const;

    std::shared_ptr<CsvBuffer> buffer_;
    // Every row id in grid order, and the ones shown.
    QList<int> order_;
    QList<int> shown_;
    std::optional<int> filterColumn_;
    QString filterText_;
};
