#include "test_registry.h"

#include "services/sse_event_stream.h"

#include <QTest>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace {

struct SseStreamProbe {
    int pulled = 0;
    bool inputDestroyed = false;
};

// A chunk source that waits on the event loop before each chunk, like a network body.
QCoro::AsyncGenerator<QByteArray> sseStreamChunks(QList<QByteArray> chunks, SseStreamProbe* probe, bool failAtEnd)
{
    struct DestroyFlag {
        SseStreamProbe* probe;
        ~DestroyFlag() { probe->inputDestroyed = true; }
    } flag { probe };
    for (QByteArray& chunk : chunks) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        ++probe->pulled;
        co_yield chunk;
    }
    if (failAtEnd)
        throw SseStreamError("connection reset");
}

QCoro::Task<QStringList> sseStreamCollect(QCoro::AsyncGenerator<SseEvent> events, QString* error)
{
    QStringList got;
    try {
        QCORO_FOREACH(const SseEvent& e, events) {
            got << e.event + u'|' + e.data;
        }
    } catch (const SseStreamError& e) {
        *error = QString::fromStdString(e.what());
    }
    co_return got;
}

QCoro::Task<QString> sseStreamFirstName(QCoro::AsyncGenerator<SseEvent>* events)
{
    auto it = co_await events->begin();
    co_return it == events->end() ? QString() : (*it).event;
}

const QList<QByteArray> kSseStreamBody { "event: a\nda", "ta: 1\n\nevent: b\ndata: 2\n\n", "event: c\n", "data: 3\n\n" };

} // namespace

class SseEventStreamTest : public QObject {
    Q_OBJECT
private slots:
    void yieldsEveryEventInOrder()
    {
        SseStreamProbe probe;
        QString error;
        const QStringList got = QCoro::waitFor(sseStreamCollect(readSseEvents(sseStreamChunks(kSseStreamBody, &probe, false)), &error));
        QCOMPARE(got, (QStringList { "a|1", "b|2", "c|3" }));
        QVERIFY(error.isEmpty());
        QVERIFY(probe.inputDestroyed);
    }

    void readsNothingBeforeAskedAndOnlyWhatIsNeeded()
    {
        SseStreamProbe probe;
        auto events = readSseEvents(sseStreamChunks(kSseStreamBody, &probe, false));
        QCoreApplication::processEvents();
        QCOMPARE(probe.pulled, 0);
        QCOMPARE(QCoro::waitFor(sseStreamFirstName(&events)), QStringLiteral("a"));
        QCOMPARE(probe.pulled, 2); // the first event ends in the second chunk
        QVERIFY(!probe.inputDestroyed);
        events = {}; // the listener cancels: the input is cancelled with it
        QVERIFY(probe.inputDestroyed);
        QCOMPARE(probe.pulled, 2);
    }

    void inputErrorReachesTheListenerAfterEarlierEvents()
    {
        SseStreamProbe probe;
        QString error;
        const QStringList got = QCoro::waitFor(sseStreamCollect(
            readSseEvents(sseStreamChunks({ "event: a\ndata: 1\n\nevent: b\ndata: 2\n" }, &probe, true)), &error));
        QCOMPARE(got, QStringList { "a|1" });
        QCOMPARE(error, QStringLiteral("connection reset"));
        QVERIFY(probe.inputDestroyed);
    }
};

QUENBY_TEST(SseEventStreamTest)

#include "sse_event_stream_test.moc"
