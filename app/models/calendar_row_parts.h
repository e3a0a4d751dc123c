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
