#include "services/chat/chat_service.h"
#include "services/chat/chat_reply_waits.h"

#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"
#include "services/trace_scope.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

std::function<std::optional<ScreenPageInfo>()>& chatServicePageInfoProvider()
{
    static std::function<std::optional<ScreenPageInfo>()> provider;
    return provider;
}

std::function<std::optional<QJsonObject>()>& chatServiceDesktopContextProvider()
{
    static std::function<std::optional<QJsonObject>()> provider;
    return provider;
}

bool chatServiceIsUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus == UploadStatus::success && attachment.url.has_value();
}

// The keys of a request body with their sizes, for the console: the body itself (the user's words,
// the captured screen, the desktop context) stays out of the log.
QString chatServiceBodySummary(const OrderedJsonObject& body, const QJsonObject& parsed)
{
    QStringList parts;
    for (const QString& key : body.keys()) {
        const QJsonValue value = parsed.value(key);
        QString size;
        switch (value.type()) {
        case QJsonValue::Array:
            size = QStringLiteral("%1 item(s)").arg(value.toArray().size());
            break;
        case QJsonValue::String:
            size = QStringLiteral("%1 chars").arg(value.toString().size());
            break;
        case QJsonValue::Object:
            size = QStringLiteral("%1 bytes").arg(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).size());
            break;
        case QJsonValue::Null:
            size = QStringLiteral("null");
            break;
        default:
            size = QStringLiteral("value");
            break;
        }
        parts.append(key + QStringLiteral(": ") + size);
    }
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}


} // namespace

QNetworkRequest chatRespondRequest(const QString& uri, const HttpHeaders& auth, const std::optional<QString>& conversationId)
{
    QNetworkRequest request { QUrl(uri) };
    for (const auto& [name, value] : auth)
        request.setRawHeader(name, value);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Accept-Encoding", "identity");
    if (conversationId)
        request.setRawHeader("x-conversation-id", conversationId->toUtf8());
    request.setTransferTimeout(0);
    // A redirect to another origin fails the send rather than carry the token there.
    HttpClient::applyRedirectPolicy(request, auth);
    return request;
}

QCoro::Task<> chatReplyHeaders(QNetworkReply* reply)
{
    if (reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return;
    Completer<bool> arrived;
    auto guard = std::make_unique<QObject>();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, guard.get(), [arrived] { arrived.complete(true); });
    QObject::connect(reply, &QNetworkReply::finished, guard.get(), [arrived] { arrived.complete(true); });
    QObject::connect(reply, &QObject::destroyed, guard.get(), [arrived] { arrived.complete(false); });
    co_await arrived.wait();
}

QCoro::Task<> chatReplyFinished(QNetworkReply* reply)
{
    if (reply->isFinished())
        co_return;
    Completer<bool> done;
    auto guard = std::make_unique<QObject>();
    QObject::connect(reply, &QNetworkReply::finished, guard.get(), [done] { done.complete(true); });
    QObject::connect(reply, &QObject::destroyed, guard.get(), [done] { done.complete(false); });
    co_await done.wait();
}

ChatService::ChatService(QObject* parent)
    : ChangeNotifier(parent)
    , clock_(&Clock::system())
    , artifactsArrived_(QList<BoundArtifact>())
    , artifactPreOpen_(std::nullopt)
{
}

ChatService::~ChatService() { dispose(); }

ValueNotifier<std::optional<QString>>& ChatService::newConversationNotifier()
{
    static auto* notifier = new ValueNotifier<std::optional<QString>>(std::nullopt);
    return *notifier;
}

void ChatService::setPageInfoProvider(std::function<std::optional<ScreenPageInfo>()> provider)
{
    chatServicePageInfoProvider() = std::move(provider);
}

void ChatService::setDesktopContextProvider(std::function<std::optional<QJsonObject>()> provider)
{
    chatServiceDesktopContextProvider() = std::move(provider);
}

std::optional<ScreenPageInfo> ChatService::currentPageInfo()
{
    const auto& provider = chatServicePageInfoProvider();
    return provider ? provider() : std::nullopt;
}

void ChatService::setClock(Clock* clock) { clock_ = clock ? clock : &Clock::system(); }

