// The header line of one section of a home card, the chevron that turns with a fold, and the full-width
// disclosure line that opens and closes a fold of a card lane.
//
// `DisclosureChevron(open)`: the 18-point downward chevron in the tertiary text colour; `setOpen` turns it
// half a turn (pointing up) over 180 ms. With `Turn::quarter` it points down while open and a quarter turn
// back (pointing right) while closed.
// `TileSectionHeader(params)`: the header of one collapsible section, tappable over its whole width only with
// a callback (otherwise it takes no presses, is passed over by Tab and shows no chevron). Two looks:
// - plain: the title upper-cased (serif 13.5, weight 500, spacing 0.8, secondary), the summary (the meta
//   text, trimmed; a blank one is not shown) 2 px under it at 12 px on one line, the trailing view (at most
//   `metaMaxWidth` of the inner width) and the chevron; 16 across and 12 down;
// - editorial, inside a `DeckEditorial` scope or with `editorial` set: the deck's short title ("What I see",
//   "Next", "Daily check") in the open or closed section style, the summary beside it only while closed, the
//   trailing view only while open or without a callback, and the quarter-turn chevron; 24/15/20/15.
// `TileDisclosureLine(text, open, onToggle)`: the text (12 point, tertiary, medium), a spacer and the
// chevron, padded 16 across and 8 down; announced as a button with an expanded state.
#pragma once

#include "theme/pressable_widget.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AnimatedValue;
class QLabel;

class DisclosureChevron : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 180;
    static constexpr char16_t kGlyph = 0xE06D;

    enum class Turn { half, quarter };

    explicit DisclosureChevron(bool open = false, QWidget* parent = nullptr);
    DisclosureChevron(bool open, Turn turn, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // Half: 0 pointing down .. 0.5 pointing up. Quarter: -0.25 pointing right .. 0 pointing down.
    qreal turns() const;
    Turn turnKind() const { return kind_; }

    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal turnFor(bool open) const;

    bool open_;
    Turn kind_ = Turn::half;
    AnimatedValue* turn_;
};

struct TileSectionHeaderParams {
    QString title;
    bool open = false;
    std::function<void()> onTap;          // empty: the header cannot be tapped
    std::optional<QString> summary;       // the meta text: trimmed before use; callers pass none while open
    QWidget* metaLine = nullptr;          // the trailing view; taken by the header
    bool editorial = false;               // the editorial look even without a scope above
};

class TileSectionHeader : public PressableWidget {
    Q_OBJECT
public:
    explicit TileSectionHeader(TileSectionHeaderParams params, QWidget* parent = nullptr);

    // The largest width of the trailing view for an available width: half of it; unbounded stays unbounded.
    static qreal metaMaxWidth(qreal available);
    // The title as the editorial look shows it.
    static QString editorialTitle(const QString& title);

    const QString& title() const { return params_.title; }
    bool isEditorial() const { return editorialLook_; }
    QWidget* trailingView() const { return params_.metaLine; }
    bool isOpen() const { return params_.open; }
    bool isTappable() const { return static_cast<bool>(params_.onTap); }
    // The summary as shown: trimmed, none when blank.
    std::optional<QString> shownSummary() const;
    DisclosureChevron* chevron() const { return chevron_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* summaryLabel() const { return summaryLabel_; }

    Q_INVOKABLE void activate();

    // Any width: the trailing view and the summary give way.
    QSize minimumSizeHint() const override;

protected:
    bool acceptsPress() const override { return isTappable(); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void limitTrailing();

    TileSectionHeaderParams params_;
    bool editorialLook_ = false;
    QLabel* titleLabel_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    DisclosureChevron* chevron_ = nullptr;
};

class TileDisclosureLine : public PressableWidget {
    Q_OBJECT
public:
    TileDisclosureLine(const QString& text, bool open, std::function<void()> onToggle, QWidget* parent = nullptr);

    QString text() const;
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    DisclosureChevron* chevron() const { return chevron_; }

    Q_INVOKABLE void activate();

protected:
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
    std::function<void()> onToggle_;
    QLabel* label_;
    DisclosureChevron* chevron_;
};
