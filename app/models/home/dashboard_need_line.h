// One line of the "Right now" set for one card: what to say, what trails it and what to offer.
#pragma once

#include "models/home/widget_signals.h"
#include "models/home_widget.h"
#include "utils/dashboard_hero.h"

#include <QString>

#include <optional>

struct DashboardNeedLine {
    HomeWidget card;
    // None when the card is on the list only because the server's judgment asks for it.
    std::optional<DashboardNeed> need;
    QString text; // may be empty
    // The goal line of the card's first row when that row is a story titled `text`.
    std::optional<QString> goalLine;
    int waiting = 0; // the card's waiting decisions
    int count = 0;   // the item count of the card's summary line
    // The card's lead suggestion when it makes the card urgent and has a route to open.
    std::optional<SuggestedAction> suggestion;

    // "2 waiting"; else, for a line without a need of its own, the item count; else none.
    std::optional<QString> fromTail() const;
    // The suggestion's action label, else the card's `actLabel`.
    std::optional<QString> actionLabel() const;

    // None when the card neither needs anything itself nor is asked for by the server.
    static std::optional<DashboardNeedLine> of(const HomeWidget& card);
};
