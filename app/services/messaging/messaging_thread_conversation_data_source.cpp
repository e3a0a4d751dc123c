#include "services/messaging/messaging_thread_conversation_data_source.h"

#include "services/chat/conversation_side_services.h"
#include "services/messaging/social_messaging_service.h"
#include "services/messaging/whatsapp_messaging_service.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>

#include <algorithm>

namespace {

QJsonObject messagingThreadSnapshotJson(const PendingActionSnapshot& snapshot)
{
    QJsonObject json { { QStringLiteral("id"), snapshot.id },
                       { QStringLiteral("status"), snapshot.status },
                       { QStringLiteral("createdAt"), snapshot.createdAt.toUTC().toString(Qt::ISODateWithMs) },
                       { QStringLiteral("payload"), snapshot.payload } };
    if (snapshot.rejectionReason)
        json.insert(QStringLiteral("rejectionReason"), *snapshot.rejectionReason);
    if (snapshot.retryable)
        json.insert(QStringLiteral("retryable"), true);
    if (snapshot.changedLocally)
        json.insert(QStringLiteral("changedLocally"), true);
    return json;
}

} // namespace

MessagingThreadConversationDataSource::MessagingThreadConversationDataSource(QString conversationId, std::optional<QString> igAccountId,
                                                                             QString pageId, PendingActionsForThreadService* pendingActions,
                                                                             QString platform, Clock* clock, QObject* parent)
    : ConversationDataSource(parent)
    , conversationId_(std::move(conversationId))
    , igAccountId_(std::move(igAccountId))
    , pageId_(std::move(pageId))
    , platform_(std::move(platform))
    , pendingActions_(pendingActions)
    , clock_(clock ? clock : &Clock::system())
{
    if (pendingActions)
        listening_ = connect(pendingActions, &ChangeNotifier::changed, this, &ChangeNotifier::notifyListeners);
}

MessagingThreadConversationDataSource::~MessagingThreadConversationDataSource() { dispose(); }

void MessagingThreadConversationDataSource::dispose()
{
    disposed_ = true;
    disconnect(listening_);
}

bool MessagingThreadConversationDataSource::isLoading() const { return loading_ && !loaded_; }

std::optional<QString> MessagingThreadConversationDataSource::errorMessage() const
{
    return messages_.isEmpty() ? error_ : std::nullopt;
}

bool MessagingThreadConversationDataSource::isOutgoing(const SocialDMMessage& message) const
{
    if (!message.from)
        return false;
    return message.from->id == pageId_ || (igAccountId_ && message.from->id == *igAccountId_);
}

QList<ConversationMessage> MessagingThreadConversationDataSource::messages() const
{
    QList<ConversationMessage> rows;
    rows.reserve(messages_.size());
    for (const SocialDMMessage& message : messages_) {
        QJsonObject metadata;
        if (message.from) {
            metadata.insert(QStringLiteral("fromId"), message.from->id);
            metadata.insert(QStringLiteral("fromName"), message.from->name);
        }
        metadata.insert(QStringLiteral("outgoing"), isOutgoing(message));
        if (message.unsupported)
            metadata.insert(QStringLiteral("unsupported"), true);
        const QString text = message.unsupported ? QString() : message.message.value_or(QStringLiteral("[Attachment]"));
        rows.append(ConversationMessage { message.id, message.createdAt, text, metadata, std::nullopt });
    }
    return rows;
}

QList<HitlInterruptCell> MessagingThreadConversationDataSource::hitlCells() const
{
    QList<HitlInterruptCell> cells;
    if (!pendingActions_)
        return cells;
    const QList<PendingActionSnapshot> items = pendingActions_->items();
    cells.reserve(items.size());
    for (const PendingActionSnapshot& item : items) {
        QJsonObject payload { { QStringLiteral("snapshot"), messagingThreadSnapshotJson(item) } };
        if (dimmed_ && item.status == QLatin1String("PENDING"))
            payload.insert(QStringLiteral("dimmed"), true);
        cells.append(HitlInterruptCell { item.id, item.createdAt, payload });
    }
    return cells;
}

std::optional<PendingActionSnapshot> MessagingThreadConversationDataSource::snapshotOf(const HitlInterruptCell& cell)
{
    const QJsonValue value = cell.payload.value(QStringLiteral("snapshot"));
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    PendingActionSnapshot snapshot = PendingActionSnapshot::fromJson(json);
    snapshot.changedLocally = json.value(QStringLiteral("changedLocally")).toBool();
    return snapshot;
}

QCoro::Task<> MessagingThreadConversationDataSource::initialLoad()
{
    if (pendingActions_)
        QCoro::connect(pendingActions_->refresh(), this, [] {});
    if (loaded_ || loading_)
        co_return;
    co_await fetch();
}

QCoro::Task<> MessagingThreadConversationDataSource::refresh() { co_await fetch(); }

void MessagingThreadConversationDataSource::onAppResumed()
{
    QCoro::connect(fetch(), this, [] {});
    if (pendingActions_)
        QCoro::connect(pendingActions_->refresh(), this, [] {});
}

QCoro::Task<> MessagingThreadConversationDataSource::handleHitlAction(QString cellId, HitlAction action)
{
    QPointer<PendingActionsForThreadService> service = pendingActions_;
    if (!service)
        co_return;
    if (action == HitlAction::approve)
        co_await service->approve(cellId);
    else
        co_await service->decline(cellId);
}

QCoro::Task<> MessagingThreadConversationDataSource::fetch()
{
    const quint64 generation = ++generation_;
    QPointer<MessagingThreadConversationDataSource> self(this);
    loading_ = true;
    error_.reset();
    notifyListeners();

    std::optional<SocialMessagesResponse> answer;
    QString failure;
    try {
        if (platform_ == QLatin1String("whatsapp"))
            answer = co_await WhatsAppMessagingService::getMessages(conversationId_, true);
        else
            answer = co_await SocialMessagingService::getMessages(conversationId_, igAccountId_, pageId_, platform_, true);
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    // Gone, or a later fetch has started: this answer is no longer wanted.
    if (!self || disposed_ || generation != generation_)
        co_return;
    if (answer) {
        QList<SocialDMMessage> messages = std::move(answer->data);
        std::reverse(messages.begin(), messages.end()); // the server lists newest first
        messages_ = std::move(messages);
        loaded_ = true;
    } else {
        error_ = QString::fromLatin1(kLoadFailedText);
        qCDebug(lcMessaging).noquote() << QStringLiteral("[MessagingThreadConversationDataSource] fetch failed: ") + failure;
    }
    loading_ = false;
    notifyListeners();
}

void MessagingThreadConversationDataSource::appendOptimisticOutgoing(const QString& text)
{
    const QDateTime now = clock_->now();
    SocialDMMessage message;
    message.id = QStringLiteral("local_") + QString::number(now.toMSecsSinceEpoch());
    message.message = text;
    message.createdTime = now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    message.from = SocialParticipant { pageId_, QStringLiteral("You") };
    message.createdAt = now;
    messages_.append(message);
    notifyListeners();
}

void MessagingThreadConversationDataSource::setActivePaDimmed(bool dimmed)
{
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    notifyListeners();
}
