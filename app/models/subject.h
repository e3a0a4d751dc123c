// A tracked subject: a person, organisation, place or project the business works with, or the
// business itself.
#pragma once

#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

struct Subject {
    QString id;
    QString name;
    QString category = QStringLiteral("OTHER");
    std::optional<QString> canonicalId;
    std::optional<QJsonObject> metadata;
    QStringList aliases;
    std::optional<QString> unitKind;
    std::optional<QString> unitKindPlural;
    std::optional<QString> insideId;
    std::optional<QString> startedOn;
    std::optional<QString> completedOn;
    std::optional<QString> relationship;

    // `id` in text form; `name`, `category`, `canonicalId` must be texts (else the read fails);
    // `aliases` only when a list; the six trailing fields trimmed, blank meaning none.
    static std::optional<Subject> fromJson(const QJsonObject& json, QString* error = nullptr);
    // id, name, category, canonicalId, metadata, aliases (the trailing fields are not written).
    OrderedJsonObject toJson() const;
    Subject copyWith(const QStringList& newAliases) const;

    bool isSelf() const { return relationship == QStringLiteral("SELF"); }
};
