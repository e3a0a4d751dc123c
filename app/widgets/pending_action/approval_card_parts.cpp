#include "widgets/pending_action/approval_card_parts.h"

#include "services/http/http_client.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "platform/url_launcher.h"
#include "toolkit/router.h"
#include "utils/outside_address.h"
#include "utils/pending_action_status.h"
#include "utils/url_helpers.h"
#include "models/json_text_form.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/chat/chat_markdown.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/outcome_media_strip.h"
#include "widgets/pending_action/outcome_navigation.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One icon-font glyph in a fixed square, in a colour resolved at paint time.
class ApprovalPartsGlyph : public QWidget {
public:
    ApprovalPartsGlyph(QChar glyph, int size, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr)
        : QWidget(parent)
        , glyph_(glyph)
        , size_(size)
        , color_(std::move(color))
    {
        setFixedSize(size, size);
        setObjectName(QStringLiteral("approvalPartsGlyph"));
        setProperty("glyph", int(glyph.unicode()));
    }

    QColor color() const { return color_(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        AppIcons::paintGlyph(painter, QRectF(rect()), glyph_, size_, color_(this));
    }

private:
    QChar glyph_;
    int size_;
    std::function<QColor(const QWidget*)> color_;
};

ThemedLabel* approvalPartsLabel(const QString& text, TextStyle (*style)(), ThemedLabel::ColorToken color, int weight = 0)
{
    auto* label = new ThemedLabel(text, [style, weight](const QWidget*) { return weight ? style().withWeight(weight) : style(); }, std::move(color));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget* approvalPartsFramed(QWidget* child)
{
    CleanContainerParams params;
    params.padding = QMargins(20, 20, 20, 20);
    params.radius = 16;
    params.borderWidth = 0.5;
    auto* box = new CleanContainer(params);
    box->setChild(child);
    return box;
}


// The status pill: the word in 10 px semi-bold secondary text on the ink tint, 8 by 4 inside, radius 12.
class ApprovalStatusPill : public QWidget {
public:
    explicit ApprovalStatusPill(const QString& word, QWidget* parent = nullptr)
        : QWidget(parent)
        , word_(word)
    {
        setAccessibleName(word);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return { metrics.horizontalAdvance(word_) + 2 * kPadX, metrics.height() + 2 * kPadY };
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::PaletteChange)
            setFont(AppTheme::caption().withSize(10).withWeight(600).font());
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::inkTint(this));
        const qreal radius = std::min<qreal>(12, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setPen(AppTheme::txtSecondary(this));
        painter.setFont(AppTheme::caption().withSize(10).withWeight(600).font());
        painter.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignCenter, word_);
    }

private:
    static constexpr int kPadX = 8;
    static constexpr int kPadY = 4;
    QString word_;
};

QWidget* approvalPartsColumn(const char* objectName)
{
    auto* widget = new QWidget;
    widget->setObjectName(QLatin1String(objectName));
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return widget;
}

std::optional<QString> approvalPartsText(const QJsonValue& value)
{
    return value.isString() || value.isDouble() || value.isBool() ? jsonTextForm(value) : std::nullopt;
}

} // namespace

QString approvalStatusWord(const QString& status, bool sends)
{
    const QString upper = status.toUpper();
    if (upper == QLatin1String("PENDING"))
        return QStringLiteral("Waiting");
    if (upper == QLatin1String("EXECUTING"))
        return sends ? QStringLiteral("Sending…") : QStringLiteral("In progress…");
    if (upper == QLatin1String("EXECUTED"))
        return sends ? QStringLiteral("Sent") : QStringLiteral("Done");
    if (upper == QLatin1String("APPROVED"))
        return QStringLiteral("Approved");
    if (upper == QLatin1String("REJECTED"))
        return QStringLiteral("Declined");
    if (upper == QLatin1String("EXPIRED"))
        return QStringLiteral("No longer open");
    if (upper == QLatin1String("FAILED"))
        return QStringLiteral("Didn't go through");
    if (upper == QLatin1String("SUPERSEDED"))
        return QStringLiteral("Replaced");
    if (upper == QLatin1String("RESOLVED"))
        return QStringLiteral("Already handled");
    if (upper == QLatin1String("GONE"))
        return QStringLiteral("No longer here");
    if (status.isEmpty())
        return QString();
    QString word = status.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    word[0] = word[0].toUpper();
    return word;
}

