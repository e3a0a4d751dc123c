#include "models/tracked_event.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace {

// Instants with a zone or an offset read as UTC; instants without one as local time.
std::optional<QDateTime> trackedEventParseDate(const QString& text)
{
    QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    if (value.timeSpec() != Qt::LocalTime)
        value = value.toUTC();
    return value;
}

QString trackedEventDateText(const QDateTime& value)
{
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(Qt::ISODateWithMs);
    return value.toUTC().toString(Qt::ISODateWithMs);
}

// Reading with a failure reason: each step sets `error` and gives false on a wrong value.
struct TrackedEventReader {
    const QJsonObject& json;
    QString error;

    bool requiredText(const char* key, QString& out)
    {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isString()) {
            error = QStringLiteral("'%1' is missing or not text").arg(QLatin1String(key));
            return false;
        }
        out = value.toString();
        return true;
    }

    bool requiredDate(const char* key, QDateTime& out)
    {
        QString text;
        if (!requiredText(key, text))
            return false;
        const std::optional<QDateTime> date = trackedEventParseDate(text);
        if (!date) {
            error = QStringLiteral("'%1' is not an ISO-8601 date: %2").arg(QLatin1String(key), text);
            return false;
        }
        out = *date;
        return true;
    }

    // Absent or null: none; text: the text; anything else fails.
    bool optionalText(const char* key, std::optional<QString>& out)
    {
        const QJsonValue value = json.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull())
            return true;
        if (!value.isString()) {
            error = QStringLiteral("'%1' is not text").arg(QLatin1String(key));
            return false;
        }
        out = value.toString();
        return true;
    }

    std::optional<QString> trimmedText(const char* key) const
    {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isString() || value.toString().trimmed().isEmpty())
            return std::nullopt;
        return value.toString().trimmed();
    }
};

// A usable action reference: a map with a non-empty `verb` and a `target` of a known kind.
bool trackedEventUsableAction(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject map = value.toObject();
    const QJsonValue verb = map.value(QLatin1String("verb"));
    const QJsonValue target = map.value(QLatin1String("target"));
    if (!verb.isString() || verb.toString().isEmpty() || !target.isObject())
        return false;
    const QString kind = target.toObject().value(QLatin1String("kind")).toString();
    return kind == QLatin1String("route") || kind == QLatin1String("pendingAction") || kind == QLatin1String("write");
}

// A usable decision reference: a map with a non-empty `pendingActionId` and a label that is not blank.
bool trackedEventUsableDecision(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject map = value.toObject();
    const QJsonValue id = map.value(QLatin1String("pendingActionId"));
    const QJsonValue label = map.value(QLatin1String("label"));
    return id.isString() && !id.toString().isEmpty() && label.isString() && !label.toString().trimmed().isEmpty();
}

QList<QJsonObject> trackedEventMaps(const QJsonValue& value, bool (*usable)(const QJsonValue&))
{
    QList<QJsonObject> out;
    for (const QJsonValue& element : value.toArray()) {
        if (usable(element))
            out.append(element.toObject());
    }
    return out;
}

OrderedJsonValue trackedEventOptional(const std::optional<QString>& value)
{
    return value ? OrderedJsonValue(*value) : OrderedJsonValue();
}

} // namespace

std::optional<TrackedEvent> TrackedEvent::fromJson(const QJsonObject& json, QString* error)
{
    TrackedEventReader read { json, QString() };
    TrackedEvent row;
    std::optional<QString> typeText;
    std::optional<QString> source;
    std::optional<QString> status;
    const bool ok = read.requiredText("id", row.id) && read.requiredText("userId", row.userId)
        && read.requiredText("title", row.title) && read.requiredDate("date", row.date)
        && read.requiredDate("createdAt", row.createdAt) && read.requiredDate("updatedAt", row.updatedAt)
        && read.optionalText("type", typeText) && read.optionalText("source", source)
        && read.optionalText("status", status) && read.optionalText("description", row.description)
        && read.optionalText("notes", row.notes) && read.optionalText("addedBy", row.addedBy);
    if (!ok) {
        if (error)
            *error = read.error;
        return std::nullopt;
    }

    const QJsonValue assets = json.value(QLatin1String("assets"));
    if (!assets.isUndefined() && !assets.isNull()) {
        bool allText = assets.isArray();
        for (const QJsonValue& asset : assets.toArray()) {
            allText = allText && asset.isString();
            if (allText)
                row.assets.append(asset.toString());
        }
        if (!allText) {
            if (error)
                *error = QStringLiteral("'assets' is not a list of texts");
            return std::nullopt;
        }
    }

    row.type = eventTypeFromString(typeText.value_or(QStringLiteral("SPECIAL")));
    if (typeText && !typeText->trimmed().isEmpty())
        row.rawType = typeText->trimmed().toUpper();
    row.source = source.value_or(QStringLiteral("MANUAL"));
    row.status = status.value_or(QStringLiteral("ACTIVE"));

    const QJsonValue eventType = json.value(QLatin1String("eventType"));
    row.eventType = eventType.isString() ? eventTypeFromString(eventType.toString()) : row.type;

    const QJsonValue kind = json.value(QLatin1String("kind"));
    const std::optional<CalendarRowKind> sentKind = kind.isString() ? fromWireCalendarRowKind(kind.toString()) : std::nullopt;
    row.kind = sentKind.value_or(row.type == EventType::meeting ? CalendarRowKind::meeting : CalendarRowKind::date);

    const QJsonValue endDate = json.value(QLatin1String("endDate"));
    if (endDate.isString())
        row.endDate = trackedEventParseDate(endDate.toString());
    row.isAllDay = json.value(QLatin1String("isAllDay")) == QJsonValue(true);
    row.label = read.trimmedText("label");
    row.location = read.trimmedText("location");
    for (const QJsonValue& attendee : json.value(QLatin1String("attendees")).toArray()) {
        if (attendee.isString())
            row.attendees.append(attendee.toString());
    }

    const QJsonValue count = json.value(QLatin1String("decisionCount"));
    if (count.isDouble()) {
        const double whole = std::trunc(count.toDouble());
        if (std::isfinite(whole) && std::fabs(whole) < 2147483648.0)
            row.decisionCount = int(whole);
    }

    row.actions = trackedEventMaps(json.value(QLatin1String("actions")), trackedEventUsableAction);
    row.decisions = trackedEventMaps(json.value(QLatin1String("decisions")), trackedEventUsableDecision);
    const QJsonValue item = json.value(QLatin1String("item"));
    if (item.isObject()) {
        const QJsonValue itemKind = item.toObject().value(QLatin1String("kind"));
        const QJsonValue itemId = item.toObject().value(QLatin1String("id"));
        if (itemKind.isString() && itemId.isString())
            row.item = Item { itemKind.toString(), itemId.toString() };
    }
    row.waiting = WaitingEntry::parseList(json.value(QLatin1String("waiting")));
    row.people = CalendarPerson::parseList(json.value(QLatin1String("people")));
    row.know = CalendarKnow::parse(json.value(QLatin1String("know")));
    row.prep = CalendarPrep::parse(json.value(QLatin1String("prep")));
    return row;
}

