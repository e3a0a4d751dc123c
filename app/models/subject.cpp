#include "models/subject.h"

#include "models/json_text_form.h"
#include "models/model_field_rules.h"

#include <QJsonArray>

namespace {

Subject subjectReadFields(const QJsonObject& json)
{
    Subject s;
    s.id = jsonTextForm(json.value(QLatin1StringView("id"))).value_or(QString());
    s.name = ModelFieldRules::string(json, QLatin1StringView("name"));
    s.category = ModelFieldRules::string(json, QLatin1StringView("category"), QStringLiteral("OTHER"));
    s.canonicalId = ModelFieldRules::optString(json, QLatin1StringView("canonicalId"));
    const QJsonValue metadata = json.value(QLatin1StringView("metadata"));
    if (metadata.isObject())
        s.metadata = metadata.toObject();
    const QJsonValue aliases = json.value(QLatin1StringView("aliases"));
    if (aliases.isArray()) {
        for (const QJsonValue& alias : aliases.toArray()) {
            if (const auto text = jsonTextForm(alias))
                s.aliases.append(*text);
        }
    }
    s.unitKind = jsonTrimmedTextForm(json.value(QLatin1StringView("unitKind")));
    s.unitKindPlural = jsonTrimmedTextForm(json.value(QLatin1StringView("unitKindPlural")));
    s.insideId = jsonTrimmedTextForm(json.value(QLatin1StringView("insideId")));
    s.startedOn = jsonTrimmedTextForm(json.value(QLatin1StringView("startedOn")));
    s.completedOn = jsonTrimmedTextForm(json.value(QLatin1StringView("completedOn")));
    s.relationship = jsonTrimmedTextForm(json.value(QLatin1StringView("relationship")));
    return s;
}

} // namespace

std::optional<Subject> Subject::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return subjectReadFields(json); }, error);
}

OrderedJsonObject Subject::toJson() const
{
    return OrderedJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("category"), category },
        { QStringLiteral("canonicalId"), canonicalId ? OrderedJsonValue(*canonicalId) : OrderedJsonValue(nullptr) },
        { QStringLiteral("metadata"), metadata ? OrderedJsonValue(*metadata) : OrderedJsonValue(nullptr) },
        { QStringLiteral("aliases"), aliases },
    };
}

Subject Subject::copyWith(const QStringList& newAliases) const
{
    Subject copy = *this;
    copy.aliases = newAliases;
    return copy;
}
