#include "utils/calendar_wording.h"

#include "models/tracked_event.h"
#include "utils/operator_zone.h"

#include <QLocale>
#include <QStringList>
#include <QUrl>

namespace {

QString calendarClock(const QDateTime& zoned)
{
    return QLocale().toString(zoned.time(), QStringLiteral("h:mm ap")).toLower();
}

QString calendarClockBare(const QDateTime& zoned)
{
    return QLocale().toString(zoned.time(), QStringLiteral("h:mm"));
}

bool calendarHostIs(const QString& host, const QString& provider)
{
    return host == provider || host.endsWith(QLatin1Char('.') + provider);
}

} // namespace

QDate calendarDayOf(const QDateTime& instant, bool allDay)
{
    if (allDay)
        return instant.toUTC().date();
    return OperatorZone::instance().local(instant).date();
}

QString calendarDayWords(const std::optional<QDateTime>& instant, bool allDay)
{
    if (!instant)
        return QString();
    const QDate day = calendarDayOf(*instant, allDay);
    const QDate today = OperatorZone::instance().today();
    const qint64 days = today.daysTo(day);
    if (days == 0)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("tomorrow");
    if (days == -1)
        return QStringLiteral("yesterday");
    if (days < 0)
        return QStringLiteral("%1 days ago").arg(-days);
    return QStringLiteral("in %1 days").arg(days);
}

QString calendarDateWords(const std::optional<QDateTime>& instant, bool allDay)
{
    if (!instant)
        return QString();
    return QLocale().toString(calendarDayOf(*instant, allDay), QStringLiteral("ddd d MMM"));
}

QString calendarTimeRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    if (!start)
        return QString();
    OperatorZone& zone = OperatorZone::instance();
    const QDateTime from = zone.local(*start);
    QString first = calendarClock(from);
    if (!end || *end <= *start)
        return first;
    const QDateTime to = zone.local(*end);
    const bool sameHalf = (from.time().hour() < 12) == (to.time().hour() < 12);
    if (sameHalf && from.date() == to.date())
        first = calendarClockBare(from);
    return first + QStringLiteral(" \u2013 ") + calendarClock(to);
}

std::optional<QString> calendarDueWords(const std::optional<QDateTime>& instant, bool allDay)
{
    if (!instant || allDay)
        return std::nullopt;
    const QDateTime zoned = OperatorZone::instance().local(*instant);
    const QString pattern = zoned.time().minute() != 0 ? QStringLiteral("h:mm ap") : QStringLiteral("h ap");
    return QStringLiteral("due ") + QLocale().toString(zoned.time(), pattern).toLower();
}

std::optional<QString> calendarPlace(const std::optional<QString>& location)
{
    if (!location)
        return std::nullopt;
    const QString text = location->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const bool isLink = text.contains(QLatin1String("://"));
    if (!isLink && (text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('@'))))
        return text;
    const QUrl url(isLink ? text : QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !host.contains(QLatin1Char('.')) || !url.userInfo().isEmpty())
        return text;
    if (calendarHostIs(host, QStringLiteral("meet.google.com")))
        return QStringLiteral("Google Meet");
    if (calendarHostIs(host, QStringLiteral("teams.microsoft.com")) || calendarHostIs(host, QStringLiteral("teams.live.com")))
        return QStringLiteral("Microsoft Teams");
    if (calendarHostIs(host, QStringLiteral("zoom.us")))
        return QStringLiteral("Zoom");
    if (calendarHostIs(host, QStringLiteral("webex.com")))
        return QStringLiteral("Webex");
    return isLink ? QStringLiteral("Video call") : text;
}

std::optional<QString> calendarPeople(int count)
{
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return QStringLiteral("1 person");
    return QStringLiteral("%1 people").arg(count);
}

QString calendarFactsLine(const QList<std::optional<QString>>& parts)
{
    QStringList kept;
    for (const std::optional<QString>& part : parts) {
        if (part && !part->trimmed().isEmpty())
            kept.append(*part);
    }
    return kept.join(QStringLiteral(" \u00b7 "));
}

QString calendarMoreReadyLine(int count, const std::optional<QString>& label)
{
    if (label && !label->trimmed().isEmpty())
        return QStringLiteral("%1 more ready for %2").arg(count).arg(label->trimmed());
    return QStringLiteral("%1 more ready for your review").arg(count);
}

QColor EventTypeUtils::getCalendarIndicatorColor(EventType type, const QColor& primaryText)
{
    switch (type) {
    case EventType::event:
    case EventType::social:
        return QColor::fromRgba(0xFF42A5F5);
    case EventType::deadline:
    case EventType::political:
    case EventType::patriotic:
        return QColor::fromRgba(0xFFEF5350);
    case EventType::milestone:
    case EventType::religious:
        return QColor::fromRgba(0xFFAB47BC);
    case EventType::reminder:
    case EventType::special:
        return QColor::fromRgba(0xFFFFA726);
    case EventType::taskDue:
        return QColor::fromRgba(0xFFFFCA28);
    case EventType::automation:
        return QColor::fromRgba(0xFF5C6BC0);
    case EventType::meeting:
        return QColor::fromRgba(0xFF1E88E5);
    case EventType::contentPost:
    case EventType::content:
        return primaryText;
    }
    return primaryText;
}

bool CalendarUtils::isSameDayForEventType(const QDateTime& a, const QDateTime& b, EventType type)
{
    const QDate x = a.date();
    const QDate y = b.date();
    if (type == EventType::religious || type == EventType::patriotic)
        return x.month() == y.month() && x.day() == y.day();
    return x == y;
}

QList<TrackedEvent> CalendarUtils::getEventsForDate(const QList<TrackedEvent>& rows, const QDateTime& day)
{
    QList<TrackedEvent> out;
    for (const TrackedEvent& row : rows) {
        if (isSameDayForEventType(row.date, day, row.type))
            out.append(row);
    }
    return out;
}
