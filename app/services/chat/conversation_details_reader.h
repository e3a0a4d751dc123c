// Reads what the conversation page's header says about a conversation: its title, whether it holds any
// message, and its source and creation time exactly as the server gave them (none when the server left them
// out or sent something unreadable, so the page never shows a made-up value). One GET of
// "/conversations/<id>" (the id as one path segment) for its newest message only, with the shared client's
// error toast suppressed: the page words nothing itself. A failure is logged as "[ConversationDetailsReader]
// load failed: ..." and gives none.
//
// Tests: tests/conversation_refs/conversation_page_test.cpp (the stand-in service).
#pragma once

#include "models/wire_enums.h"

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <optional>

struct ConversationDetails {
    QString id;
    QString title;
    bool hasMessages = false;
    std::optional<ConversationSource> source;
    std::optional<QDateTime> createdAt;
};

class ConversationDetailsReader {
public:
    ConversationDetailsReader() = delete;

    static QCoro::Task<std::optional<ConversationDetails>> load(QString conversationId);
    // The record of an answer's body (the conversation itself, or wrapped in "data").
    static std::optional<ConversationDetails> fromBody(const QJsonValue& body);
};
