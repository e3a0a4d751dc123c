#include "widgets/chat/chat_interrupt_card.h"

#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/primary_button.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/log_categories.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/pending_action/card_editor_hooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kChatInterruptCardButtonHeight = 40;

// Two buttons of equal width side by side, filling the row.
class ChatInterruptCardActions : public QWidget {
public:
    ChatInterruptCardActions(QWidget* first, QWidget* second)
        : first_(first)
        , second_(second)
    {
        first_->setParent(this);
        second_->setParent(this);
        setFixedHeight(kChatInterruptCardButtonHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        return { first_->sizeHint().width() + OrloSpacing::kMd + second_->sizeHint().width(), kChatInterruptCardButtonHeight };
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Placed by hand: the buttons size themselves to their text whenever their settings change.
        const int half = (width() - OrloSpacing::kMd) / 2;
        first_->setGeometry(0, 0, half, kChatInterruptCardButtonHeight);
        second_->setGeometry(width() - half, 0, half, kChatInterruptCardButtonHeight);
    }

private:
    QWidget* first_;
    QWidget* second_;
};

// The thin separator above the actions, in the approval card's separator colour.
class ChatInterruptCardSeparator : public QWidget {
public:
    ChatInterruptCardSeparator() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::hitlSeparatorColor(this));
    }
};

QWidget* chatInterruptCardMarkdown(const QString& markdown, const QWidget*)
{
    UnifiedMarkdownWidget* view = chatMarkdownView(markdown);
    view->setObjectName(QStringLiteral("chatInterruptCardMarkdown"));
    return view;
}

} // namespace

ChatInterruptCardInputs ChatInterruptCardInputs::fromMessage(const Message& message, Respond respond)
{
    const QJsonObject metadata = message.metadata.value_or(QJsonObject());
    ChatInterruptCardInputs inputs;
    inputs.content = message.content;
    inputs.interruptId = message.interruptId.value_or(message.id);
    inputs.respond = std::move(respond);
    inputs.editableTimes = EditableFieldV1::listFrom(metadata.value(u"editableFields"));
    if (metadata.value(u"editRefused").isString())
        inputs.editRefusal = metadata.value(u"editRefused").toString();
    inputs.card = CardV1::fromJson(metadata.value(u"card"));
    return inputs;
}

