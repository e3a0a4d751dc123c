// What a rich card's "What I would do next" is built from, and the teasers of the card's lanes. Plain
// functions of the card; the rich body (tile_rich_body.h) draws the pieces in the order `pieces()` gives.
//
// A card's decisions reach the tile as ready lines (`LaneView`), decision groups (`GroupsLane`, only when
// there are no ready lines) or single decisions (`DecisionsLane`); the first shape present leads.
#pragma once

#include "models/action_ref.h"
#include "models/home/widget_action_queue.h"
#include "models/home/widget_preview.h"
#include "utils/decisions_lane.h"
#include "widgets/home_v2/suggested_actions_lane_model.h"

#include <QList>
#include <QString>

#include <optional>

enum class TileNextPiece { unhandled, covered, leadingCardActions, decisionLane, queue, cardActions, suggestions };

struct TileNextPlan {
    LaneView laneView;
    GroupsLane groupsLane;          // empty whenever the lane view is not
    DecisionsLane decisionsLane;
    std::optional<ActionQueue> queue;
    bool queuePresent = false;      // renderable content, or a server-prepared list with a count
    bool decisionsPresent = false;  // decisions waiting, or queue items
    QList<ActionRef> cardActions;   // widgetCardActionsOf the card's actions
    bool suggestionsLead = false;   // no decisions and no primary card action
    QList<SuggestedAction> suggestions;
    std::optional<WidgetUnhandledRow> unhandled;
    std::optional<WidgetCoveredRow> covered;

    static TileNextPlan of(const HomeWidget& widget);

    bool decisionLanePresent() const;
    // Whether "What I would do next" has anything to show.
    bool columnExists() const;
    QList<TileNextPiece> pieces() const;
};

// "Label (count)".
QString tileLaneWords(const DecisionGroupRef& group);
// The first line's words, then "  ·  +n more" with n = shown lines + more - 1 when above 0.
QString tileLaneTeaser(const LaneView& lane);
// The deck look's lane teaser: the first line's group label, its button label unless it is
// "Review Orlo' work", then "  ·  +n more".
QString tileDeckLaneTeaser(const LaneView& lane);
// The teaser of "What I would do next" while folded; none when there is nothing to say.
std::optional<QString> tileNextTeaser(const HomeWidget& widget, const TileNextPlan& plan, bool deck);
