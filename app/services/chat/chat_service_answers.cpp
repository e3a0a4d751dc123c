// Answers to the assistant's interrupts: the six answer operations, the sender they end in, the
// optimistic resolution laid over the interrupt once the server accepted the answer, the strategy-draft
// commit, and the card-decision refresh that polls for the assistant's follow-up.
//
// An answer streams back like a user turn; its stream is read by the same chunk handler. Every await is
// followed by a check of the service (gone, disposed, another conversation) before anything changes.
#include "services/chat/chat_service.h"
#include "services/chat/chat_reply_waits.h"

#include "services/http/api_http_client.h"
#include "services/log_redaction.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

const QString& chatAnswersApprove()
{
    static const QString action = QStringLiteral("APPROVE");
    return action;
}

const QString& chatAnswersReject()
{
    static const QString action = QStringLiteral("REJECT");
    return action;
}

const QString& chatAnswersRetry()
{
    static const QString action = QStringLiteral("RETRY");
    return action;
}

QString chatAnswersCommitFailedText()
{
    return QStringLiteral("I couldn't finish setting up this plan. Please try again.");
}


// The multi-item outcome of an answer: the decisions of a multi-item event, else of a multi-item JSON
// text given as the action.
std::optional<QString> chatAnswersMultiItemOutcome(const QString& action, const ChatResumeEventPtr& resumeEvent)
{
    if (const auto* multi = dynamic_cast<const MultiItemDecisionsEventV1*>(resumeEvent.get()))
        return multi->collapsedOutcome();
    return ChatService::multiItemOutcome(action);
}

} // namespace

// One poll for the follow-up of a decided card.
struct ChatService::CardPoller {
    QString conversationId;
    QSet<QString> knownIds;
    ClockTimer timer;
    int ticks = 0;
    bool reloading = false;
};

QString ChatService::commandForAction(const QString& action)
{
    if (action == chatAnswersApprove())
        return QStringLiteral("HITL_ACTION::APPROVE");
    if (action == chatAnswersReject())
        return QStringLiteral("HITL_ACTION::REJECT");
    if (action == chatAnswersRetry())
        return QStringLiteral("HITL_ACTION::RETRY");
    return action;
}

QCoro::Task<bool> ChatService::sendInterruptResponse(QString interruptId, QString action, ChatResumeEventPtr resumeEvent,
                                                     AnswerOptions options)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    stopPolling();
    // A multi-item action carries the user's notes: the console gets its size only.
    const QString shownAction = action.trimmed().startsWith(QLatin1Char('{')) ? QStringLiteral("<decisions, %1 chars>").arg(action.size()) : action;
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] sendInterruptResponse — interruptId: %1, action: %2").arg(interruptId, shownAction);
    notify();
    const bool opened = co_await sendInterruptAnswer(commandForAction(action), interruptId, action, std::move(resumeEvent),
                                                     std::move(options));
    co_return opened;
}

QCoro::Task<bool> ChatService::sendRetryResponse(QString interruptId)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    stopPolling();
    notify();
    const bool opened = co_await sendInterruptAnswer(commandForAction(chatAnswersRetry()), interruptId, chatAnswersRetry(),
                                                     nullptr, {});
    co_return opened;
}

QCoro::Task<bool> ChatService::sendQuestionResponse(QString interruptId, QuestionCardAnswer answer)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    stopPolling();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] sendQuestionResponse — interruptId: ") + interruptId;
    notify();
    auto event = std::make_shared<AnswerQuestionEventV1>(interruptId, std::move(answer));
    const bool opened = co_await sendInterruptAnswer(commandForAction(chatAnswersApprove()), interruptId, chatAnswersApprove(),
                                                     std::move(event), {});
    co_return opened;
}