void ChatService::notify()
{
    if (!disposed_)
        notifyListeners();
}

void ChatService::setSending(bool value)
{
    isSending_ = value;
    notify();
}

void ChatService::setStreaming(bool value)
{
    isStreaming_ = value;
    notify();
}

void ChatService::setError(const QString& code)
{
    error_ = code;
    notify();
}

void ChatService::clearError()
{
    error_.reset();
    notify();
}

void ChatService::setWorkflowStatus(const std::optional<QString>& status)
{
    workflowStatus_ = status;
    notify();
}

QDateTime ChatService::localNow() const { return clock_->now().toLocalTime(); }

QString ChatService::nextLocalId(const QString& prefix)
{
    // Ids of the same millisecond would collide (two chunks in one read): each id takes a later number.
    qint64 ms = clock_->now().toMSecsSinceEpoch();
    if (ms <= lastLocalIdMs_)
        ms = lastLocalIdMs_ + 1;
    lastLocalIdMs_ = ms;
    return prefix + QString::number(ms);
}

qsizetype ChatService::indexOfMessage(const QString& id) const
{
    for (qsizetype i = messages_.size() - 1; i >= 0; --i) {
        if (messages_.at(i).id == id)
            return i;
    }
    return -1;
}

QString ChatService::respondUri()
{
    return ApiHttpClient::url(QStringLiteral("/conversation/respond"), MicroserviceHost::Ai);
}

QCoro::Task<std::optional<HttpHeaders>> ChatService::authHeadersForRespond()
{
    co_await ApiHttpClient::ensureValidToken();
    const SecureStoreReply stored = co_await SerializedSecureStorage::instance().read(QString::fromLatin1(AuthService::kAccessTokenKey));
    if (!stored.ok || !stored.value || stored.value->isEmpty())
        co_return std::nullopt;
    HttpHeaders headers { { QByteArrayLiteral("Authorization"), "Bearer " + stored.value->toUtf8() } };
    try {
        headers.append(ApiHttpClient::delegationHeaders(true));
    } catch (const std::exception& error) {
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ⚠️ Failed to add delegation headers: ") + QString::fromUtf8(error.what());
    }
    for (const auto& header : TraceScope::headers())
        headers.append({ header.first, header.second });
    co_return headers;
}

QCoro::Task<bool> ChatService::sendMessage(QString text, SendOptions options)
{
    const bool opened = co_await sendMessageStreamed(std::move(text), std::move(options));
    co_return opened;
}

QCoro::Task<bool> ChatService::retry()
{
    if (lastFailedSend_) {
        FailedSend record = *lastFailedSend_;
        lastFailedSend_.reset();
        const bool opened = co_await sendMessageStreamed(record.text, record.options);
        co_return opened;
    }
    if (conversationId_)
        co_await loadMessages();
    co_return false;
}

