// A file the server has bound to a conversation: created or derived by the assistant, or referred to.
#pragma once

#include "models/wire_enum.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

enum class BoundArtifactRole {
    created,
    derived,
    referenced,
};

QString toWire(BoundArtifactRole role); // "CREATED", "DERIVED", "REFERENCED"
// Case-insensitive; nothing for other text.
template <>
std::optional<BoundArtifactRole> fromWire<BoundArtifactRole>(const QString& wire);

struct BoundArtifact {
    QString artifactId;
    QString kind;
    QString fileName;
    BoundArtifactRole role = BoundArtifactRole::referenced;
    std::optional<QString> summary;
    std::optional<QString> downloadUrl;
    std::optional<QString> refreshUrl;
    std::optional<QDateTime> boundAt; // UTC or offset when read with a zone, local time without
    std::optional<QString> parentArtifactId;
    std::optional<QString> fingerprint;
    std::optional<QString> renderPath;
    std::optional<QDateTime> savedAt;
    std::optional<bool> isCurrent;
    std::optional<QString> documentId;
    std::optional<QString> recipeFileId;

    // "artifactId", "kind", "fileName", "role" always, then each optional field that is set.
    QJsonObject toJson() const;
    // "artifactId" else "id"; "downloadUrl" else "url"; an unknown role is referenced; a
    // "boundAt" that is not a string raises ModelReadError (an unparsable one is no time), a
    // "savedAt" that is not a string is no time; other fields of the wrong kind raise ModelReadError.
    static BoundArtifact fromJson(const QJsonObject& json);
    // Every map of `list` read as an artifact (other elements skipped).
    static QList<BoundArtifact> listFromJson(const QJsonArray& list);

    // ISO-8601 as read: with a zone as UTC with milliseconds and "Z", without one as local time.
    static QString writeTime(const QDateTime& time);
    static std::optional<QDateTime> parseTime(const QString& text);
};