QWidget* approvalStatusChip(const QString& status, bool sends)
{
    auto* chip = new ApprovalStatusPill(approvalStatusWord(status, sends));
    chip->setObjectName(QStringLiteral("approvalStatusChip"));
    return chip;
}

bool approvalChipHidden(const QJsonObject& row, const QString& status)
{
    if (status.toUpper() != QLatin1String("RESOLVED"))
        return false;
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    return outcome && outcome->result == QLatin1String("handed_off");
}

bool approvalSends(const QJsonObject& row)
{
    if (row.isEmpty())
        return false;
    const QJsonValue sends = row.value(QLatin1String("presentation")).toObject().value(QLatin1String("sends"));
    if (sends.isBool())
        return sends.toBool();
    const QString verb = pendingPayloadOf(row).value(QLatin1String("card")).toObject().value(QLatin1String("action")).toObject()
                             .value(QLatin1String("verb")).toString().trimmed().toLower();
    if (!verb.isEmpty())
        return QStringList { "send", "reply", "post", "publish" }.contains(verb);
    QString type = row.value(QLatin1String("actionType")).toString().toUpper();
    if (type.isEmpty())
        type = QStringLiteral("BROADCAST_POST");
    return QStringList { "EMAIL_REPLY", "DM_REPLY", "COMMENT_REPLY", "REVIEW_REPLY", "DECISION_DRAFT", "BROADCAST_POST", "SEQUENCE_STEP",
                         "WHATSAPP_TEMPLATE_SEND" }
        .contains(type);
}

QString approvalClosedSentence(const QString& status)
{
    static const QHash<QString, QString> sentences {
        { "EXECUTING", "This action is being carried out" }, { "EXECUTED", "This action has been completed" },
        { "APPROVED", "This action has been approved" },     { "REJECTED", "This action was declined" },
        { "FAILED", "This action could not be completed" },  { "SUPERSEDED", "No longer needed" },
        { "RESOLVED", "This was already handled" },          { "SCHEDULED", "Scheduled to send" },
    };
    return sentences.value(status.toUpper(), QStringLiteral("This action has expired"));
}

QWidget* approvalOutcomeLines(const QJsonObject& row, QChar icon, std::function<QColor(const QWidget*)> color, const QString& text)
{
    auto* lines = approvalPartsColumn("approvalOutcomeLines");
    auto* column = static_cast<QVBoxLayout*>(lines->layout());
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    first->addWidget(new ApprovalPartsGlyph(icon, 24, std::move(color)), 0, Qt::AlignTop);
    auto* label = approvalPartsLabel(text, &AppTheme::bodyMedium, AppTheme::txtPrimary);
    label->setObjectName(QStringLiteral("approvalOutcomeText"));
    first->addWidget(label, 1, Qt::AlignTop);
    column->addLayout(first);
    if (row.value(QLatin1String("status")).toString().toUpper() == QLatin1String("SCHEDULED") && rendersAtSend(row)) {
        column->addSpacing(8);
        auto* note = approvalPartsLabel(QStringLiteral("The day count updates when it sends"), &AppTheme::bodySmall, AppTheme::txtSecondary);
        note->setObjectName(QStringLiteral("approvalRenderAtSendNote"));
        note->setContentsMargins(36, 0, 0, 0);
        column->addWidget(note);
    }
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    if (outcome && !outcome->media.isEmpty()) {
        column->addSpacing(16);
        column->addWidget(new OutcomeMediaStrip(outcome->media, 36));
    }
    const std::optional<OutcomeOpenTarget> target = awaitsManualPost(row)
        ? std::nullopt
        : outcomeOpenTarget(outcome, row.value(QLatin1String("actionType")).toString());
    if (target) {
        column->addSpacing(12);
        auto* link = new QHBoxLayout;
        link->addStretch(1);
        QPointer<QWidget> context = lines;
        ElegantRowActionParams params;
        params.label = target->label;
        params.onPressed = [context, target = *target] {
            if (context)
                openOutcomeTarget(context, target);
        };
        auto* action = ElegantRowAction::quiet(params);
        action->setObjectName(QStringLiteral("approvalOutcomeOpen"));
        link->addWidget(action);
        column->addLayout(link);
    }
    return lines;
}

