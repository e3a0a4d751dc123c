// The REST client of conversations on the API host: list, load one with a page of messages, delete and
// truncate. Stateless; every call is one request through ApiHttpClient::http(). Diagnostics go to the
// debug console.
//
//     ConversationService service;
//     auto page = co_await service.getConversations({.page = 1, .limit = 25});
//     auto conversation = co_await service.getConversationById(id, {.page = 1, .limit = 50});
#pragma once

#include "models/chat/conversation.h"
#include "models/pagination.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

struct TruncateResult {
    QDateTime boundaryCreatedAt;
};

// The server answered 404 for a conversation: it no longer exists.
class ConversationNotFoundException : public std::runtime_error {
public:
    explicit ConversationNotFoundException(const QString& conversationId);
    QString conversationId;
    QString toString() const { return QStringLiteral("ConversationNotFoundException(") + conversationId + QLatin1Char(')'); }
};

// Truncation failed; `message` can be shown to the user as it is.
class TruncateFailedException : public std::runtime_error {
public:
    explicit TruncateFailedException(const QString& message);
    QString message;
    QString toString() const { return QStringLiteral("TruncateFailedException(") + message + QLatin1Char(')'); }
};

// Listing failed (transport or an unreadable answer).
class ConversationListException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConversationService {
public:
    struct LoadOptions {
        std::optional<int> page = std::nullopt;
        std::optional<int> limit = std::nullopt;
        bool includeArtifacts = false;
        bool suppressErrorToast = false;
    };

    virtual ~ConversationService() = default;

    // GET /conversations?page&limit[&source][&search]; throws ConversationListException on failure.
    QCoro::Task<PaginatedResponse<Conversation>> getConversations(PaginationParams params,
                                                                  std::optional<QString> source = std::nullopt,
                                                                  std::optional<QString> search = std::nullopt);
    // GET /conversations/<id>; none when the answer holds no conversation or on any failure but 404,
    // which throws ConversationNotFoundException.
    virtual QCoro::Task<std::optional<Conversation>> getConversationById(QString conversationId, LoadOptions options);
    // DELETE /conversations/<id>; true for any 2xx answer, never throws.
    QCoro::Task<bool> deleteConversation(QString conversationId);
    // POST /conversations/<id>/messages/<messageId>/truncate; throws TruncateFailedException.
    QCoro::Task<TruncateResult> truncateMessages(QString conversationId, QString messageId);

    // "/conversations/<id>" with the id as one encoded segment.
    static QString conversationPath(const QString& conversationId);
};
