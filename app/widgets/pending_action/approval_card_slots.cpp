#include "widgets/pending_action/approval_card_slots.h"

#include "models/ask/ask_answers.h"
#include "models/ask/ask_v2.h"
#include "models/ask/question_card_payload_v1.h"
#include "models/chat/chat_resume_event.h"
#include "models/json_text_form.h"
#include "models/pending_action/email_send_routing.h"
#include "services/questions/question_answer_api.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/shimmer_loader.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/figures/ridge.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/router.h"
#include "utils/item_words.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include "view_models/pending_action/agent_interrupt_view.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/approval_card.h"
#include "widgets/pending_action/approval_card_d_slots.h"
#include "widgets/pending_action/approval_overflow_button.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/edit_in_chat.h"
#include "widgets/questions/inline_question_answers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString slotsText(const QJsonValue& value)
{
    return jsonTextForm(value).value_or(QString());
}

// Everything a rebuild decides on, with the shown four-slot card and the question view.
struct SlotsModel {
    ApprovalCardSlotFacts facts;
    AgentInterruptView view = AgentInterruptView::fromAction({});
    std::optional<CardV1> shown;
    QString status;
    bool sends = false;
    QString id;
};

bool slotsAnswersCard(const CardV1& card, const std::optional<QString>& answerPath)
{
    if (card.bodyKind != QLatin1String("answers") || card.answers.isEmpty())
        return false;
    bool pressesOnly = true;
    for (const CardV1::Answer& answer : card.answers)
        if (answer.press != QLatin1String("approve") && answer.press != QLatin1String("decline"))
            pressesOnly = false;
    return pressesOnly || answerPath.has_value();
}

bool slotsPressesOnly(const CardV1& card)
{
    if (card.answers.isEmpty())
        return false;
    for (const CardV1::Answer& answer : card.answers)
        if (answer.press != QLatin1String("approve") && answer.press != QLatin1String("decline"))
            return false;
    return true;
}

std::optional<QString> slotsAnswerLabel(const CardV1& card, const char* press)
{
    if (!slotsPressesOnly(card))
        return std::nullopt;
    for (const CardV1::Answer& answer : card.answers)
        if (answer.press == QLatin1String(press) && !answer.label.trimmed().isEmpty())
            return answer.label.trimmed();
    return std::nullopt;
}

std::optional<ApprovalOwnPageDoor> slotsOwnPageDoor(const ApprovalCard& card)
{
    const ApprovalCardState& state = card.view();
    if (card.params().onOwnPage)
        return std::nullopt;
    if (state.presentation()) {
        if (const std::optional<ApprovalCardState::Door> door = state.presentationDoor())
            return ApprovalOwnPageDoor { door->label, door->line };
        return std::nullopt;
    }
    if (!state.open() || state.retrying())
        return std::nullopt;
    const QString type = state.actionType();
    if (type == QLatin1String("GOAL_DECISIONS_REVIEW"))
        return ApprovalOwnPageDoor { QStringLiteral("Open to review"), QStringLiteral("Choose which decisions to keep on its page.") };
    if (type == QLatin1String("EMAIL_REPLY") && !state.rowCard() && EmailSendRouting::needsAnswer(state.payload())) {
        if (EmailSendRouting::needsMailbox(state.payload()))
            return ApprovalOwnPageDoor { QStringLiteral("Choose mailbox"), QStringLiteral("Pick the mailbox it leaves from on its page.") };
        return ApprovalOwnPageDoor { QStringLiteral("Open to send"), QStringLiteral("Add who it goes to on its page.") };
    }
    return std::nullopt;
}

