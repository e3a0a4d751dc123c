#include "widgets/interrupts/hitl_interrupt_card.h"

#include "models/proposals/blueprint_key.h"
#include "models/interrupts/broadcast_batch_approval_payload_v1.h"
#include "models/interrupts/connection_prerequisite_ask.h"
#include "services/chat/chat_service.h"
#include "state/app_lifecycle.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/circular_loader.h"
#include "theme/orlo_tokens.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_hitl_card.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"
#include "widgets/chat/chat_row_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kHitlCardPadding = 16;
constexpr int kHitlPillMinWidth = 96;
constexpr int kHitlSpinnerSize = 16;

const QString& hitlApproveAction()
{
    static const QString action = QStringLiteral("APPROVE");
    return action;
}

const QString& hitlRejectAction()
{
    static const QString action = QStringLiteral("REJECT");
    return action;
}

void hitlLog(const QString& text)
{
    qCDebug(lcHitl).noquote() << QStringLiteral("[HITLInterruptCard] ") + text;
}

ChatRowLabel* hitlLine(const QString& text, ChatRowLabel::Style style, ChatRowLabel::ColorToken color, const char* name)
{
    auto* label = new ChatRowLabel(text, style, std::move(color));
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A quiet text action in the secondary text colour; disabled while it has no action.
TextActionButton* hitlQuietAction(const QString& label, const char* name)
{
    auto* button = new TextActionButton;
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(label);
    auto* text = new ChatRowLabel(label, { 13, 500 }, [](const QWidget* c) { return AppTheme::txtSecondary(c); });
    text->setAlignment(Qt::AlignCenter);
    button->setChild(text);
    return button;
}

void hitlSetQuietAction(TextActionButton* button, std::function<void()> action)
{
    if (!button)
        return;
    TextActionButtonParams params = button->params();
    params.onPressed = std::move(action);
    button->setParams(params);
}

// The hairline above a card's answers.
class HitlSeparator : public QWidget {
public:
    HitlSeparator() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::hitlSeparatorColor(this));
    }
};

// The closed note line: a small icon and "Add a note" (or "Note added — tap to edit").
class HitlNoteToggle : public PressableWidget {
public:
    HitlNoteToggle(std::function<void()> toggle, ChatRowLabel* text)
        : toggle_(std::move(toggle))
    {
        setObjectName(QStringLiteral("hitlNoteToggle"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kXs, OrloSpacing::kXs);
        row->setSpacing(OrloSpacing::kSm);
        row->addSpacing(18);
        row->addWidget(text, 1);
    }

protected:
    void trigger() override
    {
        if (toggle_)
            toggle_();
    }
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            paintPressWash(painter, OrloRadius::kXs);
            const QRectF icon(OrloSpacing::kXs, (height() - 14) / 2.0, 14, 14);
            AppIcons::paintGlyph(painter, icon, AppIcons::forActionIconKey(QStringLiteral("note")), 13, AppTheme::txtSecondary(this));
        }
        PressableWidget::paintEvent(event);
    }

private:
    std::function<void()> toggle_;
};

// The instruction field of the refinement prompt.
QCoro::Task<std::optional<QString>> hitlPromptForRefinement(QWidget* context)
{
    auto controller = std::make_shared<TextEditingController>();
    ElegantTextFieldParams params;
    params.controller = controller.get();
    params.hint = QStringLiteral("e.g. warmer colours, a bolder headline");
    params.minLines = 3;
    params.maxLines = 6;
    params.keyboardType = ElegantKeyboardType::multiline;
    params.textCapitalization = ElegantCapitalization::sentences;
    params.autofocus = true;
    ElegantConfirmOptions options;
    options.bodyWidget = new ElegantTextField(params);
    options.cancelLabel = QStringLiteral("Cancel");
    const std::optional<bool> confirmed = co_await showElegantConfirm(QStringLiteral("Send"), context,
                                                                       QStringLiteral("What would you like different?"), options);
    const QString text = controller->text().trimmed();
    if (!confirmed.value_or(false) || text.isEmpty())
        co_return std::nullopt;
    co_return text;
}

