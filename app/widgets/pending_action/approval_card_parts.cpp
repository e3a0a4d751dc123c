#include "widgets/pending_action/approval_card_parts.h"

#include "services/http/http_client.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/clean_button.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "utils/pending_action_status.h"
#include "view_models/pending_action/approval_card_state.h"
#include "widgets/pending_action/card_editor_hooks.h"
#include "widgets/pending_action/outcome_navigation.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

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
    }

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

// The icon and text of an outcome, with its open link when it has one.
QWidget* approvalOutcomeLines(const QJsonObject& row, QChar icon, std::function<QColor(const QWidget*)> color, const QString& text)
{
    auto* lines = new QWidget;
    lines->setObjectName(QStringLiteral("approvalOutcomeLines"));
    auto* column = new QVBoxLayout(lines);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    first->addWidget(new ApprovalPartsGlyph(icon, 24, std::move(color)), 0, Qt::AlignTop);
    auto* label = approvalPartsLabel(text, &AppTheme::bodyMedium, AppTheme::txtPrimary);
    label->setObjectName(QStringLiteral("approvalOutcomeText"));
    first->addWidget(label, 1);
    column->addLayout(first);
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    const std::optional<OutcomeOpenTarget> target = awaitsManualPost(row)
        ? std::nullopt
        : outcomeOpenTarget(outcome, row.value(QLatin1String("actionType")).toString());
    if (target) {
        auto* link = new QHBoxLayout;
        link->addStretch(1);
        QPointer<QWidget> context = lines;
        ElegantRowActionParams params;
        params.label = target->label;
        params.onPressed = [context, target = *target] {
            if (context)
                openOutcomeTarget(context, target);
        };
        link->addWidget(ElegantRowAction::quiet(params));
        column->addLayout(link);
    }
    return lines;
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
    auto* chip = new ElegantToneChip(approvalStatusWord(status, sends), ElegantTone::neutral);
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
    if (!text) {
        static const QHash<QString, QString> sentences {
            { "EXECUTING", "This action is being carried out" }, { "EXECUTED", "This action has been completed" },
            { "APPROVED", "This action has been approved" },     { "REJECTED", "This action was declined" },
            { "FAILED", "This action could not be completed" },  { "SUPERSEDED", "No longer needed" },
            { "RESOLVED", "This was already handled" },          { "SCHEDULED", "Scheduled to send" },
        };
        text = sentences.value(upper, QStringLiteral("This action has expired"));
    }
    const bool done = (upper == QLatin1String("APPROVED") || upper == QLatin1String("EXECUTED")) && !handedOff && !failure;
    const bool warned = upper == QLatin1String("FAILED") || failure.has_value();
    QChar icon(0xE1D6);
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

QWidget* approvalCardBlock(ApprovalCardState& state, bool withCard, std::function<void()> onChanged, bool withTitle)
{
    const QJsonObject row = state.row();
    const std::optional<QString> refusal = editRefusalLine(row);
    const std::optional<QString> failure = prepareFailureLine(row);
    const std::optional<CardV1> card = withCard ? state.orloCard() : std::nullopt;
    const QList<ApprovalBatchItem> items = withCard ? state.batchItems() : QList<ApprovalBatchItem>();
    const QList<EditableFieldV1> times = (!card && withCard && items.isEmpty()) ? state.editableFields() : QList<EditableFieldV1>();
    const QList<CardFieldV1> fields = card ? card->fields : QList<CardFieldV1>();
    if (!refusal && !failure && times.isEmpty() && fields.isEmpty() && !card && items.isEmpty())
        return nullptr;
    const bool content = refusal || failure || !times.isEmpty() || !fields.isEmpty() || !items.isEmpty();
    if (!content && !withTitle && !(card && card->summary && !card->summary->trimmed().isEmpty()))
        return nullptr;
    const bool enabled = !state.busy() && !state.writing();
    QPointer<ApprovalCardState> model = &state;
    auto changed = [model, onChanged](const QString& key, const std::optional<QString>& value) {
        if (model)
            model->setCardEdit(key, value);
        if (onChanged)
            onChanged();
    };

    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("approvalCardBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (card) {
        if (QWidget* tag = CardEditorHooks::buildActionTag(*card))
            column->addWidget(tag, 0, Qt::AlignLeft);
        if (withTitle) {
            auto* headline = approvalPartsLabel(card->headline, &AppTheme::headingSmall, AppTheme::txtPrimary, QFont::DemiBold);
            headline->setObjectName(QStringLiteral("approvalCardHeadline"));
            column->addWidget(headline);
        }
        if (card->summary && !card->summary->trimmed().isEmpty())
            column->addWidget(approvalPartsLabel(*card->summary, &AppTheme::bodyMedium, AppTheme::txtSecondary));
        if (content)
            column->addSpacing(8);
    }
    if (failure)
        column->addWidget(CardEditorHooks::buildEditRefusal(*failure));
    if (refusal)
        column->addWidget(CardEditorHooks::buildEditRefusal(*refusal));
    if (!fields.isEmpty())
        column->addWidget(CardEditorHooks::buildCardFields(CardFieldsBlockInputs { enabled, fields, changed, state.cardEdits() }));
    if (!times.isEmpty())
        column->addWidget(CardEditorHooks::buildEditableTimes(EditableTimesBlockInputs { enabled, times, changed }));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ApprovalBatchItem& item = items[i];
        if (i > 0)
            column->addSpacing(16);
        QString title = item.card ? item.card->headline : item.summary.value_or(QString());
        if (title.isEmpty())
            title = QStringLiteral("Item %1").arg(i + 1);
        column->addWidget(approvalPartsLabel(title, &AppTheme::bodyMedium, AppTheme::txtPrimary, QFont::DemiBold));
        auto itemChanged = [model, onChanged, id = item.id](const QString& key, const std::optional<QString>& value) {
            if (model)
                model->setItemEdit(id, key, value);
            if (onChanged)
                onChanged();
        };
        if (item.card)
            column->addWidget(CardEditorHooks::buildCardFields(
                CardFieldsBlockInputs { enabled, item.card->fields, itemChanged, state.itemValues().value(item.id) }));
        else if (!item.times.isEmpty())
            column->addWidget(CardEditorHooks::buildEditableTimes(EditableTimesBlockInputs { enabled, item.times, itemChanged }));
    }
    return block;
}

QWidget* approvalDecisionRow(ApprovalCardState& state, const ApprovalDecisionRowParams& params)
{
    const bool busy = state.busy() || state.writing();
    const std::optional<CardV1> card = params.primaryOverride ? std::nullopt : state.orloCard();
    const bool ready = state.timeEdits().has_value() && (state.batchItems().isEmpty() || state.itemEdits().has_value());
    const std::function<void()> approve = params.primaryOverride ? params.primaryOverride : params.approve;

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("approvalDecisionRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    QPointer<ApprovalCardState> model = &state;
    if (card && params.approvable) {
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
    ElegantRowActionParams declineParams;
    declineParams.label = (params.openConversation && params.declineLabel == QLatin1String("Decline"))
        ? QStringLiteral("Dismiss")
        : state.declineLabel(params.declineLabel);
    if (!busy)
        declineParams.onPressed = params.decline;
    auto* decline = ElegantRowAction::quiet(declineParams);
    decline->setObjectName(QStringLiteral("approvalDecline"));
    layout->addWidget(decline);

    CleanButtonParams primary;
    primary.variant = CleanButtonVariant::primary;
    if (params.openConversation) {
        primary.text = QStringLiteral("Open conversation");
        if (!busy)
            primary.onPressed = params.openConversation;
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