SlotsModel slotsModelOf(const ApprovalCard& card)
{
    SlotsModel model;
    const ApprovalCardState& state = card.view();
    const ApprovalCardParams& params = card.params();
    const QJsonObject row = state.row();
    const QJsonObject payload = state.payload();
    ApprovalCardSlotFacts& f = model.facts;
    model.view = AgentInterruptView::fromAction(row);
    model.status = state.upperStatus();
    model.sends = state.sends();
    model.id = params.id.isEmpty() ? slotsText(row.value(QLatin1String("id"))) : params.id;

    f.answerPath = QuestionAnswerApi::pathFor(state.actionType(), model.id);
    f.questionRow = model.view.isQuestion() || f.answerPath.has_value();
    f.settled = state.settled();

    const std::optional<CardV1> rowCard = state.rowCard();
    QString title = rowCard ? rowCard->headline.trimmed() : QString();
    if (title.isEmpty()) {
        const QString line = slotsText(row.value(QLatin1String("line"))).trimmed();
        if (!line.isEmpty() && line != QLatin1String("Something to review"))
            title = line;
    }
    if (title.isEmpty())
        title = slotsText(payload.value(QLatin1String("title"))).trimmed();
    if (title.isEmpty())
        title = f.questionRow ? QStringLiteral("A question for you") : QStringLiteral("Something to review");
    f.title = title;

    QString words = model.view.text().isEmpty() ? genericItemWords(payload) : model.view.text();
    if (params.showHeadline && words.trimmed() == title.trimmed())
        words.clear();
    f.words = words;

    f.rulesLine = approvalRulesLine(payload).value_or(QString());
    if (f.rulesLine.isEmpty() && (!model.view.ruleName().isEmpty() || !model.view.ruleAction().isEmpty()))
        f.rulesLine = model.view.ruleLine();
    if (!params.compact)
        for (const ApprovalDecisionLink& link : approvalDecisionLinks(row, payload))
            if (link.label != title.trimmed())
                f.decisionLinks.append(link);
    f.whyBox = !f.rulesLine.isEmpty() || !f.decisionLinks.isEmpty();
    f.conversationId = !model.view.conversationId().isEmpty() ? model.view.conversationId() : card.conversationId();

    const bool open = state.open();
    const bool retrying = state.retrying();
    f.blocked = payload.value(QLatin1String("blocked")).toBool() && payload.value(QLatin1String("blocked")).isBool() && open && !retrying;
    if (f.blocked) {
        const QString reason = slotsText(payload.value(QLatin1String("blockedReason"))).trimmed();
        if (!reason.isEmpty())
            f.blockedReason = reason;
    }
    if (!f.blocked && open && !retrying) {
        if (state.presentation()) {
            f.channelPending = state.channelQuestion().has_value();
        } else {
            const QJsonValue ambiguity = payload.value(QLatin1String("ambiguity"));
            f.channelPending = !rowCard && state.actionType() == QLatin1String("DECISION_DRAFT") && ambiguity.isObject()
                && !slotsText(ambiguity.toObject().value(QLatin1String("question"))).trimmed().isEmpty()
                && slotsText(payload.value(QLatin1String("chosenChannel"))).trimmed().isEmpty();
        }
    }
    f.chipShown = !model.status.isEmpty() && !(params.compact && model.status == QLatin1String("PENDING"))
        && !approvalChipHidden(row, model.status);
    f.handleable = row.value(QLatin1String("handleable")) == QJsonValue(true) && !f.questionRow && open;
    if (!state.editableCardBody())
        f.typedWords = card.typedWords().trimmed();
    f.nothingToSend = !f.blocked && model.sends && !retrying && !state.hasBody() && f.typedWords.isEmpty() && !state.takeUnwritten();

    const std::optional<CardV1> orlo = state.orloCard();
    if (f.blocked) {
        f.hint = (!words.trimmed().isEmpty() || !f.typedWords.isEmpty())
            ? QStringLiteral("Orlo held this one back, so it won't be sent from here. You can still post or reply yourself.")
            : QStringLiteral("Orlo didn't write a reply here, so there is nothing to send.");
    } else if (f.channelPending) {
        f.hint = QStringLiteral("Pick where this goes first: open it in the conversation.");
    } else if (orlo && orlo->templatePick && !state.timeEdits()) {
        f.hint = QStringLiteral("Choose a template and fill in its values first.");
    }
    if (!retrying) {
        if (const std::optional<CardFieldV1> choice = state.firstUnpickedRequiredChoice())
            f.unpickedChoiceLine = choice->key == QLatin1String("mailbox")
                ? QStringLiteral("Pick a mailbox to send from.")
                : QStringLiteral("Pick ") + (choice->label.isEmpty() ? choice->key : choice->label).toLower() + QStringLiteral(" first.");
    }
    f.ownPageDoor = slotsOwnPageDoor(card);
    f.connectorReview = !state.presentation() && state.actionType() == QLatin1String("CONNECTOR_RULES_REVIEW");
    f.pairs = cardPairsOf(payload);
    f.runAll = !f.pairs.isEmpty() && !retrying && state.batchItems().isEmpty() && state.actionType() != QLatin1String("SENDER_CHECK");
    if (f.runAll)
        f.primaryLabel = QStringLiteral("Run all");
    else if (state.actionType() == QLatin1String("AD_HOC_TASK"))
        f.primaryLabel = QStringLiteral("Mark done");
    else if (state.isSenderCheck())
        f.primaryLabel = state.senderCheckApproveLabel();
    else
        f.primaryLabel = state.primaryVerb(model.sends ? QStringLiteral("Send") : QStringLiteral("Approve"));
    f.heldBack = card.regenerating() || card.staleAfterPress() || f.nothingToSend || f.hint || f.unpickedChoiceLine;
    f.openOnly = row.value(QLatin1String("openOnly")) == QJsonValue(true) && open;
    f.approvable = row.value(QLatin1String("approvable")) != QJsonValue(false);

    // The four-slot card shown: the open card, or the row card of a settled row that is no batch.
    model.shown = orlo;
    if (f.settled) {
        const QJsonValue batch = payload.value(QLatin1String("batchItems"));
        if (!(batch.isArray() && !batch.toArray().isEmpty()))
            model.shown = rowCard;
    }
    if (model.shown) {
        f.answersCard = slotsAnswersCard(*model.shown, f.answerPath);
        f.doorCard = model.shown->bodyKind == QLatin1String("door") && model.shown->doorRoute && !model.shown->templatePick;
    }
    f.fourSlot = model.shown && model.shown->bodyKind && !model.view.ask()
        && (f.answersCard || f.doorCard
            || (!f.questionRow && state.actionType() != QLatin1String("SENDER_CHECK") && !f.connectorReview))
        && f.typedWords.isEmpty() && state.batchItems().isEmpty();
    return model;
}

ThemedLabel* slotsLabel(const QString& text, TextStyle style, ThemedLabel::ColorToken color, const char* objectName = nullptr)
{
    auto* label = new ThemedLabel(text, [style](const QWidget*) { return style; }, std::move(color));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    return label;
}

QWidget* slotsColumn(int spacing = 0)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// A square icon glyph in a colour resolved at paint time.
class SlotsGlyph : public QWidget {
public:
    SlotsGlyph(QChar glyph, ThemedLabel::ColorToken color)
        : glyph_(glyph)
        , color_(std::move(color))
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, 16, color_(this));
    }

