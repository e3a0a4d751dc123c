#include "view_models/pending_action/approval_card_state.h"

#include "utils/pending_action_status.h"

#include <QJsonArray>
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
    cardEdits_.insert(key, value);
    notifyListeners();
}

void ApprovalCardState::setItemEdit(const QString& itemId, const QString& key, const std::optional<QString>& value)
{
    itemValues_[itemId].insert(key, value);
    notifyListeners();
}

QString ApprovalCardState::status() const
{
    return row_.value(QLatin1String("status")).toString().toUpper();
}

QString ApprovalCardState::actionType() const
{
    return row_.value(QLatin1String("actionType")).toString().toUpper();
}

QJsonObject ApprovalCardState::payload() const
{
    return row_.value(QLatin1String("payload")).toObject();
}

bool ApprovalCardState::retrying() const
{
    return status() == QLatin1String("FAILED") && canRetryOf(row_);
}

bool ApprovalCardState::open() const
{
    return status() == QLatin1String("PENDING") || retrying();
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
        return timeEditsFor(editableFields(), cardEdits_);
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