QCoro::Task<bool> ChatService::sendAskAnswers(QString interruptId, QJsonObject answers)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    stopPolling();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] sendAskAnswers — interruptId: ") + interruptId;
    notify();
    auto event = std::make_shared<AnswerAskEventV2>(interruptId, std::move(answers));
    const bool opened = co_await sendInterruptAnswer(commandForAction(chatAnswersApprove()), interruptId, chatAnswersApprove(),
                                                     std::move(event), {});
    co_return opened;
}

QCoro::Task<bool> ChatService::refineProposal(QString interruptId, QString instructions)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    stopPolling();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] refineProposal — interruptId: ") + interruptId;
    auto event = std::make_shared<RefineProposalEventV1>(interruptId, std::move(instructions));
    const bool opened = co_await sendInterruptAnswer(commandForAction(chatAnswersReject()), interruptId, chatAnswersReject(),
                                                     std::move(event), {});
    co_return opened;
}

QCoro::Task<bool> ChatService::finalizeStrategyDraft(QString interruptId)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    if (!conversationId_ || conversationId_->isEmpty()) {
        setError(QStringLiteral("No active conversation — cannot finalize the plan."));
        co_return false;
    }
    stopPolling();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] finalizeStrategyDraft — interruptId: ") + interruptId;

    const QString conversationId = *conversationId_;
    const quint64 generation = generation_;
    QPointer<ChatService> self(this);
    const std::optional<HttpHeaders> auth = co_await authHeadersForRespond();
    if (!self || disposed_ || generation != generation_)
        co_return false;
    if (!auth) {
        setError(chatAnswersCommitFailedText());
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] commit error: no access token is stored");
        co_return false;
    }

    // The general host's absolute address: this request does not go through the shared client.
    const QString address = url::joinPath(ApiHttpClient::baseUrlFor(MicroserviceHost::Api), { QStringLiteral("setup"), QStringLiteral("sessions"), conversationId })
        + QStringLiteral("/commit");
    QNetworkRequest request { QUrl(address) };
    for (const auto& [name, value] : *auth)
        request.setRawHeader(name, value);
    request.setRawHeader("Content-Type", "application/json");
    request.setTransferTimeout(0);
    HttpClient::applyRedirectPolicy(request, *auth);

    // A client of its own, closed with this request: the answer stream's client is not touched.
    auto* client = new QNetworkAccessManager(this);
    QNetworkReply* reply = client->post(request, QByteArrayLiteral("{}"));
    co_await chatReplyFinished(reply);
    if (!self) {
        co_return false;
    }
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();
    const QString transportError = reply->errorString();
    reply->deleteLater();
    client->deleteLater();
    if (disposed_ || generation != generation_)
        co_return false;

    if (!statusAttribute.isValid()) {
        setError(chatAnswersCommitFailedText());
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] commit error: ") + transportError;
        co_return false;
    }
    const int status = statusAttribute.toInt();
    if (status != 200) {
        QString message = chatAnswersCommitFailedText();
        const QJsonDocument document = QJsonDocument::fromJson(body);
        const QJsonValue serverMessage = document.isObject() ? document.object().value(QStringLiteral("message")) : QJsonValue();
        if (serverMessage.isString() && !serverMessage.toString().trimmed().isEmpty())
            message = serverMessage.toString();
        setError(message);
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] commit failed: %1 %2").arg(status).arg(redactSensitive(QString::fromUtf8(body)));
        co_return false;
    }

    auto event = std::make_shared<ConfirmProposalEventV1>(interruptId);
    const bool opened = co_await sendInterruptAnswer(commandForAction(chatAnswersApprove()), interruptId, chatAnswersApprove(),
                                                     std::move(event), {});
    co_return opened;
}

