// The transcript: loading the newest page, merging it after a turn, normalising every list before it
// is shown, and polling for results that arrive after the stream ended.
//
// Every answer that arrives after an await is checked against the generation noted before it: a
// switch of conversation (or disposal) in between drops the answer.
#include "services/chat/chat_service.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QJsonDocument>

#include "utils/json_read.h"

namespace {

const QRegularExpression& chatTranscriptCompletionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("Completed|Failed|Partial"));
    return pattern;
}

bool chatTranscriptSameInstant(const QDateTime& a, const QDateTime& b)
{
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
}

} // namespace

bool ChatService::isBroadcastProgress(const Message& message)
{
    return message.meta(QStringLiteral("broadcastProgress")) == QJsonValue(true)
        || message.meta(QStringLiteral("source")) == QJsonValue(QStringLiteral("broadcast_service"));
}

bool ChatService::isSynthesisAck(const Message& message)
{
    return message.meta(QStringLiteral("type")) != QJsonValue(QStringLiteral("interrupt")) && message.role() == QLatin1String("assistant")
        && !isBroadcastProgress(message) && message.messageType != QStringLiteral("interrupt");
}

QList<Message> ChatService::applyBroadcastOrdering(const QList<Message>& messages)
{
    if (messages.size() < 2)
        return messages;
    QList<Message> ordered = messages;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < ordered.size(); ++i) {
            if (isBroadcastProgress(ordered.at(i)) && isSynthesisAck(ordered.at(i + 1))) {
                ordered.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
    return ordered;
}

std::optional<QString> ChatService::collapseMultiItemDecisions(const QList<std::optional<QString>>& decisions)
{
    if (decisions.isEmpty())
        return std::nullopt;
    const auto all = [&decisions](const char* value) {
        return std::all_of(decisions.begin(), decisions.end(),
                           [value](const std::optional<QString>& d) { return d == QLatin1String(value); });
    };
    if (all("approve"))
        return QStringLiteral("approve");
    if (all("reject"))
        return QStringLiteral("reject");
    return QStringLiteral("mixed");
}

std::optional<QString> ChatService::multiItemOutcome(const QString& content)
{
    QStringView text(content);
    while (!text.isEmpty() && text.first().isSpace())
        text = text.mid(1);
    if (!text.startsWith(QLatin1Char('{')))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject payload = document.object();
    const QJsonValue decisions = payload.value(QStringLiteral("decisions"));
    if (payload.value(QStringLiteral("type")) != QJsonValue(QStringLiteral("multi_item_decisions")) || !decisions.isObject()
        || decisions.toObject().isEmpty())
        return std::nullopt;
    QList<std::optional<QString>> collected;
    for (const QJsonValue& entry : decisions.toObject()) {
        const QJsonValue decision = entry.toObject().value(QStringLiteral("decision"));
        collected.append(entry.isObject() && decision.isString() ? std::optional(decision.toString()) : std::nullopt);
    }
    return collapseMultiItemDecisions(collected);
}

QList<Message> ChatService::processInterrupts(const QList<Message>& messages)
{
    QList<Message> result;
    result.reserve(messages.size());
    const QDateTime now = clock_->now();
    for (Message message : messages) {
        if (message.meta(QStringLiteral("type")) != QJsonValue(QStringLiteral("interrupt"))) {
            result.append(message);
            continue;
        }
        const QJsonValue idValue = message.meta(QStringLiteral("interruptId"));
        const QString id = idValue.isString() ? idValue.toString() : message.id;
        QJsonObject metadata = *message.metadata;
        const QJsonValue status = metadata.value(QStringLiteral("interruptStatus"));
        const bool absent = status.isUndefined() || status.isNull();
        const bool pending = status == QJsonValue(QStringLiteral("PENDING"));
        if ((absent || pending) && optimisticResolutions_.contains(id)) {
            const QJsonObject overlay = optimisticResolutions_.value(id);
            for (auto it = overlay.begin(); it != overlay.end(); ++it)
                metadata.insert(it.key(), it.value());
        } else if (!absent && !pending) {
            // The server's own outcome ends the local one; a status the overlay itself laid over a
            // shown message (read again when the history is normalised) does not.
            const auto overlay = optimisticResolutions_.constFind(id);
            if (overlay != optimisticResolutions_.cend()) {
                bool carried = true;
                for (auto it = overlay->begin(); it != overlay->end() && carried; ++it)
                    carried = metadata.value(it.key()) == it.value();
                if (!carried)
                    optimisticResolutions_.erase(overlay);
            }
        } else if (pending && metadata.value(QStringLiteral("retrying")) != QJsonValue(true)) {
            std::optional<QDateTime> deadline;
            if (metadata.value(QStringLiteral("expiresAt")).isString())
                deadline = BoundArtifact::parseTime(metadata.value(QStringLiteral("expiresAt")).toString());
            if (!deadline)
                deadline = message.createdAt.addMSecs(kInterruptLifetimeMs);
            if (now > *deadline) {
                metadata.insert(QStringLiteral("interruptStatus"), QStringLiteral("EXPIRED"));
                metadata.insert(QStringLiteral("resolutionKind"), QStringLiteral("expired"));
            }
        }
        message.metadata = metadata;
        message.messageType = QStringLiteral("interrupt");
        message.interruptId = id;
        result.append(message);
    }
    return result;
}

void ChatService::setNormalizedMessages(const QList<Message>& messages)
{
    QList<Message> kept;
    kept.reserve(messages.size());
    for (const Message& message : messages) {
        if (!multiItemOutcome(message.content))
            kept.append(message);
    }
    messages_ = applyBroadcastOrdering(processInterrupts(kept));
}

QCoro::Task<> ChatService::loadMessages(bool includeArtifacts, bool skipIfStreaming)
{
    if (!conversationId_ || disposed_)
        co_return;
    const QString id = *conversationId_;
    const quint64 generation = generation_;
    QPointer<ChatService> self(this);
    const bool firstLoad = messages_.isEmpty();
    if (firstLoad)
        isLoading_ = true;
    clearError();

    std::optional<Conversation> conversation;
    std::optional<QString> failure;
    bool notFound = false;
    try {
        conversation = co_await conversations_.getConversationById(
            id, { .page = 1, .limit = kPageLimit, .includeArtifacts = includeArtifacts, .suppressErrorToast = true });
    } catch (const ConversationNotFoundException& error) {
        notFound = true;
        failure = error.toString();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self || disposed_ || generation != generation_)
        co_return; // another conversation (or none) is on show now: this answer is not for it
    if (firstLoad)
        isLoading_ = false;

    if (notFound) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Conversation not found (stale ID): ") + *failure;
        setError(QStringLiteral("session_not_found"));
        co_return;
    }
    if (failure) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error loading messages: ") + *failure;
        setError(QStringLiteral("load_failed"));
        co_return;
    }
    if (skipIfStreaming && isStreaming_) {
        notify();
        co_return;
    }
    if (!conversation || !conversation->messages) {
        setError(QStringLiteral("load_failed"));
        co_return;
    }
    const QList<Message>& received = *conversation->messages;
    title_ = conversation->title;
    totalMessages_ = conversation->totalMessages.value_or(received.size());
    currentPage_ = 1;
    hasMore_ = received.size() < totalMessages_;
    screenSnapshot_ = conversation->screenSnapshot();
    setupSessionContext_ = conversation->setupSessionContext();
    if (includeArtifacts)
        openArtifacts_ = conversation->openArtifacts;

    std::optional<Message> livePlaceholder;
    if (streamingAiMessageId_) {
        const qsizetype index = indexOfMessage(*streamingAiMessageId_);
        if (index >= 0)
            livePlaceholder = messages_.at(index);
    }
    setNormalizedMessages(received);
    if (livePlaceholder && indexOfMessage(livePlaceholder->id) < 0)
        messages_.append(*livePlaceholder);
    notify();
    resumeBroadcastPollingIfNeeded(received);
}

