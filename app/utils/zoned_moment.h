// A moment bound to a named IANA time zone, shown as the wall clock of that zone. The one place where a
// zone name becomes a `QTimeZone`: a name the zone database lacks (misspelt, empty) falls back to UTC and
// says so through `zoneKnown()`; it never fails a screen.
//
// Moments are immutable values built only by `parse` and `withWallClock`. A text with "Z" or an offset
// names an instant, converted into the zone; a text without one is a wall-clock reading in the zone (a day
// alone is midnight there), so an offset in the text always wins. `toIso8601` writes the zone's wall clock
// with the zone's offset in whole minutes ("2025-03-04T20:35:00+05:30"), never a fraction of a second.
// Date texts use the default locale: `time` "3:05 PM", `shortDate` "Tue, 4 Mar 2025", `longDate`
// "Tuesday, 4 March 2025". `zoneLabel` is "IST (Asia/Kolkata)", the name alone where the abbreviation is
// only a numeric offset ("America/Sao Paulo"), and "UTC" for an unknown zone.
//
// The device's zone is the system zone; tests set their own with `setDeviceZone`.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

class ZonedMoment {
public:
    // (zone, known): UTC and false for any name the database does not hold.
    static std::pair<QTimeZone, bool> resolveZone(const QString& name);
    // Loads the zone database once per process; later calls return at once.
    static void ensureTimeZonesLoaded();
    static bool timeZonesLoaded();
    // Nothing when `text` is not an ISO-8601 date or date-time.
    static std::optional<ZonedMoment> parse(const QString& text, const QString& zoneName);

    // The zone the device's clock shows; absent: the system zone.
    static void setDeviceZone(std::optional<QTimeZone> zone);
    static QTimeZone deviceZone();

    const QDateTime& instant() const { return instant_; }
    const QTimeZone& zone() const { return zone_; }
    bool zoneKnown() const { return zoneKnown_; }

    bool isAfter(const ZonedMoment& other) const { return instant_ > other.instant_; }
    bool isBefore(const ZonedMoment& other) const { return instant_ < other.instant_; }

    // The same zone with the given wall-clock parts replaced; seconds and fractions become 0.
    ZonedMoment withWallClock(std::optional<int> year = {}, std::optional<int> month = {}, std::optional<int> day = {},
                              std::optional<int> hour = {}, std::optional<int> minute = {}) const;

    // Zone-less (seconds dropped), for formatting and day arithmetic only: never read it as an instant.
    QDateTime wallClock() const;
    QString time() const;
    QString shortDate() const;
    QString longDate() const;
    QString formatShort(bool withTime) const;
    QString toIso8601() const;
    QDateTime onDeviceClock() const;
    bool differsFromDevice() const;
    QString zoneLabel() const;

    friend bool operator==(const ZonedMoment& a, const ZonedMoment& b)
    {
        return a.instant_ == b.instant_ && a.zone_ == b.zone_ && a.zoneKnown_ == b.zoneKnown_;
    }

private:
    ZonedMoment(QDateTime instant, QTimeZone zone, bool known);

    QDateTime instant_;
    QTimeZone zone_;
    bool zoneKnown_ = false;
};
