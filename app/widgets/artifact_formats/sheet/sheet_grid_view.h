// The grid shared by the spreadsheet editor (csv_grid.h) and the workbook viewer (xlsx_viewer.h), on a
// `QTableView` over the caller's model.
//
// `SheetGridLook::of(context, editable)` is the one configuration: the document canvas behind everything,
// every other row tinted (`OrloColor::sheetRowTint`), the current row washed with the primary text colour at
// 5 % and the active cell outlined at 40 % when editable (neither shows when read-only), grid lines in the
// document grid-line colour, rows 32 high, header rows 36, cells padded 10 by 4, header text 12 px at weight
// 600 with 0.4 letter spacing in the secondary colour, cell text 14 px with line height 1.3 in the primary.
//
// `SheetCellDelegate` draws a cell's text on one line cut with an ellipsis; resting the pointer on a cell
// for 400 ms shows its whole text as a tooltip above it. Editable grids edit in a borderless line editor
// whose every change is reported at once (`SheetGridView::liveTextChanged`) before the cell is committed.
// Enter starts editing the current cell and, after an edit, moves one row down.
//
// `SheetHeaderView` paints both header rows' titles; a tap on a section (without a drag) and a secondary
// click are reported with the pointer's window position (`sectionTapped`), for the editor's menus.
#pragma once

#include "theme/text_style.h"

#include <QColor>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class ElegantDelayedTooltip;

struct SheetGridLook {
    static constexpr int kRowHeight = 32;
    static constexpr int kHeaderHeight = 36;
    static constexpr int kCellPadX = 10;
    static constexpr int kCellPadY = 4;
    static constexpr int kColumnWidth = 160;
    static constexpr int kTooltipDelayMs = 400;

    QColor canvas;
    QColor rowTint;
    QColor currentRow;
    QColor activeBorder;
    QColor gridLine;
    QColor selection;
    QColor headerInk;
    QColor cellInk;
    QColor quietInk;
    TextStyle headerStyle;
    TextStyle cellStyle;
    bool editable = false;

    static SheetGridLook of(const QWidget* context, bool editable);
};

class SheetHeaderView : public QHeaderView {
    Q_OBJECT
public:
    SheetHeaderView(Qt::Orientation orientation, bool editable, QWidget* parent = nullptr);

signals:
    // A primary click that moved nothing, or a secondary click, on a section.
    void sectionTapped(int logicalIndex, QPoint windowPosition, Qt::MouseButton button);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool editable_;
    int pressed_ = -1;
};

class SheetCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SheetCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The line editor made last (null once it is gone).
    QWidget* currentEditor() const { return editor_.data(); }

signals:
    void liveTextChanged(const QModelIndex& index, const QString& text) const;
    void returnCommitted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    mutable QPointer<QWidget> editor_;
};

class SheetGridView : public QTableView {
    Q_OBJECT
public:
    SheetGridView(bool editable, QWidget* parent = nullptr);
    ~SheetGridView() override;

    bool isEditableGrid() const { return editable_; }
    const SheetGridLook& look() const { return look_; }
    SheetHeaderView* columnHeader() const { return columns_; }
    SheetHeaderView* rowHeader() const { return rows_; }
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The line editor open in a cell, or null.
    QWidget* openEditor() const;
    // The whole text a tooltip shows for the cell at a viewport position (empty: none).
    QString tooltipTextAt(QPoint viewportPosition) const;
    ElegantDelayedTooltip* tooltip() const { return tooltip_; }

signals:
    void liveTextChanged(const QModelIndex& index, const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshLook();

    bool editable_;
    SheetGridLook look_;
    SheetHeaderView* columns_;
    SheetHeaderView* rows_;
    SheetCellDelegate* delegate_;
    ElegantDelayedTooltip* tooltip_;
};
