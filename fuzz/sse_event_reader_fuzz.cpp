// libFuzzer harness for the event-stream reader: no crash or sanitizer report on any body, the same
// events whatever the chunk split, and well-formed text in every event.
#include "services/sse_event_reader.h"

#include <cstdint>
#include <cstdlib>

namespace {

QList<SseEvent> fuzzReadInChunks(QByteArrayView body, uint32_t seed)
{
    SseEventReader reader;
    QList<SseEvent> events;
    qsizetype at = 0;
    while (at < body.size()) {
        seed = seed * 1103515245u + 12345u;
        const qsizetype size = qMin<qsizetype>(qsizetype((seed >> 16) % 17), body.size() - at); // 0..16
        reader.feed(body.sliced(at, size), events);
        at += size;
    }
    reader.finish();
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArrayView body(reinterpret_cast<const char*>(bytes), qsizetype(size));

    SseEventReader whole;
    const QList<SseEvent> expected = whole.feed(body);
    whole.finish();

    uint32_t seed = 2166136261u;
    for (size_t i = 0; i < size && i < 16; ++i)
        seed = (seed ^ bytes[i]) * 16777619u;
    if (fuzzReadInChunks(body, seed) != expected)
        std::abort();

    SseEventReader bytewise;
    QList<SseEvent> single;
    for (qsizetype i = 0; i < body.size(); ++i)
        bytewise.feed(body.sliced(i, 1), single);
    if (single != expected)
        std::abort();

    for (const SseEvent& e : expected) {
        if (!QStringView(e.event).isValidUtf16() || !QStringView(e.data).isValidUtf16())
            std::abort();
        if (e.event.contains(u'\n') || e.event.contains(u'\r') || e.data.contains(u'\r'))
            std::abort();
    }
    return 0;
}
