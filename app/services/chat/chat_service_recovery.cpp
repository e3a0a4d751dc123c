// Run recovery, stop and edit-and-resume.
//
// A run lives on the server and can outlast the view of it. When a conversation opens while its run is
// still going, the service shows it as answering (an empty assistant placeholder and "Thinking...") and
// watches the run status every 2.5 s on its clock until the server reports the run inactive; then page 1
// is reloaded. The service never re-attaches to the run's event stream.
//
// Every watch carries a number that moves whenever a watch starts or stops: a status answer that
// arrives for an ended watch (another conversation bound, a stop, disposal) changes nothing.
//
// A stop is local at once. The server is asked to stop without waiting for it; when it refuses or cannot
// be reached the run may still write to the conversation, so pollingStatus warns and the run status is
// watched until it reads inactive, then page 1 is reloaded.
#include "services/chat/chat_service.h"

#include "services/http/api_http_client.h"
#include "services/log_redaction.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"

#include <QDebug>
#include <QJsonDocument>

namespace {

// Run-status and stop requests go out like a turn: with the respond headers only, none of the shared
// client's hooks. The client is process-wide so that a request in flight outlives its chat service.
HttpClient& chatRecoveryHttp()
{
    static auto* client = new HttpClient();
    return *client;
}

HttpRequestOptions chatRecoveryOptions(HttpHeaders headers, qint64 timeoutMs)
{
    HttpRequestOptions options;
    options.headers = std::move(headers);
    options.extras.suppressErrorToast = true;
    options.connectTimeoutMs = timeoutMs;
    options.sendTimeoutMs = timeoutMs;
    options.receiveTimeoutMs = timeoutMs;
    options.maxResponseBytes = ApiHttpClient::kMaxResponseBytes;
    return options;
}

// An error text that reads like a program's output rather than a sentence for people.
bool chatRecoveryLooksLikeCode(const QString& text)
{
    if (!text.contains(QLatin1Char(' ')))
        return true;
    static const QStringList markers { QStringLiteral("Exception"), QStringLiteral("Error:"), QStringLiteral("status code"),
                                       QStringLiteral("RequestOptions"), QStringLiteral("SocketException"), QStringLiteral("{") };
    for (const QString& marker : markers) {
        if (text.contains(marker))
            return true;
    }
    return false;
}

FriendlyError chatRecoveryWording(const QString& title, const QString& message, FriendlyErrorCta cta)
{
    FriendlyError wording;
    wording.title = title;
    wording.message = message;
    wording.cta = cta;
    return wording;
}

bool chatRecoveryIsEmptyPlaceholder(const Message& message)
{
    return message.direction == MessageDirection::INBOUND && message.status == Status::PENDING && message.content.isEmpty()
        && (!message.reasoning || message.reasoning->isEmpty())
        && message.meta(QStringLiteral("type")) != QJsonValue(QStringLiteral("interrupt"));
}

bool chatRecoveryIsApproval(const Message& message)
{
    return message.meta(QStringLiteral("type")) == QJsonValue(QStringLiteral("approval"));
}

} // namespace

QString ChatService::runStatusUri(const QString& conversationId)
{
    return ApiHttpClient::url(QStringLiteral("/conversation/") + url::pathSegment(conversationId) + QStringLiteral("/run-status"),
                              MicroserviceHost::Ai);
}

FriendlyError ChatService::describeError(const std::optional<QString>& code)
{
    const QString later = QStringLiteral("Try again in a moment.");
    if (code == QLatin1String("session_not_found"))
        return chatRecoveryWording(QStringLiteral("This conversation isn't available any more."),
                 QStringLiteral("It may have been replaced or cleared. Start a new chat and I will pick up from there."),
                 FriendlyErrorCta::none);
    if (code == QLatin1String("load_failed"))
        return chatRecoveryWording(QStringLiteral("I couldn't load this conversation."), later, FriendlyErrorCta::retry);
    if (code == QLatin1String("send_failed"))
        return chatRecoveryWording(QStringLiteral("I couldn't send that."), later, FriendlyErrorCta::retry);
    if (code == QLatin1String("stream_failed"))
        return chatRecoveryWording(QStringLiteral("I lost the connection while answering."),
                 QStringLiteral("Try again and I will pick up where I left off."), FriendlyErrorCta::retry);
    const QString text = code.value_or(QString()).trimmed();
    if (text.isEmpty() || chatRecoveryLooksLikeCode(text))
        return chatRecoveryWording(QStringLiteral("Something went wrong."), later, FriendlyErrorCta::retry);
    return chatRecoveryWording(text, later, FriendlyErrorCta::none);
}

