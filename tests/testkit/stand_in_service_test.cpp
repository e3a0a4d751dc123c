#include "test_registry.h"

#include "local_service_seeds.h"
#include "seed_demo.h"
#include "stand_in_service.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

namespace {

struct StandInFetch {
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentType;
    bool finished = false;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Sends a request and collects the body as it arrives.
StandInFetch standInFetch(QNetworkAccessManager& network, const QUrl& url, const QByteArray& verb = "GET",
                          const QByteArray& body = {}, const QList<std::pair<QByteArray, QByteArray>>& headers = {})
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
    StandInFetch result;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&result, reply] { result.body += reply->readAll(); });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    result.finished = finished.wait(10000);
    result.body += reply->readAll();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    reply->deleteLater();
    return result;
}

// Reads one HTTP response (Content-Length framed) from a raw socket, running the event loop meanwhile.
QByteArray standInReadResponse(QTcpSocket& socket, QByteArray& pending)
{
    for (;;) {
        pending += socket.readAll();
        const qsizetype headEnd = pending.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QByteArray head = pending.left(headEnd).toLower();
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (pending.size() >= headEnd + 4 + length) {
                const QByteArray response = pending.left(headEnd + 4 + length);
                pending.remove(0, response.size());
                return response;
            }
        }
        QSignalSpy arrived(&socket, &QTcpSocket::readyRead);
        if (!arrived.wait(5000))
            return {};
    }
}

} // namespace

class StandInServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        service_ = std::make_unique<StandInService>();
        QVERIFY(service_->listen());
        seedLocalService(*service_, LocalHost::General);
    }

    void cleanup() { service_.reset(); }

    // Each split is its own request whose chunk boundary lies at that byte offset, with a pause between
    // the two chunks; the client must see the same bytes every time.
    void eventStreamReadsTheSameAtEverySplit()
    {
        QNetworkAccessManager network;
        const QByteArray expected = demoStreamBody();
        for (int offset = 1; offset < expected.size(); ++offset) {
            const StandInFetch fetch = standInFetch(
                network, service_->url(QStringLiteral("/demo/stream?split=%1&pause=2").arg(offset)));
            QVERIFY2(fetch.finished, qPrintable(QStringLiteral("split at %1 did not finish").arg(offset)));
            QCOMPARE(fetch.error, QNetworkReply::NoError);
            QCOMPARE(fetch.contentType, QByteArray("text/event-stream"));
            if (fetch.body != expected)
                QFAIL(qPrintable(QStringLiteral("split at %1 gave %2").arg(offset).arg(QString::fromUtf8(fetch.body))));
        }
        QCOMPARE(service_->requestsTo("GET", QStringLiteral("/demo/stream")).size(), expected.size() - 1);
    }

    // A stream the handler keeps: what it writes reaches the client before the body ends.
    void keptStreamDeliversEachWriteAtOnce()
    {
        QPointer<StandInStream> stream;
        service_->route("GET", QStringLiteral("/live"), [&stream](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        QNetworkAccessManager network;
        QNetworkRequest request(service_->url(QStringLiteral("/live")));
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply* reply = network.get(request);
        QByteArray received;
        connect(reply, &QNetworkReply::readyRead, reply, [&] { received += reply->readAll(); });
        QTRY_VERIFY(stream);

        const QByteArray first = StandInService::sseEvent("token", "one");
        stream->write(first.left(5));
        stream->write(first.mid(5));
        QTRY_COMPARE(received, first);
        QVERIFY(!reply->isFinished());

        QSignalSpy closed(stream.data(), &StandInStream::closed);
        const QByteArray second = StandInService::sseEvent("done", "{}", "7");
        stream->writeEvent("done", "{}", "7");
        stream->finish();
        QTRY_VERIFY(reply->isFinished());
        received += reply->readAll();
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(received, first + second);
        QCOMPARE(closed.count(), 1);
        reply->deleteLater();
    }

    // Closing mid-stream: the client gets what was written, then an error, never a clean end.
    void cutStreamEndsInAnError()
    {
        service_->route("GET", QStringLiteral("/cut"), [](const StandInRequest&, StandInReply& reply) {
            StandInStream* stream = reply.startStream();
            stream->writeScripted({{"data: part", 0}, {"ial\n", 5}});
            stream->abort();
        });
        QNetworkAccessManager network;
        const StandInFetch fetch = standInFetch(network, service_->url(QStringLiteral("/cut")));
        QVERIFY(fetch.finished);
        QCOMPARE(fetch.body, QByteArray("data: partial\n"));
        QVERIFY(fetch.error != QNetworkReply::NoError);
    }

    // A deferred answer arrives later while other requests go on; a held one never arrives.
    void deferredAndHeldReplies()
    {
        service_->route("GET", QStringLiteral("/slow"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(QStringLiteral("slow")); });
        });
        service_->route("GET", QStringLiteral("/never"), [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        QNetworkAccessManager network;
        QNetworkRequest slowRequest(service_->url(QStringLiteral("/slow")));
        QNetworkReply* slow = network.get(slowRequest);
        const StandInFetch fast = standInFetch(network, service_->url(QStringLiteral("/auth/me")));
        QCOMPARE(fast.status, 200);
        QTRY_VERIFY(slow->isFinished());
        QCOMPARE(QJsonDocument::fromJson(slow->readAll())["data"].toString(), QStringLiteral("slow"));
        slow->deleteLater();

        QNetworkRequest neverRequest(service_->url(QStringLiteral("/never")));
        neverRequest.setTransferTimeout(100);
        QNetworkReply* never = network.get(neverRequest);
        QTRY_VERIFY(never->isFinished());
        QCOMPARE(never->error(), QNetworkReply::OperationCanceledError);
        never->deleteLater();
    }

    void recordsMethodPathQueryHeadersAndBody()
    {
        service_->route("POST", QStringLiteral("/api/tasks/:id"), [](const StandInRequest& request, StandInReply& reply) {
            reply.sendData(QJsonObject{{QStringLiteral("id"), request.param(QStringLiteral("id"))}}, 201);
        });
        QNetworkAccessManager network;
        const QByteArray body = R"({"title":"Call back","done":false})";
        const StandInFetch fetch = standInFetch(network, service_->url(QStringLiteral("/api/tasks/a%20b%2Fc?q=x+y%26z&flag")),
                                                "POST", body,
                                                {{"Content-Type", "application/json"},
                                                 {"Authorization", "Bearer t-1"},
                                                 {"X-Brand", "quenby"}});
        QCOMPARE(fetch.status, 201);
        QCOMPARE(fetch.json().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(fetch.json().value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("a b/c"));

        QVERIFY(service_->waitForRequest("POST", QStringLiteral("/api/tasks/a b/c")));
        const StandInRequest recorded = *service_->lastRequest("POST");
        QCOMPARE(recorded.rawPath, QByteArray("/api/tasks/a%20b%2Fc"));
        QCOMPARE(recorded.rawQuery, QByteArray("q=x+y%26z&flag"));
        QCOMPARE(recorded.queryItem(QStringLiteral("q")), QStringLiteral("x y&z"));
        QCOMPARE(recorded.param(QStringLiteral("id")), QStringLiteral("a b/c"));
        QCOMPARE(recorded.header("authorization"), QByteArray("Bearer t-1"));
        QCOMPARE(recorded.header("x-brand"), QByteArray("quenby"));
        QCOMPARE(recorded.header("CONTENT-TYPE"), QByteArray("application/json"));
        QVERIFY(!recorded.hasHeader("x-trace-id"));
        QCOMPARE(recorded.body, body);
        QCOMPARE(recorded.json().toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Call back"));
    }

    void routing_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");

        QTest::newRow("literal path") << QByteArray("GET") << "/api/tasks" << 200 << "list";
        QTest::newRow("parameter is one segment, decoded") << QByteArray("GET") << "/api/tasks/t%201" << 200 << "task t 1";
        QTest::newRow("later route replaces earlier one") << QByteArray("DELETE") << "/api/tasks/9" << 200 << "second 9";
        QTest::newRow("method must match") << QByteArray("PUT") << "/api/tasks/9" << 404 << "";
        QTest::newRow("trailing slash is another path") << QByteArray("GET") << "/api/tasks/" << 404 << "";
        QTest::newRow("parameter needs a segment") << QByteArray("GET") << "/api/tasks//notes" << 404 << "";
        QTest::newRow("too many segments") << QByteArray("GET") << "/api/tasks/1/2" << 404 << "";
        QTest::newRow("wildcard takes the rest") << QByteArray("GET") << "/files/a/b%20c" << 200 << "file a/b c";
        QTest::newRow("any-method route") << QByteArray("PATCH") << "/any" << 200 << "any PATCH";
        QTest::newRow("unknown route") << QByteArray("GET") << "/nowhere" << 404 << "";
    }

    void routing()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QString, answer);
        const auto text = [](QString value) {
            return [value](const StandInRequest& request, StandInReply& reply) {
                QString out = value;
                for (const QString& name : {QStringLiteral("id"), QStringLiteral("*")})
                    if (request.params.contains(name))
                        out += QLatin1Char(' ') + request.param(name);
                if (value == QLatin1String("any"))
                    out += QLatin1Char(' ') + QString::fromLatin1(request.method);
                reply.sendData(out);
            };
        };
        service_->route("GET", QStringLiteral("/api/tasks"), text(QStringLiteral("list")));
        service_->route("GET", QStringLiteral("/api/tasks/:id"), text(QStringLiteral("task")));
        service_->route("GET", QStringLiteral("/api/tasks/:id/notes"), text(QStringLiteral("notes")));
        service_->route("DELETE", QStringLiteral("/api/tasks/:id"), text(QStringLiteral("first")));
        service_->route("DELETE", QStringLiteral("/api/tasks/:id"), text(QStringLiteral("second")));
        service_->route("GET", QStringLiteral("/files/*"), text(QStringLiteral("file")));
        service_->route("*", QStringLiteral("/any"), text(QStringLiteral("any")));

        QNetworkAccessManager network;
        const StandInFetch fetch = standInFetch(network, service_->url(target), verb);
        QCOMPARE(fetch.status, status);
        const QJsonObject json = fetch.json();
        if (status == 200) {
            QCOMPARE(json.value(QStringLiteral("status")).toString(), QStringLiteral("success"));
            QCOMPARE(json.value(QStringLiteral("data")).toString(), answer);
        } else {
            QCOMPARE(json.value(QStringLiteral("status")).toString(), QStringLiteral("error"));
            QVERIFY(!json.value(QStringLiteral("message")).toString().isEmpty());
        }
    }

    // Pipelined on one kept-alive connection: a chunked body (with a chunk extension and a trailer), then
    // a Content-Length body, then an empty one.
    void readsChunkedAndSizedBodiesOnOneConnection()
    {
        service_->route("POST", QStringLiteral("/echo"), [](const StandInRequest& request, StandInReply& reply) {
            reply.send(200, request.body);
        });
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service_->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                     "4;name=value\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nX-Trailer: 1\r\n\r\n"
                     "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
                     "POST /echo HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray pending;
        const QByteArray first = standInReadResponse(socket, pending);
        const QByteArray second = standInReadResponse(socket, pending);
        const QByteArray third = standInReadResponse(socket, pending);
        QVERIFY2(first.startsWith("HTTP/1.1 200 OK\r\n"), first.constData());
        QVERIFY(first.endsWith("\r\n\r\nWikipedia in\r\n\r\nchunks."));
        QVERIFY(second.endsWith("\r\n\r\nhello"));
        QVERIFY(third.endsWith("Content-Length: 0\r\nConnection: keep-alive\r\n\r\n"));
        const auto requests = service_->requestsTo("POST", QStringLiteral("/echo"));
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].connectionId, requests[2].connectionId);
    }

    void malformedRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::newRow("bad chunk size") << QByteArray("POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n0\r\n\r\n")
                                        << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("chunk without its line end") << QByteArray("POST /e HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n0\r\n\r\n")
                                                    << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("negative length") << QByteArray("POST /echo HTTP/1.1\r\nContent-Length: -3\r\n\r\n")
                                         << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("not a request line") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
    }

    void malformedRequestsAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, statusLine);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service_->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(bytes);
        QByteArray pending;
        const QByteArray response = standInReadResponse(socket, pending);
        QVERIFY2(response.startsWith(statusLine), response.constData());
        QVERIFY(response.contains("Connection: close"));
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    }

    void webSocketEchoesTextAndBinary()
    {
        QWebSocket client;
        QSignalSpy connected(&client, &QWebSocket::connected);
        QSignalSpy texts(&client, &QWebSocket::textMessageReceived);
        QSignalSpy binaries(&client, &QWebSocket::binaryMessageReceived);
        client.open(service_->webSocketUrl(QStringLiteral("/demo/echo")));
        QVERIFY(connected.wait(5000));
        client.sendTextMessage(QStringLiteral("héllo"));
        client.sendBinaryMessage(QByteArray("\x00\x01\xff", 3));
        QTRY_COMPARE(texts.count(), 1);
        QTRY_COMPARE(binaries.count(), 1);
        QCOMPARE(texts.first().first().toString(), QStringLiteral("héllo"));
        QCOMPARE(binaries.first().first().toByteArray(), QByteArray("\x00\x01\xff", 3));
        QCOMPARE(service_->lastRequest("GET", QStringLiteral("/demo/echo"))->header("upgrade").toLower(),
                 QByteArray("websocket"));
    }

    // A test's own handler gets the socket, the decoded parameters and the upgrade request's query.
    void webSocketHandlerGetsTheUpgradeRequest()
    {
        QString room;
        QString token;
        service_->routeWebSocket(QStringLiteral("/ws/:room"), [&](QWebSocket* socket, const StandInRequest& request) {
            room = request.param(QStringLiteral("room"));
            token = request.queryItem(QStringLiteral("token"));
            socket->sendTextMessage(QStringLiteral("welcome"));
        });
        QWebSocket client;
        QSignalSpy texts(&client, &QWebSocket::textMessageReceived);
        client.open(service_->webSocketUrl(QStringLiteral("/ws/r%201?token=a%2Bb")));
        QVERIFY(texts.wait(5000));
        QCOMPARE(texts.first().first().toString(), QStringLiteral("welcome"));
        QCOMPARE(room, QStringLiteral("r 1"));
        QCOMPARE(token, QStringLiteral("a+b"));

        // An upgrade on a path without a WebSocket route is an ordinary unknown route.
        QWebSocket stranger;
        QSignalSpy failed(&stranger, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error));
        stranger.open(service_->webSocketUrl(QStringLiteral("/nowhere")));
        QVERIFY(failed.wait(5000));
        QVERIFY(service_->waitForRequest("GET", QStringLiteral("/nowhere")));
    }

    void seededSessionAnswersInTheEnvelope()
    {
        QNetworkAccessManager network;
        const StandInFetch fetch = standInFetch(network, service_->url(QStringLiteral("/auth/me")));
        QCOMPARE(fetch.status, 200);
        QCOMPARE(fetch.contentType, QByteArray("application/json"));
        QCOMPARE(fetch.json().value(QStringLiteral("status")).toString(), QStringLiteral("success"));
        QCOMPARE(fetch.json().value(QStringLiteral("data")).toObject().value(QStringLiteral("userId")).toString(),
                 QLatin1String(kDemoUserId));
    }

private:
    std::unique_ptr<StandInService> service_;
};

QUENBY_TEST(StandInServiceTest)

#include "stand_in_service_test.moc"
