#include "test_registry.h"

#include "services/sse_event_reader.h"

#include <QTest>

namespace {

// "name|data" with the line feeds of the data shown as "\n", so a failing row prints readably.
QStringList sseReaderShow(const QList<SseEvent>& events)
{
    QStringList shown;
    for (const SseEvent& e : events)
        shown << e.event + u'|' + QString(e.data).replace(u'\n', QStringLiteral("\\n"));
    return shown;
}

QStringList sseReaderFeed(const QList<QByteArrayView>& chunks)
{
    SseEventReader reader;
    QList<SseEvent> events;
    for (QByteArrayView chunk : chunks)
        reader.feed(chunk, events);
    reader.finish();
    return sseReaderShow(events);
}

} // namespace

class SseEventReaderTest : public QObject {
    Q_OBJECT
private slots:
    void everyChunkSplit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");

        const auto row = [](const char* name, QByteArray body, QStringList expected) {
            QTest::newRow(name) << body << expected;
        };
        row("named event with data", "event: module-update\ndata: {\"a\":1}\n\n",
            { "module-update|{\"a\":1}" });
        row("data without a name is never emitted", "data: x\n\n", {});
        row("a name without data is never emitted", "event: x\n\n", {});
        row("bare event line gives the empty name", "event:\ndata: 1\n\n", { "|1" });
        row("bare data line gives empty data", "event: x\ndata:\n\n", { "x|" });
        row("values trimmed at both ends, inner spaces kept", "event:  a b \ndata: \t one  two \t\n\n",
            { "a b|one  two" });
        row("two data lines joined by one line feed", "event: j\ndata: {\ndata: }\n\n", { "j|{\\n}" });
        row("empty data line still adds a line feed", "event: j\ndata: 1\ndata:\ndata: 2\n\n",
            { "j|1\\n\\n2" });
        row("second event line replaces the name", "event: a\nevent: b\ndata: 1\n\n", { "b|1" });
        row("name after data counts", "data: 1\nevent: late\n\n", { "late|1" });
        row("last event without an empty line is lost", "event: a\ndata: 1\n\nevent: b\ndata: 2\n",
            { "a|1" });
        row("unterminated last line is lost", "event: a\ndata: 1\n\nevent: b\ndata: 2", { "a|1" });
        row("a final lone CR closes the event", "event: a\ndata: 1\n\r", { "a|1" });
        row("blank lines between events emit nothing", "\n\n\nevent: a\ndata: 1\n\n\n\n\nevent: b\ndata: 2\n\n",
            { "a|1", "b|2" });
        row("state is clean after an event", "event: a\ndata: 1\n\ndata: 2\n\nevent: c\n\n", { "a|1" });
        row("state is clean after an empty line without event", "event: a\n\ndata: 2\n\n", {});
        row("CR LF line ends", "event: a\r\ndata: 1\r\ndata: 2\r\n\r\n", { "a|1\\n2" });
        row("lone CR line ends", "event: a\rdata: 1\r\r", { "a|1" });
        row("CR then CR LF is two line ends", "event: a\rdata: 1\r\r\n", { "a|1" });
        row("LF then CR is two line ends", "event: a\ndata: 1\n\r", { "a|1" });
        row("CR LF CR LF closes; a further LF is a blank line", "event: a\r\ndata: 1\r\n\r\n\nevent: b\ndata: 2\n\n",
            { "a|1", "b|2" });
        row("ignored lines", ": comment\nid: 7\nretry: 100\nevent : nope\nEvent: nope\ndata : nope\n"
                              "event: ok\nfoo: bar\ndata: yes\n\n",
            { "ok|yes" });
        row("comment alone does not close the event", "event: a\n:\ndata: 1\n\n", { "a|1" });
        row("multi-byte characters decode whole", "event: \xc3\xa9t\xc3\xa9\ndata: \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80\n\n",
            { QString::fromUtf8("\xc3\xa9t\xc3\xa9|\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80") });
        row("malformed bytes become U+FFFD", "event: x\ndata: a\xff" "b\xc0\xaf" "c\n\n",
            { QString::fromUtf8("x|a\xef\xbf\xbd" "b\xef\xbf\xbd\xef\xbf\xbd" "c") });
        row("truncated sequence before a line end is one U+FFFD", "event: x\ndata: a\xe6\x97\n\n",
            { QString::fromUtf8("x|a\xef\xbf\xbd") });
        row("truncated sequence before ASCII is one U+FFFD", "event: x\ndata: \xf0\x9f\x98z\n\n",
            { QString::fromUtf8("x|\xef\xbf\xbdz") });
        row("surrogate code points are malformed", "event: x\ndata: \xed\xa0\x80\n\n",
            { QString::fromUtf8("x|\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd") });
        row("byte order mark is kept", "event: x\ndata:\xef\xbb\xbfv\n\n",
            { QString::fromUtf8("x|\xef\xbb\xbfv") });
        row("unicode white space is trimmed", "event: x\ndata: \xc2\xa0v\xe3\x80\x80\n\n", { "x|v" });
        row("NUL bytes pass through", QByteArray("event: x\ndata: a\0b\n\n", 20),
            { QString("x|a") + QChar(0) + "b" });
    }

    void everyChunkSplit()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        const QByteArrayView whole(body);
        QCOMPARE(sseReaderFeed({ whole }), expected);
        // Two chunks, at every offset (including empty chunks at either end).
        for (qsizetype i = 0; i <= whole.size(); ++i) {
            const QStringList got = sseReaderFeed({ whole.first(i), whole.sliced(i) });
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("split at %1: %2").arg(i).arg(got.join(u','))));
        }
        // Three chunks, at every pair of offsets.
        for (qsizetype i = 0; i <= whole.size(); ++i) {
            for (qsizetype j = i; j <= whole.size(); ++j) {
                const QStringList got = sseReaderFeed({ whole.first(i), whole.sliced(i, j - i), whole.sliced(j) });
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("split at %1 and %2: %3").arg(i).arg(j).arg(got.join(u','))));
            }
        }
        // One byte at a time.
        QList<QByteArrayView> bytes;
        for (qsizetype i = 0; i < whole.size(); ++i)
            bytes << whole.sliced(i, 1);
        QCOMPARE(sseReaderFeed(bytes), expected);
    }

    void finishDropsTheEventAndResets()
    {
        SseEventReader reader;
        QVERIFY(reader.feed("event: a\ndata: 1\n").isEmpty());
        reader.finish();
        QVERIFY(reader.feed("\n").isEmpty()); // the half-built event is gone
        reader.feed("event: b\r");
        reader.finish();
        // The CR of the earlier body does not swallow this LF: the line is empty and closes nothing.
        QCOMPARE(sseReaderShow(reader.feed("\nevent: c\ndata: 3\n\n")), QStringList { "c|3" });
    }

    // A limit of 8 bytes; every split of the body gives the same events and the same failure.
    void lineAndEventLimit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("fails");
        QTest::newRow("lines of exactly the limit pass") << QByteArray("event: a\ndata: 12\n\n") << QStringList { "a|12" } << false;
        QTest::newRow("the limit counts no line end") << QByteArray("event: a\r\ndata: 12\r\n\r\n") << QStringList { "a|12" } << false;
        QTest::newRow("a longer line fails after the events before it")
            << QByteArray("event: a\ndata: 1\n\ndata: 123\n\nevent: b\ndata: 2\n\n") << QStringList { "a|1" } << true;
        QTest::newRow("a longer line that never ends fails") << QByteArray("event: a\ndata: 1\n\n: 12345678") << QStringList { "a|1" } << true;
        QTest::newRow("data lines that together pass the limit fail")
            << QByteArray("event: a\ndata: 12\ndata: 34\ndata: 56\ndata: 7\n\n") << QStringList {} << true;
        QTest::newRow("data up to the limit over several lines pass")
            << QByteArray("event: a\ndata: 12\ndata: 34\ndata: 5\n\n") << QStringList { "a|12\\n34\\n5" } << false;
    }
    void lineAndEventLimit()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);
        QFETCH(bool, fails);
        const auto read = [](const QList<QByteArrayView>& chunks, bool* failed) {
            SseEventReader reader(8);
            QList<SseEvent> events;
            bool ok = true;
            for (QByteArrayView chunk : chunks)
                ok = reader.feed(chunk, events) && ok;
            *failed = !ok;
            if (ok != !reader.failed())
                *failed = !*failed; // feed's answer and failed() disagree: let the comparison fail
            return sseReaderShow(events);
        };
        const QByteArrayView whole(body);
        for (qsizetype i = 0; i <= whole.size(); ++i) {
            bool failed = false;
            const QStringList got = read({ whole.first(i), whole.sliced(i) }, &failed);
            if (got != expected || failed != fails)
                QFAIL(qPrintable(QStringLiteral("split at %1: %2, failed %3").arg(i).arg(got.join(u',')).arg(failed)));
        }
        QList<QByteArrayView> bytes;
        for (qsizetype i = 0; i < whole.size(); ++i)
            bytes << whole.sliced(i, 1);
        bool failed = false;
        QCOMPARE(read(bytes, &failed), expected);
        QCOMPARE(failed, fails);
    }

    void aFailedReaderReadsNothingUntilFinished()
    {
        SseEventReader reader(8);
        QList<SseEvent> events;
        QVERIFY(!reader.feed("data: 123456789", events));
        QVERIFY(!reader.feed("\nevent: a\ndata: 1\n\n", events));
        QVERIFY(events.isEmpty());
        reader.finish();
        QVERIFY(!reader.failed());
        QVERIFY(reader.feed("event: a\ndata: 1\n\n", events));
        QCOMPARE(sseReaderShow(events), QStringList { "a|1" });
    }

    // The default limit is generous: 16 MiB of one line pass, one byte more fails, whatever the split.
    void theDefaultLimitIsSixteenMebibytes()
    {
        const QByteArray line = "data: " + QByteArray(SseLineReader::kDefaultMaxLineBytes - 6, 'x');
        QCOMPARE(SseLineReader::kDefaultMaxLineBytes, qsizetype(16) * 1024 * 1024);
        SseEventReader whole;
        QList<SseEvent> events;
        QVERIFY(whole.feed("event: big\n" + line + "\n\n", events));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().data.size(), line.size() - 6);

        SseEventReader pieces;
        for (qsizetype at = 0; at < line.size(); at += 1024 * 1024)
            QVERIFY(pieces.feed(QByteArrayView(line).sliced(at, qMin<qsizetype>(1024 * 1024, line.size() - at)), events));
        QVERIFY(!pieces.feed("y", events));
        QVERIFY(pieces.failed());
    }

    void eventsCompletedByOneChunkComeInOrder()
    {
        SseEventReader reader;
        QCOMPARE(sseReaderShow(reader.feed("event: a\ndata: 1\n\nevent: b\ndata: 2\n\nevent: c\n")),
                 (QStringList { "a|1", "b|2" }));
        QCOMPARE(sseReaderShow(reader.feed("data: 3\n\n")), QStringList { "c|3" });
    }
};

QUENBY_TEST(SseEventReaderTest)

#include "sse_event_reader_test.moc"
