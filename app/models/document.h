// One file of the documents library, as far as the document picker reads it. `documentUrl` is the
// file's address ("url" on the wire; empty while the server still processes the file); `linked` is set
// only for a file linked from a connected drive.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

struct Document {
    QString id;
    QString fileName;
    QString documentUrl;
    QString summary;
    std::optional<QString> mimeType;
    QDateTime createdAt; // invalid when the server sent none
    bool linked = false;

    // The age at `now`: whole days + "d ago" from one day, whole hours + "h ago" from one hour, "Just now"
    // under a minute, else whole minutes + "m ago".
    QString formattedCreatedAt(const QDateTime& now) const;

    // Lenient: a missing or mistyped field is empty; only a record without an id does not read.
    static std::optional<Document> fromJson(const QJsonObject& json);
};
