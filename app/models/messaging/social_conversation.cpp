#include "models/messaging/social_conversation.h"

#include "utils/json_read.h"

#include <QJsonArray>
#include <QSet>

namespace {

bool socialConversationFail(const StrictJsonReader& reader, QString* error)
{
    if (error)
        *error = reader.error();
    return false;
}

// Reads every element of a list as an object with `read`; the first failure ends the reading.
template <typename T, typename Read>
bool socialConversationReadList(StrictJsonReader& reader, const QJsonArray& list, const QString& path, QList<T>& out, Read read)
{
    out.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        const QString at = path + QStringLiteral("[%1]").arg(i);
        if (!list.at(i).isObject()) {
            reader.fail(at + QStringLiteral(": expected object"));
            return false;
        }
        QString why;
        std::optional<T> item = read(list.at(i).toObject(), at, &why);
        if (!item) {
            reader.fail(why);
            return false;
        }
        out.append(std::move(*item));
    }
    return true;
}

// The "participants" shape: an object whose "data", when present, lists participants.
bool socialConversationReadParticipants(StrictJsonReader& reader, QStringView key, QList<SocialParticipant>& out)
{
    const std::optional<QJsonObject> holder = reader.optObject(key);
    if (!reader.ok() || !holder)
        return reader.ok();
    StrictJsonReader inner(*holder, reader.childPath(key));
    const std::optional<QJsonArray> list = inner.optArray(u"data");
    if (!inner.ok()) {
        reader.adopt(inner);
        return false;
    }
    if (!list)
        return true;
    return socialConversationReadList(reader, *list, inner.childPath(u"data"), out,
                                      [](const QJsonObject& json, const QString& path, QString* why) {
                                          QString inner;
                                          auto participant = SocialParticipant::fromJson(json, &inner);
                                          if (!participant && why)
                                              *why = path + QStringLiteral(": ") + inner;
                                          return participant;
                                      });
}

// A list answer's "paging": an object whose "cursors", when present, is an object whose "after", when
// present, is text. Checked only; no further page is asked for.
bool socialConversationCheckPaging(StrictJsonReader& reader)
{
    const std::optional<QJsonObject> paging = reader.optObject(u"paging");
    if (!reader.ok() || !paging)
        return reader.ok();
    StrictJsonReader pagingReader(*paging, reader.childPath(u"paging"));
    if (const std::optional<QJsonObject> cursors = pagingReader.optObject(u"cursors")) {
        StrictJsonReader cursorReader(*cursors, pagingReader.childPath(u"cursors"));
        cursorReader.optString(u"after");
        pagingReader.adopt(cursorReader);
    }
    reader.adopt(pagingReader);
    return reader.ok();
}

} // namespace

std::optional<SocialParticipant> SocialParticipant::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("participant"));
    SocialParticipant participant;
    participant.id = reader.optString(u"id").value_or(QString());
    const std::optional<QString> name = reader.optString(u"name");
    const std::optional<QString> username = reader.optString(u"username");
    reader.optString(u"email");
    if (!reader.ok()) {
        socialConversationFail(reader, error);
        return std::nullopt;
    }
    participant.name = name ? *name : username ? *username : QStringLiteral("Unknown");
    return participant;
}

std::optional<SocialDMMessage> SocialDMMessage::fromJson(const QJsonObject& json, const QDateTime& readAt, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("message"));
    SocialDMMessage message;
    message.id = reader.optString(u"id").value_or(QString());
    message.message = reader.optString(u"message");
    message.createdTime = reader.optString(u"created_time").value_or(QString());
    if (const std::optional<QJsonObject> from = reader.optObject(u"from")) {
        QString why;
        message.from = SocialParticipant::fromJson(*from, &why);
        if (!message.from)
            reader.fail(reader.childPath(u"from") + QStringLiteral(": ") + why);
    }
    QList<SocialParticipant> to;
    socialConversationReadParticipants(reader, u"to", to);
    if (!reader.ok()) {
        socialConversationFail(reader, error);
        return std::nullopt;
    }
    // Only the JSON value true counts; any other value is simply not a mark.
    message.unsupported = json.value(QStringLiteral("unsupported")) == QJsonValue(true);
    const json::IsoTimestamp parsed = json::IsoTimestamp::parse(message.createdTime);
    message.createdAt = parsed.isValid() ? parsed.utc : readAt;
    return message;
}

