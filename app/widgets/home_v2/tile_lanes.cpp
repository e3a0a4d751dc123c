#include "widgets/home_v2/tile_lanes.h"

#include "models/decision_group.h"
#include "utils/widget_tile_choices.h"
#include "widgets/home_v2/card_actions.h"
#include "widgets/home_v2/decision_row.h"

namespace {

QString moreSuffix(int n)
{
    return n > 0 ? QStringLiteral("  \u00B7  +") + QString::number(n) + QStringLiteral(" more") : QString();
}

QString withNotice(const std::optional<QString>& notice, const QString& teaser)
{
    return notice ? *notice + kTeaserSeparator + teaser : teaser;
}

QString cardActionTitle(const ActionRef& action)
{
    if (action.title && !action.title->isEmpty())
        return *action.title;
    return cardActionLabel(action);
}

} // namespace

TileNextPlan TileNextPlan::of(const HomeWidget& widget)
{
    TileNextPlan plan;
    plan.laneView = LaneView::of(widget);
    if (plan.laneView.isEmpty())
        plan.groupsLane = GroupsLane::of(widget);
    plan.decisionsLane = DecisionsLane::of(widget);
    plan.queue = HomeWidgetPreview::actionQueue(widget);
    plan.queuePresent = plan.queue && (plan.queue->hasRenderableContent() || plan.queue->hasReadyBulkOperator());
    plan.decisionsPresent = HomeWidgetPreview::decisionsTotal(widget) > 0 || !HomeWidgetPreview::decisions(widget).isEmpty()
        || (plan.queue && !plan.queue->items.isEmpty());
    plan.cardActions = widgetCardActionsOf(HomeWidgetPreview::actions(widget));
    const bool primaryAction = std::any_of(plan.cardActions.begin(), plan.cardActions.end(),
                                           [](const ActionRef& action) { return action.primary; });
    plan.suggestionsLead = !plan.decisionsPresent && !primaryAction;
    plan.suggestions = HomeWidgetPreview::suggestedActions(widget);
    plan.unhandled = HomeWidgetPreview::unhandledRow(widget);
    plan.covered = HomeWidgetPreview::coveredRow(widget);
    return plan;
}

bool TileNextPlan::decisionLanePresent() const
{
    return !laneView.isEmpty() || !groupsLane.isEmpty() || !decisionsLane.isEmpty();
}

bool TileNextPlan::columnExists() const
{
    return decisionLanePresent() || queuePresent || !suggestions.isEmpty() || unhandled || covered || !cardActions.isEmpty();
}

QList<TileNextPiece> TileNextPlan::pieces() const
{
    QList<TileNextPiece> pieces;
    if (unhandled)
        pieces.append(TileNextPiece::unhandled);
    if (covered)
        pieces.append(TileNextPiece::covered);
    if (!cardActions.isEmpty() && !decisionsPresent)
        pieces.append(TileNextPiece::leadingCardActions);
    if (decisionLanePresent())
        pieces.append(TileNextPiece::decisionLane);
    if (queuePresent)
        pieces.append(TileNextPiece::queue);
    if (!cardActions.isEmpty() && decisionsPresent)
        pieces.append(TileNextPiece::cardActions);
    if (!suggestions.isEmpty() && (!decisionLanePresent() || queuePresent))
        pieces.append(TileNextPiece::suggestions);
    return pieces;
}

QString tileLaneWords(const DecisionGroupRef& group)
{
    return group.label + QStringLiteral(" (") + QString::number(group.count) + QStringLiteral(")");
}

QString tileLaneTeaser(const LaneView& lane)
{
    if (lane.isEmpty())
        return {};
    return tileLaneWords(lane.shown.first()) + moreSuffix(int(lane.shown.size()) + lane.remainder - 1);
}

QString tileDeckLaneTeaser(const LaneView& lane)
{
    if (lane.isEmpty())
        return {};
    const DecisionGroupRef& first = lane.shown.first();
    QString teaser = first.label;
    if (const std::optional<ActionRef> primary = first.primaryAction()) {
        const QString button = decisionButtonLabel(*primary);
        if (button != QStringLiteral("Review Orlo' work"))
            teaser += kTeaserSeparator + button;
    }
    return teaser + moreSuffix(int(lane.shown.size()) + lane.remainder - 1);
}

std::optional<QString> tileNextTeaser(const HomeWidget& widget, const TileNextPlan& plan, bool deck)
{
    const std::optional<QString> notice = plan.queuePresent && plan.queue ? plan.queue->degradedNotice : std::nullopt;
    std::optional<QString> teaser;
    if (!plan.laneView.isEmpty()) {
        teaser = withNotice(notice, deck ? tileDeckLaneTeaser(plan.laneView) : tileLaneTeaser(plan.laneView));
    } else if (!plan.groupsLane.isEmpty()) {
        teaser = withNotice(notice, groupsTeaser(HomeWidgetPreview::decisionGroups(widget)));
    } else if (plan.decisionsLane.first) {
        const int total = HomeWidgetPreview::decisionsTotal(widget);
        teaser = withNotice(notice, plan.decisionsLane.first->label + (total > 1 ? moreSuffix(total - 1) : QString()));
    } else if (plan.queuePresent) {
        if (!plan.queue->items.isEmpty()) {
            teaser = withNotice(notice, QString::number(plan.queue->items.size()) + QStringLiteral(" to review"));
        } else if (notice) {
            teaser = notice;
        } else if (const QString sentence = plan.queue->synthesisOnEmpty.trimmed(); !sentence.isEmpty()) {
            teaser = sentence;
        }
    } else if (!plan.cardActions.isEmpty()) {
        teaser = cardActionTitle(plan.cardActions.first());
    } else if (!plan.suggestions.isEmpty()) {
        teaser = plan.suggestions.first().title + (plan.suggestions.size() >= 2 ? moreSuffix(int(plan.suggestions.size()) - 1) : QString());
    }
    if (!teaser && plan.columnExists() && !plan.cardActions.isEmpty())
        teaser = cardActionTitle(plan.cardActions.first());
    return teaser;
}
