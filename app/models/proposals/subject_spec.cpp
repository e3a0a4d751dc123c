#include "models/proposals/subject_spec.h"

#include "utils/json_writer.h"

#include <QJsonDocument>

#include <QJsonArray>

#include <iterator>

namespace subject_spec_category {

namespace {

struct SubjectCategoryEntry {
    SubjectSpecCategory category;
    const char* wire;
    const char* label;
};

constexpr SubjectCategoryEntry kSubjectCategories[] = {
    { SubjectSpecCategory::PERSON, "PERSON", "Person" },
    { SubjectSpecCategory::ORGANIZATION, "ORGANIZATION", "Organisation" },
    { SubjectSpecCategory::PHENOMENON, "PHENOMENON", "Ongoing situation" },
    { SubjectSpecCategory::EVENT, "EVENT", "Event" },
    { SubjectSpecCategory::REGION, "REGION", "Place / region" },
    { SubjectSpecCategory::TOPIC, "TOPIC", "Topic" },
    { SubjectSpecCategory::MEDIA_OUTLET, "MEDIA_OUTLET", "Publication" },
    { SubjectSpecCategory::SELF, "SELF", "You / your org" },
    { SubjectSpecCategory::WORKFLOW, "WORKFLOW", "Workflow" },
    { SubjectSpecCategory::COHORT, "COHORT", "Cohort" },
    { SubjectSpecCategory::AREA, "AREA", "Business area" },
    { SubjectSpecCategory::OTHER, "OTHER", "Other" },
};

const SubjectCategoryEntry& subjectCategoryEntry(SubjectSpecCategory category)
{
    for (const auto& entry : kSubjectCategories)
        if (entry.category == category)
            return entry;
    return kSubjectCategories[std::size(kSubjectCategories) - 1];
}

} // namespace

QList<SubjectSpecCategory> all()
{
    QList<SubjectSpecCategory> categories;
    for (const auto& entry : kSubjectCategories)
        categories.append(entry.category);
    return categories;
}

QList<SubjectSpecCategory> offered()
{
    QList<SubjectSpecCategory> categories = all();
    categories.removeAll(SubjectSpecCategory::AREA);
    return categories;
}

SubjectSpecCategory fromString(const std::optional<QString>& word)
{
    if (!word)
        return SubjectSpecCategory::OTHER;
    const QString upper = word->toUpper();
    for (const auto& entry : kSubjectCategories)
        if (upper == QLatin1String(entry.wire))
            return entry.category;
    return SubjectSpecCategory::OTHER;
}

QString wire(SubjectSpecCategory category)
{
    return QString::fromLatin1(subjectCategoryEntry(category).wire);
}

QString label(SubjectSpecCategory category)
{
    return QString::fromUtf8(subjectCategoryEntry(category).label);
}

} // namespace subject_spec_category

namespace {

std::optional<QString> subjectText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Any value as text: strings as they are, numbers and flags written out; others empty.
QString subjectAnyText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

SubjectSpec SubjectSpec::fromJson(const QJsonObject& json)
{
    SubjectSpec blueprint;
    blueprint.name = subjectText(json, "name").value_or(QString());
    for (const QJsonValue& alias : json.value(QStringLiteral("aliases")).toArray())
        blueprint.aliases.append(subjectAnyText(alias));
    blueprint.category = subject_spec_category::fromString(subjectText(json, "category"));
    blueprint.metadata = json.value(QStringLiteral("metadata")).toObject();
    blueprint.canonicalId = subjectText(json, "canonicalId");
    blueprint.matchesExistingSubjectId = subjectText(json, "matchesExistingSubjectId");
    return blueprint;
}

OrderedJsonObject SubjectSpec::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("name"), name);
    json.insert(QStringLiteral("aliases"), aliases);
    json.insert(QStringLiteral("category"), subject_spec_category::wire(category));
    json.insert(QStringLiteral("metadata"), metadata);
    if (canonicalId)
        json.insert(QStringLiteral("canonicalId"), *canonicalId);
    if (matchesExistingSubjectId)
        json.insert(QStringLiteral("matchesExistingSubjectId"), *matchesExistingSubjectId);
    return json;
}

QJsonObject SubjectSpec::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

SubjectSpec SubjectSpec::copyWith(std::optional<QString> newName, std::optional<QStringList> newAliases,
                                  std::optional<SubjectSpecCategory> newCategory) const
{
    SubjectSpec copy = *this;
    if (newName)
        copy.name = *newName;
    if (newAliases)
        copy.aliases = *newAliases;
    if (newCategory)
        copy.category = *newCategory;
    return copy;
}