const SocialParticipant* SocialConversation::counterpart() const
{
    if (participants.isEmpty())
        return nullptr;
    if (participants.size() > 1) {
        QSet<QString> own { pageId };
        if (sourceIgAccountId)
            own.insert(*sourceIgAccountId);
        for (const SocialParticipant& participant : participants) {
            if (!own.contains(participant.id))
                return &participant;
        }
    }
    return &participants.first();
}

std::optional<QString> SocialConversation::recipientId() const
{
    const SocialParticipant* participant = counterpart();
    return participant ? std::optional<QString>(participant->id) : std::nullopt;
}

QString SocialConversation::displayName() const
{
    const SocialParticipant* participant = counterpart();
    return participant ? participant->name : QStringLiteral("Unknown");
}

std::optional<SocialConversation> SocialConversation::fromJson(const QJsonObject& json, const QString& pageId, const QString& platform,
                                                               const std::optional<QString>& sourceIgAccountId, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("conversation"));
    SocialConversation conversation;
    conversation.id = reader.optString(u"id").value_or(QString());
    conversation.snippet = reader.optString(u"snippet");
    conversation.updatedTime = reader.optString(u"updated_time");
    conversation.unreadCount = reader.optInt(u"unread_count").value_or(0);
    reader.optInt(u"message_count");
    socialConversationReadParticipants(reader, u"participants", conversation.participants);
    if (!reader.ok()) {
        socialConversationFail(reader, error);
        return std::nullopt;
    }
    conversation.pageId = pageId;
    conversation.platform = platform;
    conversation.sourceIgAccountId = sourceIgAccountId;
    return conversation;
}

std::optional<SocialMessagesResponse> SocialMessagesResponse::fromJson(const QJsonObject& json, const QDateTime& readAt, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("messages"));
    SocialMessagesResponse response;
    const std::optional<QJsonArray> list = reader.optArray(u"data");
    if (list) {
        socialConversationReadList(reader, *list, reader.childPath(u"data"), response.data,
                                   [&readAt](const QJsonObject& item, const QString& path, QString* why) {
                                       QString inner;
                                       auto message = SocialDMMessage::fromJson(item, readAt, &inner);
                                       if (!message && why)
                                           *why = path + QStringLiteral(": ") + inner;
                                       return message;
                                   });
    }
    socialConversationCheckPaging(reader);
    if (!reader.ok()) {
        socialConversationFail(reader, error);
        return std::nullopt;
    }
    return response;
}

std::optional<SocialConversationsResponse> SocialConversationsResponse::fromJson(const QJsonObject& json, const QString& pageId,
                                                                                 const QString& platform,
                                                                                 const std::optional<QString>& sourceIgAccountId,
                                                                                 QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("conversations"));
    SocialConversationsResponse response;
    const std::optional<QJsonArray> list = reader.optArray(u"data");
    if (list) {
        socialConversationReadList(reader, *list, reader.childPath(u"data"), response.data,
                                   [&](const QJsonObject& item, const QString& path, QString* why) {
                                       QString inner;
                                       auto conversation = SocialConversation::fromJson(item, pageId, platform, sourceIgAccountId, &inner);
                                       if (!conversation && why)
                                           *why = path + QStringLiteral(": ") + inner;
                                       return conversation;
                                   });
    }
    socialConversationCheckPaging(reader);
    if (!reader.ok()) {
        socialConversationFail(reader, error);
        return std::nullopt;
    }
    return response;
}
