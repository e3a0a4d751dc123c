#include "models/pending_action_snapshot.h"

#include "models/bound_artifact.h"
#include "utils/json_read.h"

PendingActionSnapshot PendingActionSnapshot::fromJson(const QJsonObject& json)
{
    PendingActionSnapshot snapshot;
    snapshot.id = json::readIdText(json, u"id");
    const QString status = json::readIdText(json, u"status");
    if (!status.isEmpty())
        snapshot.status = status;
    snapshot.createdAt = QDateTime::currentDateTimeUtc();
    if (auto text = json::optString(json, u"createdAt")) {
        if (auto parsed = BoundArtifact::parseTime(*text))
            snapshot.createdAt = *parsed;
    }
    snapshot.payload = json::readObject(json, u"payload");
    snapshot.rejectionReason = json::optString(json, u"rejectionReason");
    snapshot.retryable = json::readBool(json, u"retryable")
        || (snapshot.status.toUpper() == QLatin1String("FAILED") && canRetryOf(json));
    return snapshot;
}

QString PendingActionSnapshot::draftText() const
{
    return json::readString(payload, u"draftText");
}

QString PendingActionSnapshot::recipientDisplay() const
{
    for (const char16_t* key : { u"contactDisplay", u"contactPhone" }) {
        const QString value = json::readString(payload, key);
        if (!value.trimmed().isEmpty())
            return value;
    }
    return QStringLiteral("this contact");
}

QString PendingActionSnapshot::channelDisplay() const
{
    const QString channel = json::readString(payload, u"channel");
    if (!channel.trimmed().isEmpty())
        return channel;
    const QString platform = json::readString(payload, u"platform").toLower();
    if (platform == QLatin1String("whatsapp"))
        return QStringLiteral("WhatsApp");
    if (platform == QLatin1String("instagram"))
        return QStringLiteral("Instagram DM");
    if (platform == QLatin1String("facebook") || platform == QLatin1String("messenger"))
        return QStringLiteral("Messenger");
    return QStringLiteral("this channel");
}

std::optional<QString> PendingActionSnapshot::contactPhone() const
{
    return json::optString(payload, u"contactPhone");
}

std::optional<QString> PendingActionSnapshot::contactDisplay() const
{
    return json::optString(payload, u"contactDisplay");
}

std::optional<QString> PendingActionSnapshot::channel() const
{
    const QString channel = json::readString(payload, u"channel");
    if (!channel.isEmpty())
        return channel;
    const QString platform = json::readString(payload, u"platform");
    if (!platform.isEmpty())
        return platform.toLower();
    return std::nullopt;
}
