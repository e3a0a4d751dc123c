#include "test_registry.h"

#include "services/sse_event_stream.h"
#include "stand_in_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

QNetworkReply* sseNetworkGet(QNetworkAccessManager& network, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Accept-Encoding", "identity");
    return network.get(request);
}

// Every event of the reply's body as "name|data"; a stream error is kept in `error`.
QCoro::Task<QStringList> sseNetworkCollect(QNetworkReply* reply, QString* error)
{
    QStringList got;
    try {
        auto events = readSseEvents(networkReplyChunks(reply));
        QCORO_FOREACH(const SseEvent& e, events) {
            got << e.event + u'|' + e.data;
        }
    } catch (const SseStreamError& e) {
        *error = QString::fromStdString(e.what());
    }
    co_return got;
}

QCoro::Task<QString> sseNetworkFirstName(QCoro::AsyncGenerator<SseEvent>* events)
{
    auto it = co_await events->begin();
    co_return it == events->end() ? QString() : (*it).event;
}

} // namespace

class SseNetworkStreamTest : public QObject {
    Q_OBJECT
private slots:
    void readsEventsSplitAnywhereByTheServer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("splits");
        QTest::addColumn<QStringList>("events");
        const QByteArray crlf = "event: module-update\r\ndata: {\"a\":\r\ndata: 1}\r\n\r\nevent: complete\r\ndata:\r\n\r\n";
        QTest::newRow("CR at the end of one chunk, LF at the start of the next")
            << crlf << QList<int> { 20, 21, 40, 41, int(crlf.size()) - 1 }
            << QStringList { "module-update|{\"a\":\n1}", "complete|" };
        const QByteArray utf8 = QStringLiteral("event: module-update\ndata: caf\u00e9 \u20ac\n\n").toUtf8();
        const int euro = utf8.indexOf("\xe2\x82\xac");
        QTest::newRow("UTF-8 characters split across chunks")
            << utf8 << QList<int> { euro - 2, euro + 1, euro + 2 }
            << QStringList { QStringLiteral("module-update|caf\u00e9 \u20ac") };
        const QByteArray mixed = ": comment\nid: 4\nretry: 10\nevent: a\rdata: 1\r\revent: b\ndata: 2\n\nevent: c\ndata: lost";
        QTest::newRow("lone CR ends, comments ignored, unfinished event lost")
            << mixed << QList<int> { 1, 9, 10, 33 } << QStringList { "a|1", "b|2" };
    }
    void readsEventsSplitAnywhereByTheServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, splits);
        QFETCH(QStringList, events);
        StandInService service;
        QVERIFY(service.listen());
        service.route("GET", "/dashboard/stream", [&](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(StandInService::splitAt(body, splits, 5));
        });
        QNetworkAccessManager network;
        QNetworkReply* reply = sseNetworkGet(network, service.url("/dashboard/stream"));
        QString error;
        QCOMPARE(QCoro::waitFor(sseNetworkCollect(reply, &error)), events);
        QCOMPARE(error, QString());
        QCOMPARE(service.lastRequest("GET", "/dashboard/stream")->header("accept-encoding"), QByteArray("identity"));
        reply->deleteLater();
    }

    void aCutOffStreamFailsAfterTheEventsThatArrived()
    {
        StandInService service;
        QVERIFY(service.listen());
        service.route("GET", "/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { StandInService::sseEvent("module-update", "1") }, { "event: module-error\nda", 5 } },
                              /*closeInsteadOfEnding=*/true);
        });
        QNetworkAccessManager network;
        QNetworkReply* reply = sseNetworkGet(network, service.url("/stream"));
        QString error;
        QCOMPARE(QCoro::waitFor(sseNetworkCollect(reply, &error)), QStringList { "module-update|1" });
        QVERIFY(!error.isEmpty());
        reply->deleteLater();
    }

    void anErrorStatusFailsTheStream()
    {
        StandInService service;
        QVERIFY(service.listen());
        service.route("GET", "/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(503, "busy");
        });
        QNetworkAccessManager network;
        QNetworkReply* reply = sseNetworkGet(network, service.url("/stream"));
        QString error;
        QCOMPARE(QCoro::waitFor(sseNetworkCollect(reply, &error)), QStringList {});
        QVERIFY(!error.isEmpty());
        reply->deleteLater();
    }

    // A server that never ends a line: the reader gives up past its limit instead of growing.
    void aLineWithoutEndFailsTheStream()
    {
        StandInService service;
        QVERIFY(service.listen());
        service.route("GET", "/stream", [](const StandInRequest&, StandInReply& reply) {
            QList<StandInChunk> chunks { { StandInService::sseEvent("module-update", "1") }, { "event: module-update\ndata: " } };
            for (int i = 0; i < 20; ++i)
                chunks.append({ QByteArray(1024 * 1024, 'x') });
            chunks.append({ "\n\n" + StandInService::sseEvent("module-update", "2") });
            reply.sendChunked(chunks);
        });
        QNetworkAccessManager network;
        QNetworkReply* reply = sseNetworkGet(network, service.url("/stream"));
        QString error;
        QCOMPARE(QCoro::waitFor(sseNetworkCollect(reply, &error)), QStringList { "module-update|1" });
        QVERIFY2(error.contains(QStringLiteral("longer than 16 MiB")), qPrintable(error));
        reply->deleteLater();
    }

    void aListenerThatStopsLeavesTheRestUnread()
    {
        StandInService service;
        QVERIFY(service.listen());
        QPointer<StandInStream> stream;
        service.route("GET", "/stream", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
            stream->writeEvent("module-update", "1");
        });
        QNetworkAccessManager network;
        QNetworkReply* reply = sseNetworkGet(network, service.url("/stream"));
        auto events = std::make_unique<QCoro::AsyncGenerator<SseEvent>>(readSseEvents(networkReplyChunks(reply)));
        QCOMPARE(QCoro::waitFor(sseNetworkFirstName(events.get())), QStringLiteral("module-update"));
        QVERIFY(stream && stream->isOpen());
        events.reset(); // the listener cancels: the body is no longer read
        stream->writeEvent("module-update", "2");
        QTRY_VERIFY(reply->bytesAvailable() > 0);
        QCOMPARE(reply->peek(64), StandInService::sseEvent("module-update", "2"));
        reply->abort();
        QTRY_VERIFY(!stream || !stream->isOpen());
        reply->deleteLater();
    }
};

QUENBY_TEST(SseNetworkStreamTest)

#include "sse_network_stream_test.moc"
