#include "models/interrupts/broadcast_batch_approval_payload_v1.h"

#include <QJsonArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

std::optional<QString> broadcastPayloadText(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A JSON number truncated towards zero; nothing for any other type or a number out of range.
std::optional<int> broadcastPayloadCount(const QJsonObject& json, const char* key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double truncated = std::trunc(value.toDouble());
    if (!std::isfinite(truncated) || truncated > std::numeric_limits<int>::max() || truncated < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(truncated);
}

std::optional<QJsonObject> broadcastPayloadMap(const QJsonValue& payload)
{
    if (payload.isObject())
        return payload.toObject();
    if (payload.isArray()) {
        const QJsonArray list = payload.toArray();
        if (!list.isEmpty() && list.first().isObject())
            return list.first().toObject();
    }
    return std::nullopt;
}

} // namespace

std::optional<BroadcastChannelSummary> BroadcastChannelSummary::fromJson(const QJsonObject& json)
{
    const auto platform = broadcastPayloadText(json, "platform");
    const auto count = broadcastPayloadCount(json, "count");
    if (!platform || !count || !broadcastPayloadText(json, "mode"))
        return std::nullopt;
    return BroadcastChannelSummary { *platform, *count };
}

std::optional<BroadcastSingleItemMedia> BroadcastSingleItemMedia::fromJson(const QJsonObject& json)
{
    const auto type = broadcastPayloadText(json, "type");
    if (!type)
        return std::nullopt;
    return BroadcastSingleItemMedia { *type, broadcastPayloadText(json, "url"), broadcastPayloadText(json, "thumbnailUrl") };
}

std::optional<QString> BroadcastSingleItemMedia::pictureUrl() const
{
    if (thumbnailUrl)
        return thumbnailUrl;
    return url;
}

std::optional<BroadcastSingleItemPreview> BroadcastSingleItemPreview::fromJson(const QJsonObject& json)
{
    const auto platform = broadcastPayloadText(json, "platform");
    const auto text = broadcastPayloadText(json, "text");
    if (!platform || !text)
        return std::nullopt;
    BroadcastSingleItemPreview preview { *platform, *text, broadcastPayloadText(json, "targetLabel"), {} };
    for (const QJsonValue& element : json.value(QLatin1String("media")).toArray()) {
        if (!element.isObject())
            continue;
        if (auto medium = BroadcastSingleItemMedia::fromJson(element.toObject()))
            preview.media.append(*medium);
    }
    return preview;
}

std::optional<BroadcastBatchApprovalPayloadV1> BroadcastBatchApprovalPayloadV1::fromJson(const QJsonObject& json)
{
    const auto sagaId = broadcastPayloadText(json, "sagaId");
    const auto title = broadcastPayloadText(json, "title");
    const auto totalPosts = broadcastPayloadCount(json, "totalPosts");
    const auto reviewState = broadcastPayloadText(json, "reviewState");
    if (!sagaId || !title || !totalPosts || !reviewState)
        return std::nullopt;
    BroadcastBatchApprovalPayloadV1 payload;
    payload.sagaId = *sagaId;
    payload.title = *title;
    payload.totalPosts = *totalPosts;
    payload.flaggedCount = broadcastPayloadCount(json, "flaggedCount").value_or(0);
    payload.reviewState = *reviewState;
    for (const QJsonValue& element : json.value(QLatin1String("channelSummary")).toArray()) {
        if (!element.isObject())
            continue;
        if (auto summary = BroadcastChannelSummary::fromJson(element.toObject()))
            payload.channelSummary.append(*summary);
    }
    const QJsonValue preview = json.value(QLatin1String("singleItemPreview"));
    if (preview.isObject())
        payload.singleItemPreview = BroadcastSingleItemPreview::fromJson(preview.toObject());
    return payload;
}

std::optional<BroadcastBatchApprovalPayloadV1> BroadcastBatchApprovalPayloadV1::fromPayloadValue(const QJsonValue& payload)
{
    const auto map = broadcastPayloadMap(payload);
    if (!map)
        return std::nullopt;
    return fromJson(*map);
}

QString BroadcastBatchApprovalPayloadV1::summaryLine() const
{
    QString line;
    if (!channelSummary.isEmpty()) {
        QStringList parts;
        for (const BroadcastChannelSummary& channel : channelSummary)
            parts.append(broadcast_batch::countedUnits(channel.count, broadcast_batch::unitFor(channel.platform)));
        line = parts.join(QStringLiteral(" · "));
    } else {
        line = broadcast_batch::countedUnits(totalPosts, QStringLiteral("item"));
    }
    if (flaggedCount >= 1)
        line += QStringLiteral(" — %1 need a fix").arg(flaggedCount);
    return line;
}

namespace broadcast_batch {

std::optional<QString> sagaIdOf(const QJsonValue& payload)
{
    const auto map = broadcastPayloadMap(payload);
    if (!map)
        return std::nullopt;
    return broadcastPayloadText(*map, "sagaId");
}

QString unitFor(const QString& platform)
{
    const QString key = platform.toLower();
    if (key == QLatin1String("voice"))
        return QStringLiteral("call");
    if (key == QLatin1String("twitter") || key == QLatin1String("x"))
        return QStringLiteral("post");
    if (key == QLatin1String("whatsapp") || key == QLatin1String("email"))
        return QStringLiteral("message");
    return QStringLiteral("item");
}

QString countedUnits(int count, const QString& unit)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(unit, count == 1 ? QString() : QStringLiteral("s"));
}

QString platformLabel(const QString& platform)
{
    static const QList<std::pair<const char*, const char*>> names = {
        { "twitter", "X" },         { "x", "X" },           { "facebook", "Facebook" }, { "instagram", "Instagram" },
        { "linkedin", "LinkedIn" }, { "youtube", "YouTube" }, { "whatsapp", "WhatsApp" }, { "email", "Email" },
        { "voice", "Voice call" },
    };
    if (platform.isEmpty())
        return QStringLiteral("This channel");
    const QString key = platform.toLower();
    for (const auto& [wire, label] : names) {
        if (key == QLatin1String(wire))
            return QString::fromLatin1(label);
    }
    return platform.left(1).toUpper() + platform.mid(1);
}

} // namespace broadcast_batch