private:
    QChar glyph_;
    ThemedLabel::ColorToken color_;
};

// The why box: the secondary background, rounded 6, 12 inside.
class SlotsWhyFrame : public QWidget {
public:
    explicit SlotsWhyFrame(QWidget* child)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::bgSecondary(this));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// A why line that can be pressed: the whole line, rounded 4, with the press wash.
class SlotsWhyTap : public PressableWidget {
public:
    SlotsWhyTap(QWidget* line, std::function<void()> onTap)
        : onTap_(std::move(onTap))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 8, 0, 8);
        layout->addWidget(line);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPressWash(painter, 4);
        PressableWidget::paintEvent(event);
    }
    void trigger() override
    {
        if (onTap_)
            onTap_();
    }
    qreal focusRingRadius() const override { return 4; }

private:
    std::function<void()> onTap_;
};

// An icon and a secondary line; with `onTap` a chevron at the end and the whole line pressable.
QWidget* slotsWhyLine(QChar icon, const QString& text, std::function<void()> onTap, const char* objectName)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new SlotsGlyph(icon, AppTheme::txtSecondary), 0, Qt::AlignTop);
    auto* label = slotsLabel(text, AppTheme::bodySmall(), AppTheme::txtSecondary);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(label, 1);
    if (!onTap) {
        line->setObjectName(QLatin1String(objectName));
        return line;
    }
    row->addWidget(new SlotsGlyph(QChar(0xE06F), AppTheme::txtTertiary), 0, Qt::AlignVCenter);
    auto* button = new SlotsWhyTap(line, std::move(onTap));
    button->setAccessibleName(text);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// "<prefix><id>" with the id as one encoded segment; none for a blank or dot id.
std::optional<ApprovalRouteTarget> slotsIdRoute(const QString& prefix, const QString& id)
{
    return approvalSafeRoute(prefix + url::pathSegment(id.trimmed()));
}

// Follows a route the row named, when it may be followed.
void slotsFollow(QWidget* context, const std::optional<ApprovalRouteTarget>& target)
{
    if (target && context)
        followApprovalRoute(context, *target);
}

