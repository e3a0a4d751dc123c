#include "widgets/chat/chat_message_bubble_builder.h"

#include "widgets/chat/assistant_answer_body.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

bool bubbleBuilderIsInterruptMeta(const Message& message)
{
    return message.meta(QStringLiteral("type")) == QJsonValue(QStringLiteral("interrupt"));
}

// The metadata interruptStatus when it is a text.
std::optional<QString> bubbleBuilderStatus(const Message& message)
{
    const QJsonValue status = message.meta(QStringLiteral("interruptStatus"));
    return status.isString() ? std::optional(status.toString()) : std::nullopt;
}

bool bubbleBuilderHasCardKeys(const Message& message)
{
    if (!message.metadata)
        return false;
    for (const char* key : { "mandateId", "matchedMandateIds", "relevanceScore", "smartBrevitySummary", "tweet", "newsItem", "video" }) {
        if (message.metadata->contains(QLatin1String(key)))
            return true;
    }
    return false;
}

// The hook of a kind, else its default.
const ChatRowHooks::Factory& bubbleBuilderFactory(ChatRowHooks::Factory ChatRowHooks::*member)
{
    const ChatRowHooks::Factory& set = ChatRowHooks::instance().*member;
    return set ? set : ChatRowHooks::defaults().*member;
}

ChatRowHooks::Factory ChatRowHooks::*bubbleBuilderMember(ChatBubbleKind kind)
{
    switch (kind) {
    case ChatBubbleKind::retry: return &ChatRowHooks::retryRow;
    case ChatBubbleKind::resolvedInterrupt: return &ChatRowHooks::resolvedInterrupt;
    case ChatBubbleKind::approvalCard: return &ChatRowHooks::approvalCard;
    case ChatBubbleKind::userBubble: return &ChatRowHooks::userBubble;
    case ChatBubbleKind::answerBody: return &ChatRowHooks::answerBody;
    case ChatBubbleKind::multiItemCard: return &ChatRowHooks::multiItemCard;
    case ChatBubbleKind::interruptApproval: return &ChatRowHooks::interruptApproval;
    case ChatBubbleKind::askCard: return &ChatRowHooks::askCard;
    case ChatBubbleKind::strategyDraftCard: return &ChatRowHooks::strategyDraftCard;
    case ChatBubbleKind::hitlCard: return &ChatRowHooks::hitlCard;
    case ChatBubbleKind::progress: break;
    }
    return nullptr;
}

} // namespace

QString chatInterruptIdOf(const Message& message) { return message.interruptId.value_or(message.id); }

std::optional<QString> chatPayloadKindOf(const Message& message)
{
    const QJsonValue kind = message.meta(QStringLiteral("payloadKind"));
    if (!kind.isString())
        return std::nullopt;
    const auto& known = ChatRowHooks::instance().knownPayloadKind ? ChatRowHooks::instance().knownPayloadKind
                                                                  : ChatRowHooks::defaults().knownPayloadKind;
    if (!known(kind.toString()))
        return std::nullopt;
    return kind.toString();
}

ChatBubbleKind chatBubbleKindOf(const Message& message)
{
    if (bubbleBuilderIsInterruptMeta(message)) {
        const auto status = bubbleBuilderStatus(message);
        if (status == QStringLiteral("PENDING") && message.meta(QStringLiteral("retrying")) == QJsonValue(true))
            return ChatBubbleKind::retry;
        if (status && *status != QLatin1String("PENDING"))
            return ChatBubbleKind::resolvedInterrupt;
    }
    const QJsonValue pendingActionId = message.meta(QStringLiteral("pendingActionId"));
    if (message.meta(QStringLiteral("type")) == QJsonValue(QStringLiteral("approval")) && pendingActionId.isString()
        && !pendingActionId.toString().isEmpty())
        return ChatBubbleKind::approvalCard;
    if (!message.isInterrupt()) {
        if (message.isProgress())
            return ChatBubbleKind::progress;
        return message.role() == QLatin1String("user") && !bubbleBuilderHasCardKeys(message) ? ChatBubbleKind::userBubble
                                                                                             : ChatBubbleKind::answerBody;
    }
    const auto kind = chatPayloadKindOf(message);
    if (!kind)
        return message.isMultiItemInterrupt() ? ChatBubbleKind::multiItemCard : ChatBubbleKind::interruptApproval;
    if (*kind == QLatin1String("ask-v2") || *kind == QLatin1String("question-card-v1"))
        return ChatBubbleKind::askCard;
    if (*kind == QLatin1String("strategy-draft-v1") || *kind == QLatin1String("strategy-draft-v2"))
        return ChatBubbleKind::strategyDraftCard;
    return ChatBubbleKind::hitlCard;
}