// A value of a payload item: from its `blueprint` when that holds the key, else from the item; undefined
// when neither has it.
QJsonValue hitlItemValue(const QJsonObject& item, const QString& key)
{
    const QJsonValue blueprint = item.value(blueprintKey());
    if (blueprint.isObject() && blueprint.toObject().contains(key))
        return blueprint.toObject().value(key);
    return item.value(key);
}

void hitlTakeReasons(const QJsonObject& item, const std::optional<QJsonObject>& edited, QStringList& lines, QSet<QString>& seen)
{
    const QJsonObject why = item.value(QStringLiteral("why")).toObject();
    const QJsonValue poster = item.value(QStringLiteral("poster"));
    const bool pictureChosen = poster.isObject() && !poster.toObject().value(QStringLiteral("pictureChoice")).isNull()
        && !poster.toObject().value(QStringLiteral("pictureChoice")).isUndefined();
    for (auto it = why.begin(); it != why.end(); ++it) {
        if (it.key() == QLatin1String("photoOverrideArtifactId") && pictureChosen)
            continue;
        if (edited) {
            const QJsonValue editedValue = hitlItemValue(*edited, it.key());
            if (!editedValue.isNull() && !editedValue.isUndefined() && editedValue != hitlItemValue(item, it.key()))
                continue;
        }
        if (!it.value().isString())
            continue;
        const QString reason = it.value().toString().trimmed();
        if (reason.isEmpty() || seen.contains(reason))
            continue;
        seen.insert(reason);
        lines.append(reason);
    }
}

} // namespace

HitlCardHooks& HitlCardHooks::instance()
{
    static HitlCardHooks hooks;
    return hooks;
}

// ---- HitlPillButton ----

HitlPillButton::HitlPillButton(const QString& label, bool primary, QWidget* parent)
    : PressableWidget(parent)
    , label_(label)
    , primary_(primary)
{
    setAccessibleName(label);
    setText(label);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CircularLoaderParams params;
    params.size = kHitlSpinnerSize;
    params.color = primary ? AppTheme::color(this, OrloColor::inkOnAccent) : AppTheme::accent();
    spinner_ = new CircularLoader(params, this);
    spinner_->hide();
}

void HitlPillButton::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    spinner_->setVisible(loading);
    update();
}

void HitlPillButton::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    if (!action_)
        clearPointerState();
    update();
}

QSize HitlPillButton::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return { std::max(kHitlPillMinWidth, QFontMetrics(font).horizontalAdvance(label_) + 2 * OrloSpacing::kXl), kHeight };
}

QSize HitlPillButton::minimumSizeHint() const { return { kHitlPillMinWidth, kHeight }; }

void HitlPillButton::trigger()
{
    if (action_)
        action_();
}

void HitlPillButton::resizeEvent(QResizeEvent* event)
{
    PressableWidget::resizeEvent(event);
    spinner_->setGeometry((width() - kHitlSpinnerSize) / 2, (height() - kHitlSpinnerSize) / 2, kHitlSpinnerSize, kHitlSpinnerSize);
}

void HitlPillButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    const bool enabled = hasAction() || loading_;
    QColor accent = AppTheme::accent();
    if (!enabled)
        accent.setAlphaF(0.45);
    if (primary_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
    } else {
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, radius, radius);
    if (isHovered() || isPressed())
        paintPressWash(painter, radius);
    if (!loading_) {
        QFont font = this->font();
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(primary_ ? AppTheme::color(this, OrloColor::inkOnAccent) : accent);
        painter.drawText(rect(), Qt::AlignCenter, painter.fontMetrics().elidedText(label_, Qt::ElideRight, width() - 2 * OrloSpacing::kLg));
    }
    painter.end();
    PressableWidget::paintEvent(event);
}

// ---- HITLInterruptCard: readers ----

