// The card's "More options" button and its menu: refresh the card, open its activity digest for
// yesterday, last week or last month, keep it on the dashboard or unpin it, dismiss it for now or remove
// it from the dashboard, and, in the menu's header, pick its size. Each entry is listed only when the host
// gave its callback (the digest entries when the card has a digest opener); what the entries finally do
// is the host's business. Without any callback and without a digest there is no button at all
// (`CardMoreButton::wanted`).
//
// The entries are a plain function (`cardMenuEntries`) and a chosen entry runs through `TileAction::when`,
// so tests read both without opening a popup. The size picker in the header is built by the factory the
// host may pass (`CardMenuInputs::sizeHeader`; by default the size switch `SizeSegmentedHeader`), given the
// card's size and the resize callback; a resize that answers false, throws or outlives the button counts as failed.
//
// Tests: `tests/home_views/card_actions_test.cpp`; shots in the home views gallery.
#pragma once

#include "models/briefing_time_window.h"
#include "models/home_widget.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"

#include <QChar>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ElegantIconButton;

enum class TileActionKind { refresh, toggleSticky, openDigest, dismissTemporary, dismissPersistent };

// One menu choice: its kind, and the window for a digest entry.
struct TileAction {
    TileActionKind kind = TileActionKind::refresh;
    std::optional<BriefingTimeWindow> window;

    bool operator==(const TileAction&) const = default;

    struct Handlers {
        std::function<void()> refresh;
        std::function<void()> toggleSticky;
        std::function<void(BriefingTimeWindow)> openDigest;
        std::function<void()> dismissTemporary;
        std::function<void()> dismissPersistent;
    };
    // Calls the handler of this kind; a missing handler does nothing.
    void when(const Handlers& handlers) const;
};

// Sets the card's size; true when the change went through (the size picker moves its highlight back
// otherwise).
using CardResize = std::function<QCoro::Task<bool>(WidgetTileSize)>;

struct CardMenuInputs {
    WidgetTileSize size = WidgetTileSize::small;
    CardResize onSize;
    std::function<void()> onRefresh;
    bool pinned = false;
    std::function<void()> onPin;
    // `persistent` false: dismiss for now; true: remove from the dashboard.
    std::function<void(bool persistent)> onDismiss;
    std::function<void(BriefingTimeWindow)> openDigest;
    // Builds the size picker of the menu's header from the card's size and a callback for a new size; unset:
    // `SizeSegmentedHeader`.
    std::function<QWidget*(WidgetTileSize current, CardResize onChanged)> sizeHeader;
};

struct CardMenuEntry {
    TileAction action;
    QString label;
    char16_t glyph = 0;
    bool dividerAbove = false;
    bool destructive = false;

    bool operator==(const CardMenuEntry&) const = default;
};

QList<CardMenuEntry> cardMenuEntries(const CardMenuInputs& inputs);
// The handlers that run a chosen entry against the inputs' callbacks.
TileAction::Handlers cardMenuHandlers(const CardMenuInputs& inputs);

class CardMoreButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kGlyph = 0xE0B7;
    static constexpr qreal kMenuWidth = 240;

    explicit CardMoreButton(CardMenuInputs inputs, QWidget* parent = nullptr);

    // Whether a card with these inputs shows the button at all.
    static bool wanted(const CardMenuInputs& inputs);

    const CardMenuInputs& inputs() const { return inputs_; }
    void setInputs(CardMenuInputs inputs);
    ElegantIconButton* button() const { return button_; }
    // Opens the menu under the button (what pressing it does).
    void open();
    // The open menu, if any.
    ElegantPopupHandle menu() const { return menu_; }

private:
    static QCoro::Task<bool> resize(QPointer<CardMoreButton> self, WidgetTileSize size);

    CardMenuInputs inputs_;
    ElegantIconButton* button_;
    ElegantPopupHandle menu_;
};
