// A file the server has bound to a conversation: created or derived by the assistant, or referred to.
#pragma once

#include "models/wire_enum.h"
#include "utils/json_writer.h"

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

    friend bool operator==(const BoundArtifact&, const BoundArtifact&) = default;

    // An image the chat shows as it is: kind "image", no recipe file behind it, a non-empty download link.
    bool isPlainImage() const
    {
        return kind == QLatin1String("image") && !recipeFileId && downloadUrl && !downloadUrl->isEmpty();
    }

    // "artifactId", "kind", "fileName", "role" always, then each optional field that is set, in the
    // order of the fields above.
    OrderedJsonObject toJson() const;
    // "artifactId" else "id"; "downloadUrl" else "url"; an unknown role is referenced; an unparsable
    // "boundAt" or a "savedAt" that is not a string is no time. A "boundAt" that is not a string, or
    // another field of the wrong kind, fails the read: nothing is returned and `error` (when given)
    // names the field.
    static std::optional<BoundArtifact> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Every map of `list` read as an artifact (other elements skipped). One map that fails to read
    // fails the whole list: nothing is returned and `error` (when given) names the element and field.
    static std::optional<QList<BoundArtifact>> listFromJson(const QJsonArray& list, QString* error = nullptr);

    // ISO-8601 as read: with a zone as UTC with milliseconds and "Z", without one as local time.
    static QString writeTime(const QDateTime& time);
    // A time with a zone in UTC, one without a zone as local time; none when the text does not parse.
    static std::optional<QDateTime> parseTime(const QString& text);
};
