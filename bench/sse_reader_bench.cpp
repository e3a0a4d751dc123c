// Throughput of the event-stream reader: a large dashboard-like stream fed in random chunk sizes.
// Prints MB/s for several runs; build in Release for meaningful figures.
#include "services/sse_event_reader.h"

#include <QElapsedTimer>

#include <cstdio>
#include <random>

namespace {

// A stream shaped like the dashboard's: module updates with JSON data of varied size, a few
// multi-line data events, heartbeat comments, CR LF line ends on some events, and non-ASCII text.
QByteArray benchRecordedStream(qsizetype targetBytes)
{
    std::mt19937 rng(20240611);
    QByteArray out;
    out.reserve(targetBytes + 4096);
    int n = 0;
    while (out.size() < targetBytes) {
        const bool crlf = (n % 7) == 3;
        const char* eol = crlf ? "\r\n" : "\n";
        if (n % 25 == 0) {
            out += ": heartbeat";
            out += eol;
        }
        out += "event: ";
        out += (n % 11 == 5) ? "module-error" : "module-update";
        out += eol;
        out += "id: ";
        out += QByteArray::number(n);
        out += eol;
        const int rows = 1 + int(rng() % 24);
        QByteArray json = "{\"moduleId\":\"sales.mix." + QByteArray::number(n % 40) + "\",\"rows\":[";
        for (int r = 0; r < rows; ++r) {
            if (r)
                json += ',';
            json += "{\"label\":\"";
            json += (r % 5 == 0) ? "Caf\xc3\xa9 \xe2\x80\x94 Nord" : "Region north-east";
            json += "\",\"value\":" + QByteArray::number(int(rng() % 100000)) + ",\"share\":0."
                + QByteArray::number(int(rng() % 1000)) + "}";
        }
        json += "]}";
        if (n % 9 == 4) {
            // The same JSON spread over several data lines.
            for (const QByteArray& part : json.split(',')) {
                out += "data: ";
                out += part;
                out += eol;
            }
        } else {
            out += "data: ";
            out += json;
            out += eol;
        }
        out += eol;
        ++n;
    }
    return out;
}

} // namespace

int main()
{
    const QByteArray body = benchRecordedStream(64 * 1024 * 1024);
    std::mt19937 rng(7);
    std::printf("stream: %.1f MB\n", double(body.size()) / 1e6);
    for (int run = 0; run < 5; ++run) {
        // Chunk sizes from 1 byte to 64 KB, spread evenly on a log scale.
        std::uniform_real_distribution<double> logSize(0.0, 16.0);
        QList<qsizetype> sizes;
        for (qsizetype at = 0; at < body.size();) {
            const qsizetype size = qMin<qsizetype>(qsizetype(std::exp2(logSize(rng))), body.size() - at);
            sizes << size;
            at += size;
        }
        SseEventReader reader;
        QList<SseEvent> events;
        qsizetype count = 0;
        qsizetype dataChars = 0;
        QElapsedTimer timer;
        timer.start();
        qsizetype at = 0;
        for (qsizetype size : sizes) {
            reader.feed(QByteArrayView(body).sliced(at, size), events);
            at += size;
            count += events.size();
            for (const SseEvent& e : events)
                dataChars += e.data.size();
            events.clear();
        }
        reader.finish();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("run %d: %lld chunks, %lld events, %.1f MB/s\n", run, static_cast<long long>(sizes.size()),
                    static_cast<long long>(count), double(body.size()) / 1e6 / seconds);
        if (dataChars == 0)
            return 1;
    }
    return 0;
}