QCoro::Task<> ChatService::reloadAfterInterruptTurn(std::optional<QString> keepError)
{
    QPointer<ChatService> self(this); // the chat surface may close while the page loads
    if (currentPage_ < 2)
        co_await loadMessages(false, true);
    else
        co_await mergeNewestPage();
    if (keepError && self && !disposed_)
        setError(*keepError);
}

QCoro::Task<> ChatService::mergeNewestPage()
{
    if (!conversationId_ || disposed_)
        co_return;
    const QString id = *conversationId_;
    const quint64 generation = generation_;
    QPointer<ChatService> self(this);
    std::optional<Conversation> conversation;
    try {
        conversation = co_await conversations_.getConversationById(id, { .page = 1, .limit = kPageLimit, .suppressErrorToast = true });
    } catch (const std::exception& error) {
        if (self)
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error refreshing the newest page: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self || disposed_ || generation != generation_ || isStreaming_)
        co_return;
    if (!conversation || !conversation->messages || conversation->messages->isEmpty())
        co_return;
    const QList<Message>& received = *conversation->messages;
    QDateTime oldest = received.first().createdAt;
    QSet<QString> ids;
    for (const Message& message : received) {
        if (message.createdAt < oldest)
            oldest = message.createdAt;
        ids.insert(message.id);
    }
    if (conversation->totalMessages)
        totalMessages_ = *conversation->totalMessages;
    QList<Message> merged;
    for (const Message& message : messages_) {
        if (ids.contains(message.id))
            continue;
        const bool before = message.createdAt < oldest;
        const bool atOldest = chatTranscriptSameInstant(message.createdAt, oldest) && !message.id.startsWith(QLatin1String("temp-"));
        if (before || atOldest)
            merged.append(message);
    }
    merged.append(received);
    setNormalizedMessages(merged);
    resumeBroadcastPollingIfNeeded(received);
    notify();
}

