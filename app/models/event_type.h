// The type of a calendar row, the kind of row (meeting or date) and the state of the assistant's preparation.
#pragma once

#include <QString>

#include <optional>

enum class EventType {
    event,
    deadline,
    milestone,
    reminder,
    contentPost,
    meeting,
    taskDue,
    automation,
    political,
    social,
    content,
    special,
    religious,
    patriotic,
};

// The API text: "EVENT", "CONTENT_POST", "TASK_DUE"...
QString toWire(EventType type);
// The exact API text (upper case) back to its value; "OTHER" reads as `meeting`.
std::optional<EventType> fromWireEventType(const QString& text);
// Lenient reading of a row's type: any letter case; "OTHER" is a meeting; anything else is `special`.
EventType eventTypeFromString(const QString& text);

enum class CalendarRowKind { meeting, date };

QString toWire(CalendarRowKind kind);
// Exactly "meeting" or "date".
std::optional<CalendarRowKind> fromWireCalendarRowKind(const QString& text);

enum class CalendarPrepState { needs, ready };

QString toWire(CalendarPrepState state);
// Exactly "needs" or "ready".
std::optional<CalendarPrepState> fromWireCalendarPrepState(const QString& text);
