#include "widgets/chat/chat_approval_card.h"

#include "models/json_text_form.h"
#include "services/http/api_http_client.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "utils/url_helpers.h"
#include "services/chat/chat_service.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/chat/chat_row_hooks.h"
#include "widgets/pending_action/approval_card_hook.h"

#include <QVBoxLayout>

namespace {

std::optional<QString> chatApprovalNonEmpty(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// The ids of the messages the chat holds now.
std::function<QSet<QString>()> chatApprovalKnownIds(QPointer<ChatService> chat)
{
    return [chat] {
        QSet<QString> ids;
        if (chat) {
            for (const Message& message : chat->messages())
                ids.insert(message.id);
        }
        return ids;
    };
}

// Reloads the conversation after a decision under `key`.
ChatApprovalCardInputs::Decide chatApprovalDecide(QPointer<ChatService> chat, QString key, bool allowPoll)
{
    return [chat, key, allowPoll](bool poll, std::optional<QSet<QString>> knownIds) -> QCoro::Task<> {
        // Copies: the frame must not reach into the closure after the first suspension.
        const QPointer<ChatService> service = chat;
        const QString cardKey = key;
        const bool polling = allowPoll && poll;
        if (!service)
            co_return;
        ChatCardDecisionRefresh options;
        options.knownMessageIds = std::move(knownIds);
        options.poll = polling;
        co_await service->refreshAfterCardDecision(cardKey, std::move(options));
    };
}

// The transcript keeps the card across reloads of its message: the card follows the chat itself, so a
// newer version of the message (one that names its pending action) reaches it.
ChatApprovalCard* chatApprovalFollow(ChatApprovalCard* card, const ChatRowContext& row)
{
    if (!row.chat)
        return card;
    const QPointer<ChatService> chat(row.chat);
    const QString id = row.message.id;
    QObject::connect(row.chat, &ChatService::changed, card, [card, chat, id] {
        if (!chat || card->phase() != ChatApprovalCard::Phase::finding)
            return;
        for (const Message& message : chat->messages()) {
            if (message.id == id) {
                card->updateMessage(message);
                return;
            }
        }
    });
    return card;
}

ChatApprovalCardInputs chatApprovalInputs(const ChatRowContext& row)
{
    ChatApprovalCardInputs inputs;
    inputs.message = row.message;
    inputs.lookup = &ChatApprovalCard::lookupRowByInterrupt;
    inputs.knownIds = chatApprovalKnownIds(row.chat);
    return inputs;
}

} // namespace

QWidget* ChatApprovalCard::forApprovalMessage(const ChatRowContext& row)
{
    ChatApprovalCardInputs inputs = chatApprovalInputs(row);
    inputs.decide = chatApprovalDecide(row.chat, rowIdOfApprovalMessage(row.message).value_or(row.message.id), false);
    return chatApprovalFollow(new ChatApprovalCard(std::move(inputs)), row);
}

QWidget* ChatApprovalCard::forInterrupt(const ChatRowContext& row)
{
    ChatApprovalCardInputs inputs = chatApprovalInputs(row);
    const QString interruptId = row.message.interruptId.value_or(row.message.id);
    inputs.decide = chatApprovalDecide(row.chat, interruptId, true);
    const QPointer<ChatService> chat(row.chat);
    inputs.fallback = [message = row.message, chat]() -> QWidget* {
        return new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(message, [chat](const QString& id, const QString& command,
                                                                                         const ChatResumeEventPtr& event) {
            if (!chat)
                return;
            [](QPointer<ChatService> service, QString interrupt, QString action, ChatResumeEventPtr resume) -> QCoro::Task<> {
                if (service)
                    co_await service->sendInterruptResponse(std::move(interrupt), std::move(action), std::move(resume));
            }(chat, id, command, event);
        }));
    };
    return chatApprovalFollow(new ChatApprovalCard(std::move(inputs)), row);
}

