#include "widgets/interrupts/ask_card_message.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "models/ask/question_card_payload_v1.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace {

QCoro::Task<bool> askCardMessageSubmit(QPointer<AskCardMessage> card, AskCardSubmission submission)
{
    if (!card)
        co_return false;
    const bool sent = co_await card->submit(std::move(submission));
    co_return sent;
}

// The ask card's arguments as the host's state stands: busy while this card's answer is sent, and no
// submit at all while the conversation is busy with another turn.
AskCardArgs askCardMessageArgs(const AskV2& ask, const AskCardInputs& inputs)
{
    AskCardArgs args;
    args.ask = ask;
    args.busy = inputs.state && inputs.state->busy();
    if (inputs.submit && (!inputs.state || inputs.state->canSubmit())) {
        const auto submit = inputs.submit;
        args.onSubmit = [submit, ask](AskAnswers answers) {
            return submit(AskCardSubmission {answers.toJsonObject(), answers.legacyV1Fields(ask)});
        };
    }
    return args;
}

// Reads an "ask-v2" or "question-card-v1" payload and builds its card, or tells why it cannot.
AskCardBuild askCardMessageBuild(const AskCardInputs& inputs)
{
    std::optional<AskV2> ask;
    if (inputs.payloadKind == QLatin1String("question-card-v1")) {
        if (const auto question = QuestionCardPayloadV1::fromJson(inputs.payload))
            ask = AskV2::fromQuestionCardV1(*question);
        else
            return {nullptr, QuestionCardPayloadV1::hasUnknownKind(inputs.payload)};
    } else {
        ask = AskV2::fromJson(inputs.payload);
        if (!ask)
            return {nullptr, AskV2::hasUnknownFieldKind(inputs.payload)};
    }
    auto* card = new AskCard(askCardMessageArgs(*ask, inputs));
    if (inputs.state) {
        const AskV2 shown = *ask;
        QObject::connect(inputs.state, &AskCardHostState::changed, card, [card, shown, inputs] {
            AskCardArgs args = askCardMessageArgs(shown, inputs);
            args.initial = card->args().initial;
            card->setArgs(std::move(args));
        });
    }
    return {card, false};
}

} // namespace

void AskCardHostState::set(bool busy, bool canSubmit)
{
    if (busy == busy_ && canSubmit == canSubmit_)
        return;
    busy_ = busy;
    canSubmit_ = canSubmit;
    emit changed();
}

AskCardHooks& AskCardHooks::instance()
{
    static AskCardHooks hooks {&askCardMessageBuild};
    return hooks;
}

AskCardMessage::AskCardMessage(Message message, ChatService* chat, QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , chat_(chat)
    , state_(new AskCardHostState(this))
{
    setObjectName(QStringLiteral("askCardMessage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);

    const QJsonValue kind = message_.meta(QStringLiteral("payloadKind"));
    const QJsonValue payload = message_.meta(QStringLiteral("payload"));
    AskCardBuild build;
    if (payload.isObject() && AskCardHooks::instance().askCard) {
        AskCardInputs inputs;
        inputs.payloadKind = kind.toString();
        inputs.payload = payload.toObject();
        inputs.state = state_;
        inputs.submit = [self = QPointer<AskCardMessage>(this)](AskCardSubmission submission) {
            return askCardMessageSubmit(self, std::move(submission));
        };
        build = AskCardHooks::instance().askCard(inputs);
    }
    if (build.card) {
        card_ = build.card;
        dim_ = new QGraphicsOpacityEffect(card_);
        dim_->setOpacity(1.0);
        card_->setGraphicsEffect(dim_);
        column->addWidget(card_);
    } else {
        sentenceText_ = QLatin1String(build.unknownKind ? kUpdateSentence : kReplySentence);
        sentence_ = new ThemedLabel(QStringLiteral("<i>") + sentenceText_.toHtmlEscaped() + QStringLiteral("</i>"),
                                    [](const QWidget*) { return AppTheme::bodyMedium(); },
                                    [](const QWidget* c) { return AppTheme::txtTertiary(c); });
        sentence_->setTextFormat(Qt::RichText);
        sentence_->setWordWrap(true);
        sentence_->setObjectName(QStringLiteral("askCardSentence"));
        column->addWidget(sentence_);
    }
    if (chat_)
        connect(chat_, &ChangeNotifier::changed, this, &AskCardMessage::refresh);
    refresh();
}

QString AskCardMessage::sentence() const { return sentenceText_; }

bool AskCardMessage::isDimmed() const
{
    return !submitting_ && chat_ && (chat_->isSending() || chat_->isStreaming());
}

void AskCardMessage::refresh()
{
    const bool dimmed = isDimmed();
    state_->set(submitting_, !dimmed);
    if (dim_)
        dim_->setOpacity(dimmed ? kDimmedOpacity : 1.0);
}

QCoro::Task<bool> AskCardMessage::submit(AskCardSubmission submission)
{
    if (submitting_ || !chat_)
        co_return false;
    if (isDimmed())
        co_return false;
    const QString id = message_.interruptId.value_or(message_.id);
    const bool v2 = message_.meta(QStringLiteral("payloadKind")) == QJsonValue(QStringLiteral("ask-v2"));
    submitting_ = true;
    refresh();
    QPointer<AskCardMessage> self(this);
    QPointer<ChatService> chat = chat_;
    bool sent = false;
    if (v2)
        sent = co_await chat->sendAskAnswers(id, std::move(submission.answers));
    else
        sent = co_await chat->sendQuestionResponse(id, std::move(submission.legacy));
    if (!sent)
        qCDebug(lcHitl).noquote() << QStringLiteral("[AskCardMessage] the answer to %1 was not sent").arg(id);
    if (self) {
        self->submitting_ = false;
        self->refresh();
    }
    co_return sent;
}