QCoro::Task<bool> ChatService::loadOlderMessages()
{
    if (disposed_ || !conversationId_ || !hasMore_ || isLoadingOlder_)
        co_return false;
    const QString id = *conversationId_;
    const quint64 generation = generation_;
    QPointer<ChatService> self(this);
    isLoadingOlder_ = true;
    notify();

    std::optional<Conversation> conversation;
    std::optional<QString> failure;
    try {
        conversation = co_await conversations_.getConversationById(id, { .page = currentPage_ + 1, .limit = kPageLimit });
    } catch (const ConversationNotFoundException& error) {
        failure = error.toString();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Bound to another conversation (which cleared the flag) or disposed meanwhile: the page is not for it.
    if (!self || disposed_ || generation != generation_)
        co_return false;
    if (failure) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error loading older messages: ") + *failure;
        isLoadingOlder_ = false;
        notify();
        co_return false;
    }
    if (!conversation || !conversation->messages || conversation->messages->isEmpty()) {
        hasMore_ = false;
        notify();
        isLoadingOlder_ = false;
        notify();
        co_return false;
    }
    ++currentPage_;
    QSet<QString> shown;
    for (const Message& message : messages_)
        shown.insert(message.id);
    QList<Message> merged;
    for (const Message& message : *conversation->messages) {
        if (!shown.contains(message.id))
            merged.append(message);
    }
    merged.append(messages_);
    setNormalizedMessages(merged);
    hasMore_ = qint64(currentPage_) * kPageLimit < totalMessages_;
    notify();
    isLoadingOlder_ = false;
    notify();
    co_return true;
}

