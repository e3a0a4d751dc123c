#include "view_models/pending_action/approval_card_state.h"

#include "models/json_text_form.h"
#include "utils/pending_action_status.h"

#include <QJsonArray>
#include <QLocale>
#include <QSet>

namespace {

QString approvalStateFingerprint(const CardFieldV1& field)
{
    return field.value.value_or(QStringLiteral("null")) + QLatin1Char('|') + field.values.join(QChar(0x0001));
}

const CardFieldV1* approvalStateField(const CardV1& card, const QString& key)
{
    for (const CardFieldV1& field : card.fields)
        if (field.key == key)
            return &field;
    return nullptr;
}

} // namespace

ApprovalCardState::ApprovalCardState(QObject* parent)
    : ChangeNotifier(parent)
{
}

void ApprovalCardState::setRow(const QJsonObject& row)
{
    row_ = row;
    notifyListeners();
}

void ApprovalCardState::adopt(const QJsonObject& row)
{
    const std::optional<CardV1> before = rowCard();
    row_ = row;
    dropStaleCardEdits(before, rowCard());
    notifyListeners();
}

QJsonObject ApprovalCardState::adoptRegenerated(const QJsonObject& data)
{
    QJsonObject updated = row_;
    for (const char* key : { "status", "payload", "updatedAt" }) {
        const QJsonValue value = data.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            updated.insert(QLatin1String(key), value);
    }
    adopt(updated);
    return updated;
}

void ApprovalCardState::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    notifyListeners();
}

void ApprovalCardState::setWriting(bool writing)
{
    if (writing_ == writing)
        return;
    writing_ = writing;
    notifyListeners();
}

void ApprovalCardState::setPressedChoice(const std::optional<QString>& choiceId)
{
    pressedChoice_ = choiceId;
}

void ApprovalCardState::setCardEdit(const QString& key, const std::optional<QString>& value)
{
    if (!orloCard() && batchItems().isEmpty()) {
        for (const EditableFieldV1& time : editableFields()) {
            if (time.key == key) {
                setTimeValue(key, value);
                return;
            }
        }
    }
    cardEdits_.insert(key, value);
    notifyListeners();
}

void ApprovalCardState::setTimeValue(const QString& key, const std::optional<QString>& value)
{
    timeValues_.insert(key, value);
    notifyListeners();
}

void ApprovalCardState::setItemEdit(const QString& itemId, const QString& key, const std::optional<QString>& value)
{
    itemValues_[itemId].insert(key, value);
    notifyListeners();
}

QString ApprovalCardState::status() const
{
    return jsonTextForm(row_.value(QLatin1String("status"))).value_or(QString());
}

QString ApprovalCardState::upperStatus() const
{
    return status().toUpper();
}

QString ApprovalCardState::actionType() const
{
    return jsonTextForm(row_.value(QLatin1String("actionType"))).value_or(QString()).toUpper();
}

QJsonObject ApprovalCardState::payload() const
{
    return row_.value(QLatin1String("payload")).toObject();
}

std::optional<QJsonObject> ApprovalCardState::presentation() const
{
    const QJsonValue value = row_.value(QLatin1String("presentation"));
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QString> ApprovalCardState::channelQuestion() const
{
    const std::optional<QJsonObject> shown = presentation();
    if (!shown)
        return std::nullopt;
    return jsonTrimmedTextForm(shown->value(QLatin1String("channelQuestion")));
}

std::optional<ApprovalCardState::Door> ApprovalCardState::presentationDoor() const
{
    const std::optional<QJsonObject> shown = presentation();
    if (!shown || !shown->value(QLatin1String("door")).isObject())
        return std::nullopt;
    const QJsonObject door = shown->value(QLatin1String("door")).toObject();
    const std::optional<QString> label = jsonTrimmedTextForm(door.value(QLatin1String("label")));
    if (!label)
        return std::nullopt;
    return Door { *label, jsonTrimmedTextForm(door.value(QLatin1String("line"))).value_or(QString()) };
}

bool ApprovalCardState::retrying() const
{
    return upperStatus() == QLatin1String("FAILED") && canRetryOf(row_);
}

bool ApprovalCardState::open() const
{
    return upperStatus() == QLatin1String("PENDING") || retrying();
}

bool ApprovalCardState::settled() const
{
    return isSettled(status(), canRetryOf(row_));
}

bool ApprovalCardState::waitingOnOperator() const
{
    if (upperStatus() != QLatin1String("EXECUTING"))
        return false;
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row_);
    return outcome && outcome->waiting;
}

