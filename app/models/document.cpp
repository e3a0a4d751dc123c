#include "models/document.h"

#include "utils/json_read.h"

#include <QJsonArray>

namespace {

std::optional<QString> documentNonEmpty(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// The first key's text when present and not null, else the second's.
std::optional<QString> documentTextWithFallback(StrictJsonReader& reader, QStringView first, QStringView second)
{
    std::optional<QString> value = reader.optString(first);
    if (!value)
        value = reader.optString(second);
    return value;
}

// Dates keep the zone their text carries; nothing is converted.
std::optional<QDateTime> documentDate(StrictJsonReader& reader, QStringView key, bool required)
{
    const std::optional<QString> text = required ? std::optional<QString>(reader.string(key)) : reader.optString(key);
    if (!reader.ok() || !text)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!date.isValid()) {
        reader.fail(reader.childPath(key) + QStringLiteral(": not an ISO-8601 date"));
        return std::nullopt;
    }
    return date;
}

bool documentIsTrue(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isBool() && value.toBool();
}

} // namespace

QString toWire(DocumentStatus status)
{
    switch (status) {
    case DocumentStatus::queued: return QStringLiteral("QUEUED");
    case DocumentStatus::processing: return QStringLiteral("PROCESSING");
    case DocumentStatus::ready: return QStringLiteral("READY");
    case DocumentStatus::failed: return QStringLiteral("FAILED");
    }
    return {};
}

std::optional<DocumentStatus> documentStatusFromText(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString upper = text->toUpper();
    for (const DocumentStatus status : {DocumentStatus::queued, DocumentStatus::processing, DocumentStatus::ready, DocumentStatus::failed})
        if (upper == toWire(status))
            return status;
    return std::nullopt;
}

QString toWire(DocumentOrigin origin)
{
    return origin == DocumentOrigin::agent ? QStringLiteral("AGENT") : QStringLiteral("UPLOAD");
}

DocumentOrigin documentOriginFromText(const std::optional<QString>& text)
{
    return text && text->toUpper() == QLatin1String("AGENT") ? DocumentOrigin::agent : DocumentOrigin::upload;
}

std::optional<UploadedBy> UploadedBy::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("uploadedBy"));
    UploadedBy value;
    value.userId = reader.optString(u"userId").value_or(QString());
    value.name = reader.optString(u"name");
    value.email = reader.optString(u"email");
    return reader.finish(std::move(value), error);
}

std::optional<LinkedSource> LinkedSource::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("linked"));
    LinkedSource value;
    value.provider = reader.optString(u"provider").value_or(QString());
    value.webViewLink = reader.optString(u"webViewLink").value_or(QString());
    value.folderName = reader.optString(u"folderName");
    return reader.finish(std::move(value), error);
}

std::optional<DepictsLink> DepictsLink::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("depicts"));
    DepictsLink value;
    value.toKind = reader.optString(u"toKind").value_or(QString());
    value.toId = reader.optString(u"toId").value_or(QString());
    value.label = reader.optString(u"label");
    return reader.finish(std::move(value), error);
}

Document Document::withStatus(DocumentStatus newStatus) const
{
    Document copy = *this;
    copy.status = newStatus;
    copy.processingError.reset();
    return copy;
}

QString Document::formattedCreatedAt(const QDateTime& now) const
{
    const qint64 seconds = createdAt.isValid() ? createdAt.secsTo(now) : 0;
    if (seconds >= 86400)
        return QStringLiteral("%1d ago").arg(seconds / 86400);
    if (seconds >= 3600)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    if (seconds < 60)
        return QStringLiteral("Just now");
    return QStringLiteral("%1m ago").arg(seconds / 60);
}

std::optional<Document> Document::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("document"));
    Document d;
    d.id = documentTextWithFallback(reader, u"id", u"documentId").value_or(QString());
    d.jobId = reader.optString(u"jobId").value_or(QString());
    d.fileName = reader.optString(u"fileName").value_or(QString());
    d.fileType = reader.optString(u"fileType").value_or(QString());
    d.documentUrl = documentTextWithFallback(reader, u"documentUrl", u"url");
    d.description = reader.optString(u"description");
    d.summary = reader.optString(u"summary");
    d.tags = reader.optStringList(u"tags").value_or(QStringList());
    if (const std::optional<QJsonObject> metadata = reader.optObject(u"metadata"))
        d.metadata = metadata->toVariantMap();
    d.mimeType = reader.optString(u"mimeType");
    d.size = reader.optInt64(u"size");
    d.updatedAt = documentDate(reader, u"updatedAt", false);
    if (const std::optional<QJsonObject> uploadedBy = reader.optObject(u"uploadedBy")) {
        QString why;
        d.uploadedBy = UploadedBy::fromJson(*uploadedBy, &why);
        if (!d.uploadedBy)
            reader.fail(why);
    }
    d.totalEntries = reader.optInt64(u"totalEntries");
    d.totalColumns = reader.optInt64(u"totalColumns");
    d.status = documentStatusFromText(documentTextWithFallback(reader, u"processingStatus", u"status"));
    d.processingError = documentTextWithFallback(reader, u"processingError", u"error");
    d.hasProcessingJob = documentIsTrue(json, QLatin1StringView("hasProcessingJob"));
    d.origin = documentOriginFromText(reader.optString(u"origin"));
    d.createdAt = documentDate(reader, u"createdAt", true).value_or(QDateTime());
    d.completedAt = documentDate(reader, u"completedAt", false);
    d.lastAccessedAt = documentDate(reader, u"lastAccessedAt", false);
    if (const std::optional<QJsonObject> analysis = reader.optObject(u"analysis"))
        d.analysis = analysis->toVariantMap();
    d.canSave = documentIsTrue(json, QLatin1StringView("canSave"));
    d.contentHash = reader.optString(u"contentHash");
    d.folderPath = documentNonEmpty(reader.optString(u"folderPath"));
    d.thumbnailUrl = documentNonEmpty(reader.optString(u"thumbnailUrl"));
    const QJsonValue linked = json.value(QLatin1String("linked"));
    if (linked.isObject()) {
        QString why;
        d.linked = LinkedSource::fromJson(linked.toObject(), &why);
        if (!d.linked)
            reader.fail(why);
    }
    if (const std::optional<QJsonArray> depicts = reader.optArray(u"depicts")) {
        for (const QJsonValue& item : *depicts) {
            if (!item.isObject())
                continue;
            QString why;
            if (std::optional<DepictsLink> link = DepictsLink::fromJson(item.toObject(), &why))
                d.depicts.append(std::move(*link));
            else
                reader.fail(why);
        }
    }
    d.groupKey = reader.optString(u"groupKey");
    d.groupLabel = reader.optString(u"groupLabel");
    return reader.finish(std::move(d), error);
}
