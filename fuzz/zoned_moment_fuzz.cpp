// libFuzzer harness for zoned moments: any time text and zone name parse without a crash or sanitizer
// report, and a parsed moment's ISO text reads back as the same instant in the same zone.
#include "utils/zoned_moment.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    const QString text = split < 0 ? input : input.left(split);
    const QString zone = split < 0 ? QStringLiteral("America/New_York") : input.mid(split + 1);
    const auto moment = ZonedMoment::parse(text, zone);
    if (!moment)
        return 0;
    (void)moment->zoneLabel();
    (void)moment->formatShort(true);
    (void)moment->withWallClock(2024, 2, 31, 23, 59);
    const auto again = ZonedMoment::parse(moment->toIso8601(), zone);
    // Offsets print in whole minutes, so historical offsets with seconds may shift the instant by under a minute.
    if (!again || std::llabs(again->instant().toSecsSinceEpoch() - moment->instant().toSecsSinceEpoch()) >= 60)
        abort();
    return 0;
}
