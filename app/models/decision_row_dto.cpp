#include "models/decision_row_dto.h"

#include "models/model_json.h"

#include <QJsonArray>

namespace {

QStringList decisionRowTexts(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue v = json.value(key);
    if (ModelJson::isAbsent(v))
        return {};
    if (!v.isArray())
        ModelJson::fail(key, "a list of texts");
    QStringList out;
    for (const QJsonValue& entry : v.toArray()) {
        if (!entry.isString())
            ModelJson::fail(key, "a list of texts");
        out.append(entry.toString());
    }
    return out;
}

std::optional<QString> decisionRowNonEmpty(const QJsonValue& v)
{
    if (v.isString() && !v.toString().isEmpty())
        return v.toString();
    return std::nullopt;
}

} // namespace

DecisionRowDto DecisionRowDto::fromJson(const QJsonObject& json)
{
    DecisionRowDto row;
    row.rowKey = ModelJson::string(json, QLatin1StringView("rowKey"));
    row.condition = ModelJson::string(json, QLatin1StringView("condition"));
    row.severity = ModelJson::string(json, QLatin1StringView("severity"), QStringLiteral("routine"));
    row.streams = decisionRowTexts(json, QLatin1StringView("streams"));
    row.actions = decisionRowTexts(json, QLatin1StringView("actions"));
    row.ticked = ModelJson::optBool(json, QLatin1StringView("ticked")).value_or(true);
    row.editable = ModelJson::optBool(json, QLatin1StringView("editable")).value_or(true);
    row.existing = ModelJson::optBool(json, QLatin1StringView("existing")).value_or(false);
    row.posture = decisionRowNonEmpty(json.value(QLatin1StringView("posture")));
    const QJsonValue merged = json.value(QLatin1StringView("merged"));
    row.merged = merged.isBool() && merged.toBool();

    if (json.contains(QLatin1StringView("decisionId"))) {
        row.decisionId = decisionRowNonEmpty(json.value(QLatin1StringView("decisionId")));
    } else if (row.existing) {
        constexpr QLatin1StringView kExistingPrefix("existing:");
        if (row.rowKey.startsWith(kExistingPrefix) && row.rowKey.size() > kExistingPrefix.size())
            row.decisionId = row.rowKey.mid(kExistingPrefix.size());
    }
    return row;
}