bool ApprovalCardState::inFlight() const
{
    const QString upper = upperStatus();
    if (upper == QLatin1String("EXECUTING"))
        return true;
    if (upper != QLatin1String("EXECUTED"))
        return false;
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row_);
    return outcome && outcome->working();
}

bool ApprovalCardState::sendsOf(const QJsonObject& row)
{
    if (row.isEmpty())
        return false;
    const QJsonValue shown = row.value(QLatin1String("presentation"));
    if (shown.isObject() && shown.toObject().value(QLatin1String("sends")).isBool())
        return shown.toObject().value(QLatin1String("sends")).toBool();
    QString verb;
    const QJsonValue payload = row.value(QLatin1String("payload"));
    if (payload.isObject()) {
        const QJsonValue card = payload.toObject().value(QLatin1String("card"));
        if (card.isObject()) {
            const QJsonValue action = card.toObject().value(QLatin1String("action"));
            if (action.isObject())
                verb = jsonTextForm(action.toObject().value(QLatin1String("verb"))).value_or(QString()).trimmed().toLower();
        }
    }
    if (!verb.isEmpty())
        return verb == QLatin1String("send") || verb == QLatin1String("reply") || verb == QLatin1String("post")
            || verb == QLatin1String("publish");
    QString type = jsonTextForm(row.value(QLatin1String("actionType"))).value_or(QString()).toUpper();
    if (type.isEmpty())
        type = QStringLiteral("BROADCAST_POST");
    static const QSet<QString> sending { QStringLiteral("EMAIL_REPLY"), QStringLiteral("DM_REPLY"), QStringLiteral("COMMENT_REPLY"),
                                         QStringLiteral("REVIEW_REPLY"), QStringLiteral("DECISION_DRAFT"), QStringLiteral("BROADCAST_POST"),
                                         QStringLiteral("SEQUENCE_STEP"), QStringLiteral("WHATSAPP_TEMPLATE_SEND") };
    return sending.contains(type);
}

std::optional<CardV1> ApprovalCardState::rowCard() const
{
    const QJsonValue payloadValue = row_.value(QLatin1String("payload"));
    if (!payloadValue.isObject())
        return std::nullopt;
    return CardV1::fromJson(payloadValue.toObject().value(QLatin1String("card")));
}

std::optional<CardV1> ApprovalCardState::orloCard() const
{
    if (row_.isEmpty() || !open() || !batchItems().isEmpty())
        return std::nullopt;
    return rowCard();
}

QList<ApprovalBatchItem> ApprovalCardState::batchItems() const
{
    QList<ApprovalBatchItem> items;
    if (!open())
        return items;
    const QJsonValue list = payload().value(QLatin1String("batchItems"));
    if (!list.isArray())
        return items;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject object = entry.toObject();
        const QJsonValue id = object.value(QLatin1String("id"));
        if (!entry.isObject() || !id.isString())
            continue;
        ApprovalBatchItem item;
        item.id = id.toString();
        if (object.value(QLatin1String("summary")).isString())
            item.summary = object.value(QLatin1String("summary")).toString();
        item.card = CardV1::fromJson(object.value(QLatin1String("card")));
        item.times = EditableFieldV1::listFrom(object.value(QLatin1String("editableFields")));
        items.append(item);
    }
    return items;
}

QList<EditableFieldV1> ApprovalCardState::editableFields() const
{
    if (!open() || !row_.value(QLatin1String("payload")).isObject())
        return {};
    return EditableFieldV1::listFrom(payload().value(QLatin1String("editableFields")));
}

