// The direct-message threads of the business's Facebook pages, Instagram accounts and WhatsApp number,
// as the messaging services read them: the inbox rows (`SocialConversation`), one thread's messages
// (`SocialDMMessage`) and the people in them (`SocialParticipant`).
//
// Reading is strict: a value of the wrong JSON type in any field that is read (also in members that are
// checked and not kept: a participant's "email", a conversation's "message_count", a message's "to",
// a list's "paging" cursor) fails the whole answer with a message naming the field. Absent fields take
// their defaults. A conversation does not come with its own page or platform: the list reader stamps the
// page id, platform and Instagram account the list was asked for into every row.
//
// Tests: tests/messaging/social_messaging_models_test.cpp.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct SocialParticipant {
    QString id;   // empty when absent
    QString name; // "name", else "username", else "Unknown"

    static std::optional<SocialParticipant> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SocialDMMessage {
    QString id;
    std::optional<QString> message;
    QString createdTime; // "created_time" as sent; empty when absent
    std::optional<SocialParticipant> from;
    bool unsupported = false;
    // createdTime parsed; when it does not parse, `readAt` (the moment the message was read).
    QDateTime createdAt;

    static std::optional<SocialDMMessage> fromJson(const QJsonObject& json, const QDateTime& readAt, QString* error = nullptr);
};

struct SocialConversation {
    QString id;
    std::optional<QString> snippet;
    std::optional<QString> updatedTime; // "updated_time" as sent
    int unreadCount = 0;
    QList<SocialParticipant> participants;
    QString pageId;   // the page the list was asked for ("self" for WhatsApp)
    QString platform; // "facebook", "instagram" or "whatsapp"
    std::optional<QString> sourceIgAccountId;

    // The person the business talks to: with several participants the first that is not one of the
    // business's own identities (the page id and the Instagram account), else the first participant.
    std::optional<QString> recipientId() const;
    // That participant's name; "Unknown" without participants.
    QString displayName() const;

    static std::optional<SocialConversation> fromJson(const QJsonObject& json, const QString& pageId, const QString& platform,
                                                      const std::optional<QString>& sourceIgAccountId, QString* error = nullptr);

private:
    const SocialParticipant* counterpart() const;
};

struct SocialMessagesResponse {
    QList<SocialDMMessage> data; // as the server lists them (newest first)

    static std::optional<SocialMessagesResponse> fromJson(const QJsonObject& json, const QDateTime& readAt, QString* error = nullptr);
};

struct SocialConversationsResponse {
    QList<SocialConversation> data;

    static std::optional<SocialConversationsResponse> fromJson(const QJsonObject& json, const QString& pageId, const QString& platform,
                                                               const std::optional<QString>& sourceIgAccountId = std::nullopt,
                                                               QString* error = nullptr);
};
