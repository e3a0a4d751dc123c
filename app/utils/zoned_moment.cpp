#include "utils/zoned_moment.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <QRegularExpression>

namespace {

bool zonedMomentDatabaseLoaded = false;
std::optional<QTimeZone> zonedMomentDeviceZone;

QString zonedMomentTwo(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

ZonedMoment::ZonedMoment(QDateTime instant, QTimeZone zone, bool known)
    : instant_(std::move(instant))
    , zone_(std::move(zone))
    , zoneKnown_(known)
{
}

void ZonedMoment::ensureTimeZonesLoaded()
{
    if (zonedMomentDatabaseLoaded)
        return;
    // Reading the list of ids makes the backend open the whole database once.
    (void)QTimeZone::availableTimeZoneIds();
    zonedMomentDatabaseLoaded = true;
}

bool ZonedMoment::timeZonesLoaded()
{
    return zonedMomentDatabaseLoaded;
}

std::pair<QTimeZone, bool> ZonedMoment::resolveZone(const QString& name)
{
    ensureTimeZonesLoaded();
    const QByteArray id = name.trimmed().toUtf8();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return {QTimeZone::utc(), false};
    QTimeZone zone(id);
    if (!zone.isValid())
        return {QTimeZone::utc(), false};
    return {zone, true};
}

std::optional<ZonedMoment> ZonedMoment::parse(const QString& text, const QString& zoneName)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"
                       "(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?"
                       "([Zz]|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (m.capturedLength(4) > 0) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    const auto [zone, known] = resolveZone(zoneName);
    const QString offset = m.captured(7);
    if (offset.isEmpty())
        return ZonedMoment(QDateTime(date, time, zone), zone, known);
    int offsetSeconds = 0;
    if (offset.compare(QLatin1String("z"), Qt::CaseInsensitive) != 0) {
        const QString digits = QString(offset.mid(1)).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (offset.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    const QDateTime named(date, time, QTimeZone(offsetSeconds));
    return ZonedMoment(named.toTimeZone(zone), zone, known);
}

void ZonedMoment::setDeviceZone(std::optional<QTimeZone> zone)
{
    zonedMomentDeviceZone = std::move(zone);
}

QTimeZone ZonedMoment::deviceZone()
{
    return zonedMomentDeviceZone ? *zonedMomentDeviceZone : QTimeZone::systemTimeZone();
}

ZonedMoment ZonedMoment::withWallClock(std::optional<int> year, std::optional<int> month, std::optional<int> day,
                                       std::optional<int> hour, std::optional<int> minute) const
{
    const QDate current = instant_.date();
    const int y = year.value_or(current.year());
    const int mo = month.value_or(current.month());
    // A day that the new month lacks (31 April) becomes its last day.
    const int lastDay = QDate(y, mo, 1).daysInMonth();
    const int d = std::clamp(day.value_or(current.day()), 1, lastDay > 0 ? lastDay : 1);
    const QTime t(hour.value_or(instant_.time().hour()), minute.value_or(instant_.time().minute()), 0);
    return ZonedMoment(QDateTime(QDate(y, mo, d), t.isValid() ? t : QTime(0, 0), zone_), zone_, zoneKnown_);
}

QDateTime ZonedMoment::wallClock() const
{
    const QTime t = instant_.time();
    return QDateTime(instant_.date(), QTime(t.hour(), t.minute()), Qt::UTC);
}

QString ZonedMoment::time() const
{
    return QLocale().toString(wallClock().time(), QStringLiteral("h:mm AP"));
}

QString ZonedMoment::shortDate() const
{
    return QLocale().toString(wallClock().date(), QStringLiteral("ddd, d MMM yyyy"));
}

QString ZonedMoment::longDate() const
{
    return QLocale().toString(wallClock().date(), QStringLiteral("dddd, d MMMM yyyy"));
}

QString ZonedMoment::formatShort(bool withTime) const
{
    return withTime ? shortDate() + QStringLiteral(" at ") + time() : shortDate();
}

QString ZonedMoment::toIso8601() const
{
    const int minutes = instant_.offsetFromUtc() / 60; // truncates toward zero
    const int whole = std::abs(minutes);
    const QDate d = instant_.date();
    const QTime t = instant_.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6%7%8:%9")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(zonedMomentTwo(d.month()), zonedMomentTwo(d.day()), zonedMomentTwo(t.hour()), zonedMomentTwo(t.minute()),
             zonedMomentTwo(t.second()), minutes < 0 ? QStringLiteral("-") : QStringLiteral("+"),
             zonedMomentTwo(whole / 60), zonedMomentTwo(whole % 60));
}

QDateTime ZonedMoment::onDeviceClock() const
{
    return instant_.toTimeZone(deviceZone());
}

bool ZonedMoment::differsFromDevice() const
{
    return instant_.offsetFromUtc() != deviceZone().offsetFromUtc(instant_);
}

QString ZonedMoment::zoneLabel() const
{
    if (!zoneKnown_)
        return QStringLiteral("UTC");
    const QString name = QString::fromUtf8(zone_.id()).replace(QLatin1Char('_'), QLatin1Char(' '));
    const QString abbreviation = zone_.abbreviation(instant_);
    if (abbreviation.isEmpty() || abbreviation.startsWith(QLatin1Char('+')) || abbreviation.startsWith(QLatin1Char('-')))
        return name;
    return abbreviation + QStringLiteral(" (") + name + QLatin1Char(')');
}
