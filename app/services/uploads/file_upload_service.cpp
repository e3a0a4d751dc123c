#include "services/uploads/file_upload_service.h"

#include "services/http/api_http_client.h"
#include "toolkit/log_categories.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

bool uploadIsNonEmptyList(const QJsonValue& value)
{
    return value.isArray() && !value.toArray().isEmpty();
}

UploadAnswerShape uploadRecord(const QJsonValue& record)
{
    return {UploadAnswerShape::Kind::record, record, std::nullopt};
}

UploadAnswerShape uploadDuplicate(const QJsonValue& entry)
{
    UploadAnswerShape shape;
    shape.kind = UploadAnswerShape::Kind::duplicate;
    const QJsonValue existing = entry.toObject().value(QLatin1String("existing"));
    if (entry.isObject() && existing.isObject()) {
        ExistingDocumentMatch match = ExistingDocumentMatch::fromJson(existing.toObject());
        if (match.isValid())
            shape.match = std::move(match);
    }
    return shape;
}

// A form field's quoted name or file name: quotes and line breaks would end the header early.
QByteArray uploadQuoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QHttpPart uploadTextPart(const char* name, const QByteArray& value)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
    part.setBody(value);
    return part;
}

bool uploadIsMediaType(const QString& type)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9!#$&^_.+-]+/[A-Za-z0-9!#$&^_.+-]+(\s*;.*)?$)"));
    return pattern.match(type).hasMatch();
}

// The record's address and id; throws std::runtime_error when the record is not an object or a field
// is not text.
std::pair<std::optional<QString>, std::optional<QString>> uploadReadRecord(const QJsonValue& record)
{
    if (!record.isObject())
        throw std::runtime_error("the file record is not an object");
    const QJsonObject object = record.toObject();
    const QJsonValue url = object.value(QLatin1String("url"));
    const QJsonValue id = object.value(QLatin1String("id"));
    if (!url.isUndefined() && !url.isNull() && !url.isString())
        throw std::runtime_error("the file record's url is not text");
    if (!id.isUndefined() && !id.isNull() && !id.isString())
        throw std::runtime_error("the file record's id is not text");
    std::optional<QString> address;
    if (url.isString()) {
        if (!url.toString().isEmpty())
            address = url.toString();
    } else {
        const QJsonValue bucket = object.value(QLatin1String("bucketName"));
        const QJsonValue path = object.value(QLatin1String("path"));
        if (!bucket.isUndefined() && !bucket.isNull() && !path.isUndefined() && !path.isNull())
            address = FileUploadService::storageBaseUrl() + bucket.toVariant().toString() + u'/'
                + path.toVariant().toString();
    }
    std::optional<QString> serverId;
    if (id.isString())
        serverId = id.toString();
    return {address, serverId};
}

Attachment uploadFailed(const Attachment& attachment, const QString& message)
{
    Attachment::Changes changes;
    changes.uploadStatus = UploadStatus::error;
    changes.errorMessage = message;
    return attachment.copyWith(changes);
}

} // namespace

UploadAnswerShape examineUploadAnswer(const QJsonValue& body)
{
    if (uploadIsNonEmptyList(body))
        return uploadRecord(body.toArray().first());
    if (!body.isObject())
        return {};
    const QJsonObject object = body.toObject();
    const QJsonValue files = object.value(QLatin1String("files"));
    if (uploadIsNonEmptyList(files))
        return uploadRecord(files.toArray().first());
    const QJsonValue duplicates = object.value(QLatin1String("duplicates"));
    if (uploadIsNonEmptyList(duplicates))
        return uploadDuplicate(duplicates.toArray().first());
    const QJsonValue data = object.value(QLatin1String("data"));
    if (uploadIsNonEmptyList(data))
        return uploadRecord(data.toArray().first());
    if (data.isObject()) {
        const QJsonObject inner = data.toObject();
        const QJsonValue successful = inner.value(QLatin1String("successful"));
        if (uploadIsNonEmptyList(successful))
            return uploadRecord(successful.toArray().first());
        const QJsonValue innerDuplicates = inner.value(QLatin1String("duplicates"));
        if (uploadIsNonEmptyList(innerDuplicates))
            return uploadDuplicate(innerDuplicates.toArray().first());
        return uploadRecord(data);
    }
    return {};
}

FileUploadService& FileUploadService::instance()
{
    static FileUploadService* service = new FileUploadService();
    return *service;
}

QString FileUploadService::storageBaseUrl()
{
    return QStringLiteral("https://storage.googleapis.com/");
}

AttachmentUpload FileUploadService::uploader()
{
    return [](const Attachment& attachment, std::function<void(int)> onProgress) -> QCoro::Task<Attachment> {
        FileUploadOptions options;
        options.onProgress = std::move(onProgress);
        Attachment result = co_await FileUploadService::instance().uploadFile(attachment, std::move(options));
        co_return result;
    };
}

