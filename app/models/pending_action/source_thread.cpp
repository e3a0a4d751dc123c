#include "models/pending_action/source_thread.h"

#include "utils/json_read.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QString sourceThreadText(const QJsonObject& json, QStringView key)
{
    return json::readString(json, key);
}

} // namespace

SourceThreadMessage SourceThreadMessage::fromJson(const QJsonObject& json)
{
    SourceThreadMessage message;
    message.fromName = sourceThreadText(json, u"fromName");
    message.fromAddress = sourceThreadText(json, u"fromAddress");
    message.subject = sourceThreadText(json, u"subject");
    message.body = sourceThreadText(json, u"body");
    message.isFromOperator = json::optBool(json, u"isFromOperator");
    return message;
}

QString SourceThreadMessage::who() const
{
    if (!fromName.isEmpty() && !fromAddress.isEmpty())
        return fromName + QStringLiteral(" <") + fromAddress + QLatin1Char('>');
    if (!fromAddress.isEmpty())
        return fromAddress;
    if (!fromName.isEmpty())
        return fromName;
    return QStringLiteral("Unknown sender");
}

SourceThread SourceThread::fromJson(const QJsonObject& json)
{
    SourceThread thread;
    thread.available = json::readBool(json, u"available");
    thread.reason = json::optString(json, u"reason");
    for (const QJsonValue& entry : json::readArray(json, u"messages"))
        if (entry.isObject())
            thread.messages.append(SourceThreadMessage::fromJson(entry.toObject()));
    thread.totalCount = std::max(0, json::readInt(json, u"totalCount"));
    thread.truncated = json::readBool(json, u"truncated");
    return thread;
}

SourceThread SourceThread::unreachable()
{
    SourceThread thread;
    thread.reason = QStringLiteral("rows_unavailable");
    return thread;
}

QString SourceThread::unavailableMessage() const
{
    if (reason == QLatin1String("rows_unavailable"))
        return QStringLiteral("I can't reach the original messages any more.");
    return QStringLiteral("There is no earlier conversation recorded for this one.");
}

QString DecisionApproveError::toString() const
{
    return QStringLiteral("DecisionApproveError(") + message + QLatin1Char(')');
}
