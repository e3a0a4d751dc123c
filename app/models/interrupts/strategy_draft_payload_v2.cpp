#include "models/interrupts/strategy_draft_payload_v2.h"

#include "utils/json_read.h"

#include <QJsonArray>

#include <limits>

namespace {

bool strategyPayloadPresent(const QJsonValue& value)
{
    return !value.isUndefined() && !value.isNull();
}

// A text field: nothing when absent or null, false when present and not text.
bool strategyPayloadText(const QJsonObject& object, const char* key, std::optional<QString>& out, QString* error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!strategyPayloadPresent(value))
        return true;
    if (!value.isString()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not text").arg(QLatin1String(key));
        return false;
    }
    out = value.toString();
    return true;
}

// The elements of the list at `key` that are objects; an absent or mistyped list is empty.
QList<QJsonObject> strategyPayloadObjects(const QJsonObject& payload, const char* key)
{
    QList<QJsonObject> objects;
    const QJsonValue list = payload.value(QLatin1String(key));
    if (!list.isArray())
        return objects;
    for (const QJsonValue& element : list.toArray()) {
        if (element.isObject())
            objects.append(element.toObject());
    }
    return objects;
}

// Checks the subjects, decisions and playbooks (id and name) without keeping them.
bool strategyPayloadEntitiesRead(const QJsonObject& payload, const char* key, QString* error)
{
    for (const QJsonObject& entity : strategyPayloadObjects(payload, key)) {
        std::optional<QString> id;
        std::optional<QString> name;
        if (!strategyPayloadText(entity, "id", id, error) || !strategyPayloadText(entity, "name", name, error))
            return false;
    }
    return true;
}

} // namespace

std::optional<StrategyDraftPayloadV2> StrategyDraftPayloadV2::fromJson(const QJsonObject& payload, QString* error)
{
    std::optional<QString> name;
    std::optional<QString> tierStrip;
    if (!strategyPayloadText(payload, "proposedName", name, error) || !strategyPayloadText(payload, "tierStrip", tierStrip, error))
        return std::nullopt;
    if (!name) {
        if (error)
            *error = QStringLiteral("\"proposedName\" is missing");
        return std::nullopt;
    }
    StrategyDraftPayloadV2 draft;
    draft.proposedName = *name;
    const QJsonValue narrative = payload.value(QLatin1String("proposedNarrative"));
    draft.proposedNarrative = narrative.isString() ? narrative.toString() : QString();

    for (const char* key : { "subjects", "decisions", "playbooks" }) {
        if (!strategyPayloadEntitiesRead(payload, key, error))
            return std::nullopt;
    }

    for (const QJsonObject& element : strategyPayloadObjects(payload, "routines")) {
        std::optional<QString> id;
        std::optional<QString> routineName;
        std::optional<QString> cadence;
        if (!strategyPayloadText(element, "id", id, error) || !strategyPayloadText(element, "name", routineName, error)
            || !strategyPayloadText(element, "cadenceLabel", cadence, error))
            return std::nullopt;
        if (id && routineName)
            draft.routines.append({ *id, *routineName, cadence.value_or(QString()) });
    }

    for (const QJsonObject& element : strategyPayloadObjects(payload, "streams")) {
        std::optional<QString> id;
        std::optional<QString> label;
        std::optional<QString> provider;
        std::optional<QString> cadenceLabel;
        if (!strategyPayloadText(element, "id", id, error) || !strategyPayloadText(element, "label", label, error)
            || !strategyPayloadText(element, "provider", provider, error)
            || !strategyPayloadText(element, "cadenceLabel", cadenceLabel, error))
            return std::nullopt;
        std::optional<int> minutes;
        const QJsonValue cadence = element.value(QLatin1String("cadenceMinutes"));
        if (strategyPayloadPresent(cadence)) {
            const std::optional<qint64> whole = json::wholeNumber(cadence);
            if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
                if (error)
                    *error = QStringLiteral("\"cadenceMinutes\" is not a whole number");
                return std::nullopt;
            }
            minutes = int(*whole);
        }
        if (id && label)
            draft.streams.append({ *id, *label, provider.value_or(QString()), minutes, cadenceLabel });
    }
    return draft;
}