QCoro::Task<bool> ChatService::sendMessageStreamed(QString text, SendOptions options)
{
    const QString trimmed = text.trimmed();
    QList<Attachment> uploaded;
    for (const Attachment& attachment : options.attachments) {
        if (chatServiceIsUploaded(attachment))
            uploaded.append(attachment);
    }
    if ((trimmed.isEmpty() && uploaded.isEmpty()) || isSending_ || isStreaming_ || disposed_)
        co_return false;

    stopPolling();
    isSending_ = true;
    isStreaming_ = true;
    error_.reset();
    stopRequested_ = false;
    workflowStatus_ = QStringLiteral("Thinking...");
    seenArtifactIds_.clear();
    preOpenedFileNames_.clear();
    stepSinceLastReasoningChunk_.clear();
    roundIndexByMessage_.clear();
    turnStates_.clear();
    cancelReasoningNotifyThrottle();
    notify();

    // A new message supersedes every interrupt still waiting for an answer.
    for (Message& message : messages_) {
        if (!message.isPendingInterrupt())
            continue;
        QJsonObject metadata = message.metadata.value_or(QJsonObject());
        metadata.insert(QStringLiteral("interruptStatus"), QStringLiteral("EXPIRED"));
        metadata.insert(QStringLiteral("resolution"), QStringLiteral("superseded_by_new_message"));
        metadata.insert(QStringLiteral("resolvedAt"), localNow().toString(Qt::ISODateWithMs));
        message.metadata = metadata;
    }

    const QDateTime now = localNow();
    Message userMessage;
    userMessage.id = nextLocalId(QStringLiteral("temp-user-"));
    userMessage.conversationId = conversationId_.value_or(QString());
    userMessage.content = trimmed;
    userMessage.direction = MessageDirection::OUTBOUND;
    userMessage.status = Status::PENDING;
    userMessage.metadata = QJsonObject { { QStringLiteral("role"), QStringLiteral("user") } };
    userMessage.createdAt = now;
    userMessage.updatedAt = now;
    userMessage.attachments = options.attachments;

    Message placeholder;
    placeholder.id = nextLocalId(QStringLiteral("temp-ai-"));
    placeholder.conversationId = userMessage.conversationId;
    placeholder.direction = MessageDirection::INBOUND;
    placeholder.status = Status::PENDING;
    placeholder.metadata = QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") } };
    placeholder.createdAt = now;
    placeholder.updatedAt = now;

    OrderedJsonArray history;
    for (const Message& message : messages_)
        history.append(OrderedJsonObject { { QStringLiteral("role"), message.role() }, { QStringLiteral("content"), message.content } });
    history.append(OrderedJsonObject { { QStringLiteral("role"), QStringLiteral("user") }, { QStringLiteral("content"), trimmed } });
    messages_.append(userMessage);
    notify();

    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Received %1 attachment(s):").arg(options.attachments.size());
    for (const Attachment& attachment : options.attachments)
        qCDebug(lcChat).noquote() << QStringLiteral("[ChatService]   - %1 (status: %2, url: %3, uploaded: %4)")
                           .arg(attachment.fileName)
                           .arg(static_cast<int>(attachment.uploadStatus))
                           .arg(attachment.url ? redactUrl(QUrl(*attachment.url)) : QStringLiteral("none"))
                           .arg(chatServiceIsUploaded(attachment) ? QStringLiteral("yes") : QStringLiteral("no"));
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] %1 uploaded attachment(s) will be sent").arg(uploaded.size());

    QPointer<ChatService> self(this);
    const quint64 generation = generation_;
    const std::optional<HttpHeaders> auth = co_await authHeadersForRespond();
    if (!self || disposed_)
        co_return false;
    if (!auth) {
        failSend(userMessage.id, placeholder.id, text, options, QStringLiteral("no access token is stored"));
        co_return false;
    }
    if (generation != generation_) // switched to another conversation meanwhile: nothing of this turn stays
        co_return false;
    if (stopRequested_) // stopped while the token was read: the turn is not posted
        co_return false;

    OrderedJsonObject body;
    body.insert(QStringLiteral("history"), history);
    body.insert(QStringLiteral("command"), trimmed);
    body.insert(QStringLiteral("conversationId"), conversationId_ ? OrderedJsonValue(*conversationId_) : OrderedJsonValue(nullptr));
    if (!conversationId_) {
        if (options.screenSnapshot) {
            body.insert(QStringLiteral("screenSnapshot"), options.screenSnapshot->toJson());
            qCDebug(lcChat).noquote() << QStringLiteral("[SnapshotDebug] ChatService: First-turn screenSnapshot attached (source: %1, modules: %2)")
                                      .arg(options.screenSnapshot->source)
                                      .arg(options.screenSnapshot->modules.size());
        } else {
            qCDebug(lcChat).noquote() << QStringLiteral("[SnapshotDebug] ChatService: sendMessage called with screenSnapshot=NULL (conversationId=null)");
        }
        if (firstTurnAbout)
            body.insert(QStringLiteral("about"), firstTurnAbout->toJson());
    } else if (options.screenSnapshot) {
        qCDebug(lcChat).noquote() << QStringLiteral("[SnapshotDebug] ChatService: Dropping screenSnapshot — conversation already has id %1 (locked-snapshot contract)")
                                  .arg(*conversationId_);
    }
    if (!uploaded.isEmpty()) {
        OrderedJsonArray list;
        for (const Attachment& attachment : uploaded)
            list.append(attachment.toJson());
        body.insert(QStringLiteral("attachments"), list);
    }
    if (options.activeArtifactId) {
        body.insert(QStringLiteral("activeArtifactId"), *options.activeArtifactId);
        if (options.activeArtifactFingerprint)
            body.insert(QStringLiteral("fingerprint"), *options.activeArtifactFingerprint);
    }
    if (!options.attachedArtifactIds.isEmpty())
        body.insert(QStringLiteral("attachedArtifactIds"), options.attachedArtifactIds);
    if (const auto& desktop = chatServiceDesktopContextProvider()) {
        if (auto context = desktop())
            body.insert(QStringLiteral("desktopContext"), *context);
    }
    if (const auto& pageInfo = chatServicePageInfoProvider()) {
        if (auto page = pageInfo())
            body.insert(QStringLiteral("page"), page->toJson());
    }
    const QByteArray bytes = body.toJson();
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Sending request to ") + respondUri() + QStringLiteral(" with body: ")
                   + chatServiceBodySummary(body, QJsonDocument::fromJson(bytes).object());

    const QNetworkRequest request = chatRespondRequest(respondUri(), *auth, conversationId_);

    if (client_)
        client_->deleteLater();
    client_ = new QNetworkAccessManager(this);
    QNetworkReply* reply = client_->post(request, bytes);
    streamReply_ = reply;
    co_await chatReplyHeaders(reply);
    if (!self || disposed_ || generation != generation_ || streamReply_ != reply)
        co_return false;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        failSend(userMessage.id, placeholder.id, text, options, reply->errorString());
        co_return false;
    }
    const int status = statusAttribute.toInt();
    if (status != 200) {
        co_await chatReplyFinished(reply);
        if (!self || disposed_ || generation != generation_ || streamReply_ != reply)
            co_return false;
        const QString answer = QString::fromUtf8(reply->readAll());
        failSend(userMessage.id, placeholder.id, text, options,
                 QStringLiteral("Failed to stream response: %1, body: %2").arg(status).arg(redactSensitive(answer)));
        co_return false;
    }

    streamingAiMessageId_ = placeholder.id;
    streamPlaceholderId_ = placeholder.id;
    messages_.append(placeholder);
    notify();

    streamLines_.reset();
    streamAtStart_ = true;
    connect(reply, &QNetworkReply::readyRead, this, &ChatService::onStreamReadyRead);
    connect(reply, &QNetworkReply::finished, this, &ChatService::onStreamFinished);
    if (reply->bytesAvailable() > 0)
        onStreamReadyRead();
    if (streamReply_ == reply && reply->isFinished())
        onStreamFinished();
    setSending(false);
    co_return true;
}

