#include "models/decision_row_dto.h"

#include "models/model_field_rules.h"

#include <QJsonArray>

namespace {

QStringList decisionRowTexts(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue v = json.value(key);
    if (ModelFieldRules::isAbsent(v))
        return {};
    if (!v.isArray())
        ModelFieldRules::fail(key, "a list of texts");
    QStringList out;
    for (const QJsonValue& entry : v.toArray()) {
        if (!entry.isString())
            ModelFieldRules::fail(key, "a list of texts");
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

namespace {

DecisionRowDto decisionRowReadFields(const QJsonObject& json)
{
    DecisionRowDto row;
    row.rowKey = ModelFieldRules::string(json, QLatin1StringView("rowKey"));
    row.condition = ModelFieldRules::string(json, QLatin1StringView("condition"));
    row.severity = ModelFieldRules::string(json, QLatin1StringView("severity"), QStringLiteral("routine"));
    row.streams = decisionRowTexts(json, QLatin1StringView("streams"));
    row.actions = decisionRowTexts(json, QLatin1StringView("actions"));
    row.ticked = ModelFieldRules::optBool(json, QLatin1StringView("ticked")).value_or(true);
    row.editable = ModelFieldRules::optBool(json, QLatin1StringView("editable")).value_or(true);
    row.existing = ModelFieldRules::optBool(json, QLatin1StringView("existing")).value_or(false);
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

} // namespace

std::optional<DecisionRowDto> DecisionRowDto::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return decisionRowReadFields(json); }, error);
}
