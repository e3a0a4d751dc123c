#include "widgets/home_v2/suggested_actions_lane_model.h"

#include "models/home/widget_preview.h"
#include "utils/calendar_wording.h"

#include <QJsonValue>

GroupsLane GroupsLane::of(const QList<DecisionGroupRef>& groups, int decisionsTotal)
{
    GroupsLane lane;
    lane.groups = groups.mid(0, 5);
    int shownCount = 0;
    for (const DecisionGroupRef& group : std::as_const(lane.groups))
        shownCount += group.count;
    if (groups.size() > lane.groups.size() && shownCount < decisionsTotal)
        lane.remainder = decisionsTotal - shownCount;
    return lane;
}

GroupsLane GroupsLane::of(const HomeWidget& card)
{
    return of(HomeWidgetPreview::decisionGroups(card), HomeWidgetPreview::decisionsTotal(card));
}

LaneView LaneView::of(const QList<LaneRow>& lane, const QList<DecisionGroupRef>& groups, int laneMore, int laneWireLength)
{
    QList<DecisionGroupRef> lines;
    for (const LaneRow& row : lane) {
        const LaneReadyRow* ready = row.ready();
        if (!ready)
            continue;
        for (const DecisionGroupRef& group : groups) {
            if (group.key == ready->groupKey) {
                lines.append(group);
                break;
            }
        }
    }
    LaneView view;
    if (lines.isEmpty())
        return view;
    view.shown = lines.mid(0, 5);
    view.folded = lines.mid(5);
    const int folded = int(view.folded.size());
    view.remainder = laneWireLength < laneMore + 5 ? std::max(folded, laneMore) : folded;
    return view;
}

LaneView LaneView::of(const HomeWidget& card)
{
    return of(HomeWidgetPreview::lane(card), HomeWidgetPreview::decisionGroups(card), HomeWidgetPreview::laneMore(card),
              HomeWidgetPreview::laneWireLength(card));
}

QString suggestionsFoldLine(int chipCount, const std::optional<QString>& forParty, std::optional<int> forCount)
{
    if (forParty && !forParty->trimmed().isEmpty() && forCount && chipCount <= *forCount - 1)
        return calendarMoreReadyLine(chipCount, forParty->trimmed());
    return QString::number(chipCount) + QStringLiteral(" more suggestion") + (chipCount == 1 ? QString() : QStringLiteral("s"));
}

QList<SuggestedAction> laneShownSuggestions(const QList<SuggestedAction>& suggestions, const QSet<QString>& dismissed)
{
    QList<SuggestedAction> shown;
    for (const SuggestedAction& action : suggestions) {
        if ((action.dismissId && action.shapeId) && dismissed.contains(*action.dismissId))
            continue;
        shown.append(action);
    }
    return shown;
}