ElegantRowAction* slotsQuiet(const QString& label, std::function<void()> onPressed, const char* objectName)
{
    ElegantRowActionParams params;
    params.label = label;
    params.onPressed = std::move(onPressed);
    auto* action = ElegantRowAction::quiet(params);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

// "Open the conversation": the conversation id as it is, disabled while busy.
QWidget* slotsConversationDoor(ApprovalCard& card, const QString& conversationId)
{
    QPointer<ApprovalCard> self(&card);
    std::function<void()> press;
    if (!card.view().busy())
        press = [self, conversationId] {
            if (self)
                slotsFollow(self, slotsIdRoute(QStringLiteral("/conversation/"), conversationId));
        };
    return slotsQuiet(QStringLiteral("Open the conversation"), press, "approvalConversationDoor");
}

QWidget* slotsTypedDraftBlock(const QString& typedWords)
{
    QWidget* block = slotsColumn();
    block->setObjectName(QStringLiteral("approvalTypedDraft"));
    auto* column = static_cast<QVBoxLayout*>(block->layout());
    column->addWidget(new ElegantSectionLabel(QStringLiteral("Your words")));
    column->addSpacing(12);
    column->addWidget(slotsLabel(typedWords, AppTheme::bodyMedium(), AppTheme::txtBody, "approvalTypedWords"));
    column->addSpacing(6);
    column->addWidget(slotsLabel(QStringLiteral("Approve sends these instead of the draft."), AppTheme::caption(), AppTheme::txtTertiary));
    return block;
}

QWidget* slotsManualPostBlock(ApprovalCard& card, const QJsonObject& row, const QString& status)
{
    QWidget* block = slotsColumn();
    block->setObjectName(QStringLiteral("approvalManualPost"));
    auto* column = static_cast<QVBoxLayout*>(block->layout());
    column->addWidget(approvalProcessedLines(row, status, true));
    column->addSpacing(12);
    QPointer<ApprovalCard> self(&card);
    const bool busy = card.view().busy();
    ApprovalDecisionRowParams none;
    auto* buttons = new QWidget;
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    if (!handedOffWords(row).isEmpty())
        layout->addWidget(slotsQuiet(QStringLiteral("Copy"), [self] { if (self) self->copyHandedOffWords(); }, "approvalCopy"));
    if (const std::optional<OutcomeOpenTarget> target
        = outcomeOpenTarget(PendingActionOutcome::fromRow(row), row.value(QLatin1String("actionType")).toString()))
        layout->addWidget(slotsQuiet(target->label, [self] { if (self) self->run(self->openOutcome()); }, "approvalOutcomeTarget"));
    ElegantRowActionParams posted;
    posted.label = QStringLiteral("Mark as posted");
    posted.busy = busy;
    if (!busy)
        posted.onPressed = [self] {
            if (self)
                self->run(self->markAsPosted());
        };
    auto* mark = ElegantRowAction::primary(posted);
    mark->setObjectName(QStringLiteral("approvalMarkPosted"));
    layout->addWidget(mark);
    column->addWidget(buttons);
    return block;
}

// The settled decision area: the manual post block, else the closed lines.
QWidget* slotsSettledArea(ApprovalCard& card, const SlotsModel& model)
{
    const QJsonObject& row = card.view().row();
    if (awaitsManualPost(row))
        return slotsManualPostBlock(card, row, model.status);
    return approvalProcessedLines(row, model.status, true);
}

QWidget* slotsQuestionAnswers(ApprovalCard& card, const SlotsModel& model)
{
    QPointer<ApprovalCard> self(&card);
    InlineQuestionAnswersParams params;
    params.answerPath = *model.facts.answerPath;
    params.payload = card.view().payload();
    params.alignEnd = true;
    params.onResult = [self](const QuestionAnswerResult& result) {
        if (self)
            self->onQuestionAnswered(result);
    };
    QWidget* answers = InlineQuestionAnswers::create(params);
    if (!answers)
        answers = new QWidget;
    answers->setObjectName(QStringLiteral("question-") + model.id);
    return answers;
}

QWidget* slotsCheckAgain(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    std::function<void()> press;
    if (!card.view().busy())
        press = [self] {
            if (self)
                self->checkAgain();
        };
    return slotsQuiet(QStringLiteral("Check again"), press, "approvalCheckAgain");
}

// The pair buttons of run-all mode.
QList<QWidget*> slotsPairButtons(ApprovalCard& card, const SlotsModel& model)
{
    QList<QWidget*> buttons;
    const ApprovalCardSlotFacts& f = model.facts;
    if (!f.runAll || !f.approvable)
        return buttons;
    const ApprovalCardState& state = card.view();
    const bool enabled = !state.busy() && !f.heldBack && state.timeEdits().has_value();
    QPointer<ApprovalCard> self(&card);
    const QJsonObject payload = state.payload();
    for (const CardPair& pair : f.pairs) {
        std::function<void()> press;
        if (enabled)
            press = [self, pair, title = approvalSuccessTitle(pair.label, model.sends)] {
                if (self)
                    self->run(self->approve(title, QJsonObject { { "pair", QJsonObject { { "verb", pair.verb }, { "thing", pair.thing } } } }));
            };
        auto* button = slotsQuiet(cardPairButtonLabel(pair, cardPairCredits(payload, pair)), press, "approvalPair");
        button->setProperty("verb", pair.verb);
        button->setProperty("thing", pair.thing);
        buttons.append(button);
    }
    return buttons;
}

std::function<void()> slotsRunAll(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    return [self] {
        if (self)
            self->run(self->approve(QStringLiteral("Working on it"), QJsonObject { { "runAll", true } }));
    };
}

std::function<void()> slotsEditInChat(ApprovalCard& card, const SlotsModel& model)
{
    QPointer<ApprovalCard> self(&card);
    return [self, id = model.id, words = model.facts.words, title = model.facts.title] {
        if (self)
            ErrorHooks::guardDetached(openEditInChat(self, id, words, title));
    };
}

std::function<void()> slotsOpenOwnPage(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    return [self] {
        if (self)
            self->run(self->openOwnPage());
    };
}

std::function<void()> slotsDecline(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    return [self] {
        if (self)
            self->run(self->showRejectDialog());
    };
}

std::function<void()> slotsApprove(ApprovalCard& card, const QString& successTitle)
{
    QPointer<ApprovalCard> self(&card);
    return [self, successTitle] {
        if (self)
            self->run(self->approve(successTitle));
    };
}

std::function<void()> slotsWriteTake(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    return [self] {
        if (self)
            self->run(self->writeTake());
    };
}

std::function<void()> slotsHandled(ApprovalCard& card)
{
    QPointer<ApprovalCard> self(&card);
    return [self] {
        if (self)
            self->run(self->handledOutside());
    };
}

// "Open the invoice" for a source labelled "The invoice".
QString slotsOpenSourceLabel(const QString& label)
{
    for (const char* lead : { "The ", "Their ", "Your " }) {
        const QString word = QLatin1String(lead);
        if (label.startsWith(word))
            return QStringLiteral("Open ") + word.toLower() + label.mid(word.size());
    }
    return QStringLiteral("Open ") + label;
}

QWidget* slotsOverflow(ApprovalCard& card, const SlotsModel& model)
{
    const ApprovalCardSlotFacts& f = model.facts;
    const ApprovalCardState& state = card.view();
    QPointer<ApprovalCard> self(&card);
    QList<ApprovalOverflowItem> items;
    if (state.open() && !state.retrying() && !f.answersCard && !f.doorCard)
        items.append({ QStringLiteral("Ask Orlo to change it"), slotsEditInChat(card, model) });
    if (f.handleable)
        items.append({ QStringLiteral("I handled this"), slotsHandled(card) });
    if (!f.conversationId.isEmpty() && card.params().showConversationLinks)
        items.append({ QStringLiteral("Open the conversation"), [self, id = f.conversationId] {
                          if (self)
                              slotsFollow(self, slotsIdRoute(QStringLiteral("/conversation/"), id));
                      } });
    if (model.shown && model.shown->sourceItem && model.shown->sourceItem->route && !model.shown->sourceItem->label.trimmed().isEmpty()
        && approvalSafeRoute(*model.shown->sourceItem->route))
        items.append({ slotsOpenSourceLabel(model.shown->sourceItem->label.trimmed()), [self, route = *model.shown->sourceItem->route] {
                          if (self)
                              slotsFollow(self, approvalSafeRoute(route));
                      } });
    if (!card.params().onOwnPage)
        items.append({ QStringLiteral("Open its page"), [self, id = model.id] {
                          if (self)
                              slotsFollow(self, slotsIdRoute(QStringLiteral("/pending-action/"), id));
                      } });
    auto* overflow = new ApprovalOverflowButton(items, !state.busy());
    overflow->setObjectName(QStringLiteral("approvalOverflow"));
    return overflow;
}

// The hint line over the decision row: the first present of the candidates, in small tertiary text.
QWidget* slotsHintLine(const std::optional<QString>& text, int below, QVBoxLayout* column)
{
    if (!text)
        return nullptr;
    auto* label = slotsLabel(*text, AppTheme::caption(), AppTheme::txtTertiary, "approvalHint");
    label->setAlignment(Qt::AlignRight);
    column->addWidget(label);
    column->addSpacing(below);
    return label;
}

std::optional<QString> slotsFirst(std::initializer_list<std::optional<QString>> candidates)
{
    for (const std::optional<QString>& candidate : candidates)
        if (candidate && !candidate->isEmpty())
            return candidate;
    return std::nullopt;
}

QWidget* slotsFourSlotDecisionArea(ApprovalCard& card, const SlotsModel& model)
{
    const ApprovalCardSlotFacts& f = model.facts;
    ApprovalCardState& state = card.view();
    if (f.settled)
        return slotsSettledArea(card, model);
    if (f.answersCard && !slotsPressesOnly(*model.shown) && f.answerPath)
        return slotsQuestionAnswers(card, model);

    QWidget* area = slotsColumn();
    area->setObjectName(QStringLiteral("approvalDecisionArea"));
    auto* column = static_cast<QVBoxLayout*>(area->layout());
    slotsHintLine(slotsFirst({ f.ownPageDoor ? std::optional<QString>(f.ownPageDoor->line) : std::nullopt, f.blockedReason, f.hint,
                               f.nothingToSend ? std::optional<QString>(QStringLiteral("Nothing to send yet")) : std::nullopt,
                               f.unpickedChoiceLine }),
                  8, column);

    const std::optional<QString> approveWord = slotsAnswerLabel(*model.shown, "approve");
    const std::optional<QString> declineWord = slotsAnswerLabel(*model.shown, "decline");
    ApprovalDecisionRowParams params;
    params.approveEnabled = f.doorCard || f.ownPageDoor ? true : !f.heldBack;
    if (f.doorCard)
        params.label = model.shown->doorWord.value_or(QStringLiteral("Open"));
    else if (approveWord)
        params.label = *approveWord;
    else if (f.ownPageDoor)
        params.label = f.ownPageDoor->label;
    else
        params.label = f.primaryLabel;
    params.approve = slotsApprove(card, approveWord ? QStringLiteral("Noted") : approvalSuccessTitle(f.primaryLabel, model.sends));
    if (card.params().extraActions)
        params.leading = card.params().extraActions(state.editableCardBody());
    if (!f.doorCard && !f.ownPageDoor)
        params.leading += slotsPairButtons(card, model);
    if (card.staleAfterPress())
        params.leading.append(slotsCheckAgain(card));
    params.leading.append(slotsOverflow(card, model));
    if (f.doorCard) {
        QPointer<ApprovalCard> self(&card);
        params.primaryOverride = [self] {
            if (self)
                self->run(self->openDoor());
        };
    } else if (f.ownPageDoor) {
        params.primaryOverride = slotsOpenOwnPage(card);
    } else if (f.runAll) {
        params.primaryOverride = slotsRunAll(card);
    }
    params.decline = slotsDecline(card);
    if (f.openOnly)
        params.openConversation = slotsEditInChat(card, model);
    params.approvable = f.approvable;
    params.declineLabel = declineWord ? *declineWord : (f.doorCard ? QStringLiteral("Dismiss") : QStringLiteral("Decline"));
    params.plainDecline = !declineWord;
    params.onWriteTake = slotsWriteTake(card);
    column->addWidget(approvalDecisionRow(state, params));
    return area;
}

QWidget* slotsFourSlot(ApprovalCard& card, const SlotsModel& model)
{
    const ApprovalCardSlotFacts& f = model.facts;
    ApprovalCardState& state = card.view();
    const QJsonObject& row = state.row();
    ApprovalCardDSlotsInputs inputs;
    inputs.state = &state;
    inputs.card = *model.shown;
    inputs.headline = f.title;
    inputs.inset = int(card.params().inset);
    QPointer<ApprovalCard> self(&card);
    inputs.onChanged = [self] {
        if (self)
            self->rebuild();
    };
    inputs.host.fullLetter = card.params().onOwnPage;
    inputs.host.workingsOpenAtFirst = card.params().onOwnPage;
    inputs.host.showHeadline = card.params().showHeadline;
    inputs.host.hideFieldKeys = card.params().hideFieldKeys;
    inputs.host.showSource = card.params().showSource;
    inputs.host.open = state.open();
    if (f.chipShown && model.status != QLatin1String("PENDING"))
        inputs.statusChip = approvalStatusChip(model.status, model.sends);
    if (const std::optional<QString> failure = prepareFailureLine(row))
        inputs.notices.append(CardEditorHooks::buildEditRefusal(*failure));
    if (const std::optional<QString> refusal = editRefusalLine(row))
        inputs.notices.append(CardEditorHooks::buildEditRefusal(*refusal));
    if (state.retrying())
        inputs.retryNotice = approvalRetryNotice(row);
    inputs.decisionArea = slotsFourSlotDecisionArea(card, model);

    // One layout per row id: its folds and an edit in progress outlive the rebuild.
    const QString key = QStringLiteral("card-d-") + model.id;
    if (auto* existing = card.findChild<ApprovalCardDSlots*>(key)) {
        existing->setInputs(std::move(inputs));
        existing->setParent(nullptr);
        return existing;
    }
    auto* fourSlots = new ApprovalCardDSlots(std::move(inputs));
    fourSlots->setObjectName(key);
    return fourSlots;
}

// ---- classic layout

QWidget* slotsHeader(ApprovalCard& card, const SlotsModel& model)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("approvalHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const TextStyle style = AppTheme::headingSmall().withSize(card.params().compact ? 17 : 20).withWeight(600);
    row->addWidget(slotsLabel(model.facts.title, style, AppTheme::txtPrimary, "approvalTitle"), 1);
    if (model.facts.chipShown)
        row->addWidget(approvalStatusChip(model.status, model.sends), 0, Qt::AlignTop);
    return header;
}

QWidget* slotsWhyBox(ApprovalCard& card, const SlotsModel& model, const std::optional<QString>& summary)
{
    const ApprovalCardSlotFacts& f = model.facts;
    QWidget* inner = slotsColumn();
    auto* column = static_cast<QVBoxLayout*>(inner->layout());
    const QChar ruleIcon = AppIcons::forActionIconKey(QStringLiteral("rule"));
    bool above = false;
    if (!f.rulesLine.isEmpty()) {
        column->addWidget(slotsWhyLine(ruleIcon, f.rulesLine, {}, "approvalRulesLine"));
        above = true;
    }
    if (!f.decisionLinks.isEmpty()) {
        if (above)
            column->addSpacing(8);
        if (f.decisionLinks.size() == 1) {
            const ApprovalDecisionLink link = f.decisionLinks.first();
            QPointer<ApprovalCard> self(&card);
            std::function<void()> open;
            if (!card.view().busy())
                open = [self, id = link.id] {
                    if (self)
                        slotsFollow(self, slotsIdRoute(QStringLiteral("/decisions/"), id));
                };
            column->addWidget(slotsWhyLine(ruleIcon, QStringLiteral("From your decision '") + link.label + QLatin1Char('\''), open,
                                           "approvalDecisionLink"));
        } else {
            column->addWidget(slotsWhyLine(ruleIcon, QStringLiteral("From %1 of your decisions").arg(f.decisionLinks.size()), {},
                                           "approvalDecisionLink"));
        }
        above = true;
    }
    if (summary) {
        if (above)
            column->addSpacing(8);
        column->addWidget(slotsWhyLine(QChar(AppIcons::kInfo), *summary, {}, "approvalWhySummary"));
    }
    auto* box = new SlotsWhyFrame(inner);
    box->setObjectName(QStringLiteral("approvalWhyBox"));
    return box;
}

QWidget* slotsAskBody(ApprovalCard& card, const SlotsModel& model)
{
    ApprovalCardState& state = card.view();
    QWidget* body = slotsColumn();
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    AskCardArgs args;
    args.ask = *model.view.ask();
    args.busy = state.busy();
    if (!card.staleAfterPress()) {
        QPointer<ApprovalCard> self(&card);
        const bool native = model.view.nativeAsk().has_value();
        const AskV2 ask = *model.view.ask();
        args.onSubmit = [self, native, ask](AskAnswers answers) -> QCoro::Task<bool> {
            if (!self)
                return []() -> QCoro::Task<bool> { co_return false; }();
            return self->answerAsk(ask, answers, native);
        };
    }
    auto* ask = new AskCard(args);
    ask->setObjectName(QStringLiteral("approvalAskCard"));
    column->addWidget(ask);
    if (card.staleAfterPress()) {
        column->addSpacing(8);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(slotsLabel(QStringLiteral("Your answer may have landed. Check again before answering twice."), AppTheme::bodySmall(),
                                  AppTheme::txtSecondary, "approvalStaleAnswer"),
                       1);
        row->addWidget(slotsCheckAgain(card));
        column->addLayout(row);
    }
    return body;
}

QWidget* slotsWordsBody(ApprovalCard& card, const SlotsModel& model, bool whyBox)
{
    const ApprovalCardSlotFacts& f = model.facts;
    const AgentInterruptView& view = model.view;
    const bool cannotShow = view.hasUnknownKind() && !view.isTerminal();
    const bool inConversation = !cannotShow && view.mustAnswerInConversation();
    if (f.words.trimmed().isEmpty() && f.typedWords.isEmpty() && !f.blockedReason && !view.hasUnknownKind() && !view.mustAnswerInConversation())
        return nullptr;
    QWidget* body = slotsColumn();
    body->setObjectName(QStringLiteral("approvalWords"));
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    const bool hasWords = !f.words.trimmed().isEmpty();
    if (f.blockedReason && (hasWords || !f.typedWords.isEmpty())) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("Worth knowing first")));
        column->addSpacing(8);
        column->addWidget(slotsLabel(*f.blockedReason, AppTheme::bodyMedium(), AppTheme::txtBody, "approvalBlockedReason"));
        column->addSpacing(16);
    }
    if (!f.typedWords.isEmpty()) {
        column->addWidget(slotsTypedDraftBlock(f.typedWords));
    } else if (hasWords) {
        if (!f.questionRow && !f.settled) {
            column->addWidget(new ElegantSectionLabel(QStringLiteral("If you approve")));
            column->addSpacing(12);
        }
        column->addWidget(slotsLabel(f.words.trimmed(), AppTheme::bodyMedium(), AppTheme::txtBody, "approvalWordsText"));
    } else if (f.blockedReason) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("Why there is no draft")));
        column->addSpacing(12);
        column->addWidget(slotsLabel(*f.blockedReason, AppTheme::bodyMedium(), AppTheme::txtBody, "approvalBlockedReason"));
    }
    if (cannotShow) {
        column->addSpacing(12);
        column->addWidget(slotsLabel(QStringLiteral("This version of the app cannot show this question yet. Please update the app to answer it."),
                                     AppTheme::bodyMedium(), AppTheme::txtSecondary, "approvalCannotShow"));
    } else if (inConversation) {
        column->addSpacing(12);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(slotsLabel(f.conversationId.isEmpty() ? QStringLiteral("Orlo could not show the choices here.")
                                                             : QStringLiteral("Your choices are in the conversation."),
                                  AppTheme::bodyMedium(), AppTheme::txtSecondary, "approvalChoicesElsewhere"),
                       1);
        if (!f.conversationId.isEmpty() && whyBox && card.params().showConversationLinks)
            row->addWidget(slotsConversationDoor(card, f.conversationId));
        column->addLayout(row);
    }
    return body;
}

