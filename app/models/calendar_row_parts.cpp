#include "models/calendar_row_parts.h"

#include "config/action_catalog.h"
#include "models/action_ref.h"
#include "models/tracked_event.h"
#include "utils/conversation_handoff.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The text trimmed, when the value is text that is not blank.
std::optional<QString> calendarPartsTrimmed(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The text as sent, when the value is non-empty text.
std::optional<QString> calendarPartsNonEmpty(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

void calendarPartsPut(OrderedJsonObject& out, const char* key, const std::optional<QString>& value)
{
    if (value)
        out.insert(QString::fromLatin1(key), *value);
}

} // namespace

std::optional<WaitingEntry> WaitingEntry::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    const std::optional<QString> id = calendarPartsNonEmpty(map.value(QLatin1String("pendingActionId")));
    const std::optional<QString> title = calendarPartsTrimmed(map.value(QLatin1String("title")));
    if (!id || !title)
        return std::nullopt;
    WaitingEntry entry;
    entry.pendingActionId = *id;
    entry.title = *title;
    entry.thing = calendarPartsNonEmpty(map.value(QLatin1String("thing")));
    entry.icon = calendarPartsNonEmpty(map.value(QLatin1String("icon")));
    const QJsonValue pair = map.value(QLatin1String("pair"));
    if (pair.isObject()) {
        const QJsonValue verb = pair.toObject().value(QLatin1String("verb"));
        const QJsonValue thing = pair.toObject().value(QLatin1String("thing"));
        if (verb.isString() && thing.isString())
            entry.pair = WaitingPair { verb.toString(), thing.toString() };
    }
    return entry;
}

QList<WaitingEntry> WaitingEntry::parseList(const QJsonValue& value)
{
    QList<WaitingEntry> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& element : value.toArray()) {
        if (std::optional<WaitingEntry> entry = tryParse(element))
            out.append(*entry);
    }
    return out;
}

OrderedJsonObject WaitingEntry::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("pendingActionId"), pendingActionId);
    out.insert(QStringLiteral("title"), title);
    calendarPartsPut(out, "thing", thing);
    if (pair)
        out.insert(QStringLiteral("pair"), OrderedJsonObject { { QStringLiteral("verb"), pair->verb }, { QStringLiteral("thing"), pair->thing } });
    calendarPartsPut(out, "icon", icon);
    return out;
}

std::optional<CalendarPerson> CalendarPerson::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    const std::optional<QString> email = calendarPartsTrimmed(map.value(QLatin1String("email")));
    if (!email)
        return std::nullopt;
    CalendarPerson person;
    person.email = *email;
    person.name = calendarPartsTrimmed(map.value(QLatin1String("name")));
    person.company = calendarPartsTrimmed(map.value(QLatin1String("company")));
    person.role = calendarPartsTrimmed(map.value(QLatin1String("role")));
    person.route = calendarPartsTrimmed(map.value(QLatin1String("route")));
    return person;
}

QList<CalendarPerson> CalendarPerson::parseList(const QJsonValue& value)
{
    QList<CalendarPerson> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& element : value.toArray()) {
        if (std::optional<CalendarPerson> person = tryParse(element))
            out.append(*person);
    }
    return out;
}

OrderedJsonObject CalendarPerson::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("email"), email);
    calendarPartsPut(out, "name", name);
    calendarPartsPut(out, "company", company);
    calendarPartsPut(out, "role", role);
    calendarPartsPut(out, "route", route);
    return out;
}

QString CalendarPerson::chipLabel() const
{
    const QString who = name.value_or(email);
    return company ? who + QStringLiteral(" · ") + *company : who;
}

QString CalendarPerson::initials() const
{
    static const QRegularExpression notLatin(QStringLiteral("[^A-Za-z ]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString source = name ? *name : email.section(QLatin1Char('@'), 0, 0);
    source.replace(notLatin, QStringLiteral(" "));
    const QStringList words = source.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return words.first().left(2).toUpper();
    return (words.first().left(1) + words.last().left(1)).toUpper();
}

std::optional<CalendarKnow> CalendarKnow::parse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    const std::optional<QString> line = calendarPartsTrimmed(map.value(QLatin1String("line")));
    if (!line)
        return std::nullopt;
    CalendarKnow know;
    know.line = *line;
    for (const QJsonValue& source : map.value(QLatin1String("sources")).toArray()) {
        if (source.isString() && !source.toString().trimmed().isEmpty())
            know.sources.append(source.toString());
    }
    know.route = calendarPartsTrimmed(map.value(QLatin1String("route")));
    return know;
}

OrderedJsonObject CalendarKnow::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("line"), line);
    out.insert(QStringLiteral("sources"), sources);
    calendarPartsPut(out, "route", route);
    return out;
}

std::optional<CalendarPrep> CalendarPrep::parse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject map = value.toObject();
    const QJsonValue state = map.value(QLatin1String("state"));
    if (!state.isString())
        return std::nullopt;
    const std::optional<CalendarPrepState> parsed = fromWireCalendarPrepState(state.toString().trimmed());
    if (!parsed)
        return std::nullopt;
    return CalendarPrep { *parsed, calendarPartsTrimmed(map.value(QLatin1String("route"))) };
}

