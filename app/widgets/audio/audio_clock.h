// The clock text of the audio editor: "1:02" or, with tenths, "1:02.5" (minutes never padded nor limited to
// 59: 3,599,960 ms reads "60:00.0"), and its reading back from what a user types ("1:02.5", "75").
//
// Tests: tests/audio_views/audio_editor_panels_test.cpp.
#pragma once

#include <QString>

#include <optional>

namespace AudioClock {

// ms rounded to tenths of a second (halves away from zero), as minutes ":" two-digit seconds [ "." tenth ].
QString formatClock(qint64 ms, bool tenths = false);
// "m:ss.s" or plain seconds to whole ms; none for blank text, three or more parts, negative or non-numbers.
std::optional<qint64> parseClock(const QString& text);

} // namespace AudioClock