QWidget* approvalProcessedLines(const QJsonObject& row, const QString& status, bool bare)
{
    const QString upper = status.toUpper();
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    const bool handedOff = outcome && outcome->result == QLatin1String("handed_off");
    const std::optional<QString> failure = upper == QLatin1String("PENDING") ? std::nullopt : prepareFailureLine(row);
    std::optional<QString> text = failure;
    if (!text && outcome
        && (upper == QLatin1String("EXECUTED") || upper == QLatin1String("FAILED") || (upper == QLatin1String("RESOLVED") && handedOff)
            || (upper == QLatin1String("EXECUTING") && outcome->working())))
        text = outcome->line;
    if (!text)
        text = approvalClosedSentence(upper);
    const bool done = (upper == QLatin1String("APPROVED") || upper == QLatin1String("EXECUTED")) && !handedOff && !failure;
    const bool warned = upper == QLatin1String("FAILED") || failure.has_value();
    QChar icon = AppIcons::forActionIconKey(QStringLiteral("clock"));
    std::function<QColor(const QWidget*)> color = AppTheme::txtSecondary;
    if (done) {
        icon = AppIcons::kCheck;
        color = [](const QWidget*) { return QColor::fromRgba(0xFF201C16); };
    } else if (upper == QLatin1String("REJECTED")) {
        icon = AppIcons::kClose;
        color = [](const QWidget*) { return AppTheme::danger(); };
    } else if (warned) {
        icon = AppIcons::kAlert;
        color = AppTheme::warningClr;
    }
    QWidget* lines = approvalOutcomeLines(row, icon, color, *text);
    if (bare)
        return lines;
    QWidget* framed = approvalPartsFramed(lines);
    framed->setObjectName(QStringLiteral("approvalProcessedLines"));
    return framed;
}

QWidget* approvalRetryNotice(const QJsonObject& row)
{
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    const QString text = outcome && outcome->line ? *outcome->line : QStringLiteral("Not sent");
    QWidget* framed = approvalPartsFramed(approvalOutcomeLines(row, AppIcons::kAlert, AppTheme::warningClr, text));
    framed->setObjectName(QStringLiteral("approvalRetryNotice"));
    return framed;
}

QWidget* withApprovalRetryNotice(const ApprovalCardState& state, QWidget* child)
{
    if (!state.retrying())
        return child;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(approvalRetryNotice(state.row()));
    layout->addWidget(child);
    return column;
}