std::optional<QString> HITLInterruptCard::operatorNoteOf(const QString& note)
{
    const QString trimmed = note.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> HITLInterruptCard::resumeAddressOf(const Message& message)
{
    const QJsonValue address = message.meta(QStringLiteral("resumeAddress"));
    if (!address.isString() || address.toString().isEmpty())
        return std::nullopt;
    return address.toString();
}

bool HITLInterruptCard::asksToChooseDefault(ChatPayloadKind kind, const Message& message)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    return kind == ChatPayloadKind::connectionPrerequisiteV1 && payload.isObject()
        && connectionPrerequisiteAskOf(payload.toObject()) == ConnectionPrerequisiteAsk::chooseDefault;
}

bool HITLInterruptCard::isConnectKind(ChatPayloadKind kind, const Message& message)
{
    if (kind == ChatPayloadKind::connectionPrerequisiteV1)
        return true;
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    return kind == ChatPayloadKind::sourceAdapterPrerequisiteV1 && payload.isObject()
        && payload.toObject().value(QStringLiteral("adapterKind")).toString().toLower() == QLatin1String("connection");
}

std::optional<QString> HITLInterruptCard::rawConnectIdentifier(ChatPayloadKind kind, const Message& message)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    if (!payload.isObject())
        return std::nullopt;
    const QJsonValue value = payload.toObject().value(kind == ChatPayloadKind::connectionPrerequisiteV1 ? QStringLiteral("provider")
                                                                                                       : QStringLiteral("channelLabel"));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool HITLInterruptCard::isSinglePostBroadcast(ChatPayloadKind kind, const Message& message)
{
    if (kind != ChatPayloadKind::broadcastBatchApprovalV1)
        return false;
    const auto payload = BroadcastBatchApprovalPayloadV1::fromPayloadValue(message.meta(QStringLiteral("payload")));
    return payload && payload->isSinglePost();
}

QString HITLInterruptCard::chooseDefaultRoute(const Message& message)
{
    const QJsonValue payload = message.meta(QStringLiteral("payload"));
    const QString address = payload.toObject().value(QStringLiteral("oauthInitiateUrl")).toString().trimmed();
    // Only a settings page of this application; anything else the payload names goes to the defaults.
    if (address.startsWith(QLatin1String("/settings/")) && address.size() > int(qstrlen("/settings/")))
        return address;
    return QStringLiteral("/settings/defaults");
}

Message HITLInterruptCard::messageWithRestoredEdits(const Message& message, const std::optional<QJsonArray>& restored)
{
    const QJsonValue payloadValue = message.meta(QStringLiteral("payload"));
    if (!restored || restored->isEmpty() || !payloadValue.isArray() || payloadValue.toArray().isEmpty())
        return message;
    const QJsonArray payload = payloadValue.toArray();
    QJsonArray merged;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const QJsonValue item = payload.at(i);
        if (!item.isObject() || i >= restored->size() || !restored->at(i).isObject()) {
            merged.append(item);
            continue;
        }
        QJsonObject edits = restored->at(i).toObject();
        QJsonObject copy = item.toObject();
        if (edits.contains(QStringLiteral("effort"))) {
            copy.insert(QStringLiteral("effort"), edits.value(QStringLiteral("effort")));
            edits.remove(QStringLiteral("effort"));
        }
        QJsonObject blueprint = copy.value(blueprintKey()).toObject();
        for (auto it = edits.begin(); it != edits.end(); ++it)
            blueprint.insert(it.key(), it.value());
        copy.insert(blueprintKey(), blueprint);
        merged.append(copy);
    }
    QJsonObject metadata = message.metadata.value_or(QJsonObject());
    metadata.insert(QStringLiteral("payload"), merged);
    Message result = message;
    result.metadata = metadata;
    return result;
}

QStringList HITLInterruptCard::reasonLines(const QJsonValue& proposed, const QJsonValue& edited)
{
    QStringList lines;
    QSet<QString> seen;
    if (proposed.isArray()) {
        const QJsonArray items = proposed.toArray();
        const QJsonArray editedItems = edited.toArray();
        const bool editedLongEnough = edited.isArray() && editedItems.size() >= items.size();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items.at(i).isObject())
                continue;
            std::optional<QJsonObject> editedItem;
            if (editedLongEnough && editedItems.at(i).isObject())
                editedItem = editedItems.at(i).toObject();
            hitlTakeReasons(items.at(i).toObject(), editedItem, lines, seen);
        }
    } else if (proposed.isObject()) {
        hitlTakeReasons(proposed.toObject(), edited.isObject() ? std::optional(edited.toObject()) : std::nullopt, lines, seen);
    }
    return lines;
}