QCoro::Task<bool> ChatService::sendInterruptAnswer(QString command, QString interruptId, QString action,
                                                   ChatResumeEventPtr resumeEvent, AnswerOptions options)
{
    if (isSending_ || isStreaming_ || disposed_)
        co_return false;
    isSending_ = true;
    isStreaming_ = true;
    error_.reset();
    stopRequested_ = false;
    workflowStatus_ = QStringLiteral("Processing...");
    seenArtifactIds_.clear();
    preOpenedFileNames_.clear();
    stepSinceLastReasoningChunk_.clear();
    roundIndexByMessage_.clear();
    turnStates_.clear();
    cancelReasoningNotifyThrottle();

    const QString placeholderId = appendAssistantPlaceholder(); // notifies
    streamingAiMessageId_ = placeholderId;

    QPointer<ChatService> self(this);
    const quint64 generation = generation_;
    const std::optional<HttpHeaders> auth = co_await authHeadersForRespond();
    if (!self || disposed_ || generation != generation_)
        co_return false; // another conversation (or none) took over: its binding ended this turn
    if (!auth) {
        failInterruptAnswer(placeholderId, QStringLiteral("no access token is stored"));
        co_return false;
    }

    OrderedJsonObject body;
    body.insert(QStringLiteral("history"), OrderedJsonArray());
    body.insert(QStringLiteral("command"), command);
    body.insert(QStringLiteral("conversationId"), conversationId_ ? OrderedJsonValue(*conversationId_) : OrderedJsonValue(nullptr));
    body.insert(QStringLiteral("isInterruptResponse"), true);
    if (const std::optional<ScreenPageInfo> page = currentPageInfo())
        body.insert(QStringLiteral("page"), page->toJson());
    body.insert(QStringLiteral("interruptId"), interruptId);
    if (resumeEvent) {
        OrderedJsonObject event = resumeEvent->toJson();
        if (options.resumeAddress && !options.resumeAddress->isEmpty())
            event.insert(QStringLiteral("resumeAddress"), *options.resumeAddress);
        if (options.operatorNote && !options.operatorNote->trimmed().isEmpty())
            event.insert(QStringLiteral("operatorNote"), options.operatorNote->trimmed());
        body.insert(QStringLiteral("resumeEvent"), event);
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Sending interrupt response to ") + respondUri();

    const QNetworkRequest request = chatRespondRequest(respondUri(), *auth, conversationId_);

    if (client_)
        client_->deleteLater();
    client_ = new QNetworkAccessManager(this);
    QNetworkReply* reply = client_->post(request, body.toJson());
    streamReply_ = reply;
    co_await chatReplyHeaders(reply);
    if (!self || disposed_ || generation != generation_ || streamReply_ != reply)
        co_return false;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        failInterruptAnswer(placeholderId, reply->errorString());
        co_return false;
    }
    const int status = statusAttribute.toInt();
    if (status != 200) {
        co_await chatReplyFinished(reply);
        if (!self || disposed_ || generation != generation_ || streamReply_ != reply)
            co_return false;
        const QString answer = QString::fromUtf8(reply->readAll());
        failInterruptAnswer(placeholderId, QStringLiteral("Failed to stream interrupt response: %1, body: %2").arg(status).arg(redactSensitive(answer)));
        co_return false;
    }

    // Accepted: the card collapses now, and stays resolved over reloads that still say PENDING.
    resolveInterruptOptimistically(interruptId, action, resumeEvent);

    streamPlaceholderId_ = placeholderId;
    streamLines_.reset();
    streamAtStart_ = true;
    connect(reply, &QNetworkReply::readyRead, this, &ChatService::onAnswerStreamReadyRead);
    connect(reply, &QNetworkReply::finished, this, &ChatService::onAnswerStreamFinished);
    if (reply->bytesAvailable() > 0)
        onAnswerStreamReadyRead();
    if (streamReply_ == reply && reply->isFinished())
        onAnswerStreamFinished();
    setSending(false);
    co_return true;
}

void ChatService::failInterruptAnswer(const QString& placeholderId, const QString& reason)
{
    messages_.removeIf([&](const Message& m) { return m.id == placeholderId; });
    error_ = QStringLiteral("send_failed");
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error sending interrupt response: ") + reason;
    finishStreaming();
    QCoro::connect(reloadAfterInterruptTurn(QStringLiteral("send_failed")), this, [] {});
    setSending(false);
}

