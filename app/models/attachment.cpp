#include "models/attachment.h"

#include "utils/json_read.h"

#include <QJsonValue>

#include <chrono>

QString toWire(AttachmentFileType type)
{
    switch (type) {
    case AttachmentFileType::IMAGE:
        return QStringLiteral("IMAGE");
    case AttachmentFileType::VIDEO:
        return QStringLiteral("VIDEO");
    case AttachmentFileType::DOCUMENT:
        return QStringLiteral("DOCUMENT");
    case AttachmentFileType::AUDIO:
        return QStringLiteral("AUDIO");
    }
    return {};
}

template <>
std::optional<AttachmentFileType> fromWire<AttachmentFileType>(const QString& wire)
{
    const QString upper = wire.toUpper();
    for (AttachmentFileType type : { AttachmentFileType::IMAGE, AttachmentFileType::VIDEO,
                                     AttachmentFileType::DOCUMENT, AttachmentFileType::AUDIO }) {
        if (toWire(type) == upper)
            return type;
    }
    return std::nullopt;
}

AttachmentFileType attachmentFileTypeFromJson(const std::optional<QString>& wire)
{
    if (!wire)
        return AttachmentFileType::DOCUMENT;
    return fromWire<AttachmentFileType>(*wire).value_or(AttachmentFileType::DOCUMENT);
}

AttachmentFileType attachmentFileTypeFromMimeType(const QString& mimeType)
{
    if (mimeType.startsWith(u"image/"))
        return AttachmentFileType::IMAGE;
    if (mimeType.startsWith(u"video/"))
        return AttachmentFileType::VIDEO;
    if (mimeType.startsWith(u"audio/"))
        return AttachmentFileType::AUDIO;
    return AttachmentFileType::DOCUMENT;
}

OrderedJsonObject Attachment::toJson() const
{
    return OrderedJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("url"), url ? OrderedJsonValue(*url) : OrderedJsonValue(nullptr) },
        { QStringLiteral("fileName"), fileName },
        { QStringLiteral("fileType"), toWire(fileType) },
        { QStringLiteral("mimeType"), mimeType },
        { QStringLiteral("size"), size },
    };
}

std::optional<Attachment> Attachment::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("attachment"));
    Attachment a;
    a.id = r.optString(u"id").value_or(QString());
    a.url = r.optString(u"url");
    if (auto fileName = r.optString(u"fileName"))
        a.fileName = *fileName;
    else
        a.fileName = r.optString(u"name").value_or(QString());
    a.fileType = attachmentFileTypeFromJson(r.optString(u"fileType"));
    if (auto mimeType = r.optString(u"mimeType"))
        a.mimeType = *mimeType;
    else
        a.mimeType = r.optString(u"contentType").value_or(QStringLiteral("application/octet-stream"));
    a.size = r.optInt64(u"size").value_or(0);
    a.uploadStatus = UploadStatus::success;
    a.uploadProgress = 100;
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return a;
}

Attachment Attachment::fromLocalFile(const QString& fileName, const QString& id, const QString& localPath,
                                     const QString& mimeType, qint64 size)
{
    Attachment a;
    a.id = id;
    a.fileName = fileName;
    a.fileType = attachmentFileTypeFromMimeType(mimeType);
    a.mimeType = mimeType;
    a.size = size;
    a.localPath = localPath;
    a.uploadStatus = UploadStatus::pending;
    a.uploadProgress = 0;
    return a;
}

QString Attachment::generateId(const QString& prefix)
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return prefix + u'-' + QString::number(micros / 1000) + u'-' + QString::number((micros % 1000) * 1000);
}

Attachment Attachment::copyWith(const Changes& c) const
{
    Attachment a = *this;
    if (c.id)
        a.id = *c.id;
    if (c.url)
        a.url = c.url;
    if (c.fileName)
        a.fileName = *c.fileName;
    if (c.mimeType)
        a.mimeType = *c.mimeType;
    if (c.size)
        a.size = *c.size;
    if (c.localPath)
        a.localPath = c.localPath;
    if (c.uploadStatus)
        a.uploadStatus = *c.uploadStatus;
    if (c.uploadProgress)
        a.uploadProgress = *c.uploadProgress;
    if (c.errorMessage)
        a.errorMessage = c.errorMessage;
    if (c.duplicateOf)
        a.duplicateOf = c.duplicateOf;
    return a;
}

QString Attachment::formattedSize() const
{
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" B");
    if (size < 1024 * 1024)
        return QString::number(double(size) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(size) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

QString Attachment::extension() const
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

QString uploadStatusLogName(UploadStatus status)
{
    switch (status) {
    case UploadStatus::pending:
        return QStringLiteral("UploadStatus.pending");
    case UploadStatus::uploading:
        return QStringLiteral("UploadStatus.uploading");
    case UploadStatus::success:
        return QStringLiteral("UploadStatus.success");
    case UploadStatus::error:
        return QStringLiteral("UploadStatus.error");
    case UploadStatus::duplicate:
        return QStringLiteral("UploadStatus.duplicate");
    }
    return {};
}