QWidget* approvalCardBlock(ApprovalCardState& state, bool withCard, std::function<void()> onChanged, bool withTitle,
                           const QSet<QString>& hideFieldKeys, bool wordsInWhy)
{
    const QJsonObject row = state.row();
    const std::optional<QString> refusal = editRefusalLine(row);
    const std::optional<QString> failure = prepareFailureLine(row);
    const std::optional<CardV1> card = withCard ? state.orloCard() : std::nullopt;
    const QList<ApprovalBatchItem> items = withCard ? state.batchItems() : QList<ApprovalBatchItem>();
    const QList<EditableFieldV1> times = (!card && withCard && items.isEmpty()) ? state.editableFields() : QList<EditableFieldV1>();
    QList<CardFieldV1> fields;
    if (card)
        for (const CardFieldV1& field : card->fields)
            if (!(field.readOnly && hideFieldKeys.contains(field.key)))
                fields.append(field);
    if (!refusal && !failure && times.isEmpty() && fields.isEmpty() && !card && items.isEmpty())
        return nullptr;
    const bool summarised = card && card->summary && !card->summary->trimmed().isEmpty();
    const bool content = refusal || failure || !times.isEmpty() || !fields.isEmpty() || !items.isEmpty();
    if (!content && !withTitle && !(!wordsInWhy && summarised))
        return nullptr;
    const bool enabled = !state.busy() && !state.writing();
    QPointer<ApprovalCardState> model = &state;
    auto changed = [model, onChanged](const QString& key, const std::optional<QString>& value) {
        if (model)
            model->setCardEdit(key, value);
        if (onChanged)
            onChanged();
    };

    QWidget* block = approvalPartsColumn("approvalCardBlock");
    auto* column = static_cast<QVBoxLayout*>(block->layout());
    if (card && !wordsInWhy) {
        bool above = false;
        if (QWidget* tag = CardEditorHooks::buildActionTag(*card)) {
            column->addWidget(tag, 0, Qt::AlignLeft);
            above = true;
        }
        if (withTitle) {
            if (above)
                column->addSpacing(8);
            auto* headline = new ThemedLabel(card->headline, [](const QWidget*) { return AppTheme::headingSmall().withSize(17).withWeight(600); },
                                             AppTheme::txtPrimary);
            headline->setWordWrap(true);
            headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
            headline->setObjectName(QStringLiteral("approvalCardHeadline"));
            column->addWidget(headline);
            above = true;
        }
        if (summarised) {
            if (above)
                column->addSpacing(8);
            QWidget* summary = chatMarkdownView(card->summary->trimmed());
            summary->setObjectName(QStringLiteral("approvalCardSummary"));
            column->addWidget(summary);
            above = true;
        }
        if (content && above)
            column->addSpacing(16);
    }
    bool warned = false;
    if (failure) {
        column->addWidget(CardEditorHooks::buildEditRefusal(*failure));
        warned = true;
    }
    if (refusal) {
        if (warned)
            column->addSpacing(8);
        column->addWidget(CardEditorHooks::buildEditRefusal(*refusal));
        warned = true;
    }
    if (!fields.isEmpty()) {
        if (warned)
            column->addSpacing(16);
        column->addWidget(CardEditorHooks::buildCardFields(CardFieldsBlockInputs { enabled, fields, changed, state.cardEdits() }));
    }
    if (!times.isEmpty()) {
        if (warned || !fields.isEmpty())
            column->addSpacing(16);
        column->addWidget(CardEditorHooks::buildEditableTimes(EditableTimesBlockInputs { enabled, times, changed }));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ApprovalBatchItem& item = items[i];
        if (i > 0 || warned)
            column->addSpacing(16);
        if (i > 0) {
            auto* divider = new ElegantDivider;
            divider->setObjectName(QStringLiteral("approvalBatchDivider"));
            column->addWidget(divider);
            column->addSpacing(16);
        }
        auto* itemBox = approvalPartsColumn("");
        itemBox->setObjectName(QStringLiteral("batch-") + item.id);
        auto* itemColumn = static_cast<QVBoxLayout*>(itemBox->layout());
        if (item.card && item.card->actionTag && !item.card->actionTag->trimmed().isEmpty()) {
            itemColumn->addWidget(new ElegantToneChip(item.card->actionTag->trimmed(), ElegantTone::neutral), 0, Qt::AlignLeft);
            itemColumn->addSpacing(8);
        }
        QString title = item.card ? item.card->headline : QString();
        if (title.trimmed().isEmpty())
            title = item.summary.value_or(QString()).trimmed();
        if (title.isEmpty())
            title = QStringLiteral("Item %1").arg(i + 1);
        auto* titleLabel = approvalPartsLabel(title, &AppTheme::labelMedium, AppTheme::txtPrimary, QFont::DemiBold);
        titleLabel->setObjectName(QStringLiteral("approvalBatchTitle"));
        itemColumn->addWidget(titleLabel);
        auto itemChanged = [model, onChanged, id = item.id](const QString& key, const std::optional<QString>& value) {
            if (model)
                model->setItemEdit(id, key, value);
            if (onChanged)
                onChanged();
        };
        QWidget* editors = nullptr;
        if (item.card)
            editors = CardEditorHooks::buildCardFields(
                CardFieldsBlockInputs { enabled, item.card->fields, itemChanged, state.itemValues().value(item.id) });
        else if (!item.times.isEmpty())
            editors = CardEditorHooks::buildEditableTimes(EditableTimesBlockInputs { enabled, item.times, itemChanged });
        if (editors) {
            itemColumn->addSpacing(12);
            itemColumn->addWidget(editors);
        }
        column->addWidget(itemBox);
    }
    return block;
}