void ChatService::onAnswerStreamReadyRead()
{
    const quint64 finishedBefore = finishCount_;
    onStreamReadyRead();
    if (finishCount_ != finishedBefore) // a terminal chunk ended the turn
        answerTurnEnded();
}

void ChatService::onAnswerStreamFinished()
{
    QNetworkReply* reply = streamReply_;
    if (!reply || (sender() && sender() != reply))
        return;
    const quint64 finishedBefore = finishCount_;
    if (reply->bytesAvailable() > 0)
        onStreamReadyRead();
    if (finishCount_ != finishedBefore || streamReply_ != reply) {
        answerTurnEnded();
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        if (stopRequested_) { // the user stopped the turn: the cut stream is no failure
            streamFailed(reply->errorString());
            return;
        }
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Interrupt response stream error: ") + reply->errorString();
        error_ = QStringLiteral("stream_failed");
        finishStreaming();
        answerTurnEnded();
        return;
    }
    finishStreaming();
    answerTurnEnded();
}

void ChatService::answerTurnEnded()
{
    if (disposed_ || stopRequested_ || !conversationId_)
        return;
    // An error the turn ended with ("stream_failed") outlives the reload, which clears it first.
    QCoro::connect(reloadAfterInterruptTurn(error_), this, [] {});
}

void ChatService::resolveInterruptOptimistically(const QString& interruptId, const QString& action,
                                                 const ChatResumeEventPtr& resumeEvent)
{
    const auto carriesId = [&interruptId](const Message& message) { return message.interruptId == interruptId; };
    const qsizetype index = [&] {
        for (qsizetype i = messages_.size() - 1; i >= 0; --i) {
            if (carriesId(messages_.at(i)))
                return i;
        }
        return qsizetype(-1);
    }();

    if (action == chatAnswersRetry()) {
        const QJsonObject overlay { { QStringLiteral("type"), QStringLiteral("interrupt") },
                                    { QStringLiteral("interruptStatus"), QStringLiteral("PENDING") },
                                    { QStringLiteral("retrying"), true } };
        optimisticResolutions_.insert(interruptId, overlay);
        if (index >= 0) {
            QJsonObject metadata = messages_.at(index).metadata.value_or(QJsonObject());
            metadata.remove(QStringLiteral("resolutionKind"));
            metadata.remove(QStringLiteral("resolution"));
            for (auto it = overlay.begin(); it != overlay.end(); ++it)
                metadata.insert(it.key(), it.value());
            Message::Changes changes;
            changes.metadata = metadata;
            messages_[index] = messages_.at(index).copyWith(changes);
        }
        notify();
        return;
    }

    const QString resolvedAt = localNow().toString(Qt::ISODateWithMs);
    if (index < 0) {
        // Not on the loaded pages: the overlay alone shows it resolved once its page comes.
        optimisticResolutions_.insert(interruptId,
                                      QJsonObject { { QStringLiteral("type"), QStringLiteral("interrupt") },
                                                    { QStringLiteral("interruptStatus"), QStringLiteral("RESOLVED") },
                                                    { QStringLiteral("resolution"),
                                                      action == chatAnswersApprove() ? QStringLiteral("approved") : QStringLiteral("rejected") },
                                                    { QStringLiteral("resolvedAt"), resolvedAt } });
        notify();
        return;
    }

    const Message& message = messages_.at(index);
    QString resolution;
    const std::optional<QString> outcome = chatAnswersMultiItemOutcome(action, resumeEvent);
    if (outcome == QLatin1String("approve"))
        resolution = QStringLiteral("approved");
    else if (outcome == QLatin1String("reject"))
        resolution = QStringLiteral("rejected");
    else if (outcome == QLatin1String("mixed"))
        resolution = QStringLiteral("partial");
    else
        resolution = action == chatAnswersApprove() ? QStringLiteral("approved") : QStringLiteral("rejected");

    const QJsonValue payloadValue = message.meta(QStringLiteral("payload"));
    const QJsonValue kindValue = message.meta(QStringLiteral("payloadKind"));
    const OptimisticResolution derived = deriveOptimisticResolution(
        action, payloadValue.isObject() ? std::optional(payloadValue.toObject()) : std::nullopt,
        kindValue.isString() ? std::optional(kindValue.toString()) : std::nullopt, resumeEvent);

    QJsonObject overlay { { QStringLiteral("type"), QStringLiteral("interrupt") },
                          { QStringLiteral("interruptStatus"), QStringLiteral("RESOLVED") },
                          { QStringLiteral("resolution"), resolution },
                          { QStringLiteral("resolvedAt"), resolvedAt } };
    if (derived.kind)
        overlay.insert(QStringLiteral("resolutionKind"), toWire(*derived.kind));
    if (derived.payload)
        overlay.insert(QStringLiteral("resolutionPayload"), *derived.payload);
    optimisticResolutions_.insert(interruptId, overlay);

    QJsonObject metadata = message.metadata.value_or(QJsonObject());
    for (auto it = overlay.begin(); it != overlay.end(); ++it)
        metadata.insert(it.key(), it.value());
    Message::Changes changes;
    changes.metadata = metadata;
    messages_[index] = message.copyWith(changes);
    notify();
}