QWidget* slotsClassicDecisionArea(ApprovalCard& card, const SlotsModel& model)
{
    const ApprovalCardSlotFacts& f = model.facts;
    ApprovalCardState& state = card.view();
    if (f.settled)
        return slotsSettledArea(card, model);
    if (f.answerPath)
        return slotsQuestionAnswers(card, model);
    if (f.connectorReview) {
        QPointer<ApprovalCard> self(&card);
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        ElegantRowActionParams params;
        params.label = state.retrying() ? QStringLiteral("Try again") : QStringLiteral("Review suggestions");
        if (!state.busy())
            params.onPressed = [self] {
                if (self)
                    self->run(self->openConnectorReview());
            };
        auto* action = ElegantRowAction::primary(params);
        action->setObjectName(QStringLiteral("approvalPrimary"));
        row->addWidget(action);
        return withApprovalRetryNotice(state, holder);
    }
    if (f.questionRow)
        return nullptr;

    QWidget* area = slotsColumn();
    area->setObjectName(QStringLiteral("approvalDecisionArea"));
    auto* column = static_cast<QVBoxLayout*>(area->layout());
    const QString waiting = state.retrying() ? QString() : approvalWaitingLine(state.row(), card.clock().now());
    if (!waiting.isEmpty()) {
        column->addWidget(slotsLabel(waiting, AppTheme::caption(), AppTheme::txtTertiary, "approvalWaitingLine"));
        column->addSpacing(12);
    }
    slotsHintLine(slotsFirst({ f.ownPageDoor ? std::optional<QString>(f.ownPageDoor->line) : std::nullopt, f.hint,
                               f.nothingToSend ? std::optional<QString>(QStringLiteral("Nothing to send yet")) : std::nullopt,
                               f.unpickedChoiceLine }),
                  12, column);
    ApprovalDecisionRowParams params;
    params.approveEnabled = f.ownPageDoor ? true : !f.heldBack;
    params.label = f.ownPageDoor ? f.ownPageDoor->label : f.primaryLabel;
    params.approve = slotsApprove(card, state.isSenderCheck() ? QStringLiteral("Noted") : approvalSuccessTitle(f.primaryLabel, model.sends));
    if (card.params().extraActions)
        params.leading = card.params().extraActions(state.editableCardBody());
    if (!f.ownPageDoor)
        params.leading += slotsPairButtons(card, model);
    if (card.staleAfterPress())
        params.leading.append(slotsCheckAgain(card));
    if (f.ownPageDoor)
        params.primaryOverride = slotsOpenOwnPage(card);
    else if (f.runAll)
        params.primaryOverride = slotsRunAll(card);
    params.decline = slotsDecline(card);
    if (f.openOnly)
        params.openConversation = slotsEditInChat(card, model);
    params.approvable = f.approvable;
    params.declineLabel = state.isSenderCheck() ? state.senderCheckDeclineLabel() : QStringLiteral("Decline");
    if (f.handleable)
        params.onHandled = slotsHandled(card);
    params.onWriteTake = slotsWriteTake(card);
    column->addWidget(approvalDecisionRow(state, params));
    return withApprovalRetryNotice(state, area);
}

