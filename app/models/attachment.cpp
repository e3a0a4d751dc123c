#include "models/attachment.h"

#include "models/model_json.h"

#include <QJsonValue>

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

QJsonObject Attachment::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("url"), url ? QJsonValue(*url) : QJsonValue(QJsonValue::Null) },
        { QStringLiteral("fileName"), fileName },
        { QStringLiteral("fileType"), toWire(fileType) },
        { QStringLiteral("mimeType"), mimeType },
        { QStringLiteral("size"), size },
    };
}

Attachment Attachment::fromJson(const QJsonObject& json)
{
    Attachment a;
    a.id = ModelJson::string(json, QLatin1StringView("id"));
    a.url = ModelJson::optString(json, QLatin1StringView("url"));
    if (auto fileName = ModelJson::optString(json, QLatin1StringView("fileName")))
        a.fileName = *fileName;
    else
        a.fileName = ModelJson::string(json, QLatin1StringView("name"));
    a.fileType = attachmentFileTypeFromJson(ModelJson::optString(json, QLatin1StringView("fileType")));
    if (auto mimeType = ModelJson::optString(json, QLatin1StringView("mimeType")))
        a.mimeType = *mimeType;
    else
        a.mimeType = ModelJson::string(json, QLatin1StringView("contentType"), QStringLiteral("application/octet-stream"));
    a.size = ModelJson::optInteger(json, QLatin1StringView("size")).value_or(0);
    a.uploadStatus = UploadStatus::success;
    a.uploadProgress = 100;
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
