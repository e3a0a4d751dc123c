// Helpers shared by the kit's tables and list cards: the column width rule and the row layout that applies
// it (so header and rows line up), a one-line text that ends in an ellipsis, a glyph box, and the row
// surface that answers taps with a hover and press wash.
//
// Tests: `tests/kit_tables/`; shots `page_table_{wide,narrow}_*`, `list_section_card_*`, `sortable_table_*`.
#pragma once

#include "theme/text_style.h"

#include "theme/pressable_widget.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class FigureTooltip;

// How one column takes its width.
struct ElegantColumnRule {
    enum class Kind { content, fixed, flex };
    Kind kind = Kind::flex;
    qreal value = 1;                         // the fixed width, or the flex share (content: unused)
    Qt::Alignment align = Qt::AlignLeft;     // AlignLeft, AlignHCenter or AlignRight

    static ElegantColumnRule content(Qt::Alignment align = Qt::AlignLeft) { return { Kind::content, 0, align }; }
    static ElegantColumnRule fixed(qreal width, Qt::Alignment align = Qt::AlignLeft) { return { Kind::fixed, width, align }; }
    static ElegantColumnRule flex(int share, Qt::Alignment align = Qt::AlignLeft) { return { Kind::flex, qreal(share), align }; }
};

// The widths of the columns in `available` logical pixels with `gap` between neighbours: a fixed column
// takes its width, a content column `contentWidths[i]` (0 when not given), and the flex columns share what
// is left (never below 0) in proportion to their shares.
QList<qreal> elegantColumnWidths(const QList<ElegantColumnRule>& rules, qreal available, qreal gap,
                                 const QList<qreal>& contentWidths = {});

// One row of cells under the column rules: item i sits in column i (a missing or null cell leaves its column
// empty), vertically centred and aligned as its column; a cell that expands horizontally fills its column,
// any other takes its own width up to the column's. An optional trailing item closes the row after a gap,
// in a box of a fixed width. The content widths of content columns come from `contentWidth` (the owner
// measures them across all rows) or else from the cell itself.
class ElegantColumnsLayout : public QLayout {
    Q_OBJECT
public:
    ElegantColumnsLayout(QList<ElegantColumnRule> rules, qreal gap, QWidget* parent = nullptr);
    ~ElegantColumnsLayout() override;

    void setCell(int column, QWidget* cell);
    QWidget* cell(int column) const;
    void setTrailing(QWidget* trailing, int gapBefore, int width);
    void setContentWidths(std::function<qreal(int column)> contentWidth);
    const QList<ElegantColumnRule>& rules() const { return rules_; }

    // The column boxes inside `rect` (after the margins and before the trailing box).
    QList<QRectF> columnBoxes(const QRect& rect) const;
    // The natural width of the cell in column i (0 when empty).
    qreal naturalWidth(int column) const;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    int innerHeight(const QList<QRectF>& boxes) const;

    QList<ElegantColumnRule> rules_;
    qreal gap_;
    QList<QLayoutItem*> cells_;          // one slot per column (null when empty)
    QLayoutItem* trailing_ = nullptr;
    int trailingGap_ = 0;
    int trailingWidth_ = 0;
    std::function<qreal(int)> contentWidth_;
};

// One line of text in a style and colour (tokens resolved at paint time), cut with an ellipsis and
// aligned in its box; optionally with the whole text as a 500 ms hover tooltip.
class ElegantLineText : public QWidget {
    Q_OBJECT
public:
    using StyleToken = std::function<TextStyle(const QWidget* context)>;
    using ColorToken = std::function<QColor(const QWidget* context)>;

    ElegantLineText(QString text, StyleToken style, ColorToken color, Qt::Alignment align = Qt::AlignLeft,
                    bool tooltip = false, QWidget* parent = nullptr);

    QString text() const { return text_; }
    TextStyle style() const;
    QColor color() const;
    // The text as drawn at the current width.
    QString shownText() const;
    FigureTooltip* tooltip() const { return tooltip_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    StyleToken style_;
    ColorToken color_;
    Qt::Alignment align_;
    FigureTooltip* tooltip_ = nullptr;
};

// A glyph of the icon font centred in a fixed box; no glyph draws a blank of the same size.
class ElegantGlyphBox : public QWidget {
    Q_OBJECT
public:
    using ColorToken = std::function<QColor(const QWidget* context)>;
    ElegantGlyphBox(std::optional<QChar> glyph, qreal glyphSize, QSize box, ColorToken color, QWidget* parent = nullptr);

    std::optional<QChar> glyph() const { return glyph_; }
    QColor color() const { return color_(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QChar> glyph_;
    qreal glyphSize_;
    ColorToken color_;
};

// A row surface: holds one child inside a padding and, when it has a tap, answers the pointer with a hover
// wash and a press wash that fades out over 200 ms, the click cursor, Tab focus and Enter or Space; for
// assistive technology it is then a button named by its accessible name. Its washes are clipped to the
// rounded corners it is told about (the corners of the frame it sits in).
class ElegantInkSurface : public PressableWidget {
    Q_OBJECT
public:
    explicit ElegantInkSurface(QWidget* parent = nullptr);

    void setChild(QWidget* child, QMargins padding);
    QWidget* child() const { return child_; }
    void setOnTap(std::function<void()> onTap);
    bool isPressable() const { return static_cast<bool>(onTap_); }
    // Radii of the top two and the bottom two corners of the clip.
    void setCornerRadii(qreal top, qreal bottom);
    // A fill drawn under the washes, given whether the pointer is over the row (default: none).
    void setBaseFill(std::function<std::optional<QColor>(const QWidget* context, bool hovered)> fill);
    // The hover wash (default subtleOverlay 0.04); none leaves hovering to the base fill.
    void setHoverWash(std::optional<qreal> opacity) { hoverOpacity_ = opacity; update(); }

    // Whether the pointer is over the row (with or without a tap).
    bool isHovered() const { return hovered_; }
    qreal splash() const;
    // The fill under the washes as it is now.
    std::optional<QColor> baseFill() const;

    Q_INVOKABLE void activate();

    static constexpr int kSplashMs = 200;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool acceptsPress() const override { return isPressable(); }
    void trigger() override;
    void pointerStateChanged() override;
    qreal focusRingRadius() const override { return topRadius_; }

private:
    QPointer<QWidget> child_;
    std::function<void()> onTap_;
    std::function<std::optional<QColor>(const QWidget*, bool)> baseFill_;
    std::optional<qreal> hoverOpacity_ = 0.04;
    qreal topRadius_ = 0;
    qreal bottomRadius_ = 0;
    bool hovered_ = false;
    AnimatedValue* splash_;
};