QList<QWidget*> slotsClassic(ApprovalCard& card, const SlotsModel& model)
{
    const ApprovalCardSlotFacts& f = model.facts;
    ApprovalCardState& state = card.view();
    const ApprovalCardParams& params = card.params();
    QList<QWidget*> blocks;
    if (params.showHeadline)
        blocks.append(slotsHeader(card, model));

    std::optional<QString> summary;
    if (params.flat)
        if (const std::optional<CardV1> orlo = state.orloCard(); orlo && orlo->summary && !orlo->summary->trimmed().isEmpty())
            summary = orlo->summary->trimmed();
    const bool whyDrawn = f.whyBox || summary;
    if (whyDrawn) {
        blocks.append(slotsWhyBox(card, model, summary));
    } else if (!f.conversationId.isEmpty() && params.showConversationLinks) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("approvalConversationLine"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(slotsLabel(QStringLiteral("You asked for this in the conversation."), AppTheme::bodySmall(), AppTheme::txtSecondary), 1);
        row->addWidget(slotsConversationDoor(card, f.conversationId));
        blocks.append(line);
    }

    QPointer<ApprovalCard> self(&card);
    if (model.view.ask() && !f.settled) {
        blocks.append(slotsAskBody(card, model));
    } else if (QWidget* block = approvalCardBlock(
                   state, true,
                   [self] {
                       if (self)
                           self->rebuild();
                   },
                   false, params.hideFieldKeys, params.flat)) {
        if (f.typedWords.isEmpty()) {
            blocks.append(block);
        } else {
            QWidget* body = slotsColumn();
            auto* column = static_cast<QVBoxLayout*>(body->layout());
            column->addWidget(block);
            column->addSpacing(12);
            column->addWidget(slotsTypedDraftBlock(f.typedWords));
            blocks.append(body);
        }
    } else if (QWidget* words = slotsWordsBody(card, model, f.whyBox)) {
        blocks.append(words);
    }
    if (QWidget* area = slotsClassicDecisionArea(card, model))
        blocks.append(area);

    const int side = int(params.inset);
    const int vertical = params.compact ? 12 : side;
    QList<QWidget*> padded;
    for (QWidget* block : blocks) {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(side, vertical, side, vertical);
        layout->addWidget(block);
        padded.append(holder);
    }
    return padded;
}

