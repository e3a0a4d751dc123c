#include "models/interrupts/why_map.h"

#include <QJsonObject>

std::optional<QMap<QString, QString>> whyMapOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, QString> reasons;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            continue;
        const QString reason = it.value().toString().trimmed();
        if (!reason.isEmpty())
            reasons.insert(it.key(), reason);
    }
    if (reasons.isEmpty())
        return std::nullopt;
    return reasons;
}