void ChatService::startAsyncPolling(const QJsonObject& request)
{
    stopPolling();
    const QJsonValue idValue = request.value(QStringLiteral("conversationId"));
    if (!idValue.isString() || idValue.toString().isEmpty())
        return;
    const QString id = idValue.toString();
    const qint64 interval = json::readInt64Loose(request, u"interval", 5000);
    const qint64 maxDuration = json::readInt64Loose(request, u"maxDuration", 300000);
    const QString reason = request.value(QStringLiteral("reason")).toString();

    pollStartedAt_ = clock_->now().toMSecsSinceEpoch();
    if (reason.contains(QLatin1String("broadcast")))
        pollingStatus_ = QStringLiteral("Waiting for broadcast results...");
    else if (reason.contains(QLatin1String("email")))
        pollingStatus_ = QStringLiteral("Waiting for email delivery...");
    else
        pollingStatus_ = QStringLiteral("Waiting for results...");
    notify();

    pollKnownContents_.clear();
    for (const Message& message : messages_)
        pollKnownContents_.insert(message.id, message.content);
    pollFirstTick_ = true;
    const quint64 generation = generation_;
    pollTimer_ = clock_->periodic(qMax<qint64>(1, interval), this, [this, id, maxDuration, generation] {
        if (pollInFlight_ || disposed_)
            return;
        pollInFlight_ = true;
        QCoro::connect(pollTick(id, maxDuration, generation), this, [this] { pollInFlight_ = false; });
    });
}

QCoro::Task<> ChatService::pollTick(QString conversationId, qint64 maxDurationMs, quint64 generation)
{
    QPointer<ChatService> self(this);
    if (clock_->now().toMSecsSinceEpoch() - pollStartedAt_ > maxDurationMs) {
        stopPolling();
        co_return;
    }
    std::optional<Conversation> conversation;
    try {
        // A background check: its failures only go to the console, never to the global toast.
        conversation = co_await conversations_.getConversationById(conversationId, { .suppressErrorToast = true });
    } catch (const std::exception& error) {
        if (self)
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Polling error: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self || disposed_ || generation != generation_ || !pollTimer_.isActive()) {
        co_return;
    }
    if (!conversation || !conversation->messages) {
        co_return;
    }
    bool changed = false;
    for (const Message& received : *conversation->messages) {
        if (received.id.isEmpty() || received.content.isEmpty() || !isBroadcastProgress(received))
            continue;
        const bool isNew = !pollKnownContents_.contains(received.id);
        const bool isChanged = !isNew && pollKnownContents_.value(received.id) != received.content;
        pollKnownContents_.insert(received.id, received.content);
        if (!isStreaming_ && (isNew || isChanged)) {
            const qsizetype index = indexOfMessage(received.id);
            if (index >= 0) {
                Message& local = messages_[index];
                local.content = received.content;
                local.updatedAt = received.updatedAt;
                if (received.metadata)
                    local.metadata = received.metadata;
            } else {
                QList<Message> list = messages_;
                list.append(received);
                setNormalizedMessages(list);
            }
            changed = true;
        }
        if ((pollFirstTick_ || isNew || isChanged) && chatTranscriptCompletionPattern().match(received.content).hasMatch()) {
            stopPolling();
            if (!isStreaming_ && conversationId_)
                QCoro::connect(loadMessages(false, true), this, [] {});
            if (changed)
                notify();
            co_return;
        }
    }
    if (changed)
        notify();
    pollFirstTick_ = false;
}

void ChatService::stopPolling()
{
    pollTimer_.stop();
    pollStartedAt_ = 0;
    pollInFlight_ = false;
    if (pollingStatus_) {
        pollingStatus_.reset();
        notify();
    }
}

void ChatService::resumeBroadcastPollingIfNeeded(const QList<Message>& messages)
{
    if (!conversationId_)
        return;
    for (const Message& message : messages) {
        if (isBroadcastProgress(message) && !chatTranscriptCompletionPattern().match(message.content).hasMatch()) {
            startAsyncPolling(QJsonObject { { QStringLiteral("conversationId"), *conversationId_ },
                                            { QStringLiteral("interval"), 5000 },
                                            { QStringLiteral("maxDuration"), 300000 },
                                            { QStringLiteral("reason"), QStringLiteral("broadcast_pending") } });
            return;
        }
    }
}