QWidget* approvalDecisionRow(ApprovalCardState& state, const ApprovalDecisionRowParams& params)
{
    const bool busy = state.busy() || state.writing();
    const std::optional<CardV1> card = params.primaryOverride ? std::nullopt : state.orloCard();
    const bool hasItems = !params.primaryOverride && !state.batchItems().isEmpty();
    const bool ready = state.timeEdits().has_value() && (!hasItems || state.itemEdits().has_value());
    const bool needsWriting = !params.primaryOverride && params.onWriteTake && state.takeUnwritten();
    const std::function<void()> approve = params.primaryOverride ? params.primaryOverride : params.approve;

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("approvalDecisionRow"));
    auto* layout = new ElegantWrapLayout(row, 8, 8);
    layout->setEndAlignedLines(true);
    for (QWidget* view : params.leading)
        if (view)
            layout->addWidget(view);
    QPointer<ApprovalCardState> model = &state;
    if (card && !needsWriting && params.approvable) {
        for (const CardChoiceV1& choice : card->choices) {
            ElegantRowActionParams choiceParams;
            choiceParams.label = choice.label;
            if (!busy && params.approveEnabled && ready)
                choiceParams.onPressed = [model, id = choice.id, approve] {
                    if (model)
                        model->setPressedChoice(id);
                    if (approve)
                        approve();
                };
            auto* button = ElegantRowAction::quiet(choiceParams);
            button->setObjectName(QStringLiteral("approvalChoice-") + choice.id);
            layout->addWidget(button);
        }
    }
    if (params.onHandled && !state.retrying()) {
        ElegantRowActionParams handled;
        handled.label = QStringLiteral("I handled this");
        if (!busy)
            handled.onPressed = params.onHandled;
        auto* button = ElegantRowAction::quiet(handled);
        button->setObjectName(QStringLiteral("approvalHandled"));
        layout->addWidget(button);
    }
    const QString declineLabel = (params.openConversation && params.declineLabel == QLatin1String("Decline"))
        ? QStringLiteral("Dismiss")
        : state.declineLabel(params.declineLabel);
    if (params.plainDecline) {
        TextActionButtonParams plain;
        plain.padding = QMargins(8, 6, 8, 6);
        if (!busy)
            plain.onPressed = params.decline;
        auto* button = new TextActionButton(plain);
        auto* label = new ThemedLabel(declineLabel, [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                                      AppTheme::txtSecondary);
        button->setChild(label);
        button->setAccessibleName(declineLabel);
        button->setObjectName(QStringLiteral("approvalDecline"));
        layout->addWidget(button);
    } else {
        ElegantRowActionParams declineParams;
        declineParams.label = declineLabel;
        if (!busy)
            declineParams.onPressed = params.decline;
        auto* decline = ElegantRowAction::quiet(declineParams);
        decline->setObjectName(QStringLiteral("approvalDecline"));
        layout->addWidget(decline);
    }

    CleanButtonParams primary;
    primary.variant = CleanButtonVariant::primary;
    if (params.openConversation) {
        primary.text = QStringLiteral("Open conversation");
        if (!busy)
            primary.onPressed = params.openConversation;
    } else if (needsWriting) {
        primary.text = QStringLiteral("Write my take");
        primary.loading = state.writing();
        if (!busy)
            primary.onPressed = params.onWriteTake;
    } else if (params.approvable) {
        primary.text = state.primaryLabel(params.label);
        primary.loading = state.busy();
        if (!busy && params.approveEnabled && ready)
            primary.onPressed = approve;
    } else {
        return row;
    }
    auto* button = new CleanButton(primary);
    button->setObjectName(QStringLiteral("approvalPrimary"));
    button->setAccessibleName(primary.text);
    layout->addWidget(button);
    return row;
}

QList<CardPair> cardPairsOf(const QJsonObject& payload)
{
    const QJsonValue list = payload.value(QLatin1String("pairs"));
    if (!list.isArray())
        return {};
    QList<CardPair> pairs;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        const QString verb = approvalPartsText(object.value(QLatin1String("verb"))).value_or(QString());
        const QString thing = approvalPartsText(object.value(QLatin1String("thing"))).value_or(QString());
        const QString label = approvalPartsText(object.value(QLatin1String("label"))).value_or(QString()).trimmed();
        if (verb.isEmpty() || thing.isEmpty() || label.isEmpty())
            continue;
        pairs.append(CardPair { label, thing, verb });
    }
    return pairs.size() >= 2 ? pairs : QList<CardPair>();
}