ChatApprovalCard::ChatApprovalCard(ChatApprovalCardInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    setObjectName(keyFor(inputs_.message));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);

    const QJsonObject metadata = inputs_.message.metadata.value_or(QJsonObject());
    if (const std::optional<QString> id = chatApprovalNonEmpty(metadata.value(u"pendingActionId"))) {
        showCard(*id);
        return;
    }
    if (inputs_.message.conversationId.isEmpty()) {
        showLegacy();
        return;
    }
    auto* preparing = new ThemedLabel(kPreparing, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                      [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    preparing->setObjectName(QStringLiteral("chatApprovalPreparing"));
    setContent(preparing);
    find();
}

ChatApprovalCard::~ChatApprovalCard() = default;

std::optional<QString> ChatApprovalCard::rowIdOfApprovalMessage(const Message& message)
{
    const QJsonObject metadata = message.metadata.value_or(QJsonObject());
    if (metadata.value(u"type").toString() != QLatin1String("approval"))
        return std::nullopt;
    return chatApprovalNonEmpty(metadata.value(u"pendingActionId"));
}

QString ChatApprovalCard::keyFor(const Message& message)
{
    if (const std::optional<QString> row = rowIdOfApprovalMessage(message))
        return QStringLiteral("chat-approval-") + *row;
    return QStringLiteral("chat-approval-") + message.interruptId.value_or(message.id);
}

QCoro::Task<std::optional<QString>> ChatApprovalCard::lookupRowByInterrupt(QString conversationId, QString interruptId)
{
    HttpRequestOptions options;
    // A background read: the card words its own outcome (the fallback), so no error toast.
    options.extras.suppressErrorToast = true;
    const QString address = url::appendQuery(ApiHttpClient::url(QStringLiteral("/pending-actions/by-interrupt")),
                                             { { QStringLiteral("conversationId"), conversationId }, { QStringLiteral("interruptId"), interruptId } });
    const HttpResponse response = co_await ApiHttpClient::http().get(address, options);
    if (!response.isSuccess() || response.status < 200 || response.status >= 300) {
        qCDebug(lcHitl).noquote() << QStringLiteral("[ChatApprovalCard] lookupRowByInterrupt failed: ") + response.failureText();
        co_return std::nullopt;
    }
    const QJsonValue body = response.data();
    if (!body.isObject())
        co_return std::nullopt;
    const QJsonValue data = body.toObject().value(u"data");
    const QJsonObject row = data.isObject() ? data.toObject() : body.toObject();
    co_return chatApprovalNonEmpty(row.value(u"id"));
}

bool ChatApprovalCard::isDeclinedStatus(const std::optional<QString>& status)
{
    const QString upper = status.value_or(QString()).toUpper();
    return upper == QLatin1String("REJECTED") || upper == QLatin1String("DECLINED");
}

bool ChatApprovalCard::resumedOf(const std::optional<QJsonObject>& body)
{
    if (!body)
        return false;
    if (body->value(u"resumed").isBool() && body->value(u"resumed").toBool())
        return true;
    const QJsonValue data = body->value(u"data");
    return data.isObject() && data.toObject().value(u"resumed").isBool() && data.toObject().value(u"resumed").toBool();
}

void ChatApprovalCard::updateMessage(const Message& message)
{
    inputs_.message = message;
    if (phase_ != Phase::finding)
        return;
    const QJsonObject metadata = message.metadata.value_or(QJsonObject());
    if (const std::optional<QString> id = chatApprovalNonEmpty(metadata.value(u"pendingActionId")))
        showCard(*id);
}

QCoro::Task<> ChatApprovalCard::find()
{
    const QPointer<ChatApprovalCard> self(this);
    // Copies that outlive the card while a request or a wait is in flight.
    const ChatApprovalCardInputs::Lookup lookup = inputs_.lookup;
    const QList<qint64> delays = inputs_.retryDelaysMs;
    Clock* clock = inputs_.clock;
    const QString conversationId = inputs_.message.conversationId;
    const QString interruptId = inputs_.message.interruptId.value_or(inputs_.message.id);
    for (int attempt = 0; attempt < kLookupAttempts; ++attempt) {
        std::optional<QString> found;
        if (lookup)
            found = co_await lookup(conversationId, interruptId);
        if (!self || self->phase_ != Phase::finding)
            co_return;
        if (found) {
            self->showCard(*found);
            co_return;
        }
        if (attempt + 1 < kLookupAttempts) {
            co_await sleepOn(*clock, delays.value(attempt, delays.isEmpty() ? 0 : delays.last()));
            if (!self || self->phase_ != Phase::finding)
                co_return;
        }
    }
    qCDebug(lcHitl).noquote() << QStringLiteral("[ChatApprovalCard] no pending action for interrupt %1; showing the fallback").arg(interruptId);
    self->showLegacy();
}

void ChatApprovalCard::setContent(QWidget* content)
{
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    if (!content)
        content = new QWidget;
    content_ = content;
    layout_->addWidget(content);
}

void ChatApprovalCard::showCard(const QString& pendingActionId)
{
    phase_ = Phase::card;
    pendingActionId_ = pendingActionId;
    QWidget* review = nullptr;
    if (const ApprovalCardHook::Factory& factory = ApprovalCardHook::factory()) {
        const QPointer<ChatApprovalCard> self(this);
        ApprovalCardInputs reviewInputs;
        reviewInputs.pendingActionId = pendingActionId;
        if (!inputs_.message.conversationId.isEmpty())
            reviewInputs.alreadyInConversation = inputs_.message.conversationId;
        reviewInputs.key = QStringLiteral("chat-card-") + pendingActionId;
        reviewInputs.chatPresentation = true;
        reviewInputs.showHeadline = true;
        reviewInputs.askReasonBeforeDecline = true;
        reviewInputs.sideInset = 12;
        reviewInputs.showSource = true;
        reviewInputs.rowRead = [self](const QJsonObject& row) {
            if (self)
                self->status_ = jsonTextForm(row.value(u"status")).value_or(QString());
        };
        reviewInputs.pressStart = [self](const QString& action) {
            if (!self)
                return;
            if (self->inputs_.knownIds)
                self->knownIds_ = self->inputs_.knownIds();
            self->pressedDecline_ = action == QLatin1String("reject");
        };
        reviewInputs.pressed = [self](const QString& action, const std::optional<QJsonObject>& body) {
            if (!self)
                return;
            if (!self->knownIds_ && self->inputs_.knownIds)
                self->knownIds_ = self->inputs_.knownIds();
            if (action == QLatin1String("reject"))
                self->resumed_ = resumedOf(body);
            else if (!body)
                self->replyWithoutBody_ = true;
        };
        reviewInputs.settled = [self] {
            if (self)
                self->decide();
        };
        review = factory(reviewInputs);
    }
    if (!review && inputs_.fallback)
        review = inputs_.fallback();
    setContent(review);
    emit phaseChanged(phase_);
}

void ChatApprovalCard::showLegacy()
{
    phase_ = Phase::legacy;
    setContent(inputs_.fallback ? inputs_.fallback() : nullptr);
    emit phaseChanged(phase_);
}

bool ChatApprovalCard::shouldPoll() const
{
    const QString upper = status_.value_or(QString()).toUpper();
    if (isDeclinedStatus(status_))
        return resumed_;
    if (pressedDecline_ && upper == QLatin1String("GONE"))
        return resumed_;
    if (replyWithoutBody_)
        return true;
    return upper == QLatin1String("EXECUTING");
}

void ChatApprovalCard::decide()
{
    if (decided_)
        return;
    decided_ = true;
    const bool poll = shouldPoll();
    qCDebug(lcHitl).noquote() << QStringLiteral("[ChatApprovalCard] decided %1 (status %2, poll %3)")
                                     .arg(pendingActionId_.value_or(QString()), status_.value_or(QString()), poll ? "yes" : "no");
    if (!inputs_.decide)
        return;
    // The operation is copied so that the refresh may outlive the card.
    [](ChatApprovalCardInputs::Decide decide, bool poll, std::optional<QSet<QString>> known) -> QCoro::Task<> {
        co_await decide(poll, std::move(known));
    }(inputs_.decide, poll, knownIds_);
}