QWidget* slotsFramed(QWidget* child, bool framed)
{
    if (!framed)
        return child;
    ElegantCardParams params;
    params.padding = QMargins();
    params.elevation = ElegantElevation::standard;
    params.radius = 6;
    auto* frame = new ElegantCard(params);
    frame->setObjectName(QStringLiteral("approvalCardFrame"));
    frame->setChild(child);
    return frame;
}

} // namespace

ApprovalCardSlotFacts approvalCardSlotFacts(const ApprovalCard& card)
{
    return slotsModelOf(card).facts;
}

QWidget* buildApprovalCardSlots(ApprovalCard& card)
{
    ApprovalCardState& state = card.view();
    const ApprovalCardParams& params = card.params();
    QWidget* content = slotsColumn();
    content->setObjectName(QStringLiteral("approvalCardSlots"));
    auto* outer = static_cast<QVBoxLayout*>(content->layout());
    if (state.row().isEmpty()) {
        QWidget* placeholder = slotsColumn();
        placeholder->layout()->setContentsMargins(20, 20, 20, 20);
        if (const std::optional<QString> error = card.readError()) {
            placeholder->layout()->addWidget(slotsLabel(*error, AppTheme::bodyMedium(), AppTheme::txtSecondary, "approvalCardReadError"));
        } else {
            ShimmerLoaderParams shimmer;
            shimmer.height = 72;
            shimmer.radius = 6;
            auto* bar = new ShimmerLoader(shimmer);
            bar->setObjectName(QStringLiteral("approvalCardPlaceholder"));
            placeholder->layout()->addWidget(bar);
        }
        outer->addWidget(slotsFramed(placeholder, !params.flat));
        return content;
    }

    const SlotsModel model = slotsModelOf(card);
    QList<QWidget*> blocks;
    if (model.facts.fourSlot)
        blocks.append(slotsFourSlot(card, model));
    else
        blocks = slotsClassic(card, model);

    QWidget* column = slotsColumn();
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0 && params.dividers)
            layout->addWidget(new ElegantRidge);
        layout->addWidget(blocks[i]);
    }
    // Given more height than it needs, the card keeps its blocks at the top instead of spreading them.
    layout->addStretch(1);
    if (card.loading()) {
        auto* dim = new QGraphicsOpacityEffect(column);
        dim->setOpacity(0.7);
        column->setGraphicsEffect(dim);
    }
    const std::optional<CardV1> shown = state.orloCard() ? state.orloCard() : state.rowCard();
    const bool framed = !params.flat || (shown && shown->bodyKind && !params.keepFlat);
    outer->addWidget(slotsFramed(column, framed));
    return content;
}

