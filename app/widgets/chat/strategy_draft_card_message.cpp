#include "widgets/chat/strategy_draft_card_message.h"

#include "models/interrupts/strategy_draft_payload_v2.h"
#include "services/chat/chat_service.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "widgets/chat/strategy_draft_v2_sheet.h"

#include <QEvent>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kStrategyDraftV2Kind = QStringLiteral("strategy-draft-v2");

} // namespace

StrategyDraftCardMessage::StrategyDraftCardMessage(Message message, ChatService* chat, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , chat_(chat)
    , proposalId_(message_.interruptId.value_or(message_.id))
{
    setObjectName(QStringLiteral("strategyDraftCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);

    if (const std::optional<QString> reason = fallbackReason(message_)) {
        auto* fallback = new ThemedLabel(fallbackText(*reason), [](const QWidget*) { return AppTheme::bodySmall().withItalic(); },
                                         [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        fallback->setObjectName(QStringLiteral("strategyDraftFallback"));
        fallback->setWordWrap(true);
        fallback_ = fallback;
        layout->addWidget(fallback_);
        return;
    }
    const QJsonObject payload = message_.meta(QStringLiteral("payload")).toObject();
    QPointer<StrategyDraftCardMessage> self(this);
    sheet_ = new StrategyDraftV2Sheet(
        *StrategyDraftPayloadV2::fromJson(payload), busy_,
        [self] {
            if (self)
                ErrorHooks::guardDetached(self->finalize());
        },
        [self] {
            if (self)
                ErrorHooks::guardDetached(self->refine());
        });
    layout->addWidget(new ElegantHitlCard(sheet_, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kMd)));
}

std::optional<QString> StrategyDraftCardMessage::fallbackReason(const Message& message)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    if (!payload.isObject())
        return QStringLiteral("it's missing its details");
    if (message.meta(QStringLiteral("payloadKind")) != QJsonValue(kStrategyDraftV2Kind))
        return QStringLiteral("it was drafted by an older version");
    QString why;
    if (!StrategyDraftPayloadV2::fromJson(payload.toObject(), &why)) {
        qCDebug(lcHitl).noquote() << QStringLiteral("[StrategyDraftCardMessage] payload of ") + message.id
                + QStringLiteral(" could not be read: ") + why;
        return QStringLiteral("its details couldn't be read");
    }
    return std::nullopt;
}

QString StrategyDraftCardMessage::fallbackText(const QString& reason)
{
    return QStringLiteral("(plan card could not be rendered — ") + reason + QStringLiteral(")");
}

void StrategyDraftCardMessage::setBusy(bool busy)
{
    busy_ = busy;
    if (sheet_)
        sheet_->setBusy(busy);
}

QCoro::Task<> StrategyDraftCardMessage::finalize()
{
    if (busy_ || !chat_)
        co_return;
    QPointer<StrategyDraftCardMessage> self(this);
    QPointer<ChatService> chat = chat_;
    const QString id = proposalId_;
    setBusy(true);
    co_await chat->finalizeStrategyDraft(id);
    if (self)
        self->setBusy(false);
}

QCoro::Task<> StrategyDraftCardMessage::refine()
{
    if (busy_ || !chat_)
        co_return;
    QPointer<StrategyDraftCardMessage> self(this);
    // The note's text lives for the dialog only.
    auto controller = std::make_unique<TextEditingController>();
    ElegantTextFieldParams params;
    params.controller = controller.get();
    params.hint = QStringLiteral("e.g. drop the LinkedIn watch, add a daily news roll-up");
    params.minLines = 3;
    params.maxLines = 6;
    params.keyboardType = ElegantKeyboardType::multiline;
    params.textCapitalization = ElegantCapitalization::sentences;
    params.autofocus = true;
    auto* field = new ElegantTextField(params);
    field->setObjectName(QStringLiteral("strategyRefineNote"));
    ElegantConfirmOptions options;
    options.bodyWidget = field;
    const std::optional<bool> sent = co_await showElegantConfirm(QStringLiteral("Send"), this, QStringLiteral("What should I change?"), options);
    const QString note = controller->text().trimmed();
    controller.reset();
    if (!self || !sent.value_or(false) || note.isEmpty())
        co_return;
    QPointer<ChatService> chat = chat_;
    if (!chat)
        co_return;
    const QString id = proposalId_;
    setBusy(true);
    co_await chat->refineProposal(id, note);
    if (self)
        self->setBusy(false);
}
