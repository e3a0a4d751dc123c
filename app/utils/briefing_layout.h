// What the briefing shows for a set of cards, decided without widgets: the need lines of the "Right now"
// card, the area bands with one rail entry per shown card, the goals card that gets a band of its own, and
// the whole-business entries. Built afresh on every render of the briefing.
//
// A card is shown when it has renderable content, or, once the dashboard configuration has loaded, when its
// shape id is pinned (it is then a quiet entry). The goals card is the first focus card of the "goals"
// module with at least one preview row; it never gets a rail entry.
#pragma once

#include "models/home/dashboard_need_line.h"
#include "models/home_widget.h"

#include <QList>
#include <QString>

#include <optional>

class DashboardConfigViewModel;

struct BriefingRailEntry {
    HomeWidget widget;
    int count = 0;                   // the summary line's count
    QString title;                   // the module title, else the card's title
    std::optional<QString> summary;  // the summary line's text
    bool quiet = false;              // shown only because it is pinned
};

struct BriefingBand {
    std::optional<QString> areaKey; // none: the cards without an area
    QString label;
    QList<BriefingRailEntry> entries;
};

struct BriefingLayout {
    QList<DashboardNeedLine> needLines;
    QList<BriefingBand> bands;
    std::optional<HomeWidget> goalsWidget;
    QList<BriefingRailEntry> wholeBusinessEntries;
};

// `config` may be null (nothing loaded: no pins, the default section order, standard labels).
bool isBriefingShownCard(const HomeWidget& card, const DashboardConfigViewModel* config);
// The position of the goals card in `widgets`, -1 without one.
int briefingGoalsIndex(const QList<HomeWidget>& widgets);
BriefingLayout buildBriefingLayout(const QList<HomeWidget>& widgets, const QList<HomeWidget>& wholeBusiness,
                                   const DashboardConfigViewModel* config);
// The user's label of a section (the cards without an area under "system") when non-empty, else the
// standard one ("Others" for no area).
QString briefingSectionLabel(const std::optional<QString>& areaKey, const DashboardConfigViewModel* config);
