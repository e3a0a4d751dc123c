// A subject the assistant proposes to watch (a person, organisation, topic...): its name, other names,
// category, free metadata and the references it was matched to. Read tolerantly: a value of the wrong
// type counts as absent; an absent or unknown category is OTHER.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class OrderedJsonObject;

enum class SubjectSpecCategory {
    PERSON, ORGANIZATION, PHENOMENON, EVENT, REGION, TOPIC, MEDIA_OUTLET, SELF, WORKFLOW, COHORT, AREA, OTHER
};

namespace subject_spec_category {

// Every category, in order.
QList<SubjectSpecCategory> all();
// The categories the picker offers (all but AREA), in order.
QList<SubjectSpecCategory> offered();
// The word upper-cased and matched against the names; absent or unknown: OTHER.
SubjectSpecCategory fromString(const std::optional<QString>& word);
QString wire(SubjectSpecCategory category);
// What the cards show: "Person", "Organisation", "Ongoing situation"...
QString label(SubjectSpecCategory category);

} // namespace subject_spec_category

struct SubjectSpec {
    QString name;
    QStringList aliases;
    SubjectSpecCategory category = SubjectSpecCategory::OTHER;
    QJsonObject metadata;
    std::optional<QString> canonicalId;
    std::optional<QString> matchesExistingSubjectId;

    static SubjectSpec fromJson(const QJsonObject& json);
    // "name", "aliases", "category", "metadata" always; "canonicalId", "matchesExistingSubjectId" only
    // when present; in that order.
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;
    SubjectSpec copyWith(std::optional<QString> name, std::optional<QStringList> aliases = std::nullopt,
                         std::optional<SubjectSpecCategory> category = std::nullopt) const;
};