bool ChatService::offersEdit(const Message& message, bool turnInFlight)
{
    if (turnInFlight || message.id.startsWith(QLatin1String("temp-")) || message.content.trimmed().isEmpty())
        return false;
    // The role rule: the metadata's role, else the direction as read (the user's messages go out).
    const QJsonValue role = message.meta(QStringLiteral("role"));
    if (role.isString())
        return role.toString() == QLatin1String("user");
    return message.direction == MessageDirection::OUTBOUND;
}

bool ChatService::offersEdit(const Message& message) const { return offersEdit(message, isSending_ || isStreaming_); }

QCoro::Task<ChatService::RunStatus> ChatService::fetchRunStatus(QString conversationId)
{
    const std::optional<HttpHeaders> auth = co_await authHeadersForRespond();
    if (!auth) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run-status not asked: no access token is stored");
        co_return RunStatus::unknown;
    }
    const HttpRequestOptions options = chatRecoveryOptions(*auth, kRunStatusTimeoutMs);
    const HttpResponse response = co_await chatRecoveryHttp().get(runStatusUri(conversationId), options);
    if (!response.isSuccess() || response.status != 200) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run-status of %1 unknown: %2").arg(conversationId, response.failureText());
        co_return RunStatus::unknown;
    }
    const QJsonValue body = response.data();
    const QJsonValue data = body.isObject() ? body.toObject().value(QStringLiteral("data")) : QJsonValue();
    const QJsonValue active = data.isObject() ? data.toObject().value(QStringLiteral("active")) : QJsonValue();
    if (!active.isBool()) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run-status of %1 unknown: the answer holds no data.active flag").arg(conversationId);
        co_return RunStatus::unknown;
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run-status of %1: %2")
                                     .arg(conversationId, active.toBool() ? QStringLiteral("active") : QStringLiteral("inactive"));
    co_return active.toBool() ? RunStatus::active : RunStatus::inactive;
}

void ChatService::appendRehydratePlaceholder()
{
    const QDateTime now = localNow();
    Message placeholder;
    placeholder.id = nextLocalId(QStringLiteral("temp-rehydrate-"));
    placeholder.conversationId = conversationId_.value_or(QString());
    placeholder.type = MessageType::TEXT;
    placeholder.direction = MessageDirection::INBOUND;
    placeholder.status = Status::PENDING;
    placeholder.metadata = QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") } };
    placeholder.createdAt = now;
    placeholder.updatedAt = now;
    messages_.append(placeholder);
}

QCoro::Task<> ChatService::checkRunStatusAndRehydrate()
{
    // A conversation the server no longer has runs nothing.
    if (!conversationId_ || disposed_ || isStreaming_ || error_ == QLatin1String("session_not_found"))
        co_return;
    const QString id = *conversationId_;
    const quint64 generation = generation_;
    QPointer<ChatService> self(this);
    const RunStatus status = co_await fetchRunStatus(id);
    if (!self || disposed_ || status != RunStatus::active || generation != generation_ || conversationId_ != id)
        co_return;
    if (isStreaming_ || isSending_) // a turn was sent meanwhile: it shows its own answer
        co_return;
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run of %1 is still going: watching its status").arg(id);
    isStreaming_ = true;
    workflowStatus_ = QStringLiteral("Thinking...");
    appendRehydratePlaceholder();
    notify();
    startRunStatusPoll(id, RunWatch::rehydrated);
}

void ChatService::startRunStatusPoll(const QString& conversationId, RunWatch watch)
{
    stopRunStatusPoll();
    const quint64 poll = runStatusPoll_;
    // Ticks do not wait for one another: a slow answer may overlap the next request.
    runStatusTimer_ = clock_->periodic(kRunStatusIntervalMs, this, [this, conversationId, poll, watch] {
        if (disposed_) {
            stopRunStatusPoll();
            return;
        }
        QCoro::connect(runStatusTick(conversationId, poll, watch), this, [] {});
    });
}

void ChatService::stopRunStatusPoll()
{
    runStatusTimer_.stop();
    ++runStatusPoll_;
}

QCoro::Task<> ChatService::runStatusTick(QString conversationId, quint64 poll, RunWatch watch)
{
    QPointer<ChatService> self(this);
    const RunStatus status = co_await fetchRunStatus(conversationId);
    if (!self || disposed_ || poll != runStatusPoll_)
        co_return; // this watch ended meanwhile: its answer is not for what is on show
    if (conversationId_ != conversationId) {
        stopRunStatusPoll();
        co_return;
    }
    if (watch == RunWatch::unconfirmedStop && (isStreaming_ || isSending_)) {
        // A new turn runs: the page is reloaded when it ends.
        stopRunStatusPoll();
        co_return;
    }
    if (status != RunStatus::inactive)
        co_return;
    stopRunStatusPoll();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] run of %1 ended: reloading").arg(conversationId);
    if (watch == RunWatch::rehydrated) {
        messages_.removeIf(chatRecoveryIsEmptyPlaceholder);
        workflowStatus_.reset();
        isStreaming_ = false;
        notify();
        co_await loadMessages();
    } else {
        if (pollingStatus_ == kStopUnconfirmedStatus) {
            pollingStatus_.reset();
            notify();
        }
        co_await loadMessages(false, true);
    }
}