std::optional<EditPairs> ApprovalCardState::timeEdits() const
{
    const std::optional<CardV1> card = orloCard();
    if (!card)
        return timeEditsFor(editableFields(), timeValues_);
    const std::optional<EditPairs> edits = cardEditsFor(card->fields, cardEdits_);
    if (!card->templatePick)
        return edits;
    QSet<QString> bodyKeys;
    for (const CardFieldV1& field : card->fields)
        if (field.slot == QLatin1String("body"))
            bodyKeys.insert(field.key);
    return withTemplatePick(edits, cardEdits_, card->templatePick, bodyKeys);
}

std::optional<QList<std::pair<QString, EditPairs>>> ApprovalCardState::itemEdits() const
{
    QList<std::pair<QString, EditPairs>> result;
    for (const ApprovalBatchItem& item : batchItems()) {
        const EditsMap values = itemValues_.value(item.id);
        const std::optional<EditPairs> edits = item.card ? cardEditsFor(item.card->fields, values) : timeEditsFor(item.times, values);
        if (!edits)
            return std::nullopt;
        if (!edits->isEmpty())
            result.append({ item.id, *edits });
    }
    return result;
}

bool ApprovalCardState::editableCardBody() const
{
    const std::optional<CardV1> card = rowCard();
    if (!card)
        return false;
    for (const CardFieldV1& field : card->fields)
        if (field.key == QLatin1String("body") && !field.readOnly)
            return true;
    return false;
}

bool ApprovalCardState::takeUnwritten() const
{
    if (const std::optional<CardV1> card = orloCard()) {
        for (const CardFieldV1& field : card->fields) {
            if (!field.writeOnDemand)
                continue;
            const auto edit = cardEdits_.constFind(field.key);
            if (edit == cardEdits_.constEnd() || !edit->has_value() || edit->value().trimmed().isEmpty())
                return true;
        }
        return false;
    }
    if (!open())
        return false;
    const QJsonObject body = payload();
    const QString state = body.value(QLatin1String("draftState")).toString();
    if (state != QLatin1String("not_written") && state != QLatin1String("writing"))
        return false;
    return body.value(QLatin1String("draftBody")).toString().trimmed().isEmpty();
}

bool ApprovalCardState::untouched() const
{
    const std::optional<EditPairs> times = timeEdits();
    const std::optional<QList<std::pair<QString, EditPairs>>> items = itemEdits();
    return (!times || times->isEmpty()) && (!items || items->isEmpty()) && !pressedChoice_;
}

std::optional<CardFieldV1> ApprovalCardState::firstUnpickedRequiredChoice() const
{
    const std::optional<CardV1> card = rowCard();
    if (!card)
        return std::nullopt;
    for (const CardFieldV1& field : card->fields) {
        if (field.kind != CardFieldKind::choice || field.multiple || !field.required || field.readOnly)
            continue;
        const auto edit = cardEdits_.constFind(field.key);
        const std::optional<QString> current = edit != cardEdits_.constEnd() ? *edit : field.value;
        if (!current || current->trimmed().isEmpty())
            return field;
    }
    return std::nullopt;
}

bool ApprovalCardState::hasBody() const
{
    if (const std::optional<CardV1> card = rowCard()) {
        for (const char* name : { "body", "message", "content", "text" }) {
            const QString key = QLatin1String(name);
            const CardFieldV1* first = nullptr;
            for (const CardFieldV1& field : card->fields) {
                if (field.key == key && (key == QLatin1String("body") || !field.readOnly)) {
                    first = &field;
                    break;
                }
            }
            if (!first)
                continue;
            const auto edit = cardEdits_.constFind(key);
            const std::optional<QString> value = (edit != cardEdits_.constEnd() && edit->has_value()) ? *edit : first->value;
            return !value.value_or(QString()).trimmed().isEmpty();
        }
    }
    const QJsonObject body = payload();
    for (const char* key : { "draftText", "draftReplyText", "replyText", "text", "draftBody", "draftContent" })
        if (!jsonTextForm(body.value(QLatin1String(key))).value_or(QString()).trimmed().isEmpty())
            return true;
    return false;
}

