// The parts the assistant prepares around a calendar row: pending actions waiting on the operator, the
// people in a meeting, what to know before it and the state of the preparation. Readers are lenient: a
// value that does not fit gives none (or is left out of its list).
#pragma once

#include "models/event_type.h"
#include "utils/json_writer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ActionRef;
struct CalendarPerson;
struct TrackedEvent;
class QDate;
class QDateTime;

struct WaitingPair {
    QString verb;
    QString thing;
    bool operator==(const WaitingPair&) const = default;
};

// One pending action that waits on the operator.
struct WaitingEntry {
    QString pendingActionId;
    QString title;
    std::optional<QString> thing;
    std::optional<WaitingPair> pair;
    std::optional<QString> icon;

    static std::optional<WaitingEntry> tryParse(const QJsonValue& value);
    static QList<WaitingEntry> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    bool operator==(const WaitingEntry&) const = default;
};

// One person in a meeting.
struct CalendarPerson {
    QString email;
    std::optional<QString> name;
    std::optional<QString> company;
    std::optional<QString> role;
    std::optional<QString> route;

    static std::optional<CalendarPerson> tryParse(const QJsonValue& value);
    static QList<CalendarPerson> parseList(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    // The name (or e-mail address), then " · " and the company when known.
    QString chipLabel() const;
    // Up to two capital letters for an avatar; "?" when the name has no Latin letter.
    QString initials() const;
    bool operator==(const CalendarPerson&) const = default;
};

// What to know before a meeting.
struct CalendarKnow {
    QString line;
    QStringList sources;
    std::optional<QString> route;

    static std::optional<CalendarKnow> parse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    bool operator==(const CalendarKnow&) const = default;
};

// The state of the assistant's preparation for a row.
struct CalendarPrep {
    CalendarPrepState state = CalendarPrepState::needs;
    std::optional<QString> route;

    static std::optional<CalendarPrep> parse(const QJsonValue& value);
    OrderedJsonObject toJson() const;
    bool operator==(const CalendarPrep&) const = default;
};

// The wording and routes of the chips under a calendar row, from the action catalogue (config/action_catalog.h).
// Tests: tests/calendar_actions/calendar_row_words_test.cpp.
namespace CalendarRowWords {
inline constexpr char16_t kApprovalsRoute[] = u"/approvals?node=ops.calendar";

// Its label, else its title, else the pair entry of its thing for its verb (else the thing's custom label
// for the verb), else the verb's label, else "Open".
QString labelOf(const ActionRef& action);
// Its label, else its trimmed title when 1 to 28 characters long and free of relative days ("today", "in 3
// days"...), else `labelOf` of its verb, thing, primary flag and target alone.
QString decisionButtonLabel(const ActionRef& action);
// The route of a route target; a new-conversation route is rebuilt around its message, the action's about
// block and its "from" (every other parameter dropped); none for other targets.
std::optional<QString> linkFor(const ActionRef& action);
// "Open · Invoice"; the key itself for a thing the catalogue lacks.
QString openLabelFor(const QString& thing);
QString readyLine(int count);
QString versionsLabel(int count);
// "4 Mar, 3:05 pm", from the operator's wall clock of the instant.
QString versionLabel(const QDateTime& operatorWall);
// True when the action offers the handled-outside button: handleable, not done, about an item, with a pair.
bool handledOutsideOffered(const ActionRef& action);

// A meeting row that has ended by `now`: a timed one at its end (or an hour after its start), an all-day one
// once its last day lies before `operatorToday` (the operator-zone date of now).
bool meetingIsOver(const TrackedEvent& event, const QDateTime& now, const QDate& operatorToday);
// The first message of "Log the outcome": the title and up to four attendees (by name, else e-mail).
QString outcomeMessage(const QString& title, const QList<CalendarPerson>& people);
// The new-conversation route of "Log the outcome", from "/calendar", about the row's item in "ops.calendar".
QString outcomeLink(const TrackedEvent& event);
} // namespace CalendarRowWords
