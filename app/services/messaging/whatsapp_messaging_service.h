// The WhatsApp inbox of the business on the general API host; the rules of reading, logging and
// failing are those of SocialMessagingService (social_messaging_service.h). A thread is addressed by the
// contact's phone number, which travels as one encoded path segment.
//
// Tests: tests/messaging/social_messaging_service_test.cpp (against the stand-in service).
#pragma once

#include "models/messaging/social_conversation.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class WhatsAppMessagingService {
public:
    static constexpr int kConversationPageSize = 25;
    static constexpr int kMessagePageSize = 50;
    static constexpr const char* kPageId = "self";

    // GET /whatsapp/messaging/conversations?limit=25; rows carry page id "self" and platform "whatsapp".
    static QCoro::Task<SocialConversationsResponse> getConversations(bool suppressErrorToast = false);
    // GET /whatsapp/messaging/conversations/<contactPhone>/messages?limit=50.
    static QCoro::Task<SocialMessagesResponse> getMessages(QString contactPhone, bool suppressErrorToast = false);
    // POST /whatsapp/messaging/conversations/<contactPhone>/reply with {"message", "platformAccountId"
    // (when given)}; the answer's body is not read.
    static QCoro::Task<> sendReply(QString contactPhone, QString message, std::optional<QString> platformAccountId = std::nullopt);
};