QCoro::Task<Attachment> FileUploadService::uploadFile(Attachment attachment, FileUploadOptions options) const
{
    const QString tag = QStringLiteral("[FileUploadService] ");
    if (!attachment.localPath || attachment.localPath->isEmpty())
        co_return uploadFailed(attachment, QStringLiteral("No local file path provided"));
    const QFileInfo info(*attachment.localPath);
    if (!info.exists() || !info.isFile())
        co_return uploadFailed(attachment, QStringLiteral("File not found"));
    if (info.size() > kMaxFileBytes)
        co_return uploadFailed(attachment, QStringLiteral("File exceeds 25MB limit"));

    const QString mimeType = attachment.mimeType.trimmed().isEmpty() ? QStringLiteral("application/octet-stream")
                                                                     : attachment.mimeType.trimmed();
    if (!uploadIsMediaType(mimeType))
        co_return uploadFailed(attachment,
                               QStringLiteral("Upload failed: Not a valid media type: ") + attachment.mimeType);

    if (options.onProgress)
        options.onProgress(0);

    const QString path = *attachment.localPath;
    const QString fileName = attachment.fileName;
    const QByteArray fileType = toWire(attachment.fileType).toUtf8();
    std::optional<QByteArray> derived;
    if (options.derivedFromFileId && !options.derivedFromFileId->isEmpty())
        derived = options.derivedFromFileId->toUtf8();
    std::optional<QByteArray> script;
    if (options.script)
        script = options.script->trimmed().toUtf8();
    auto open = [path, fileName, mimeType, fileType, derived, script]() -> QHttpMultiPart* {
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) {
            qCWarning(lcUploads).noquote() << "[FileUploadService] Could not open" << path << file->errorString();
            return nullptr;
        }
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart filePart;
        filePart.setRawHeader("Content-Disposition",
                              "form-data; name=\"files\"; filename=" + uploadQuoted(fileName));
        filePart.setRawHeader("Content-Type", mimeType.toUtf8());
        filePart.setBodyDevice(file.get());
        file.release()->setParent(form);
        form->append(filePart);
        form->append(uploadTextPart("fileType", fileType));
        form->append(uploadTextPart("metadata", QByteArrayLiteral("{\"tags\":[]}")));
        if (derived)
            form->append(uploadTextPart("derivedFromFileId", *derived));
        if (script)
            form->append(uploadTextPart("script", *script));
        return form;
    };

    HttpRequestOptions request;
    if (options.onProgress) {
        request.onUploadProgress = [onProgress = options.onProgress](qint64 sent, qint64 total) {
            if (total > 0)
                onProgress(int(std::lround(double(sent) * 100.0 / double(total))));
        };
    }
    const HttpResponse answer = co_await ApiHttpClient::http().post(ApiHttpClient::url(QLatin1String(kUploadPath)),
                                                                    HttpBody::multipart(open), std::move(request));
    if (!answer.isSuccess()) {
        const QString serverMessage = answer.object().value(QLatin1String("message")).toString().trimmed();
        QString message = serverMessage.isEmpty() ? answer.failureText() : serverMessage;
        if (message.trimmed().isEmpty())
            message = QStringLiteral("Upload failed");
        qCDebug(lcUploads).noquote() << tag + QStringLiteral("Upload of \"%1\" failed: kind=%2 message=%3 status=%4 body=%5")
                                                  .arg(fileName, toWire(answer.error), message)
                                                  .arg(answer.status)
                                                  .arg(QString::fromUtf8(answer.body.left(2000)));
        co_return uploadFailed(attachment, message);
    }

    try {
        const UploadAnswerShape shape = examineUploadAnswer(answer.data());
        if (shape.kind == UploadAnswerShape::Kind::duplicate && shape.match) {
            qCDebug(lcUploads).noquote() << tag + QStringLiteral("\"%1\" is already on file as \"%2\" (%3)")
                                                      .arg(fileName, shape.match->fileName, shape.match->id);
            Attachment::Changes changes;
            changes.uploadStatus = UploadStatus::duplicate;
            changes.uploadProgress = 100;
            changes.duplicateOf = *shape.match;
            co_return attachment.copyWith(changes);
        }
        if (shape.kind == UploadAnswerShape::Kind::record) {
            const auto [address, serverId] = uploadReadRecord(shape.record);
            if (address) {
                Attachment::Changes changes;
                changes.uploadStatus = UploadStatus::success;
                changes.uploadProgress = 100;
                changes.url = *address;
                if (serverId)
                    changes.id = *serverId;
                co_return attachment.copyWith(changes);
            }
        }
        qCDebug(lcUploads).noquote() << tag + QStringLiteral("No address for \"%1\" in the answer: %2")
                                                  .arg(fileName, QString::fromUtf8(answer.body.left(2000)));
        co_return uploadFailed(attachment, QStringLiteral("Upload failed: No URL returned"));
    } catch (const std::exception& error) {
        qCDebug(lcUploads).noquote() << tag + QStringLiteral("Reading the answer for \"%1\" failed: %2")
                                                  .arg(fileName, QString::fromUtf8(error.what()));
        co_return uploadFailed(attachment, QStringLiteral("Upload failed: ") + QString::fromUtf8(error.what()));
    }
}