// ---- HITLInterruptCard: the card ----

HITLInterruptCard::HITLInterruptCard(Message message, ChatPayloadKind kind, ChatService* chat, HitlCardEnvironment environment,
                                     QWidget* parent)
    : QWidget(parent)
    , message_(std::move(message))
    , kind_(kind)
    , chat_(chat)
    , drafts_(environment.preferences, environment.clock)
    , controller_(std::make_shared<HitlPayloadController>())
    , noteController_(new TextEditingController(QString(), this))
{
    setObjectName(QStringLiteral("hitlInterruptCard"));
    restoreDraft();
    build();
    if (chat_)
        connect(chat_, &ChangeNotifier::changed, this, &HITLInterruptCard::refresh);
    AppLifecycle* lifecycle = environment.lifecycle ? environment.lifecycle : &AppLifecycle::instance();
    connect(lifecycle, &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::paused || state == AppLifecycleState::inactive)
            saveDraft(true);
    });
    connect(noteController_, &TextEditingController::changed, this, [this] {
        if (noteClosedText_)
            refresh();
    });
    refresh();
}

HITLInterruptCard::~HITLInterruptCard()
{
    saveDraft(false);
}

std::shared_ptr<const PayloadKindEntry> HITLInterruptCard::entry() const
{
    return PayloadKindRegistry::instance().lookup(kind_);
}

QString HITLInterruptCard::interruptId() const { return message_.interruptId.value_or(message_.id); }

bool HITLInterruptCard::isWaiting() const
{
    return !submitting_ && !connecting_ && chat_ && (chat_->isSending() || chat_->isStreaming());
}

HITLInterruptCard::Situation HITLInterruptCard::situation() const
{
    if (!entry())
        return Situation::unhandled;
    if (kind_ == ChatPayloadKind::broadcastBatchApprovalV1 && !isSinglePostBroadcast(kind_, message_))
        return Situation::reviewInGrid;
    if (isWaiting())
        return Situation::waiting;
    if (isConnectKind(kind_, message_))
        return asksToChooseDefault(kind_, message_) ? Situation::chooseDefault : Situation::connect;
    if (kind_ == ChatPayloadKind::broadcastBatchApprovalV1)
        return Situation::singlePostBroadcast;
    return Situation::regular;
}

QString HITLInterruptCard::headerText() const
{
    if (!entry())
        return {};
    return isWaiting() ? QStringLiteral("NEXT UP") : QStringLiteral("APPROVAL NEEDED");
}

QString HITLInterruptCard::followUpText() const
{
    return followUp_ && followUp_->isVisibleTo(this) ? followUp_->text() : QString();
}

void HITLInterruptCard::restoreDraft()
{
    const auto draft = drafts_.load(interruptId());
    if (!draft)
        return;
    if (draft->note && noteController_->text().isEmpty() && !draft->note->isEmpty()) {
        noteController_->setText(*draft->note);
        noteOpen_ = true;
    }
    restoredEdits_ = draft->editedPayload;
}

