// Which home cards need the user now, and in what order.
//
// A card is "judged" when the server's need ranking stamped it (`HomeWidgetPreview::need`); without any
// judged card every card falls back to the need it derives from its own content: its lead suggestion's
// tone, else waiting decisions. `pickRightNow` gives the "Right now" set of the briefing view and of the
// mobile deck; `dashboardNeedPosition` is the sort key the area digest shares with it.
#pragma once

#include "models/home_widget.h"

#include <QList>

#include <optional>

// In order of urgency; a card without a need sorts after all three.
enum class DashboardNeed { critical, warning, waiting };

struct DashboardRightNow {
    QList<HomeWidget> cards;

    bool isEmpty() const { return cards.isEmpty(); }
};

// critical / warning from the lead suggestion's tone, else waiting when decisions wait, else none.
std::optional<DashboardNeed> dashboardNeedOf(const HomeWidget& card);
// True when at least one card carries the server's need judgment.
bool dashboardIsJudged(const QList<HomeWidget>& cards);
// Smaller is more pressing. Judged lists sort by the server's rank, unjudged cards after every judged one.
int dashboardNeedPosition(const HomeWidget& card, bool judged);
// No cap: callers cap what they show.
DashboardRightNow pickRightNow(const QList<HomeWidget>& cards);
