// A file the user stages in a composer and uploads with a turn, with its upload state.
#pragma once

#include "models/existing_document_match.h"
#include "models/wire_enum.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QString>

#include <optional>

enum class AttachmentFileType {
    IMAGE,
    VIDEO,
    DOCUMENT,
    AUDIO,
};

QString toWire(AttachmentFileType type); // "IMAGE", "VIDEO", "DOCUMENT", "AUDIO"
// Case-insensitive name match ("image" is IMAGE); nothing for other text.
template <>
std::optional<AttachmentFileType> fromWire<AttachmentFileType>(const QString& wire);
// The type a JSON value names: none, or a string that names no type, gives DOCUMENT.
AttachmentFileType attachmentFileTypeFromJson(const std::optional<QString>& wire);
// "image/", "video/" and "audio/" media types; everything else is a DOCUMENT.
AttachmentFileType attachmentFileTypeFromMimeType(const QString& mimeType);

enum class UploadStatus {
    pending,
    uploading,
    success,
    error,
    duplicate,
};
// "UploadStatus.pending" and so on, as console lines name a status.
QString uploadStatusLogName(UploadStatus status);

struct Attachment {
    QString id; // local until uploaded, the server's afterwards
    std::optional<QString> url;
    QString fileName;
    AttachmentFileType fileType = AttachmentFileType::DOCUMENT;
    QString mimeType;
    qint64 size = 0;
    std::optional<QString> localPath;
    UploadStatus uploadStatus = UploadStatus::pending;
    int uploadProgress = 0; // percent
    std::optional<QString> errorMessage;
    std::optional<ExistingDocumentMatch> duplicateOf;

    // Exactly {"id", "url" (null when none), "fileName", "fileType", "mimeType", "size"}, in that order.
    OrderedJsonObject toJson() const;
    // An attachment the server already holds: status success, progress 100. A present field of the
    // wrong kind (a number for a string, a size that is not a whole number) fails the read: nothing is
    // returned and `error` (when given) names the field.
    static std::optional<Attachment> fromJson(const QJsonObject& json, QString* error = nullptr);
    // A staged local file: status pending, progress 0, type from the media type.
    static Attachment fromLocalFile(const QString& fileName, const QString& id, const QString& localPath,
                                    const QString& mimeType, qint64 size);
    // A local id: "<prefix>-<milliseconds since the epoch>-<microsecond within that millisecond x 1000>".
    static QString generateId(const QString& prefix);

    struct Changes {
        std::optional<QString> id;
        std::optional<QString> url;
        std::optional<QString> fileName;
        std::optional<QString> mimeType;
        std::optional<qint64> size;
        std::optional<QString> localPath;
        std::optional<UploadStatus> uploadStatus;
        std::optional<int> uploadProgress;
        std::optional<QString> errorMessage;
        std::optional<ExistingDocumentMatch> duplicateOf;
    };
    // A copy in which every given value replaces the old one; nothing given keeps the old value
    // (so no field can be cleared), and the file type never changes.
    Attachment copyWith(const Changes& changes) const;

    // "12 B", "1.5 KB", "2.0 MB"
    QString formattedSize() const;
    // The file name's part after its last ".", lower-cased; empty without a ".".
    QString extension() const;
};