ChatService::OptimisticResolution ChatService::deriveOptimisticResolution(const QString& action,
                                                                          const std::optional<QJsonObject>& payload,
                                                                          const std::optional<QString>& payloadKind,
                                                                          const ChatResumeEventPtr& resumeEvent)
{
    using Kind = ChatInterruptResolutionKind;
    if (!resumeEvent) {
        const std::optional<QString> outcome = multiItemOutcome(action);
        if (!outcome)
            return { action == chatAnswersApprove() ? Kind::approved : Kind::declined, std::nullopt };
        if (*outcome == QLatin1String("approve"))
            return { Kind::approved, std::nullopt };
        if (*outcome == QLatin1String("reject"))
            return { Kind::declined, std::nullopt };
        return {};
    }
    switch (resumeEvent->kind()) {
    case ChatResumeEventKind::confirmProposalV1: {
        const bool strategyDraft = payloadKind == toWire(ChatPayloadKind::strategyDraftV1)
            || payloadKind == toWire(ChatPayloadKind::strategyDraftV2);
        return { strategyDraft ? Kind::finalized : Kind::approved, std::nullopt };
    }
    case ChatResumeEventKind::cancelProposalV1:
        return { Kind::declined, std::nullopt };
    case ChatResumeEventKind::refineProposalV1: {
        const auto* refine = dynamic_cast<const RefineProposalEventV1*>(resumeEvent.get());
        return { Kind::refined, QJsonObject { { QStringLiteral("instructions"), refine ? refine->instructions : QString() } } };
    }
    case ChatResumeEventKind::confirmPrerequisiteV1:
        return { Kind::approved, std::nullopt };
    case ChatResumeEventKind::cancelPrerequisiteV1: {
        const bool chooseDefault = payloadKind == toWire(ChatPayloadKind::connectionPrerequisiteV1) && payload
            && payload->value(QStringLiteral("action")).isString()
            && payload->value(QStringLiteral("action")).toString().trimmed() == QLatin1String("choose_default");
        return { chooseDefault ? Kind::acknowledged : Kind::declined, std::nullopt };
    }
    case ChatResumeEventKind::answerQuestionV1: {
        const auto* question = dynamic_cast<const AnswerQuestionEventV1*>(resumeEvent.get());
        return { Kind::answered, question ? question->answer.toJsonObject() : QJsonObject() };
    }
    case ChatResumeEventKind::answerAskV2: {
        const auto* ask = dynamic_cast<const AnswerAskEventV2*>(resumeEvent.get());
        return { Kind::answered, QJsonObject { { QStringLiteral("answers"), ask ? ask->answers : QJsonObject() } } };
    }
    case ChatResumeEventKind::releaseBroadcastV1:
        return { Kind::approved, QJsonObject { { QStringLiteral("scope"), QString::fromLatin1(ReleaseBroadcastEventV1::kScope) } } };
    case ChatResumeEventKind::cancelBroadcastV1:
        return { Kind::declined, std::nullopt };
    case ChatResumeEventKind::multiItemDecisionsV1: {
        const auto* multi = dynamic_cast<const MultiItemDecisionsEventV1*>(resumeEvent.get());
        const std::optional<QString> outcome = multi ? multi->collapsedOutcome() : std::nullopt;
        if (outcome == QLatin1String("approve"))
            return { Kind::approved, std::nullopt };
        if (outcome == QLatin1String("reject"))
            return { Kind::declined, std::nullopt };
        return {};
    }
    case ChatResumeEventKind::recomposeProposalV1:
        return { Kind::refined, std::nullopt };
    case ChatResumeEventKind::approveWithEditsV1:
        return { Kind::approved, std::nullopt };
    }
    return {};
}

