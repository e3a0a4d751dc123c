#include "widgets/proposals/effort_option.h"

#include <QJsonArray>
#include <QSet>

std::optional<EffortOption> EffortOption::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue label = object.value(QStringLiteral("label"));
    if (!id.isString() || id.toString().isEmpty() || !label.isString() || label.toString().isEmpty())
        return std::nullopt;
    const QJsonValue cost = object.value(QStringLiteral("costLine"));
    return EffortOption { id.toString(), label.toString(), cost.isString() ? cost.toString() : QString() };
}

QList<EffortOption> EffortOption::listFromJson(const QJsonValue& value)
{
    QList<EffortOption> out;
    QSet<QString> seen;
    for (const QJsonValue& member : value.toArray()) {
        if (!member.isObject())
            continue;
        const std::optional<EffortOption> option = fromJson(member.toObject());
        if (!option || seen.contains(option->id))
            continue;
        seen.insert(option->id);
        out.append(*option);
    }
    return out;
}
