#include "models/decision_group.h"

#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

std::optional<QString> decisionGroupTrimmed(const QJsonValue& value)
{
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    return value.toString().trimmed();
}

} // namespace

std::optional<DecisionGroupRef> DecisionGroupRef::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const std::optional<QString> label = decisionGroupTrimmed(o.value(QLatin1String("label")));
    QStringList ids;
    for (const QJsonValue& id : o.value(QLatin1String("itemIds")).toArray())
        if (id.isString() && !id.toString().isEmpty())
            ids.append(id.toString());
    if (!label || ids.isEmpty())
        return std::nullopt;

    DecisionGroupRef group;
    group.key = o.value(QLatin1String("key")).toString();
    group.label = *label;
    group.itemIds = ids;
    const QJsonValue count = o.value(QLatin1String("count"));
    const int serverCount = count.isDouble() ? static_cast<int>(count.toDouble()) : 0;
    group.count = serverCount > ids.size() ? serverCount : static_cast<int>(ids.size());
    const QJsonValue why = o.value(QLatin1String("why"));
    if (why.isString())
        group.why = why.toString();
    // Tone, about, at and allDay read as on a single decision.
    QJsonObject asDecision { { QStringLiteral("pendingActionId"), ids.first() }, { QStringLiteral("label"), *label } };
    for (const char* key : { "tone", "about", "at", "allDay" })
        if (o.contains(QLatin1String(key)))
            asDecision.insert(QLatin1String(key), o.value(QLatin1String(key)));
    if (const std::optional<DecisionRef> facts = DecisionRef::tryParse(asDecision)) {
        group.tone = facts->tone;
        group.about = facts->about;
        group.at = facts->at;
        group.allDay = facts->allDay;
    }
    group.iconKey = decisionGroupTrimmed(o.value(QLatin1String("iconKey")));
    const QJsonValue route = o.value(QLatin1String("route"));
    if (route.isString() && !route.toString().isEmpty())
        group.route = route.toString();
    else
        group.route = ids.size() == 1 ? QStringLiteral("/pending-action/") + ids.first() : QStringLiteral("/approvals");
    group.actions = ActionRef::parseList(o.value(QLatin1String("actions")));
    const QJsonObject approveAll = o.value(QLatin1String("approveAll")).toObject();
    const QJsonValue token = approveAll.value(QLatin1String("bulkToken"));
    if (token.isString() && !token.toString().isEmpty())
        group.approveAll = DecisionGroupRefApproveAll { token.toString(), approveAll.value(QLatin1String("label")).toString() };
    return group;
}

QList<DecisionGroupRef> DecisionGroupRef::parseList(const QJsonValue& value)
{
    QList<DecisionGroupRef> groups;
    for (const QJsonValue& element : value.toArray())
        if (std::optional<DecisionGroupRef> group = tryParse(element))
            groups.append(std::move(*group));
    return groups;
}

std::optional<ActionRef> DecisionGroupRef::primaryAction() const
{
    for (const ActionRef& action : actions)
        if (action.primary)
            return action;
    if (!actions.isEmpty())
        return actions.first();
    return std::nullopt;
}

QString DecisionGroupRef::reviewRoute() const
{
    if (!approveAll)
        return route;
    return url::appendQuery(route, { { QStringLiteral("token"), approveAll->token },
                                     { QStringLiteral("tokenLabel"), approveAll->label } });
}
