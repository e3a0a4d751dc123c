#include "utils/device_zone_suggestion.h"

#include <QDateTime>
#include <QHash>
#include <QList>

namespace {

const QHash<QString, QString>& deviceZoneNames()
{
    static const QHash<QString, QString> names = {
        { QStringLiteral("IST"), QStringLiteral("Asia/Kolkata") },
        { QStringLiteral("INDIA STANDARD TIME"), QStringLiteral("Asia/Kolkata") },
        { QStringLiteral("PST"), QStringLiteral("America/Los_Angeles") },
        { QStringLiteral("PDT"), QStringLiteral("America/Los_Angeles") },
        { QStringLiteral("PACIFIC STANDARD TIME"), QStringLiteral("America/Los_Angeles") },
        { QStringLiteral("PACIFIC DAYLIGHT TIME"), QStringLiteral("America/Los_Angeles") },
        { QStringLiteral("EST"), QStringLiteral("America/New_York") },
        { QStringLiteral("EDT"), QStringLiteral("America/New_York") },
        { QStringLiteral("EASTERN STANDARD TIME"), QStringLiteral("America/New_York") },
        { QStringLiteral("EASTERN DAYLIGHT TIME"), QStringLiteral("America/New_York") },
        { QStringLiteral("BST"), QStringLiteral("Europe/London") },
        { QStringLiteral("GMT STANDARD TIME"), QStringLiteral("Europe/London") },
        { QStringLiteral("CET"), QStringLiteral("Europe/Berlin") },
        { QStringLiteral("CEST"), QStringLiteral("Europe/Berlin") },
        { QStringLiteral("W. EUROPE STANDARD TIME"), QStringLiteral("Europe/Berlin") },
        { QStringLiteral("GST"), QStringLiteral("Asia/Dubai") },
        { QStringLiteral("ARABIAN STANDARD TIME"), QStringLiteral("Asia/Dubai") },
        { QStringLiteral("SGT"), QStringLiteral("Asia/Singapore") },
        { QStringLiteral("SINGAPORE STANDARD TIME"), QStringLiteral("Asia/Singapore") },
        { QStringLiteral("AEST"), QStringLiteral("Australia/Sydney") },
        { QStringLiteral("AEDT"), QStringLiteral("Australia/Sydney") },
        { QStringLiteral("AUS EASTERN STANDARD TIME"), QStringLiteral("Australia/Sydney") },
    };
    return names;
}

// The offsets (minutes) each zone can have, smaller first.
QList<int> deviceZoneOffsets(const QString& zone)
{
    static const QHash<QString, QList<int>> offsets = {
        { QStringLiteral("Asia/Kolkata"), { 330 } },
        { QStringLiteral("America/Los_Angeles"), { -480, -420 } },
        { QStringLiteral("America/New_York"), { -300, -240 } },
        { QStringLiteral("Europe/London"), { 0, 60 } },
        { QStringLiteral("Europe/Berlin"), { 60, 120 } },
        { QStringLiteral("Asia/Dubai"), { 240 } },
        { QStringLiteral("Asia/Singapore"), { 480 } },
        { QStringLiteral("Australia/Sydney"), { 600, 660 } },
    };
    return offsets.value(zone);
}

std::optional<QString> deviceZoneByOffset(int offsetMinutes)
{
    switch (offsetMinutes) {
    case -480:
    case -420:
        return QStringLiteral("America/Los_Angeles");
    case -300:
    case -240:
        return QStringLiteral("America/New_York");
    case 240:
        return QStringLiteral("Asia/Dubai");
    case 330:
        return QStringLiteral("Asia/Kolkata");
    case 480:
        return QStringLiteral("Asia/Singapore");
    case 600:
    case 660:
        return QStringLiteral("Australia/Sydney");
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> suggestTimezoneFor(const QString& deviceZoneName, int offsetMinutes, bool strict)
{
    const QString zone = deviceZoneNames().value(deviceZoneName.toUpper());
    if (zone == QLatin1String("Asia/Kolkata") && offsetMinutes != 330)
        return std::nullopt;
    if (strict) {
        if (zone.isEmpty())
            return std::nullopt;
        const QList<int> offsets = deviceZoneOffsets(zone);
        if (!offsets.contains(offsetMinutes))
            return std::nullopt;
        if (offsets.size() == 1 || offsetMinutes == offsets.last())
            return zone;
        return std::nullopt;
    }
    if (!zone.isEmpty())
        return zone;
    return deviceZoneByOffset(offsetMinutes);
}

std::optional<QString> suggestTimezoneFromDevice(bool strict)
{
    const QDateTime now = QDateTime::currentDateTime();
    return suggestTimezoneFor(now.timeZoneAbbreviation(), now.offsetFromUtc() / 60, strict);
}