QString ChatService::appendAssistantPlaceholder()
{
    const QDateTime now = localNow();
    Message placeholder;
    placeholder.id = nextLocalId(QStringLiteral("temp-ai-"));
    placeholder.conversationId = conversationId_.value_or(QString());
    placeholder.direction = MessageDirection::INBOUND;
    placeholder.status = Status::PENDING;
    placeholder.metadata = QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") } };
    placeholder.createdAt = now;
    placeholder.updatedAt = now;
    messages_.append(placeholder);
    notify();
    return placeholder.id;
}

void ChatService::failSend(const QString& userId, const QString& placeholderId, const QString& text,
                           const SendOptions& options, const QString& reason)
{
    messages_.removeIf([&](const Message& m) { return m.id == userId || m.id == placeholderId; });
    lastFailedSend_ = FailedSend { text, options };
    error_ = QStringLiteral("send_failed");
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Error sending streamed message: ") + reason;
    finishStreaming();
    setSending(false);
}

void ChatService::onStreamReadyRead()
{
    QNetworkReply* reply = streamReply_;
    if (!reply || (sender() && sender() != reply))
        return;
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        return;
    processStreamBytes(bytes, streamPlaceholderId_);
}

void ChatService::onStreamFinished()
{
    QNetworkReply* reply = streamReply_;
    if (!reply || (sender() && sender() != reply))
        return;
    if (reply->bytesAvailable() > 0)
        onStreamReadyRead();
    if (streamReply_ != reply) // a terminal chunk finished the stream
        return;
    if (reply->error() != QNetworkReply::NoError) {
        streamFailed(reply->errorString());
        return;
    }
    finishStreaming();
    if (!stopRequested_ && conversationId_) {
        QCoro::connect(reloadAfterInterruptTurn(), this, [] {});
    }
}

