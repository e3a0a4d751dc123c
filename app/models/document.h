// One file of the operator's document library: uploaded by a person, made by the assistant in chat, or a
// library file linked to a connected drive folder. The library endpoints (DocumentRepository) return it; the
// documents page, the pickers, the artifact panel and the studio editors read it. Read from JSON only.
//
// Reading (`fromJson`) is strict about types and lenient about absence:
// - a JSON null counts as missing; fallback keys are read only when the first key is missing or null:
//   "id" else "documentId", "documentUrl" else "url", "processingStatus" else "status", "processingError"
//   else "error";
// - a value of the wrong kind under a typed key ("fileName" a number, "size" a fraction, a "tags" item that
//   is no text, "metadata" or "uploadedBy" not an object) fails the whole read, and so does a missing,
//   mistyped or non-ISO-8601 "createdAt": the record never holds a half-read document;
// - `hasProcessingJob` and `canSave` are true only for the boolean true;
// - `folderPath` and `thumbnailUrl` are none when blank, else kept exactly as sent;
// - `linked` is read only from an object (anything else is none); `depicts` keeps the object items;
// - dates keep the zone their text carries ("Z" is UTC, no zone is local time); nothing is converted.
// Keys not named here are ignored.
//
// `metadata` keys read elsewhere: "manuscript" (true marks a chaptered manuscript), "recipeFileId" (a
// video's composition recipe) and "specFileId" (the file holding a magazine's layout). `canSave` with `contentHash` allow a
// write back in place to "/documents/<id>/content" (the hash lets the server refuse a stale write).
//
// Tests: tests/documents_client/document_record_test.cpp.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The processing state of a file. Read by upper-casing the text ("QUEUED", "PROCESSING", "READY",
// "FAILED"); any other text gives none, never a fifth value.
enum class DocumentStatus { queued, processing, ready, failed };
// "QUEUED", "PROCESSING", "READY", "FAILED": the library list's `status` filter.
QString toWire(DocumentStatus status);
std::optional<DocumentStatus> documentStatusFromText(const std::optional<QString>& text);

// Where a file came from: made by the assistant in chat (`agent`, the text "AGENT" in any case) or uploaded
// by a person (`upload`, every other text and a missing value).
enum class DocumentOrigin { agent, upload };
QString toWire(DocumentOrigin origin); // "AGENT", "UPLOAD"
DocumentOrigin documentOriginFromText(const std::optional<QString>& text);

struct UploadedBy {
    QString userId;
    std::optional<QString> name;
    std::optional<QString> email;

    static std::optional<UploadedBy> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// The connected drive folder a library file is linked to. `provider` "onedrive" is a OneDrive folder,
// any other value a Google Drive folder; `webViewLink` opens the folder in the drive's own web page.
struct LinkedSource {
    QString provider;
    QString webViewLink;
    std::optional<QString> folderName;

    static std::optional<LinkedSource> fromJson(const QJsonObject& json, QString* error = nullptr);
};

// An entity the file depicts.
struct DepictsLink {
    QString toKind;
    QString toId;
    std::optional<QString> label;

    static std::optional<DepictsLink> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct Document {
    QString id;
    QString jobId;
    QString fileName;
    QString fileType;
    std::optional<QString> documentUrl; // where the content is fetched; none: nothing to open yet
    std::optional<QString> description;
    std::optional<QString> summary;
    QStringList tags;
    std::optional<QVariantMap> metadata;
    std::optional<QString> mimeType;
    std::optional<qint64> size; // bytes
    std::optional<QDateTime> updatedAt;
    std::optional<UploadedBy> uploadedBy;
    std::optional<qint64> totalEntries;
    std::optional<qint64> totalColumns;
    std::optional<DocumentStatus> status;
    std::optional<QString> processingError;
    bool hasProcessingJob = false;
    DocumentOrigin origin = DocumentOrigin::upload;
    QDateTime createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> lastAccessedAt;
    std::optional<QVariantMap> analysis;
    bool canSave = false;
    std::optional<QString> contentHash;
    std::optional<QString> folderPath;
    std::optional<QString> thumbnailUrl;
    std::optional<LinkedSource> linked;
    QList<DepictsLink> depicts;
    std::optional<QString> groupKey;   // the list group the library placed the file in, when asked for groups
    std::optional<QString> groupLabel;

    // A copy with this status and no processing error; every other field is the same. The documents page
    // shows a status it set itself (processing right after asking for a new reading) with it.
    Document withStatus(DocumentStatus newStatus) const;

    // The age at `now`: whole days + "d ago" from one day, whole hours + "h ago" from one hour, "Just now"
    // under a minute, else whole minutes + "m ago".
    QString formattedCreatedAt(const QDateTime& now) const;

    // The record as described above; none with the first failure in `error` (when given).
    static std::optional<Document> fromJson(const QJsonObject& json, QString* error = nullptr);
};
