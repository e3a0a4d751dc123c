// The artifact panel's view of a `CsvBuffer`: a spreadsheet editor. Top to bottom on the document canvas:
//
// - the toolbar (40 high, a rule below): the name box with the current cell's reference ("—" without one),
//   the row buttons "Insert row below", "Duplicate row", "Delete selected row(s)", the column buttons "Insert
//   column", "Rename column", "Move column left", "Move column right", "Delete column", and the hint "Click a
//   column letter or right-click a row for actions". The buttons are always enabled and do nothing without a
//   target.
// - the grid (`SheetGridView`, editable): a row of column letters (`columnLetter`: A..Z, AA..), the row of
//   column names (a click sorts by that column, a right-click offers "Auto fit", "Set filter" and "Reset
//   filter"), and the rows, numbered in the grid's order in a frozen column by which rows are dragged.
//
// A single click on a cell starts editing it; every keystroke goes into the buffer at once (so it turns
// dirty at the first key). A letter opens the column menu, a row number or a right-click on a row the row
// menu, each at the pointer and kept 8 px inside the window (`menuOrigin`). Copying a row or a column keeps
// it in this view only (not the system clipboard); until then the paste entries are disabled.
//
// Row operations change the grid in place (scroll and selection stay); column operations rebuild it (a new
// grid: `gridGeneration` rises, the current cell, selection and scroll are lost). Sorting and filtering change
// only what the grid shows; a dragged row reorders the buffer only while no filter hides rows, and deleting
// the selected rows deletes only rows the grid shows.
//
// Tests: tests/sheet_editor/csv_grid_test.cpp. Gallery: CsvGridGallery.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CsvBuffer;
class CsvGridModel;
class ElegantPopupMenu;
class PanelIconButton;
class QLabel;
class QVBoxLayout;
class SheetGridView;
class SheetLetterStrip;

class CsvGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolbarHeight = 40;
    static constexpr int kMenuWidth = 220;
    static constexpr int kMenuInset = 8;
    static constexpr int kMenuItemHeight = 38;

    enum class ColumnAction { insertLeft, insertRight, moveLeft, moveRight, rename, copy, pasteBefore, pasteAfter, remove };
    enum class RowAction { insertAbove, insertBelow, duplicate, copy, pasteAbove, pasteBelow, remove };

    explicit CsvGrid(std::shared_ptr<CsvBuffer> buffer, QWidget* parent = nullptr);
    ~CsvGrid() override;

    // 0 gives A, 25 Z, 26 AA, 701 ZZ, 702 AAA.
    static QString columnLetter(int index);
    // Where a menu of `items` entries opened at `pointer` goes in a window of `window` size.
    static QPoint menuOrigin(QPoint pointer, QSize window, int items);

    const std::shared_ptr<CsvBuffer>& buffer() const { return buffer_; }
    SheetGridView* grid() const;
    CsvGridModel* model() const;
    int gridGeneration() const { return generation_; }
    // "B3" for the current cell, empty without one.
    QString cellRef() const { return cellRef_; }
    QLabel* nameBox() const { return nameBox_; }
    PanelIconButton* toolButton(const QString& tooltip) const;
    SheetLetterStrip* letters() const { return letters_; }
    // The open menu and its labels, or null.
    ElegantPopupMenu* openMenu() const;

    void showColumnMenu(int column, QPoint windowPosition);
    void showRowMenu(int rowId, QPoint windowPosition);
    void dismissMenu();
    void runColumnAction(ColumnAction action, int column);
    void runRowAction(RowAction action, int rowId);
    bool hasCopiedRow() const { return copiedRow_.has_value(); }
    bool hasCopiedColumn() const { return copiedColumn_.has_value(); }

    // The toolbar's actions.
    void insertRowBelowCurrent();
    void duplicateCurrentRow();
    void deleteSelectedRows();
    void insertColumnAfterCurrent();
    void renameCurrentColumn();
    void moveCurrentColumn(int step);
    void deleteCurrentColumn();

    // The ids of the rows from the current cell's row to the selection's other end, in grid order.
    QList<int> selectedRowIds() const;
    // Deletes those of the ids the grid shows, in the buffer and in the grid.
    void deleteRows(const QList<int>& ids);
    // The grid's filter (the name row's "Set filter" and "Reset filter").
    void setFilter(int column, const QString& text);
    void resetFilter();
    // Renames column `column` with what the user typed (trimmed; nothing for empty text).
    void renameColumnTo(int column, const QString& typed);

private:
    struct CopiedColumn {
        QString name;
        QStringList cells;
    };

    QWidget* buildToolbar();
    void rebuildGrid();
    void wireGrid();
    void onCurrentChanged();
    void onRowHeaderMoved(int logical, int oldVisual, int newVisual);
    void onRowsMoved();
    void showNameMenu(int column, QPoint windowPosition);
    void insertRowRelative(int rowId, bool below);
    void pasteRow(int rowId, bool below);
    void moveColumnAt(int column, int step);
    void pasteColumn(int column, bool after);
    void insertNamedColumn(int position);
    std::optional<int> currentColumn() const;
    std::optional<int> currentRowId() const;
    void showMenuAt(QPoint windowPosition, QList<std::pair<QString, char16_t>> labels, QList<bool> enabled,
                    QList<bool> destructive, std::function<void(int index)> onChosen);
    void askRename(int column);
    void askFilter(int column);

    std::shared_ptr<CsvBuffer> buffer_;
    QVBoxLayout* column_;
    QLabel* nameBox_ = nullptr;
    QList<PanelIconButton*> toolButtons_;
    SheetLetterStrip* letters_ = nullptr;
    QPointer<SheetGridView> grid_;
    QPointer<CsvGridModel> model_;
    int generation_ = 0;
    QString cellRef_;
    std::optional<QStringList> copiedRow_;
    std::optional<CopiedColumn> copiedColumn_;
    QPointer<ElegantPopupMenu> menu_;
    bool restoringHeader_ = false;
};

// The row of column letters above the names: one pressable letter per column, lined up with the grid's
// columns as they scroll and resize; the first box, over the row numbers, is empty.
class SheetLetterStrip : public QWidget {
    Q_OBJECT
public:
    explicit SheetLetterStrip(QWidget* parent = nullptr);
    void follow(SheetGridView* grid, std::function<void(int column, QPoint windowPosition)> onLetter);
    // The letter control of a column, or null.
    QWidget* letter(int column) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();

    QPointer<SheetGridView> grid_;
    QList<QWidget*> letters_;
    std::function<void(int, QPoint)> onLetter_;
    QList<QMetaObject::Connection> links_;
};
