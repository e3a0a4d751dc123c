// libFuzzer harness for the event-stream reader: no crash or sanitizer report on any body, the same
// events and the same failure whatever the chunk split, and well-formed text in every event. The line
// limit is small here so that inputs of fuzzing size reach it.
#include "services/sse_event_reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype kFuzzMaxLineBytes = 256;

QList<SseEvent> fuzzReadInChunks(QByteArrayView body, uint32_t seed, bool* failed)
{
    SseEventReader reader(kFuzzMaxLineBytes);
    QList<SseEvent> events;
    qsizetype at = 0;
    bool ok = true;
    while (at < body.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype size = qMin<qsizetype>(qsizetype((seed >> 16) % 17), body.size() - at); // 0..16
        ok = reader.feed(body.sliced(at, size), events) && ok;
        at += size;
    }
    *failed = !ok;
    reader.finish();
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArrayView body(reinterpret_cast<const char*>(bytes), qsizetype(size));

    SseEventReader whole(kFuzzMaxLineBytes);
    QList<SseEvent> expected;
    const bool wholeFailed = !whole.feed(body, expected);
    if (wholeFailed != whole.failed())
        std::abort();
    whole.finish();

    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size && i < 16; ++i)
        seed = (seed ^ bytes[i]) * 16777619u;
    bool chunkedFailed = false;
    if (fuzzReadInChunks(body, seed, &chunkedFailed) != expected || chunkedFailed != wholeFailed)
        std::abort();

    SseEventReader bytewise(kFuzzMaxLineBytes);
    QList<SseEvent> single;
    bool ok = true;
    for (qsizetype i = 0; i < body.size(); ++i)
        ok = bytewise.feed(body.sliced(i, 1), single) && ok;
    if (single != expected || ok == wholeFailed)
        std::abort();

    for (const SseEvent& e : expected) {
        if (!QStringView(e.event).isValidUtf16() || !QStringView(e.data).isValidUtf16())
            std::abort();
        if (e.event.contains(u'\n') || e.event.contains(u'\r') || e.data.contains(u'\r'))
            std::abort();
        if (e.data.size() > kFuzzMaxLineBytes)
            std::abort();
    }
    return 0;
}