bool ChatService::hasFollowUp(const QSet<QString>& knownIds) const
{
    for (const Message& message : messages_) {
        if (knownIds.contains(message.id) || message.isInterrupt()
            || message.meta(QStringLiteral("type")) == QJsonValue(QStringLiteral("interrupt")))
            continue;
        if (message.role() != QLatin1String("user"))
            return true;
    }
    return false;
}

QCoro::Task<> ChatService::refreshAfterCardDecision(QString cardKey, CardDecisionRefresh options)
{
    if (disposed_ || !conversationId_)
        co_return;
    const QString conversationId = *conversationId_;
    QSet<QString> knownIds;
    if (options.knownMessageIds) {
        knownIds = *options.knownMessageIds;
    } else {
        for (const Message& message : messages_)
            knownIds.insert(message.id);
    }
    QPointer<ChatService> self(this);
    co_await reloadAfterInterruptTurn();
    if (!self || disposed_)
        co_return;
    if (!options.poll || hasFollowUp(knownIds))
        co_return;

    if (const std::shared_ptr<CardPoller> previous = cardPollers_.take(cardKey))
        previous->timer.stop();
    auto poller = std::make_shared<CardPoller>();
    poller->conversationId = conversationId;
    poller->knownIds = knownIds;
    const std::weak_ptr<CardPoller> weakPoller = poller;
    poller->timer = clock_->periodic(kCardPollIntervalMs, this, [this, cardKey, weakPoller] { onCardPollTick(cardKey, weakPoller); });
    cardPollers_.insert(cardKey, poller);
}

void ChatService::onCardPollTick(const QString& cardKey, const std::weak_ptr<CardPoller>& weakPoller)
{
    const std::shared_ptr<CardPoller> poller = weakPoller.lock();
    if (!poller)
        return;
    ++poller->ticks;
    if (disposed_ || conversationId_ != poller->conversationId || poller->ticks > kCardPollMaxReloads) {
        stopCardPoller(cardKey, poller.get());
        return;
    }
    if (poller->reloading) // the previous reload has not come back yet
        return;
    poller->reloading = true;
    QCoro::connect(cardPollReload(cardKey, poller), this, [] {});
}

QCoro::Task<> ChatService::cardPollReload(QString cardKey, std::shared_ptr<CardPoller> poller)
{
    QPointer<ChatService> self(this);
    co_await reloadAfterInterruptTurn();
    poller->reloading = false;
    if (!self)
        co_return;
    if (disposed_ || conversationId_ != poller->conversationId || hasFollowUp(poller->knownIds))
        stopCardPoller(cardKey, poller.get());
}

void ChatService::stopCardPoller(const QString& cardKey, CardPoller* poller)
{
    // The caller holds the poller. A newer poll under the same key keeps its entry and runs on.
    poller->timer.stop();
    const auto it = cardPollers_.find(cardKey);
    if (it != cardPollers_.end() && it->get() == poller)
        cardPollers_.erase(it);
}
