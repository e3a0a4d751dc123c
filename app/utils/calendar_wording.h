// How calendar rows are worded wherever they appear (calendar card, dashboard tiles, decision lanes): day
// words, short dates, clock ranges in the operator zone, due times, meeting places, people counts and the
// facts line. Also the colour of a row type's marker and the day matching of a month grid.
#pragma once

#include "models/event_type.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct TrackedEvent;

// The instant's calendar day: in UTC for an all-day row, otherwise in the operator zone.
QDate calendarDayOf(const QDateTime& instant, bool allDay = false);
// "today", "tomorrow", "yesterday", "3 days ago", "in 3 days"; "" for no instant.
QString calendarDayWords(const std::optional<QDateTime>& instant, bool allDay = false);
// "Tue 3 Mar" in the default locale; "" for no instant.
QString calendarDateWords(const std::optional<QDateTime>& instant, bool allDay = false);
// "9:00 – 10:30 am", "11:30 am – 1:00 pm" in the operator zone; "" for no start.
QString calendarTimeRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
// "due 3:30 pm", "due 5 pm"; none for no instant or an all-day row.
std::optional<QString> calendarDueWords(const std::optional<QDateTime>& instant, bool allDay = false);
// The place to show: a known video-call provider's name for its meeting links, "Video call" for other
// links, otherwise the trimmed text; none when blank.
std::optional<QString> calendarPlace(const std::optional<QString>& location);
// "1 person", "4 people"; none below 1.
std::optional<QString> calendarPeople(int count);
// The parts that are not blank, joined with " · ".
QString calendarFactsLine(const QList<std::optional<QString>>& parts);
// "3 more ready for <label>", or "3 more ready for your review" without a label.
QString calendarMoreReadyLine(int count, const std::optional<QString>& label);

class EventTypeUtils {
public:
    // The marker colour of a row type; content types take the theme's primary text colour.
    static QColor getCalendarIndicatorColor(EventType type, const QColor& primaryText);
};

class CalendarUtils {
public:
    // Same year, month and day as the values hold them; yearly rows (religious, patriotic) match on month
    // and day alone.
    static bool isSameDayForEventType(const QDateTime& a, const QDateTime& b, EventType type);
    // The rows, in order, that fall on `day`.
    static QList<TrackedEvent> getEventsForDate(const QList<TrackedEvent>& rows, const QDateTime& day);
};
