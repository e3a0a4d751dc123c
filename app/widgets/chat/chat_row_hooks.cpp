#include "widgets/chat/chat_row_hooks.h"

#include "models/chat/chat_payload_kind.h"
#include "services/chat/chat_service.h"
#include "widgets/chat/assistant_answer_body.h"
#include "widgets/chat/chat_approval_card.h"
#include "widgets/chat/chat_warning_banner.h"
#include "widgets/chat/interim_reasoning_view.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/chat/screen_snapshot_accordion.h"
#include "widgets/chat/setup_session_context_accordion.h"
#include "widgets/chat/strategy_draft_card_message.h"
#include "widgets/chat/user_message_bubble.h"
#include "widgets/interrupts/ask_card_message.h"
#include "widgets/interrupts/multi_item_hitl_card.h"
#include "widgets/interrupts/pending_approval_group.h"
#include "widgets/interrupts/hitl_interrupt_card.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// A card with a hairline, holding one child.
class ChatRowHooksBox : public QWidget {
public:
    explicit ChatRowHooksBox(QWidget* child)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::bdrMedium(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrloRadius::kMd, OrloRadius::kMd);
    }
};

// The plain stand-in of an interrupt card: the request's text (its header for a multi-item request).
QWidget* chatRowHooksInterruptText(const ChatRowContext& row)
{
    const QString text = row.message.multiItemHeader().value_or(row.message.content);
    auto* label = new ThemedLabel(text.isEmpty() ? QStringLiteral("Orlo needs your answer.") : text,
                                  [](const QWidget*) { return AppTheme::bodyMedium(); },
                                  [](const QWidget* c) { return AppTheme::txtPrimary(c); });
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* box = new ChatRowHooksBox(label);
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("chatInterruptRow"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    layout->addWidget(box);
    return holder;
}

// Row F: the interrupt card host. Every kind the client knows reaches it, registered or not (a kind
// without a registry entry shows the host's unhandled line); an unknown kind goes to rows B and C.
bool chatRowHooksKnownPayloadKind(const QString& wire) { return fromWire<ChatPayloadKind>(wire).has_value(); }

QWidget* chatRowHooksHitlCard(const ChatRowContext& row)
{
    const auto kind = row.payloadKind ? fromWire<ChatPayloadKind>(*row.payloadKind) : std::nullopt;
    if (!kind)
        return chatRowHooksInterruptText(row);
    return new HITLInterruptCard(row.message, *kind, row.chat);
}

ChatRowHooks chatRowHooksMakeDefaults()
{
    ChatRowHooks hooks;
    hooks.retryRow = [](const ChatRowContext&) -> QWidget* { return new InterruptRetryingRow; };
    hooks.resolvedInterrupt = [](const ChatRowContext& row) -> QWidget* {
        ResolvedBarHost host;
        host.chat = row.chat;
        if (row.chat) {
            host.sendRetryResponse = [chat = QPointer<ChatService>(row.chat)](const QString& interruptId) {
                [](QPointer<ChatService> service, QString id) -> QCoro::Task<> {
                    if (service)
                        co_await service->sendRetryResponse(std::move(id));
                }(chat, interruptId);
            };
        }
        return new ResolvedInterruptBar(row.message, std::move(host));
    };
    hooks.userBubble = [](const ChatRowContext& row) -> QWidget* {
        UserBubbleHost host;
        host.chat = row.chat;
        host.signedInUserId = row.host.signedInUserId.value_or(QString());
        host.conversationId = row.host.conversationId;
        if (row.chat) {
            host.editAndResume = [chat = QPointer<ChatService>(row.chat)](QString messageId, QString text) -> QCoro::Task<bool> {
                if (!chat)
                    co_return false;
                const bool resumed = co_await chat->editAndResume(std::move(messageId), std::move(text));
                co_return resumed;
            };
        }
        return new UserMessageRow(row.message, std::move(host));
    };
    hooks.answerBody = [](const ChatRowContext& row) -> QWidget* {
        return new AssistantAnswerBody(row.message, row.message.status == Status::PENDING, row.statusMessage);
    };
    // Rows A and C: the pending action behind an approval message or a kind-less interrupt.
    hooks.approvalCard = &ChatApprovalCard::forApprovalMessage;
    hooks.interruptApproval = &ChatApprovalCard::forInterrupt;
    // Row B, row D and runs of adjacent interrupts.
    hooks.multiItemCard = [](const ChatRowContext& row) -> QWidget* {
        return new MultiItemHitlCard(MultiItemHitlCardParams::fromMessage(row.message, row.chat));
    };
    hooks.askCard = [](const ChatRowContext& row) -> QWidget* { return new AskCardMessage(row.message, row.chat); };
    hooks.pendingApprovalGroup = [](const QList<Message>& members, const ChatRowHooks::MemberBuilder& build) -> QWidget* {
        return new PendingApprovalGroup(members, build, PendingApprovalRunMemory::shared().runFor(members));
    };
    // Row E: a strategy draft.
    hooks.strategyDraftCard = [](const ChatRowContext& row) -> QWidget* {
        return new StrategyDraftCardMessage(row.message, row.chat);
    };
    // Row F: the interrupt card host.
    hooks.hitlCard = chatRowHooksHitlCard;
    hooks.reasoning = [](const ChatRowContext& row) -> QWidget* {
        return makeReasoningView(ReasoningViewInputs::of(row.message, false, std::nullopt));
    };
    hooks.snapshotAccordion = [](const ScreenSnapshot& snapshot) -> QWidget* { return new ScreenSnapshotAccordion(snapshot); };
    hooks.setupAccordion = [](const SetupSessionContext& context) -> QWidget* { return new SetupSessionContextAccordion(context); };
    hooks.knownPayloadKind = chatRowHooksKnownPayloadKind;
    hooks.warningBanner = [](bool startedNew, int) -> QWidget* { return new ChatWarningBanner(startedNew); };
    return hooks;
}

} // namespace

ChatRowHooks& ChatRowHooks::instance()
{
    static ChatRowHooks hooks;
    return hooks;
}

const ChatRowHooks& ChatRowHooks::defaults()
{
    static const ChatRowHooks hooks = chatRowHooksMakeDefaults();
    return hooks;
}