QCoro::Task<> ChatService::stopGeneration()
{
    if (!isStreaming_ || disposed_)
        co_return;
    stopRequested_ = true;
    if (conversationId_) {
        QCoro::connect(sendStopRequest(*conversationId_, generation_), this, [] {});
        stopRunStatusPoll();
    }
    cancelStream();
    for (qsizetype i = messages_.size() - 1; i >= 0; --i) {
        Message& message = messages_[i];
        if (message.direction != MessageDirection::INBOUND || message.status != Status::PENDING)
            continue;
        if (message.content.isEmpty()) {
            messages_.removeAt(i);
        } else {
            QJsonObject metadata = message.metadata.value_or(QJsonObject());
            metadata.insert(QStringLiteral("stoppedByUser"), true);
            message.metadata = metadata;
            message.status = Status::ACTIVE;
        }
        break;
    }
    workflowStatus_.reset();
    finishStreaming();
}

std::function<void()> ChatService::stopGenerationCallback()
{
    QPointer<ChatService> self(this);
    return [self] {
        if (self)
            QCoro::connect(self->stopGeneration(), self.data(), [] {});
    };
}

QCoro::Task<> ChatService::sendStopRequest(QString conversationId, quint64 generation)
{
    QPointer<ChatService> self(this);
    const std::optional<HttpHeaders> auth = co_await authHeadersForRespond();
    HttpHeaders headers = auth.value_or(HttpHeaders());
    headers.append({ QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") });
    QJsonObject body;
    body.insert(QStringLiteral("conversationId"), conversationId);
    const QString address = ApiHttpClient::url(QStringLiteral("/conversation/stop"), MicroserviceHost::Ai);
    const HttpRequestOptions options = chatRecoveryOptions(headers, kStopTimeoutMs);
    const HttpResponse response = co_await chatRecoveryHttp().post(address, body, options);
    const bool confirmed = response.isSuccess() && response.status == 200;
    if (!confirmed && response.hasStatus())
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] /conversation/stop returned %1 %2")
                                         .arg(response.status)
                                         .arg(redactSensitive(QString::fromUtf8(response.body)));
    else if (!confirmed)
        qCDebug(lcChat).noquote()
            << QStringLiteral("[ChatService] /conversation/stop failed (non-fatal — the server run may keep going until it completes on its own): ")
                + response.failureText();
    if (confirmed || !self || disposed_ || generation != generation_ || conversationId_ != conversationId)
        co_return;
    if (isStreaming_ || isSending_) // a new turn runs: the page is reloaded when it ends
        co_return;
    // The run may still answer into this conversation: say so, and reload once it has ended.
    qCWarning(lcChat).noquote() << QStringLiteral("[ChatService] stop of %1 not confirmed: watching the run until it ends").arg(conversationId);
    pollingStatus_ = kStopUnconfirmedStatus;
    notify();
    startRunStatusPoll(conversationId, RunWatch::unconfirmedStop);
}

QCoro::Task<bool> ChatService::editAndResume(QString messageId, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || isSending_ || isStreaming_ || !conversationId_ || disposed_)
        co_return false;
    const QString conversationId = *conversationId_;
    const quint64 generation = generation_;
    error_.reset();
    isSending_ = true;
    notify();

    QPointer<ChatService> self(this);
    std::optional<QDateTime> boundary;
    std::optional<QString> failure;
    try {
        const TruncateResult result = co_await conversations_.truncateMessages(conversationId, messageId);
        boundary = result.boundaryCreatedAt;
    } catch (const TruncateFailedException& error) {
        failure = error.message;
    } catch (const std::exception& error) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] editAndResume truncate failed: ") + QString::fromUtf8(error.what());
        failure = QStringLiteral("Failed to edit this message. Please try again.");
    }
    if (!self || disposed_)
        co_return false;
    if (generation != generation_) {
        // Another conversation is on show: its history is not cut and nothing is sent into it.
        setSending(false);
        co_return false;
    }
    if (failure) {
        isSending_ = false;
        setError(*failure);
        co_return false;
    }

    const qsizetype at = indexOfMessage(messageId);
    if (at >= 0) {
        QList<Message> kept = messages_.first(at);
        for (qsizetype i = at + 1; i < messages_.size(); ++i) {
            if (chatRecoveryIsApproval(messages_.at(i)))
                kept.append(messages_.at(i));
        }
        messages_ = kept;
    } else {
        messages_.removeIf([&](const Message& message) { return message.createdAt >= *boundary && !chatRecoveryIsApproval(message); });
    }
    isSending_ = false;
    notify();
    const bool opened = co_await sendMessageStreamed(trimmed);
    co_return opened;
}
