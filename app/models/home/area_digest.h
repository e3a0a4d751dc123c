// What one dashboard area says as a whole, for the summary page that opens an area of the mobile deck:
// what Orlo is seeing (analysis leads), what waits for the user (cards with waiting decisions) and what
// it would do next (urgent suggestions). Pure computation on the area's cards.
#pragma once

#include "models/home/widget_signals.h"
#include "models/home_widget.h"

#include <QList>
#include <QString>

struct DashboardAreaReadLine {
    QString text; // the lead of a card's analysis
    HomeWidget card;
};

struct DashboardAreaWaiting {
    int count = 0; // the card's waiting decisions; never 0
    HomeWidget card;
};

struct DashboardAreaSuggestion {
    SuggestedAction action;
    HomeWidget card;
};

class DashboardAreaDigest {
public:
    // `cards`: one section's cards in display order.
    static DashboardAreaDigest of(const QList<HomeWidget>& cards);

    const QList<DashboardAreaReadLine>& readLines() const { return readLines_; } // at most 3
    const QList<DashboardAreaWaiting>& waiting() const { return waiting_; }
    // Every critical suggestion, then every warning one.
    const QList<DashboardAreaSuggestion>& pressed() const { return pressed_; }
    // Distinct waiting decisions over the section (one shown on two cards counts once).
    int waitingCount() const { return waitingCount_; }

    bool hasActions() const { return !waiting_.isEmpty() || !pressed_.isEmpty(); }
    // Waiting rows and pressed rows together never exceed 3, waiting rows first.
    QList<DashboardAreaWaiting> waitingShown() const;
    QList<DashboardAreaWaiting> waitingHidden() const;
    QList<DashboardAreaSuggestion> pressedShown() const;
    QList<DashboardAreaSuggestion> pressedHidden() const;
    // True when one of the read lines comes from that card (same card, matched by identity).
    bool quotes(const HomeWidget& card) const;

private:
    QList<DashboardAreaReadLine> readLines_;
    QList<DashboardAreaWaiting> waiting_;
    QList<DashboardAreaSuggestion> pressed_;
    int waitingCount_ = 0;
};