std::optional<QString> approvalRulesLine(const QJsonObject& payload)
{
    const QJsonValue rules = payload.value(QLatin1String("rules"));
    if (!rules.isArray())
        return std::nullopt;
    QStringList names;
    for (const QJsonValue& entry : rules.toArray()) {
        if (!entry.isObject())
            continue;
        const QString name = slotsText(entry.toObject().value(QLatin1String("name"))).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() == 1)
        return QStringLiteral("From your decision '") + names.first() + QLatin1Char('\'');
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('\'') + name + QLatin1Char('\''));
    const QString last = quoted.takeLast();
    return QStringLiteral("From your decisions ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QList<ApprovalDecisionLink> approvalDecisionLinks(const QJsonObject& row, const QJsonObject& payload)
{
    const QJsonValue labels = row.value(QLatin1String("decisionLabels"));
    if (payload.value(QLatin1String("rules")).isArray() || payload.value(QLatin1String("rule")).isObject() || !labels.isObject())
        return {};
    QStringList ids;
    const QString first = slotsText(payload.value(QLatin1String("decisionId"))).trimmed();
    if (!first.isEmpty())
        ids.append(first);
    for (const QJsonValue& entry : payload.value(QLatin1String("contributingDecisionIds")).toArray()) {
        const QString id = slotsText(entry).trimmed();
        if (!id.isEmpty() && !ids.contains(id))
            ids.append(id);
    }
    QList<ApprovalDecisionLink> links;
    for (const QString& id : ids) {
        const QString label = slotsText(labels.toObject().value(id)).trimmed();
        if (!label.isEmpty())
            links.append({ id, label });
    }
    return links;
}

QString approvalSuccessTitle(const QString& label, bool sends)
{
    if (label == QLatin1String("Mark done"))
        return QStringLiteral("Marked done");
    return sends ? QStringLiteral("Sent") : QStringLiteral("Approved");
}
