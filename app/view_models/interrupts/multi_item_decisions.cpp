#include "view_models/interrupts/multi_item_decisions.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// The text form of a scalar JSON value; none for a missing, null, list or object value.
std::optional<QString> multiItemTextOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isDouble()) {
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
            return QString::number(variant.toLongLong());
        return QString::number(value.toDouble(), 'g', 17);
    }
    return std::nullopt;
}

std::optional<QDateTime> multiItemInstant(const QString& text)
{
    QDateTime at = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!at.isValid() && text.trimmed().size() == 10) {
        const QDate day = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (day.isValid())
            at = day.startOfDay(Qt::UTC);
    }
    return at.isValid() ? std::optional(at) : std::nullopt;
}

bool multiItemKnownFieldKind(const QString& kind)
{
    static const QStringList kinds { "datetime", "date", "person", "money", "text", "longtext", "choice", "cadence", "switch" };
    return kinds.contains(kind);
}

// A card that reads: version 1, a headline, and a list of fields that all read; none otherwise.
std::optional<MultiItemEditables> multiItemCardOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject card = value.toObject();
    if (!card.value(QStringLiteral("version")).isDouble() || card.value(QStringLiteral("version")).toDouble() != 1.0)
        return std::nullopt;
    if (multiItemTextOf(card.value(QStringLiteral("headline"))).value_or(QString()).trimmed().isEmpty())
        return std::nullopt;
    if (!card.value(QStringLiteral("fields")).isArray())
        return std::nullopt;
    MultiItemEditables editables;
    editables.hasCard = true;
    for (const QJsonValue& entry : card.value(QStringLiteral("fields")).toArray()) {
        if (!entry.isObject())
            return std::nullopt;
        const QJsonObject field = entry.toObject();
        MultiItemEditableField read;
        read.key = multiItemTextOf(field.value(QStringLiteral("key"))).value_or(QString()).trimmed();
        read.kind = field.value(QStringLiteral("kind")).toString();
        if (read.key.isEmpty() || !multiItemKnownFieldKind(read.kind))
            return std::nullopt;
        read.label = field.value(QStringLiteral("label")).toString().trimmed();
        if (read.label.isEmpty())
            read.label = read.key;
        const QJsonValue fieldValue = field.value(QStringLiteral("value"));
        if (fieldValue.isArray())
            read.value = QString::fromUtf8(QJsonDocument(fieldValue.toArray()).toJson(QJsonDocument::Compact));
        else
            read.value = multiItemTextOf(fieldValue);
        read.readOnly = field.value(QStringLiteral("readOnly")) == QJsonValue(true);
        editables.fields.append(read);
    }
    const QJsonValue action = card.value(QStringLiteral("action"));
    if (action.isObject()) {
        const QString label = multiItemTextOf(action.toObject().value(QStringLiteral("label"))).value_or(QString()).trimmed();
        if (!label.isEmpty())
            editables.actionTag = label;
    }
    return editables;
}

// Whether a typed value changes what the field came with.
bool multiItemChanged(const MultiItemEditableField& field, const QString& typed)
{
    const QString original = field.value.value_or(QString());
    if (field.isTime()) {
        const auto before = multiItemInstant(original);
        const auto after = multiItemInstant(typed);
        if (before && after)
            return *before != *after;
    }
    return typed != original;
}

} // namespace

MultiItemEntry MultiItemEntry::fromJson(const QJsonObject& item)
{
    MultiItemEntry entry;
    entry.raw = item;
    entry.id = multiItemTextOf(item.value(QStringLiteral("id"))).value_or(QString());
    entry.summary = multiItemTextOf(item.value(QStringLiteral("summary"))).value_or(QStringLiteral("(no summary)"));
    entry.detail = item.value(QStringLiteral("detail")).toString();
    entry.payload = item.value(QStringLiteral("payload"));
    entry.defaultAction = multiItemTextOf(item.value(QStringLiteral("defaultAction")));
    const QJsonValue posts = entry.payload.toObject().value(QStringLiteral("posts"));
    for (const QJsonValue& post : posts.toArray()) {
        if (!post.isObject())
            continue;
        const QJsonObject map = post.toObject();
        entry.posts.append({ multiItemTextOf(map.value(QStringLiteral("name"))).value_or(QString()),
                             multiItemTextOf(map.value(QStringLiteral("handle"))).value_or(QString()),
                             multiItemTextOf(map.value(QStringLiteral("text"))).value_or(QString()) });
    }
    return entry;
}

QString MultiItemEntry::payloadJson() const
{
    QByteArray json;
    if (payload.isObject())
        json = QJsonDocument(payload.toObject()).toJson(QJsonDocument::Indented);
    else if (payload.isArray())
        json = QJsonDocument(payload.toArray()).toJson(QJsonDocument::Indented);
    else
        return multiItemTextOf(payload).value_or(QString());
    // Qt indents by four spaces; the card shows two.
    QStringList lines = QString::fromUtf8(json).trimmed().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype lead = 0;
        while (lead < line.size() && line.at(lead) == QLatin1Char(' '))
            ++lead;
        line = QString(lead / 2, QLatin1Char(' ')) + line.mid(lead);
    }
    return lines.join(QLatin1Char('\n'));
}

