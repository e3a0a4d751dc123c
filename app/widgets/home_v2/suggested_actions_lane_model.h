// What the suggested actions lane is given and how it words its folds: the card's decision groups and
// ready lines as the lane shows them, the suggestions still shown, and the fold line of the chips. Kept
// apart from the lane's view so that the decision group record stays out of view headers.
#pragma once

#include "models/decision_group.h"
#include "models/home/widget_signals.h"

#include <QList>
#include <QWidget>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

struct HomeWidget;

// The card's decision groups as the lane shows them: at most the first five, and how many decisions wait
// beyond them (only when more groups exist than shown and they count fewer than the total).
struct GroupsLane {
    QList<DecisionGroupRef> groups;
    int remainder = 0;

    bool isEmpty() const { return groups.isEmpty(); }
    static GroupsLane of(const QList<DecisionGroupRef>& groups, int decisionsTotal);
    static GroupsLane of(const HomeWidget& card);
};

// The card's ready lines: lane rows of kind "ready" paired with the card's group of that key, in lane
// order; the first five shown, the rest folded. The remainder is the larger of the folded count and the
// server's `laneMore` when the raw lane is shorter than `laneMore` plus 5, else the folded count.
struct LaneView {
    QList<DecisionGroupRef> shown;
    QList<DecisionGroupRef> folded;
    int remainder = 0;

    bool isEmpty() const { return shown.isEmpty(); }
    static LaneView of(const QList<LaneRow>& lane, const QList<DecisionGroupRef>& groups, int laneMore, int laneWireLength);
    static LaneView of(const HomeWidget& card);
};

// "2 more ready for Acme" when the chips are all for the named party, else "3 more suggestions".
QString suggestionsFoldLine(int chipCount, const std::optional<QString>& forParty, std::optional<int> forCount);
// The suggestions less those put aside (one without a dismiss id or shape id is always shown).
QList<SuggestedAction> laneShownSuggestions(const QList<SuggestedAction>& suggestions, const QSet<QString>& dismissed);


struct DecisionsLane;
struct SuggestedActionsLaneParams;

// True when the user works inside a team whose access answer says it does not see the whole business
// (an answer not loaded yet does not count); false without a team context.
bool laneNarrowedByTeam();

struct SuggestedActionsLaneSource {
    const HomeWidget* card = nullptr;
    const DecisionsLane* decisions = nullptr;   // none: the empty lane
    LaneView ready;
    GroupsLane groups;
    QList<SuggestedAction> suggestions;
    std::function<void(const QString& route)> onOpenRoute;
    std::function<void()> onRefresh;
    bool primary = false;
    bool deck = false;
};

// The lane's inputs for a card: decision rows, group rows and ready lines built as the card shows them
// (each keyed "decision:", "group:" or "ready:" and its id), the card's decisions route and total, and
// the for-party wording of its metadata.
SuggestedActionsLaneParams suggestedActionsLaneParams(const SuggestedActionsLaneSource& source);
