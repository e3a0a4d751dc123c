#include "models/pending_action/review_in_chat.h"

#include "utils/json_writer.h"
#include "utils/pending_action_status.h"

namespace {

QString reviewInChatText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    return {};
}

} // namespace

ReviewInChat ReviewInChat::fromJson(const QJsonObject& json)
{
    ReviewInChat read;
    read.pendingActionId = reviewInChatText(json.value(QLatin1String("pendingActionId")));
    read.line = reviewInChatText(json.value(QLatin1String("line")));
    const QJsonValue open = json.value(QLatin1String("open"));
    if (open.isObject())
        read.conversationId = reviewInChatText(open.toObject().value(QLatin1String("id")));
    return read;
}

OrderedJsonObject ReviewInChat::toJson() const
{
    OrderedJsonObject open;
    open.insert(QStringLiteral("kind"), QStringLiteral("chat"));
    open.insert(QStringLiteral("id"), conversationId);
    OrderedJsonObject json;
    json.insert(QStringLiteral("pendingActionId"), pendingActionId);
    json.insert(QStringLiteral("line"), line);
    json.insert(QStringLiteral("open"), open);
    return json;
}

PendingActionOutcome ReviewInChat::outcome() const
{
    PendingActionOutcome outcome;
    outcome.result = QStringLiteral("handed_off");
    // Blank texts stay none, as a read outcome has them.
    if (!line.trimmed().isEmpty())
        outcome.line = line;
    outcome.openKind = QStringLiteral("chat");
    if (!conversationId.trimmed().isEmpty())
        outcome.openId = conversationId;
    return outcome;
}