MultiItemEditables MultiItemEditables::of(const QJsonObject& item)
{
    if (auto card = multiItemCardOf(item.value(QStringLiteral("card"))))
        return *card;
    MultiItemEditables times;
    for (const QJsonValue& entry : item.value(QStringLiteral("editableFields")).toArray()) {
        const QJsonObject field = entry.toObject();
        MultiItemEditableField time;
        time.key = multiItemTextOf(field.value(QStringLiteral("key"))).value_or(QString()).trimmed();
        const QString at = multiItemTextOf(field.value(QStringLiteral("at"))).value_or(QString()).trimmed();
        if (time.key.isEmpty() || !multiItemInstant(at))
            continue;
        time.value = at;
        time.kind = field.value(QStringLiteral("dateOnly")) == QJsonValue(true) ? QStringLiteral("date") : QStringLiteral("datetime");
        time.label = field.value(QStringLiteral("label")).toString().trimmed();
        if (time.label.isEmpty())
            time.label = QStringLiteral("When");
        times.fields.append(time);
    }
    return times;
}

std::optional<QMap<QString, QString>> multiItemPlainEditsFor(const QJsonObject& item, const MultiItemEdits& edits)
{
    QMap<QString, QString> changed;
    for (const MultiItemEditableField& field : MultiItemEditables::of(item).fields) {
        const auto typed = edits.find(field.key);
        if (typed == edits.end())
            continue;
        if (!*typed)
            return std::nullopt;
        if (multiItemChanged(field, **typed))
            changed.insert(field.key, **typed);
    }
    return changed;
}

MultiItemDecisions::MultiItemDecisions(QList<QJsonObject> items, MultiItemEditsRule rule)
    : rule_(rule ? std::move(rule) : MultiItemEditsRule(multiItemPlainEditsFor))
{
    for (const QJsonObject& item : items) {
        MultiItemEntry entry = MultiItemEntry::fromJson(item);
        if (!winning_.contains(entry.id)) {
            ids_.append(entry.id);
            feedback_.insert(entry.id, QString());
        }
        winning_.insert(entry.id, item);
        decisions_.insert(entry.id, entry.defaultAction);
        entries_.append(std::move(entry));
    }
}

void MultiItemDecisions::setDecision(const QString& id, const QString& decision)
{
    if (!winning_.contains(id))
        return;
    decisions_.insert(id, decision);
    if (decision != QLatin1String("approve"))
        edits_.remove(id);
}

void MultiItemDecisions::setBlanket(const QString& decision)
{
    for (const QString& id : std::as_const(ids_))
        decisions_.insert(id, decision);
    if (decision != QLatin1String("approve"))
        edits_.clear();
}

void MultiItemDecisions::setEdit(const QString& id, const QString& key, const std::optional<QString>& value)
{
    if (winning_.contains(id))
        edits_[id].insert(key, value);
}

std::optional<QMap<QString, QString>> MultiItemDecisions::editsFor(const QString& id) const
{
    return rule_(winning_.value(id), edits_.value(id));
}

bool MultiItemDecisions::allDecided() const
{
    for (const QString& id : ids_) {
        if (!decisions_.value(id))
            return false;
    }
    return true;
}

bool MultiItemDecisions::timesValid() const
{
    for (const QString& id : ids_) {
        if (decisions_.value(id) == QStringLiteral("approve") && !editsFor(id))
            return false;
    }
    return true;
}

MultiItemDecisionsEventV1::Decisions MultiItemDecisions::answer() const
{
    MultiItemDecisionsEventV1::Decisions decisions;
    for (const QString& id : ids_) {
        const std::optional<QString> decision = decisions_.value(id);
        if (!decision)
            continue;
        MultiItemDecisionEntry entry { *decision };
        if (*decision == QLatin1String("rework")) {
            const QString note = feedback_.value(id).trimmed();
            if (!note.isEmpty())
                entry.feedback = note;
        } else if (*decision == QLatin1String("approve")) {
            const auto edits = editsFor(id).value_or(QMap<QString, QString>());
            for (auto it = edits.begin(); it != edits.end(); ++it)
                entry.edits.insert(it.key(), it.value());
        }
        decisions.append({ id, entry });
    }
    return decisions;
}

int MultiItemDecisions::totalActions() const
{
    int total = 0;
    for (const MultiItemEntry& entry : entries_) {
        if (!entry.payload.isObject()) {
            total += 1;
            continue;
        }
        const QJsonObject payload = entry.payload.toObject();
        const QJsonValue count = payload.value(QStringLiteral("count"));
        if (count.isDouble()) {
            const double number = count.toDouble();
            total += std::isfinite(number) ? int(std::trunc(number)) : 0;
        } else if (payload.value(QStringLiteral("posts")).isArray()) {
            total += int(payload.value(QStringLiteral("posts")).toArray().size());
        } else {
            total += 1;
        }
    }
    return total;
}

bool MultiItemDecisions::anyPosts() const
{
    for (const MultiItemEntry& entry : entries_) {
        if (!entry.payload.toObject().value(QStringLiteral("posts")).toArray().isEmpty())
            return true;
    }
    return false;
}

std::optional<QString> MultiItemDecisions::reviewFileUrl() const
{
    for (const MultiItemEntry& entry : entries_) {
        const QJsonValue url = entry.payload.toObject().value(QStringLiteral("csvUrl"));
        if (url.isString() && !url.toString().isEmpty())
            return url.toString();
    }
    return std::nullopt;
}

QString MultiItemDecisions::heading(int count)
{
    return QStringLiteral("APPROVAL NEEDED  ·  %1 %2").arg(count).arg(count == 1 ? QStringLiteral("ITEM") : QStringLiteral("ITEMS"));
}

QString MultiItemDecisions::postsTitle(int count)
{
    return count == 1 ? QStringLiteral("1 post to send") : QStringLiteral("%1 posts to send").arg(count);
}

std::optional<QString> MultiItemDecisions::fromDecisionLine(const std::optional<QJsonObject>& mandateContext)
{
    if (!mandateContext)
        return std::nullopt;
    const QJsonValue name = mandateContext->value(QStringLiteral("name"));
    if (!name.isString())
        return std::nullopt;
    return QStringLiteral("From decision: ") + name.toString();
}
