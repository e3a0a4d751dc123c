// The direct-message inboxes of the business on the general API host: `SocialMessagingService` for the
// Facebook pages and Instagram accounts, `WhatsAppMessagingService` (whatsapp_messaging_service.h) for
// the WhatsApp number. Both read into the models of models/messaging/social_conversation.h.
//
// Reads: the answer is the envelope around a list object ({"status", "data": {"data": [...], "paging"}}).
// When the body is an object with a non-null "data" that member is read, else the body itself; an
// object is read with the list reader, anything else (a list inside the envelope) is an empty list. A
// bare list or text as the whole body, or a field of the wrong type, fails the call with
// ServiceStateError; a failed request throws HttpFailure. Every failure is logged
// ("[SocialMessagingService] getMessages error: ...") and thrown on.
//
// Ids from routes and the server (a conversation id, a phone number such as "+1 555/0100") travel as one
// encoded path segment. A read keeps the global error toast unless the caller words the failure itself
// and passes `suppressErrorToast`. Message times that do not parse take the shared client's clock.
//
// Tests: tests/messaging/social_messaging_service_test.cpp (against the stand-in service).
#pragma once

#include "models/messaging/social_conversation.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

class SocialMessagingService {
public:
    static constexpr int kPageSize = 25;

    // GET /social-messaging/conversations?platform&pageId&igAccountId(when given)&limit=25; every row
    // carries the page id, the platform and the Instagram account it was asked for.
    static QCoro::Task<SocialConversationsResponse> getConversations(std::optional<QString> igAccountId, QString pageId,
                                                                     QString platform, bool suppressErrorToast = false);
    // GET /social-messaging/conversations/<conversationId>/messages with the same query.
    static QCoro::Task<SocialMessagesResponse> getMessages(QString conversationId, std::optional<QString> igAccountId,
                                                           QString pageId, QString platform, bool suppressErrorToast = false);
    // POST /social-messaging/conversations/<conversationId>/reply with {"platform", "pageId",
    // "igAccountId" (when given), "recipientId", "message"}; the answer's body is not read.
    static QCoro::Task<> sendReply(QString conversationId, QString message, QString pageId, QString platform,
                                   QString recipientId, std::optional<QString> igAccountId = std::nullopt);

    // What a read takes of a body: `data` when the body is an object with a non-null "data", else the
    // body; nullopt (an empty list) when that is not an object. Throws ServiceStateError for a body that
    // is a list or text.
    static std::optional<QJsonObject> listObjectOf(const QJsonValue& body);
};
