#include "models/document.h"

#include "utils/json_read.h"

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

std::optional<Document> Document::fromJson(const QJsonObject& json)
{
    Document document;
    document.id = json::readIdText(json, u"id");
    if (document.id.isEmpty())
        return std::nullopt;
    document.fileName = json::readString(json, u"fileName");
    document.documentUrl = json::readString(json, u"url");
    document.summary = json::readString(json, u"summary");
    const QJsonValue mime = json.value(QLatin1String("mimeType"));
    if (mime.isString())
        document.mimeType = mime.toString();
    const json::IsoTimestamp created = json::readTimestamp(json, u"createdAt");
    document.createdAt = created.utc;
    const QJsonValue linked = json.value(QLatin1String("linked"));
    document.linked = !linked.isUndefined() && !linked.isNull();
    return document;
}