OrderedJsonObject CalendarPrep::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("state"), toWire(state));
    calendarPartsPut(out, "route", route);
    return out;
}

namespace CalendarRowWords {

QString labelOf(const ActionRef& action)
{
    if (action.label && !action.label->isEmpty())
        return *action.label;
    if (action.title && !action.title->isEmpty())
        return *action.title;
    if (action.thing) {
        if (const ActionThingDef* thing = ActionCatalog::thing(*action.thing)) {
            if (const ActionPairDef* pair = thing->pair(action.verb))
                return pair->label;
            if (const std::optional<QString> custom = thing->customLabel(action.verb))
                return *custom;
        }
    }
    if (const ActionVerbDef* verb = ActionCatalog::verb(action.verb))
        return verb->label;
    return QStringLiteral("Open");
}

QString decisionButtonLabel(const ActionRef& action)
{
    static const QRegularExpression relativeDay(QStringLiteral("\\b(in \\d+ days?|\\d+ days? ago|today|tomorrow)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (action.label && !action.label->isEmpty())
        return *action.label;
    const QString title = action.title.value_or(QString()).trimmed();
    if (!title.isEmpty() && title.size() <= 28 && !relativeDay.match(title).hasMatch())
        return title;
    ActionRef bare;
    bare.verb = action.verb;
    bare.thing = action.thing;
    bare.primary = action.primary;
    bare.target = action.target;
    return labelOf(bare);
}

std::optional<QString> linkFor(const ActionRef& action)
{
    if (action.target.kind != ActionRefTarget::Kind::Route)
        return std::nullopt;
    const QString route = action.target.route;
    const QUrl url(route, QUrl::StrictMode);
    if (!url.isValid())
        return route;
    if (url.path() != QLatin1StringView("/conversation/new"))
        return route;
    // "+" stands for a space in these links.
    const QUrlQuery query(url.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QStringLiteral("%20")));
    if (!query.hasQueryItem(QStringLiteral("query")))
        return route;
    auto param = [&query](const char* key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
    ConversationLinkParts parts;
    parts.about = ConversationAbout::fromActionRef(action);
    if (!parts.about)
        parts.about = ConversationAbout::tryParseParams(param("about"), param("action"));
    parts.from = param("from");
    return conversationLink(param("query"), parts);
}

QString openLabelFor(const QString& thing)
{
    const ActionVerbDef* open = ActionCatalog::verb(QStringLiteral("open"));
    const ActionThingDef* def = ActionCatalog::thing(thing);
    return (open ? open->label : QStringLiteral("Open")) + QStringLiteral(" · ") + (def ? def->label : thing);
}

QString readyLine(int count)
{
    return QString::number(count) + QStringLiteral(" ready");
}

QString versionsLabel(int count)
{
    return QString::number(count) + QStringLiteral(" versions");
}

QString versionLabel(const QDateTime& operatorWall)
{
    const QLocale locale;
    return locale.toString(operatorWall.date(), QStringLiteral("d MMM")) + QStringLiteral(", ")
        + locale.toString(operatorWall.time(), QStringLiteral("h:mm AP")).toLower();
}

bool handledOutsideOffered(const ActionRef& action)
{
    return action.handleable && !action.done && action.about && action.effectivePair();
}

bool meetingIsOver(const TrackedEvent& event, const QDateTime& now, const QDate& operatorToday)
{
    if (event.kind != CalendarRowKind::meeting)
        return false;
    if (!event.isAllDay) {
        const QDateTime end = event.endDate ? *event.endDate : event.date.addSecs(3600);
        return end < now;
    }
    // All-day dates are read as UTC dates; an all-day end date is exclusive.
    const QDate first = event.date.toUTC().date();
    QDate last = first;
    if (event.endDate) {
        const QDate endDay = event.endDate->toUTC().date().addDays(-1);
        if (endDay > first)
            last = endDay;
    }
    return last < operatorToday;
}

QString outcomeMessage(const QString& title, const QList<CalendarPerson>& people)
{
    QStringList names;
    for (const CalendarPerson& person : people.mid(0, 4))
        names.append(person.name.value_or(person.email));
    QString message = QStringLiteral("I want to log what came of the meeting \"") + title + QLatin1Char('"');
    if (!names.isEmpty())
        message += QStringLiteral(" with ") + names.join(QStringLiteral(", "));
    return message + QStringLiteral(". Ask me how it went, then record it where it belongs and set any follow-up.");
}

QString outcomeLink(const TrackedEvent& event)
{
    ConversationLinkParts parts;
    parts.from = QStringLiteral("/calendar");
    if (event.item)
        parts.about = ConversationAbout { event.item->id, QStringLiteral("ops.calendar"), std::nullopt, std::nullopt };
    return conversationLink(outcomeMessage(event.title, event.people), parts);
}

} // namespace CalendarRowWords