OrderedJsonObject TrackedEvent::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("id"), id);
    out.insert(QStringLiteral("userId"), userId);
    out.insert(QStringLiteral("title"), title);
    out.insert(QStringLiteral("description"), trackedEventOptional(description));
    out.insert(QStringLiteral("date"), trackedEventDateText(date));
    out.insert(QStringLiteral("type"), toWire(type));
    out.insert(QStringLiteral("source"), source);
    out.insert(QStringLiteral("notes"), trackedEventOptional(notes));
    out.insert(QStringLiteral("assets"), assets);
    out.insert(QStringLiteral("addedBy"), trackedEventOptional(addedBy));
    out.insert(QStringLiteral("status"), status);
    out.insert(QStringLiteral("createdAt"), trackedEventDateText(createdAt));
    out.insert(QStringLiteral("updatedAt"), trackedEventDateText(updatedAt));
    out.insert(QStringLiteral("kind"), toWire(kind));
    if (label)
        out.insert(QStringLiteral("label"), *label);
    out.insert(QStringLiteral("eventType"), toWire(eventType));
    if (endDate)
        out.insert(QStringLiteral("endDate"), trackedEventDateText(*endDate));
    out.insert(QStringLiteral("isAllDay"), isAllDay);
    out.insert(QStringLiteral("location"), trackedEventOptional(location));
    out.insert(QStringLiteral("attendees"), attendees);
    if (!actions.isEmpty()) {
        OrderedJsonArray list;
        for (const QJsonObject& action : actions)
            list.append(action);
        out.insert(QStringLiteral("actions"), list);
    }
    if (!waiting.isEmpty()) {
        OrderedJsonArray list;
        for (const WaitingEntry& entry : waiting)
            list.append(entry.toJson());
        out.insert(QStringLiteral("waiting"), list);
    }
    if (decisionCount)
        out.insert(QStringLiteral("decisionCount"), *decisionCount);
    if (!decisions.isEmpty()) {
        OrderedJsonArray list;
        for (const QJsonObject& decision : decisions)
            list.append(decision);
        out.insert(QStringLiteral("decisions"), list);
    }
    if (item)
        out.insert(QStringLiteral("item"), OrderedJsonObject { { QStringLiteral("kind"), item->kind }, { QStringLiteral("id"), item->id } });
    if (!people.isEmpty()) {
        OrderedJsonArray list;
        for (const CalendarPerson& person : people)
            list.append(person.toJson());
        out.insert(QStringLiteral("people"), list);
    }
    if (know)
        out.insert(QStringLiteral("know"), know->toJson());
    if (prep)
        out.insert(QStringLiteral("prep"), prep->toJson());
    return out;
}

int TrackedEvent::openDecisions() const
{
    if (decisionCount)
        return *decisionCount;
    if (!decisions.isEmpty())
        return int(decisions.size());
    return int(waiting.size());
}

QString TrackedEvent::displayLabel() const
{
    if (label)
        return *label;
    if (kind == CalendarRowKind::meeting)
        return QStringLiteral("Meeting");
    switch (eventType) {
    case EventType::reminder:
        return QStringLiteral("Reminder");
    case EventType::taskDue:
        return QStringLiteral("Task due");
    case EventType::milestone:
        return QStringLiteral("Milestone");
    case EventType::deadline:
        return QStringLiteral("Deadline");
    default:
        return QStringLiteral("Key date");
    }
}

QString TrackedEvent::toString() const
{
    return QStringLiteral("TrackedEvent(id: %1, title: %2, date: %3, kind: %4, status: %5)")
        .arg(id, title, trackedEventDateText(date), toWire(kind), status);
}
