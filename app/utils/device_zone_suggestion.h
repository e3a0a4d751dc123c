// Turns what the device reports about its zone (a display name or abbreviation, and an offset) into one of
// the IANA zones that the time-zone setter offers.
#pragma once

#include <QString>

#include <optional>

// Strict mode (for the stamp sent without asking anyone): only a listed name at one of its zone's offsets,
// and for zones with summer time only at the summer offset. Lenient mode (a suggestion a person can
// change): a listed name, else a guess from the offset alone.
std::optional<QString> suggestTimezoneFromDevice(bool strict = false);
// The same rules for a given device zone name and offset from UTC in minutes.
std::optional<QString> suggestTimezoneFor(const QString& deviceZoneName, int offsetMinutes, bool strict);
