#include "models/event_type.h"

#include <array>
#include <utility>

namespace {

using EventTypeWireRow = std::pair<EventType, const char*>;

const std::array<EventTypeWireRow, 14> kEventTypeWire = { {
    { EventType::event, "EVENT" },
    { EventType::deadline, "DEADLINE" },
    { EventType::milestone, "MILESTONE" },
    { EventType::reminder, "REMINDER" },
    { EventType::contentPost, "CONTENT_POST" },
    { EventType::meeting, "MEETING" },
    { EventType::taskDue, "TASK_DUE" },
    { EventType::automation, "AUTOMATION" },
    { EventType::political, "POLITICAL" },
    { EventType::social, "SOCIAL" },
    { EventType::content, "CONTENT" },
    { EventType::special, "SPECIAL" },
    { EventType::religious, "RELIGIOUS" },
    { EventType::patriotic, "PATRIOTIC" },
} };

} // namespace

QString toWire(EventType type)
{
    for (const auto& [value, text] : kEventTypeWire) {
        if (value == type)
            return QLatin1String(text);
    }
    return QStringLiteral("SPECIAL");
}

std::optional<EventType> fromWireEventType(const QString& text)
{
    if (text == QLatin1String("OTHER"))
        return EventType::meeting;
    for (const auto& [value, wire] : kEventTypeWire) {
        if (text == QLatin1String(wire))
            return value;
    }
    return std::nullopt;
}

EventType eventTypeFromString(const QString& text)
{
    return fromWireEventType(text.toUpper()).value_or(EventType::special);
}

QString toWire(CalendarRowKind kind)
{
    return kind == CalendarRowKind::meeting ? QStringLiteral("meeting") : QStringLiteral("date");
}

std::optional<CalendarRowKind> fromWireCalendarRowKind(const QString& text)
{
    if (text == QLatin1String("meeting"))
        return CalendarRowKind::meeting;
    if (text == QLatin1String("date"))
        return CalendarRowKind::date;
    return std::nullopt;
}

QString toWire(CalendarPrepState state)
{
    return state == CalendarPrepState::needs ? QStringLiteral("needs") : QStringLiteral("ready");
}

std::optional<CalendarPrepState> fromWireCalendarPrepState(const QString& text)
{
    if (text == QLatin1String("needs"))
        return CalendarPrepState::needs;
    if (text == QLatin1String("ready"))
        return CalendarPrepState::ready;
    return std::nullopt;
}
