// The header line of one section of a home card, the chevron that turns with a fold, and the full-width
// disclosure line that opens and closes a fold of a card lane.
//
// `DisclosureChevron(open)`: the 18-point downward chevron in the tertiary text colour; `setOpen` turns it
// half a turn (pointing up) over 180 ms.
// `TileSectionHeader(params)`: the section's title, its summary while closed (trimmed; a blank one is not
// shown), an optional meta line under the title and, when it has a tap callback, the chevron; tappable over
// its whole width only with a callback (otherwise it takes no presses and is passed over by Tab). Inside an
// editorial scope the title is set in the deck's serif.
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

    explicit DisclosureChevron(bool open = false, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // 0 pointing down .. 0.5 pointing up.
    qreal turns() const;

    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_;
    AnimatedValue* turn_;
};

struct TileSectionHeaderParams {
    QString title;
    bool open = false;
    std::function<void()> onTap;          // empty: the header cannot be tapped
    std::optional<QString> summary;       // trimmed before use
    QWidget* metaLine = nullptr;          // taken by the header
    bool editorial = false;               // drawn in the editorial look
};

class TileSectionHeader : public PressableWidget {
    Q_OBJECT
public:
    explicit TileSectionHeader(TileSectionHeaderParams params, QWidget* parent = nullptr);

    const QString& title() const { return params_.title; }
    bool isOpen() const { return params_.open; }
    bool isTappable() const { return static_cast<bool>(params_.onTap); }
    // The summary as shown: trimmed, none when blank.
    std::optional<QString> shownSummary() const;
    DisclosureChevron* chevron() const { return chevron_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* summaryLabel() const { return summaryLabel_; }

    Q_INVOKABLE void activate();

protected:
    bool acceptsPress() const override { return isTappable(); }
    void trigger() override { activate(); }
    void paintEvent(QPaintEvent* event) override;

private:
    TileSectionHeaderParams params_;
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