bool chatBubbleShowsReasoning(ChatBubbleKind kind, const Message& message)
{
    if (kind != ChatBubbleKind::resolvedInterrupt && kind != ChatBubbleKind::multiItemCard
        && kind != ChatBubbleKind::interruptApproval && kind != ChatBubbleKind::hitlCard)
        return false;
    for (const ThinkingRound& round : message.thinkingRounds()) {
        if ((round.reasoning && !round.reasoning->trimmed().isEmpty()) || !round.steps.isEmpty())
            return true;
    }
    return false;
}

QMargins chatBubbleSpacing(ChatBubbleKind kind, int index, int total)
{
    const bool first = index == 0;
    const bool last = index == total - 1;
    if (kind == ChatBubbleKind::userBubble)
        return QMargins(48, first ? 8 : 24, 16, last ? 20 : 24);
    if (kind == ChatBubbleKind::answerBody)
        return QMargins(0, first ? 8 : 0, 0, last ? 20 : 16);
    return {};
}

ChatMessageBubbleBuilder::ChatMessageBubbleBuilder(ChatBubbleHostConfig host, ChatService* chat)
    : host_(std::move(host))
    , chat_(chat)
{
}

ChatRowKey ChatMessageBubbleBuilder::rowKey(const Message& message)
{
    switch (chatBubbleKindOf(message)) {
    case ChatBubbleKind::approvalCard:
        return { QStringLiteral("chat-approval-") + message.meta(QStringLiteral("pendingActionId")).toString(), true };
    case ChatBubbleKind::multiItemCard: return { QStringLiteral("multi-item-") + message.id, true };
    case ChatBubbleKind::interruptApproval: return { QStringLiteral("chat-approval-") + chatInterruptIdOf(message), true };
    case ChatBubbleKind::hitlCard: return { QStringLiteral("hitl-") + chatInterruptIdOf(message), true };
    default: break;
    }
    return { message.id, false };
}

QWidget* ChatMessageBubbleBuilder::buildMessageBubble(const Message& message, int index, int total,
                                                      const std::optional<QString>& statusMessage) const
{
    const ChatBubbleKind kind = chatBubbleKindOf(message);
    if (kind == ChatBubbleKind::progress) {
        auto* empty = new QWidget;
        empty->setFixedSize(0, 0);
        return empty;
    }
    const ChatRowContext row { message, chat_, host_, index, total,
                               kind == ChatBubbleKind::answerBody ? statusMessage : std::nullopt, chatInterruptIdOf(message),
                               chatPayloadKindOf(message) };
    QWidget* view = bubbleBuilderFactory(bubbleBuilderMember(kind))(row);

    if (kind == ChatBubbleKind::userBubble || kind == ChatBubbleKind::answerBody) {
        auto* spaced = new QWidget;
        spaced->setObjectName(kind == ChatBubbleKind::userBubble ? QStringLiteral("chatUserBubbleRow") : QStringLiteral("chatAnswerBubbleRow"));
        auto* layout = new QHBoxLayout(spaced);
        layout->setContentsMargins(chatBubbleSpacing(kind, index, total));
        layout->setSpacing(0);
        if (kind == ChatBubbleKind::userBubble) {
            // Aligned to the end; shrinks to the width that remains.
            layout->addStretch(1);
            view->setSizePolicy(QSizePolicy::Preferred, view->sizePolicy().verticalPolicy());
            layout->addWidget(view, 0, Qt::AlignRight | Qt::AlignTop);
        } else {
            layout->addWidget(view, 1);
        }
        return spaced;
    }
    if (!chatBubbleShowsReasoning(kind, message))
        return view;
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("chatReasonedRow"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bubbleBuilderFactory(&ChatRowHooks::reasoning)(row));
    layout->addWidget(view);
    return column;
}

bool ChatMessageBubbleBuilder::updateMessageBubble(QWidget* content, const Message& message, const std::optional<QString>& statusMessage)
{
    if (!content || chatBubbleKindOf(message) != ChatBubbleKind::answerBody)
        return false;
    auto* body = qobject_cast<AssistantAnswerBody*>(content);
    if (!body)
        body = content->findChild<AssistantAnswerBody*>();
    if (!body || body->message().id != message.id)
        return false;
    body->setMessage(message, message.status == Status::PENDING, statusMessage);
    return true;
}