void ChatService::streamFailed(const QString& reason)
{
    if (stopRequested_) {
        stopRequested_ = false;
        cancelStream();
        return;
    }
    qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] Stream error: ") + reason;
    error_ = QStringLiteral("stream_failed");
    finishStreaming();
}

void ChatService::cancelStream()
{
    if (QNetworkReply* reply = streamReply_) {
        streamReply_ = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
    if (client_) {
        client_->deleteLater();
        client_ = nullptr;
    }
}

void ChatService::finishStreaming()
{
    ++finishCount_;
    cancelStream();
    isStreaming_ = false;
    isSending_ = false;
    streamLines_.reset();
    streamAtStart_ = true;
    workflowStatus_.reset();
    streamingAiMessageId_.reset();
    streamPlaceholderId_.clear();
    turnStates_.clear();
    cancelReasoningNotifyThrottle();

    messages_.removeIf([](const Message& m) {
        return m.status == Status::PENDING && m.content.isEmpty() && (!m.reasoning || m.reasoning->isEmpty())
            && m.meta(QStringLiteral("type")) != QJsonValue(QStringLiteral("interrupt"));
    });
    for (Message& message : messages_) {
        if (message.status != Status::PENDING)
            continue;
        message.status = Status::ACTIVE;
        if (message.direction == MessageDirection::INBOUND && message.content.isEmpty() && message.reasoning)
            qCDebug(lcChat).noquote() << QStringLiteral("[ChatService] ⚠️ AI message has reasoning but no content after streaming. id: %1, reasoning.length: %2")
                               .arg(message.id)
                               .arg(message.reasoning->size());
    }
    setNormalizedMessages(messages_);
    notify();
}

QCoro::Task<> ChatService::initializeConversation(QString conversationId)
{
    if (disposed_)
        co_return;
    ++generation_;
    cancelStream();
    if (isStreaming_)
        finishStreaming();
    stopPolling();
    stopRunStatusPoll();
    conversationId_ = conversationId;
    firstTurnAbout.reset();
    lastFailedSend_.reset();
    optimisticResolutions_.clear();
    turnStates_.clear();
    cancelReasoningNotifyThrottle();
    isLoadingOlder_ = false; // an older page of the previous conversation is dropped when it comes
    // The history is not emptied: the first page replaces it, and a failed load leaves it on show.
    QPointer<ChatService> self(this);
    co_await loadMessages(true);
    if (self)
        co_await checkRunStatusAndRehydrate();
}

void ChatService::initializeNewChat(std::optional<ScreenSnapshot> seedSnapshot)
{
    if (disposed_)
        return;
    ++generation_;
    cancelStream();
    if (isStreaming_)
        finishStreaming();
    stopPolling();
    stopRunStatusPoll();
    conversationId_.reset();
    messages_.clear();
    turnStates_.clear();
    cancelReasoningNotifyThrottle();
    screenSnapshot_ = seedSnapshot;
    firstTurnAbout.reset();
    title_.reset();
    setupSessionContext_.reset();
    openArtifacts_.clear();
    lastFailedSend_.reset();
    optimisticResolutions_.clear();
    streamingAiMessageId_.reset();
    // Paging starts over too: pages of the previous conversation must not carry into the one the
    // first turn creates (its older-page loads and its reloads read these).
    currentPage_ = 1;
    totalMessages_ = 0;
    hasMore_ = false;
    isLoadingOlder_ = false;
    clearError();
    notify();
}

void ChatService::seedScreenSnapshot(const ScreenSnapshot& snapshot)
{
    screenSnapshot_ = snapshot;
    notify();
}

void ChatService::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    ++generation_;
    cancelStream();
    stopPolling();
    stopRunStatusPoll();
    cancelReasoningNotifyThrottle();
    turnStates_.clear();
}