void HITLInterruptCard::build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, OrloSpacing::kMd, 0, OrloSpacing::kMd);
    outer->setSpacing(0);
    const auto found = entry();
    if (!found) {
        auto* line = hitlLine(QStringLiteral("(unhandled payload kind: %1)").arg(toWire(kind_)), { 13, 400, true },
                              [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "hitlUnhandled");
        outer->addWidget(line);
        return;
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kMd);
    header_ = hitlLine(QStringLiteral("APPROVAL NEEDED"), { 11, 700, false, 1.2 }, [](const QWidget* c) { return AppTheme::hitlHeaderColor(c); },
                       "hitlHeader");
    column->addWidget(header_);

    const Message shown = messageWithRestoredEdits(message_, restoredEdits_);
    QWidget* body = nullptr;
    try {
        body = found->renderBody(this, shown, *controller_);
    } catch (const std::exception& error) {
        hitlLog(QStringLiteral("body of %1 failed: %2").arg(toWire(kind_), QString::fromUtf8(error.what())));
    }
    if (body)
        column->addWidget(body);

    reasons_ = reasonLines(message_.meta(QStringLiteral("payload")), shown.meta(QStringLiteral("payload")));
    if (!reasons_.isEmpty()) {
        auto* reasons = new QWidget;
        reasons->setObjectName(QStringLiteral("hitlReasons"));
        auto* lines = new QVBoxLayout(reasons);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(OrloSpacing::kXs);
        for (const QString& reason : reasons_) {
            auto* row = new QHBoxLayout;
            row->setSpacing(OrloSpacing::kSm);
            auto* icon = hitlLine(QString(QChar(AppIcons::kInfo)), { 12, 400 }, [](const QWidget* c) { return AppTheme::txtTertiary(c); }, "hitlReasonIcon");
            icon->setFont(AppIcons::glyphFont(12));
            icon->setWordWrap(false);
            row->addWidget(icon, 0, Qt::AlignTop);
            row->addWidget(hitlLine(reason, { 12, 400 }, [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "hitlReason"), 1);
            lines->addLayout(row);
        }
        column->addWidget(reasons);
    }

    lower_ = new QWidget;
    auto* lower = new QVBoxLayout(lower_);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(OrloSpacing::kMd);
    lower->addWidget(new HitlSeparator);

    noteClosedText_ = hitlLine(QString(), { 13, 500 }, [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "hitlNoteLine");
    noteClosed_ = new HitlNoteToggle([this] { setNoteOpen(true); }, noteClosedText_);
    lower->addWidget(noteClosed_);
    noteOpenBox_ = new QWidget;
    auto* noteColumn = new QVBoxLayout(noteOpenBox_);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(OrloSpacing::kXs);
    ElegantTextFieldParams noteParams;
    noteParams.controller = noteController_;
    noteParams.hint = QStringLiteral("Anything I should keep in mind on this one?");
    noteParams.minLines = 2;
    noteParams.maxLines = 4;
    noteParams.maxLength = kNoteMaxLength;
    noteParams.keyboardType = ElegantKeyboardType::multiline;
    noteParams.textCapitalization = ElegantCapitalization::sentences;
    noteField_ = new ElegantTextField(noteParams);
    noteField_->setObjectName(QStringLiteral("hitlNoteField"));
    noteField_->setAccessibleName(QStringLiteral("Note to Orlo"));
    noteColumn->addWidget(noteField_);
    hideNote_ = hitlQuietAction(QStringLiteral("Hide note"), "hitlHideNote");
    noteColumn->addWidget(hideNote_, 0, Qt::AlignLeft);
    lower->addWidget(noteOpenBox_);

    waitingLine_ = hitlLine(QStringLiteral("Finishing the last one. This will be ready in a moment."), { 13, 400, true },
                            [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "hitlWaitingLine");
    lower->addWidget(waitingLine_);

    answers_ = new QWidget;
    answers_->setObjectName(QStringLiteral("hitlAnswers"));
    lower->addWidget(answers_);
    if (isConnectKind(kind_, message_))
        buildConnectRow(asksToChooseDefault(kind_, message_));
    else
        buildActionRow(isSinglePostBroadcast(kind_, message_));
    column->addWidget(lower_);

    // The frame's own shadow needs a parent at construction.
    auto* frame = new ElegantHitlCard(content, QMargins(kHitlCardPadding, kHitlCardPadding, kHitlCardPadding, kHitlCardPadding), this);
    frame->setObjectName(QStringLiteral("hitlFrame"));
    frame_ = frame;
    outer->addWidget(frame_);
    dimming_ = new QGraphicsOpacityEffect(frame_);
    dimming_->setOpacity(1.0);
    dimming_->setEnabled(false);
    frame_->setGraphicsEffect(dimming_);
}

void HITLInterruptCard::buildActionRow(bool singlePost)
{
    auto* column = new QVBoxLayout(answers_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(OrloSpacing::kMd);
    approveButton_ = new HitlPillButton(singlePost ? QStringLiteral("Send") : QStringLiteral("Approve"), true);
    approveButton_->setObjectName(QStringLiteral("hitlApprove"));
    declineButton_ = new HitlPillButton(singlePost ? QStringLiteral("Hold") : QStringLiteral("Decline"), false);
    declineButton_->setObjectName(QStringLiteral("hitlDecline"));
    pills->addWidget(approveButton_, 1);
    pills->addWidget(declineButton_, 1);
    column->addLayout(pills);

    const auto found = entry();
    auto* quiet = new QHBoxLayout;
    quiet->setSpacing(OrloSpacing::kMd);
    quiet->addStretch(1);
    if (found->secondaryEvent) {
        secondaryAction_ = hitlQuietAction(found->secondaryLabel, "hitlSecondary");
        quiet->addWidget(secondaryAction_);
    }
    if (found->refineEvent) {
        refineAction_ = hitlQuietAction(found->refineLabel, "hitlRefine");
        quiet->addWidget(refineAction_);
    }
    quiet->addStretch(1);
    column->addLayout(quiet);
}

void HITLInterruptCard::buildConnectRow(bool choosingDefault)
{
    auto* column = new QVBoxLayout(answers_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(OrloSpacing::kXs);
    auto* row = new QHBoxLayout;
    row->setSpacing(OrloSpacing::kMd);
    connectButton_ = new HitlPillButton(choosingDefault ? QStringLiteral("Open Defaults") : QStringLiteral("Connect now"), true);
    connectButton_->setObjectName(QStringLiteral("hitlConnect"));
    row->addWidget(connectButton_, 1);
    if (choosingDefault) {
        quietDecline_ = hitlQuietAction(QStringLiteral("Done"), "hitlDone");
        row->addWidget(quietDecline_);
        column->addLayout(row);
    } else {
        approveButton_ = new HitlPillButton(QStringLiteral("Save for later"), false);
        approveButton_->setObjectName(QStringLiteral("hitlSaveForLater"));
        row->addWidget(approveButton_, 1);
        column->addLayout(row);
        quietDecline_ = hitlQuietAction(QStringLiteral("Skip this"), "hitlSkip");
        column->addWidget(quietDecline_, 0, Qt::AlignHCenter);
    }
    followUp_ = hitlLine(QString(), { 13, 400, true }, [](const QWidget* c) { return AppTheme::txtSecondary(c); }, "hitlFollowUp");
    followUp_->setAlignment(Qt::AlignHCenter);
    column->addWidget(followUp_);
}

void HITLInterruptCard::refresh()
{
    if (!frame_) {
        emit stateChanged();
        return;
    }
    const Situation now = situation();
    const bool waiting = isWaiting();
    header_->setText(waiting ? QStringLiteral("NEXT UP") : QStringLiteral("APPROVAL NEEDED"));
    dimming_->setOpacity(waiting ? kWaitingOpacity : 1.0);
    dimming_->setEnabled(waiting);

    lower_->setVisible(now != Situation::reviewInGrid);
    noteClosed_->setVisible(!waiting && !noteOpen_);
    noteOpenBox_->setVisible(!waiting && noteOpen_);
    waitingLine_->setVisible(waiting);
    answers_->setVisible(!waiting);

    const bool busy = submitting_ || connecting_;
    const QString noteLine = operatorNoteOf(noteController_->text()) ? QStringLiteral("Note added — tap to edit") : QStringLiteral("Add a note");
    noteClosedText_->setText(noteLine);
    noteClosed_->setAccessibleName(noteLine);
    noteClosed_->setEnabled(!busy);
    noteField_->setEnabled(!busy);
    hitlSetQuietAction(hideNote_, busy ? std::function<void()>() : [this] { setNoteOpen(false); });

    const auto found = entry();
    if (connectButton_) {
        connectButton_->setLoading(connecting_);
        connectButton_->setAction(busy ? std::function<void()>() : std::function<void()>([this] { connectNow(); }));
        if (approveButton_) {
            approveButton_->setLoading(submitting_);
            approveButton_->setAction(busy ? std::function<void()>() : std::function<void()>([this] { approve(); }));
        }
        hitlSetQuietAction(quietDecline_, busy ? std::function<void()>() : std::function<void()>([this] { decline(); }));
        QString follow;
        if (connecting_)
            follow = QStringLiteral("Finishing the connection in your browser. Come back when done.");
        else if (leftForSetUp_)
            follow = asksToChooseDefault(kind_, message_) ? QStringLiteral("Once you've picked one, ask me to send it again.")
                                                          : QStringLiteral("I'll save this plan once you're back.");
        followUp_->setText(follow);
        followUp_->setVisible(!follow.isEmpty());
    } else if (approveButton_) {
        approveButton_->setLoading(submitting_);
        approveButton_->setAction(submitting_ ? std::function<void()>() : std::function<void()>([this] { approve(); }));
        declineButton_->setAction(submitting_ ? std::function<void()>() : std::function<void()>([this] { decline(); }));
        if (secondaryAction_) {
            secondaryAction_->setVisible(found && found->offersSecondary(message_));
            hitlSetQuietAction(secondaryAction_, submitting_ ? std::function<void()>() : std::function<void()>([this] { secondary(); }));
        }
        if (refineAction_) {
            refineAction_->setVisible(found && found->offersRefine(message_));
            hitlSetQuietAction(refineAction_, submitting_ ? std::function<void()>() : std::function<void()>([this] { refine(); }));
        }
    }
    emit stateChanged();
}

void HITLInterruptCard::setNoteOpen(bool open)
{
    if (noteOpen_ == open)
        return;
    noteOpen_ = open;
    refresh();
    if (open && noteField_ && noteField_->editor())
        noteField_->editor()->setFocus(Qt::OtherFocusReason);
}

void HITLInterruptCard::setSubmitting(bool submitting)
{
    submitting_ = submitting;
    refresh();
}

void HITLInterruptCard::pushRoute(const QString& route)
{
    Router* router = Router::of(this);
    if (!router) {
        hitlLog(QStringLiteral("no router to open ") + route);
        return;
    }
    router->push(route);
}

QCoro::Task<bool> HITLInterruptCard::approve()
{
    return answer(true);
}

QCoro::Task<bool> HITLInterruptCard::decline()
{
    return answer(false);
}

// Sends the approve or decline answer the kind's entry composes. An approval's draft is kept until the answer
// is accepted (the user may try again); a decline drops it either way.
QCoro::Task<bool> HITLInterruptCard::answer(bool approve)
{
    const auto found = entry();
    if (!found) {
        hitlLog(QStringLiteral("No registry entry for ") + toWire(kind_));
        co_return false;
    }
    const ChatResumeEventPtr event = approve ? found->composeConfirmEvent(this, message_, *controller_)
                                             : found->cancelEvent(this, message_, *controller_);
    co_return co_await send(approve ? hitlApproveAction() : hitlRejectAction(), event, !approve);
}

// Sends one answer: the card shows it is submitting meanwhile and counts as answered once the chat accepts it.
// The interrupt's draft is dropped once the answer is accepted, or at once with `dropDraft`.
QCoro::Task<bool> HITLInterruptCard::send(QString action, ChatResumeEventPtr event, bool dropDraft)
{
    const QPointer<ChatService> chat = chat_;
    if (!chat) {
        hitlLog(QStringLiteral("no conversation to answer ") + interruptId());
        co_return false;
    }
    QPointer<HITLInterruptCard> self(this);
    const QString id = interruptId();
    const HitlDraftCache drafts = drafts_;
    ChatAnswerOptions options { resumeAddressOf(message_), operatorNoteOf(noteController_->text()) };
    setSubmitting(true);
    const bool accepted = co_await chat->sendInterruptResponse(id, action, event, std::move(options));
    if (accepted || dropDraft)
        drafts.clear(id);
    if (self) {
        self->answered_ = self->answered_ || accepted;
        self->setSubmitting(false);
    }
    co_return accepted;
}

QCoro::Task<> HITLInterruptCard::refine()
{
    const auto found = entry();
    if (!found || !found->refineEvent)
        co_return;
    QPointer<HITLInterruptCard> self(this);
    const auto& prompt = HitlCardHooks::instance().promptForRefinement;
    std::optional<QString> instructions;
    if (prompt)
        instructions = co_await prompt(this);
    else
        instructions = co_await hitlPromptForRefinement(this);
    if (!instructions || !self)
        co_return;
    const ChatResumeEventPtr event = found->refineEvent(this, message_, *controller_, *instructions);
    co_await send(hitlRejectAction(), event, true);
}

QCoro::Task<> HITLInterruptCard::secondary()
{
    const auto found = entry();
    if (!found || !found->secondaryEvent)
        co_return;
    QPointer<HITLInterruptCard> self(this);
    // The kind's operation may outlive the card while it asks the user: it gets its own copies.
    const std::shared_ptr<HitlPayloadController> controller = controller_;
    const Message message = message_;
    const ChatResumeEventPtr event = co_await found->secondaryEvent(this, message, *controller);
    if (!event || !self)
        co_return;
    co_await send(hitlRejectAction(), event, true);
}

QCoro::Task<> HITLInterruptCard::connectNow()
{
    if (asksToChooseDefault(kind_, message_)) {
        leftForSetUp_ = true;
        refresh();
        pushRoute(chooseDefaultRoute(message_));
        co_return;
    }
    const HitlCardHooks& hooks = HitlCardHooks::instance();
    const auto identifier = rawConnectIdentifier(kind_, message_);
    std::optional<HitlConnectTarget> target;
    if (identifier && hooks.resolveConnectTarget && hooks.runInPlaceConnect)
        target = hooks.resolveConnectTarget(*identifier);
    if (!target) {
        leftForSetUp_ = true;
        refresh();
        pushRoute(QStringLiteral("/settings/accounts"));
        co_return;
    }
    QPointer<HITLInterruptCard> self(this);
    connecting_ = true;
    refresh();
    const auto run = hooks.runInPlaceConnect;
    InPlaceConnectResult result = InPlaceConnectResult::failed;
    try {
        result = co_await run(this, *target);
    } catch (...) {
        if (self) {
            self->connecting_ = false;
            self->refresh();
        }
        throw;
    }
    if (!self)
        co_return;
    connecting_ = false;
    refresh();
    switch (result) {
    case InPlaceConnectResult::success: {
        const bool saved = co_await approve();
        if (!saved && self)
            showSuccess(self, QStringLiteral("Connected"), QStringLiteral("Tap 'Save for later' to lock this plan in."));
        break;
    }
    case InPlaceConnectResult::cancelled: break;
    case InPlaceConnectResult::failed:
        showError(this, QStringLiteral("Couldn't connect"), QStringLiteral("Try again, or save this plan for later."));
        break;
    }
}

void HITLInterruptCard::saveDraft(bool withEdits)
{
    if (submitting_ || answered_)
        return;
    const QString id = interruptId();
    std::optional<QJsonArray> edits;
    const auto found = entry();
    if (withEdits && found) {
        try {
            const ChatResumeEventPtr event = found->composeConfirmEvent(this, message_, *controller_);
            if (const auto* confirm = dynamic_cast<const ConfirmProposalEventV1*>(event.get()))
                edits = confirm->editedPayload;
        } catch (const std::exception& error) {
            hitlLog(QStringLiteral("draft snapshot skipped: ") + QString::fromUtf8(error.what()));
            edits.reset();
        }
    }
    if (!edits || edits->isEmpty()) {
        const auto stored = drafts_.load(id);
        edits = stored ? stored->editedPayload : std::nullopt;
    }
    drafts_.save(id, HitlDraft { noteController_->text(), edits });
}