QString ApprovalCardState::wordsShown() const
{
    const std::optional<CardV1> card = rowCard();
    if (!card) {
        const QJsonObject body = payload();
        for (const char* key : { "text", "summary", "draftText" }) {
            const QJsonValue value = body.value(QLatin1String(key));
            if (!value.isUndefined() && !value.isNull())
                return jsonTextForm(value).value_or(QString());
        }
        return {};
    }
    for (const CardFieldV1& field : card->fields)
        if (field.key == QLatin1String("body"))
            return field.value.value_or(QString());
    return card->headline + QLatin1Char('\n') + card->summary.value_or(QString());
}

std::optional<QString> ApprovalCardState::choiceWord(const QString& key) const
{
    const QJsonValue choices = payload().value(QLatin1String("choices"));
    if (!choices.isObject())
        return std::nullopt;
    const QJsonValue word = choices.toObject().value(key);
    if (!word.isString() || word.toString().trimmed().isEmpty())
        return std::nullopt;
    return word.toString().trimmed();
}

QString ApprovalCardState::senderCheckApproveLabel() const
{
    return choiceWord(QStringLiteral("approve")).value_or(QStringLiteral("They're real"));
}

QString ApprovalCardState::senderCheckDeclineLabel() const
{
    return choiceWord(QStringLiteral("decline")).value_or(QStringLiteral("This is spam"));
}

QString ApprovalCardState::primaryVerb(const QString& fallback) const
{
    if (batchItems().isEmpty()) {
        const QString label = jsonTextForm(row_.value(QLatin1String("actionLabel"))).value_or(QString()).trimmed();
        if (!label.isEmpty())
            return label;
    }
    const std::optional<CardV1> card = rowCard();
    const QString tag = card ? card->actionTag.value_or(QString()) : QString();
    const QString verb = tag.section(QChar(0x00B7), 0, 0).trimmed();
    return verb.isEmpty() ? fallback : verb;
}

QString ApprovalCardState::primaryLabel(const QString& label) const
{
    return retrying() ? QStringLiteral("Try again") : label;
}

QString ApprovalCardState::declineLabel(const QString& label) const
{
    return retrying() ? QStringLiteral("Dismiss") : label;
}

void ApprovalCardState::dropStaleCardEdits(const std::optional<CardV1>& before, const std::optional<CardV1>& after)
{
    if (cardEdits_.isEmpty())
        return;
    if (!after) {
        cardEdits_.clear();
        return;
    }
    for (const CardFieldV1& field : after->fields) {
        if (!cardEdits_.contains(field.key))
            continue;
        const CardFieldV1* old = before ? approvalStateField(*before, field.key) : nullptr;
        if (!old || approvalStateFingerprint(*old) != approvalStateFingerprint(field))
            cardEdits_.remove(field.key);
    }
}

QString approvalWaitingLine(const QJsonObject& row, const QDateTime& now)
{
    QStringList parts;
    const QDateTime created = QDateTime::fromString(jsonTextForm(row.value(QLatin1String("createdAt"))).value_or(QString()), Qt::ISODateWithMs);
    if (created.isValid()) {
        const qint64 minutes = created.secsTo(now) / 60;
        if (minutes > 59) {
            const qint64 hours = minutes / 60;
            if (hours > 23) {
                const qint64 days = hours / 24;
                parts << QStringLiteral("Waiting %1 day%2").arg(days).arg(days == 1 ? QString() : QStringLiteral("s"));
            } else {
                parts << QStringLiteral("Waiting %1 hour%2").arg(hours).arg(hours == 1 ? QString() : QStringLiteral("s"));
            }
        } else if (minutes > 0) {
            parts << QStringLiteral("Waiting %1 min").arg(minutes);
        } else {
            parts << QStringLiteral("Waiting less than a minute");
        }
    }
    const QDateTime expires = QDateTime::fromString(jsonTextForm(row.value(QLatin1String("expiresAt"))).value_or(QString()), Qt::ISODateWithMs);
    if (expires.isValid() && expires > now) {
        const QDateTime local = expires.toLocalTime();
        const QString until = QStringLiteral(" until %1 %2").arg(local.date().day()).arg(QLocale::c().monthName(local.date().month(), QLocale::ShortFormat));
        parts << (parts.isEmpty() ? QStringLiteral("Open") : QStringLiteral("open")) + until;
    }
    return parts.join(QStringLiteral(" · "));
}