ChatInterruptCard::ChatInterruptCard(ChatInterruptCardInputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("chatInterruptCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);

    auto* heading = new ThemedLabel(kHeading, [](const QWidget*) { return AppTheme::labelSmall(); },
                                    [](const QWidget* c) { return AppTheme::hitlHeaderColor(c); });
    heading->setObjectName(QStringLiteral("chatInterruptCardHeading"));
    column->addWidget(heading);

    if (inputs_.card) {
        if (QWidget* tag = CardEditorHooks::buildActionTag(*inputs_.card))
            column->addWidget(tag);
        auto* headline = new ThemedLabel(inputs_.card->headline, [](const QWidget*) { return AppTheme::headingMedium(); },
                                         [](const QWidget* c) { return AppTheme::txtPrimary(c); });
        headline->setObjectName(QStringLiteral("chatInterruptCardHeadline"));
        headline->setWordWrap(true);
        headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(headline);
        if (inputs_.card->summary)
            column->addWidget(chatInterruptCardMarkdown(*inputs_.card->summary, this));
    } else if (const QString content = inputs_.content.trimmed(); !content.isEmpty()) {
        column->addWidget(chatInterruptCardMarkdown(content, this));
    }

    if (inputs_.editRefusal && !inputs_.editRefusal->trimmed().isEmpty())
        column->addWidget(CardEditorHooks::buildEditRefusal(inputs_.editRefusal->trimmed()));

    const QPointer<ChatInterruptCard> self(this);
    const CardEditChanged onChanged = [self](const QString& key, const std::optional<QString>& value) {
        if (self)
            self->setTypedValue(key, value);
    };
    if (inputs_.card && !inputs_.card->fields.isEmpty())
        column->addWidget(CardEditorHooks::buildCardFields({ true, inputs_.card->fields, onChanged, typed_ }));
    else if (!inputs_.card && !inputs_.editableTimes.isEmpty())
        column->addWidget(CardEditorHooks::buildEditableTimes({ true, inputs_.editableTimes, onChanged }));

    column->addWidget(new ChatInterruptCardSeparator);

    if (inputs_.card) {
        for (const CardChoiceV1& choice : inputs_.card->choices) {
            ElegantRowActionParams params;
            params.label = choice.label;
            params.tooltip = choice.label;
            auto* button = ElegantRowAction::quiet(params);
            button->setObjectName(QStringLiteral("chatInterruptChoice-") + choice.id);
            choiceButtons_.append(button);
            column->addWidget(button, 0, Qt::AlignLeft);
        }
    }

    PrimaryButtonParams approveParams;
    approveParams.text = QStringLiteral("Approve");
    approveParams.height = kChatInterruptCardButtonHeight;
    approve_ = new PrimaryButton(approveParams);
    approve_->setObjectName(QStringLiteral("chatInterruptApprove"));
    CleanButtonParams declineParams;
    declineParams.text = QStringLiteral("Decline");
    declineParams.variant = CleanButtonVariant::outline;
    declineParams.height = kChatInterruptCardButtonHeight;
    declineParams.onPressed = [self] {
        if (self)
            self->decline();
    };
    decline_ = new CleanButton(declineParams);
    decline_->setObjectName(QStringLiteral("chatInterruptDecline"));
    column->addWidget(new ChatInterruptCardActions(approve_, decline_));

    auto* frame = new ElegantHitlCard(body, QMargins(OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg, OrloSpacing::kLg));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    refreshActions();
}

std::optional<EditPairs> ChatInterruptCard::edits() const
{
    if (inputs_.card)
        return cardEditsFor(inputs_.card->fields, typed_);
    return timeEditsFor(inputs_.editableTimes, typed_);
}

void ChatInterruptCard::setTypedValue(const QString& key, const std::optional<QString>& value)
{
    typed_.insert(key, value);
    refreshActions();
}

void ChatInterruptCard::refreshActions()
{
    const bool valid = edits().has_value();
    const QPointer<ChatInterruptCard> self(this);
    PrimaryButtonParams approve = approve_->params();
    approve.onPressed = valid ? std::function<void()>([self] {
        if (self)
            self->approve();
    })
                              : std::function<void()>();
    approve_->setParams(approve);
    for (qsizetype i = 0; inputs_.card && i < choiceButtons_.size(); ++i) {
        ElegantRowActionParams params = choiceButtons_.at(i)->params();
        const CardChoiceV1 choice = inputs_.card->choices.at(i);
        params.onPressed = valid ? std::function<void()>([self, choice] {
            if (self)
                self->choose(choice);
        })
                                 : std::function<void()>();
        choiceButtons_.at(i)->setParams(params);
    }
}

void ChatInterruptCard::approve()
{
    const std::optional<EditPairs> changed = edits();
    if (!changed || !inputs_.respond)
        return;
    if (changed->isEmpty()) {
        inputs_.respond(inputs_.interruptId, QStringLiteral("APPROVE"), nullptr);
        return;
    }
    qCDebug(lcHitl).noquote() << QStringLiteral("[ChatInterruptCard] approve with %1 edit(s)").arg(changed->size());
    inputs_.respond(inputs_.interruptId, QStringLiteral("APPROVE"), std::make_shared<ApproveWithEditsEventV1>(inputs_.interruptId, *changed));
}

void ChatInterruptCard::choose(const CardChoiceV1& choice)
{
    std::optional<EditPairs> changed = edits();
    if (!changed || !inputs_.respond)
        return;
    changed->append({ QStringLiteral("__choice"), choice.id });
    inputs_.respond(inputs_.interruptId, QStringLiteral("APPROVE"), std::make_shared<ApproveWithEditsEventV1>(inputs_.interruptId, *changed));
}

void ChatInterruptCard::decline()
{
    if (inputs_.respond)
        inputs_.respond(inputs_.interruptId, QStringLiteral("REJECT"), nullptr);
}