QString cardPairButtonLabel(const CardPair& pair, std::optional<double> credits)
{
    if (!credits || !(*credits > 0) || !std::isfinite(*credits))
        return pair.label;
    const double value = *credits;
    const QString number = (std::floor(value) == value && value < 1e15) ? QString::number(qint64(value)) : QString::number(value, 'g', 15);
    return pair.label + QStringLiteral(" · ") + number + QStringLiteral(" credits");
}

std::optional<double> cardPairCredits(const QJsonObject& payload, const CardPair& pair)
{
    const QJsonValue list = payload.value(QLatin1String("pairs"));
    if (!list.isArray())
        return std::nullopt;
    for (const QJsonValue& entry : list.toArray()) {
        if (!entry.isObject())
            continue;
        const QJsonObject object = entry.toObject();
        if (approvalPartsText(object.value(QLatin1String("verb"))) != pair.verb
            || approvalPartsText(object.value(QLatin1String("thing"))) != pair.thing)
            continue;
        const QJsonValue credits = object.value(QLatin1String("credits"));
        if (credits.isDouble())
            return credits.toDouble();
    }
    return std::nullopt;
}

std::optional<QString> approvalServerErrorMessage(const HttpResponse& failure)
{
    if (failure.isSuccess() || !failure.hasStatus())
        return std::nullopt;
    const QJsonValue body = failure.data();
    if (const std::optional<QString> line = approveOutcomeLine(body))
        return line;
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    for (const char* key : { "operatorMessage", "message" }) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString().trimmed();
    }
    return std::nullopt;
}

std::optional<QString> approvalSuccessDetailMessage(const QJsonValue& body)
{
    const QJsonValue message = body.toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().trimmed().isEmpty())
        return message.toString().trimmed();
    return std::nullopt;
}

std::optional<ApprovalRouteTarget> approvalSafeRoute(const QString& text)
{
    static const QSet<QString> prefixes {
        "ads", "analytics", "approvals", "bookings", "broadcast", "calendar", "cameras", "cash-position", "chat", "contact",
        "contact-lists", "contacts", "content", "conversation", "customers", "dashboard", "deals", "decisions", "digest",
        "digests", "documents", "emails", "flows", "goals", "input-streams", "insight", "invoices", "leads", "mentions",
        "messaging", "news-alerts", "notes", "notifications", "pending-action", "projects", "reports", "reviews",
        "routines", "sales-mix", "spending", "subjects", "tasks", "team", "tickets", "updates",
    };
    const QString trimmed = text.trimmed();
    for (const QChar c : trimmed)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    if (trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const std::optional<QUrl> address = parseWebAddress(trimmed);
        if (!address || !isSafeOutsideAddress(*address))
            return std::nullopt;
        return ApprovalRouteTarget { std::nullopt, address->toString(QUrl::FullyEncoded) };
    }
    if (!trimmed.startsWith(QLatin1Char('/')) || trimmed.startsWith(QLatin1String("//")) || trimmed.contains(QLatin1Char('#'))
        || trimmed.contains(QLatin1Char('\\')))
        return std::nullopt;
    const qsizetype mark = trimmed.indexOf(QLatin1Char('?'));
    const QString path = mark < 0 ? trimmed : trimmed.left(mark);
    const QString query = mark < 0 ? QString() : trimmed.mid(mark);
    for (const QChar c : query)
        if (c.isSpace())
            return std::nullopt;
    const QStringList parts = path.mid(1).split(QLatin1Char('/'));
    if (parts.isEmpty() || parts.size() > 2 || !prefixes.contains(parts[0]))
        return std::nullopt;
    QString route = QLatin1Char('/') + parts[0];
    if (parts.size() == 2) {
        const QString id = QUrl::fromPercentEncoding(parts[1].toUtf8());
        if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
            return std::nullopt;
        for (const QChar c : id)
            if (c.category() == QChar::Other_Control)
                return std::nullopt;
        route += QLatin1Char('/') + url::pathSegment(id);
    }
    return ApprovalRouteTarget { route + query, std::nullopt };
}

void followApprovalRoute(QWidget* context, const ApprovalRouteTarget& target)
{
    if (target.route) {
        if (Router* router = context ? Router::of(context) : nullptr)
            router->push(*target.route);
        return;
    }
    if (const std::optional<QUrl> address = target.url ? parseWebAddress(*target.url) : std::nullopt; address && isSafeOutsideAddress(*address))
        UrlLauncher::open(*address);
}
