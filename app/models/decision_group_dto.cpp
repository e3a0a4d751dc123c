#include "models/decision_group_dto.h"

#include <QJsonArray>

int DecisionGroupDto::tickedCount() const
{
    int count = 0;
    for (const DecisionRowDto& row : rows)
        count += row.ticked ? 1 : 0;
    return count;
}

DecisionGroupDto DecisionGroupDto::fromJson(const QJsonObject& json)
{
    DecisionGroupDto group;
    const QJsonValue key = json.value(QLatin1StringView("key"));
    group.key = key.isString() ? key.toString() : json.value(QLatin1StringView("groupKey")).toString();
    group.title = json.value(QLatin1StringView("title")).toString();
    for (const QJsonValue& entry : json.value(QLatin1StringView("rows")).toArray()) {
        if (!entry.isObject())
            continue;
        if (std::optional<DecisionRowDto> row = DecisionRowDto::fromJson(entry.toObject()))
            group.rows.append(std::move(*row));
    }
    return group;
}
