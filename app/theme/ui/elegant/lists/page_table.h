// The framed table of list pages: a rounded card with a ridge between rows and a tap response on tappable
// rows. Pages either hand it ready-made rows, or columns and records, which it lays out itself: aligned
// columns under a header on an expanded window, and, on narrower windows, one compact line per record (a
// title, a line of facts joined by " · ", trailing items) as each column's phone slot says.
//
// Views are passed as factories, because a change of width class builds the rows afresh.
//
// `ElegantPageTable(ElegantPageTableParams{columns, rows, records, editorial, margin})`: the framed table of list
// pages (bgCard, 1 px inkHairline, radius 12, an `ElegantRidge` between rows; nothing at all, not even the frame,
// without rows). Either ready rows (`ElegantPageTableRow{child factory, key (object name of the row surface),
// onTap, padding}`; they win over records) or `ElegantPageTableColumn`s (title, flex, fixed width, align,
// `PhoneSlot` slot, prefixLabel) with `ElegantPageTableRecord`s (cells of `ElegantPageTableCell{text, child
// factory, foldText, color, weight, style}`, onTap, leading factory). On an expanded window: a capitalised header
// and aligned cells (fixed widths, flex shares, a 26 chevron room when any record is tappable, "—" for empty cells,
// 500 ms full-text tooltips); below 840 each record folds into a title, a " · " facts line (tooltip with every
// fact) and trailing items. The table rebuilds itself when the width class changes, so views are passed as
// factories. Pure rules: `primaryColumn`, `resolvedSlots`, `foldedLine`, `folds(context)`.
#pragma once

#include "theme/text_style.h"
#include "theme/orlo_tokens.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

using ElegantViewFactory = std::function<QWidget*()>;

// Where a column's cell goes when its record folds into one line.
enum class PhoneSlot { primary, secondary, trailing, hidden };

QString toWire(PhoneSlot slot);
QString label(PhoneSlot slot);

struct ElegantPageTableColumn {
    QString title;                        // header text (shown in capitals); the label of a folded value
    int flex = 1;                         // share of the free width when there is no fixed width
    std::optional<qreal> width;           // fixed width in logical pixels
    Qt::Alignment align = Qt::AlignLeft;  // AlignLeft, AlignHCenter or AlignRight
    std::optional<PhoneSlot> slot;        // resolved by ElegantPageTable::resolvedSlots when absent
    std::optional<bool> prefixLabel;      // folded into the facts line: put the title before the value
                                          // (absent: only right-aligned columns do)
};

struct ElegantPageTableCell {
    std::optional<QString> text;
    ElegantViewFactory child;             // shown instead of the text on an expanded window
    std::optional<QString> foldText;      // the text of a cell with a view when the record folds
    std::optional<QColor> color;
    std::optional<int> weight;
    std::optional<TextStyle> style;

    bool hasView() const { return static_cast<bool>(child); }
    // No view, and the text absent or blank after trimming.
    bool isEmpty() const { return !hasView() && (!text || text->trimmed().isEmpty()); }

    static ElegantPageTableCell ofText(const QString& text) { ElegantPageTableCell c; c.text = text; return c; }
};

struct ElegantPageTableRecord {
    QList<ElegantPageTableCell> cells;    // one per column, in column order
    std::function<void()> onTap;          // makes the row a button with a chevron
    ElegantViewFactory leading;           // shown before the primary cell (an avatar, a glyph)
};

// A row ready to draw.
struct ElegantPageTableRow {
    ElegantViewFactory child;
    QString key;                          // put on the row surface (its object name) when given
    std::function<void()> onTap;
    QMargins padding;
};

struct ElegantPageTableParams {
    QList<ElegantPageTableColumn> columns;
    std::optional<QList<ElegantPageTableRow>> rows;   // when given, columns and records are not used
    QList<ElegantPageTableRecord> records;
    bool editorial = false;               // the primary text takes the editorial serif row-name style
    QMargins margin;                      // outer margin of the frame
};

// What a folded record shows, worked out from the columns and the record alone.
struct ElegantFoldedLine {
    struct Run {
        QString text;
        std::optional<QColor> color;
        std::optional<int> weight;
    };
    struct Trailing {
        int column = -1;
        bool isView = false;
        QString text;                     // for a text item
        std::optional<QColor> color;
    };
    bool showsTitle = true;               // false when the primary cell is a view without foldText
    QString title;                        // trimmed; "—" when empty (and a title line shows)
    QList<Run> runs;                      // the facts, in column order
    QList<Trailing> trailing;

    QString factsText() const;            // the runs joined by " · "
};

class ElegantPageTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameRadius = OrloRadius::kLg;
    static constexpr int kChevronSize = 18;
    static constexpr int kHeaderTrailing = 26;   // a chevron and its gap
    static constexpr int kColumnGutter = 16;     // between neighbouring columns, so their texts never meet
    static constexpr char16_t kChevronRight = 0xE06F;

    explicit ElegantPageTable(ElegantPageTableParams params = {}, QWidget* parent = nullptr);

    const ElegantPageTableParams& params() const { return params_; }
    // Replaces everything the table shows and builds its rows afresh.
    void setParams(ElegantPageTableParams params);

    // True when the window is not expanded (media width below 840): records then fold.
    static bool folds(const QWidget* context);
    bool isFolded() const { return folded_; }

    // The layout rules, as plain functions.
    static int primaryColumn(const QList<ElegantPageTableColumn>& columns);
    static QList<PhoneSlot> resolvedSlots(const QList<ElegantPageTableColumn>& columns);
    static ElegantFoldedLine foldedLine(const QList<ElegantPageTableColumn>& columns, const ElegantPageTableRecord& record);
    // The style of a primary cell's text and of a folded title line.
    static TextStyle primaryStyle(const QWidget* context, bool editorial);
    static TextStyle secondaryStyle(const QWidget* context);
    static TextStyle headerStyle(const QWidget* context);

    // The row surfaces in order (the header first when there is one).
    QList<QWidget*> rowSurfaces() const;
    bool hasHeader() const { return hasHeader_; }
    QWidget* frame() const { return frame_; }

    // Re-reads the width class; called on its own on shows, moves and window resizes.
    void resolve();

private:
    void rebuild();
    QWidget* buildHeader(bool tappable);
    QWidget* buildDesktopRow(const ElegantPageTableRecord& record, bool tappable);
    QWidget* buildFoldedRow(const ElegantPageTableRecord& record);
    QWidget* buildCellView(const ElegantPageTableCell* cell, int column);

    ElegantPageTableParams params_;
    bool folded_ = false;
    bool hasHeader_ = false;
    QWidget* frame_;
    QVBoxLayout* rowsLayout_;
    QList<QPointer<QWidget>> surfaces_;
};
