// A real HTTP/1.1 server on 127.0.0.1 that plays the back end in tests and in the local_service program.
//
//     StandInService service;
//     service.listen();                                   // a free port; listen(9999) for a given one
//     service.route("GET", "/api/tasks/:id", [](const StandInRequest& request, StandInReply& reply) {
//         reply.sendData(QJsonObject{{"id", request.param("id")}});
//     });
//     ... point the client at service.url("/api/tasks/7") ...
//     QVERIFY(service.waitForRequest("GET", "/api/tasks/7"));
//     QCOMPARE(service.lastRequest("GET", "/api/tasks/7")->header("authorization"), "Bearer t");
//
// Routes match by method (empty or "*" for any) and path pattern; `:name` matches one path segment and
// is handed to the handler percent-decoded. The route added last wins, so a test can replace a seeded
// route. Unknown routes answer 404 with an error envelope. Connections are kept alive (HTTP/1.1), request
// bodies may come with Content-Length or chunked. Replies can be plain, JSON, the service's
// `{"status": ..., "data": ...}` envelope, a chunked stream written from a script of chunks and pauses, or
// a stream the handler keeps (`StandInStream`) and feeds later. WebSocket upgrades on routed paths are
// handed to a QWebSocket handler. Everything runs on the thread that owns the service (the UI thread).
//
// `tests/support/` is the static library `test_support` that every test executable links (it also holds the tests'
// `main`).
//
// `StandInService`: a real HTTP/1.1 server on 127.0.0.1, written on `QTcpServer`. `listen()` takes a free port
// (`listen(9999)` a given one; `listenTls()` serves https with a self-signed certificate no client trusts); `url("/path?q=1")` and `webSocketUrl(...)` give addresses to point the client at.
// Connections are kept alive; request bodies may be Content-Length framed or chunked. Everything runs on the UI
// thread. - Routes: `route(method, "/api/tasks/:id", handler)`; `:name` matches one path segment and arrives
// percent-decoded in `request.param("name")`; a last segment `*` takes the rest of the path. Method `"*"` matches
// any method. The route added last wins, so a test can replace a seeded one. Unknown routes answer 404 `{"status":
// "error", "message": ...}`. - Handlers get `const StandInRequest&` (method, decoded `path`, `rawPath`, `rawQuery`,
// `queryItem(name)`, `header(name)` case-insensitive, `body`, `json()`) and `StandInReply&`: `sendData(data)`
// answers the envelope `{"status": "success", "data": data}`; `sendError(status, message, extra)` the error
// envelope; `sendJson`, `send` for anything else; `sendLater(ms, fn)` answers later; `hold()` never answers
// (time-out tests); `dropConnection()` closes without an answer. A handler that sends nothing produces a 500. -
// Streams (server-sent events): `sendChunked(chunks)` writes a script of `StandInChunk{bytes, delayMs}` with
// chunked transfer encoding (`StandInService::splitAt` / `splitEvery` cut a body at any offsets; `sseEvent(event,
// data, id)` formats one event); pass `closeInsteadOfEnding = true` to cut the connection mid-stream. Or
// `startStream()` returns a `StandInStream` the test keeps in a `QPointer` and feeds later (`write`, `writeEvent`,
// `writeScripted`, `finish`, `abort`; `closed()` signal). - WebSockets: `routeWebSocket("/ws/:id", [](QWebSocket*
// socket, const StandInRequest& upgrade) {...})` hands over the upgraded socket (the service deletes it when it
// disconnects); `routeWebSocketEcho(path)` echoes text and binary messages. - Record: `requests()`,
// `requestsTo(method, path)`, `lastRequest(method, path)`, `waitForRequest(method, path)`,
// `waitForRequestCount(n)`, signal `requestReceived`.
//
// `local_service` (program, `build*/bin/local_service`): one `StandInService` per back-end host on its local port
// (general API 9999, authentication 9998, social media 9997, assistant 9996; `--port-base N` moves them to N+3,
// N+2, N+1, N), each seeded with demo data; prints each request (`--quiet` does not); SIGTERM or SIGINT stops it.
// `scripts/run` starts it before the program.
//
// Writing a service test:
//
//     class TaskApiTest : public QObject {
//         Q_OBJECT
//     private slots:
//         void init() { service_ = std::make_unique<StandInService>(); QVERIFY(service_->listen()); }
//         void sendsTheTitle()
//         {
//             service_->route("POST", "/api/tasks", [](const StandInRequest& request, StandInReply& reply) {
//                 reply.sendData(QJsonObject{{"id", "t1"}, {"title", request.json()["title"]}}, 201);
//             });
//             // point the client under test at service_->url() (or seedLocalService(*service_, host) first
//             // to get the local service's endpoints), make the call, then:
//             QVERIFY(service_->waitForRequest("POST", "/api/tasks"));
//             QCOMPARE(service_->lastRequest("POST", "/api/tasks")->header("x-brand"), "quenby");
//         }
//     private:
//         std::unique_ptr<StandInService> service_;
//     };
//     QUENBY_TEST(TaskApiTest)
//
// Wait on real events (`waitForRequest`, `QSignalSpy::wait`, `QTRY_*` on a state the event sets), never on fixed
// sleeps. Error paths: answer `sendError(401, ...)`, `dropConnection()`, `hold()` with a short client time-out, or
// a stream cut with `abort()`. Examples: `tests/testkit/stand_in_service_test.cpp`.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class StandInConnection;

// One request as the service received it.
struct StandInRequest {
    QByteArray method;
    QByteArray target;   // the request target exactly as sent ("/a%20b/c?x=1")
    QString path;        // the path, percent-decoded ("/a b/c")
    QByteArray rawPath;  // the path as sent ("/a%20b/c")
    QByteArray rawQuery; // everything after "?", as sent ("x=1"); empty when there is none
    QByteArray version;  // "HTTP/1.1"
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order received, names as sent
    QByteArray body;     // decoded from Content-Length or chunked framing
    QHash<QString, QString> params; // decoded `:name` path parameters of the matched route
    quint64 connectionId = 0;       // which connection carried it (same id: the connection was kept alive)

    // The value of a header, the name compared case-insensitively; several fields are joined with ", ".
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    QString param(const QString& name) const { return params.value(name); }
    QUrlQuery query() const;
    // One query item, decoded ('+' counts as a space); empty when absent.
    QString queryItem(const QString& name) const;
    // The body parsed as JSON; a null value when it is not JSON.
    QJsonValue json() const;
};

// One step of a scripted chunked reply: wait `delayMs` (0: no pause), then write `bytes` as one chunk.
struct StandInChunk {
    QByteArray bytes;
    int delayMs = 0;
};

// A chunked reply that the handler keeps and feeds later (typically server-sent events). Owned by its
// connection: hold it in a QPointer; it becomes null when the connection goes away.
class StandInStream : public QObject {
    Q_OBJECT
public:
    // Writes one chunk at once (an empty chunk is skipped: it would end the body).
    void write(const QByteArray& bytes);
    // Writes one server-sent event as one chunk (see StandInService::sseEvent).
    void writeEvent(const QByteArray& event, const QByteArray& data, const QByteArray& id = {});
    // Writes each chunk after its delay, in order, after anything written or scheduled before.
    void writeScripted(const QList<StandInChunk>& chunks);
    // Ends the body properly (the terminating zero-length chunk) after what is scheduled; the connection
    // stays open for the next request.
    void finish();
    // Drops the connection after what is scheduled, without ending the body: the client sees the stream
    // cut off.
    void abort();
    bool isOpen() const { return open_; }

signals:
    // The connection went away (the client closed it, or finish/abort took effect).
    void closed();

private:
    friend class StandInConnection;
    friend class StandInReply;
    explicit StandInStream(StandInConnection* connection);
    void enqueue(int delayMs, std::function<void()> action);
    void runQueue();
    void markClosed();

    StandInConnection* connection_;
    std::vector<std::pair<int, std::function<void()>>> queue_;
    bool running_ = false;
    bool open_ = true;
    bool ended_ = false;
};

// The answer to one request, handed to a route handler. Sending twice is ignored; a handler that sends
// nothing gets a 500 reply once it returns (unless it started a stream).
class StandInReply {
public:
    void setHeader(const QByteArray& name, const QByteArray& value);
    void send(int status, const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8");
    void sendJson(const QJsonValue& body, int status = 200);
    // {"status": "success", "data": data}
    void sendData(const QJsonValue& data, int status = 200);
    // {"status": "error", "message": message} with the fields of `extra` added (such as "code").
    void sendError(int status, const QString& message, const QJsonObject& extra = {});
    // A chunked reply written from a script of chunks and pauses, then ended (or, with
    // `closeInsteadOfEnding`, cut off by closing the connection).
    void sendChunked(const QList<StandInChunk>& chunks, bool closeInsteadOfEnding = false, int status = 200,
                     const QByteArray& contentType = "text/event-stream");
    // Starts a chunked reply now (headers are sent at once) and returns the stream to feed later.
    StandInStream* startStream(int status = 200, const QByteArray& contentType = "text/event-stream");
    // Answers after `delayMs`: `send` then gets the reply and must send (else a 500 goes out). Nothing
    // happens when the connection is gone by then.
    void sendLater(int delayMs, std::function<void(StandInReply&)> send);
    // Never answers; the connection stays open until the client gives up (for time-out tests).
    void hold() { sent_ = true; }
    // Closes the connection without any answer.
    void dropConnection();
    bool isSent() const { return sent_; }

private:
    friend class StandInConnection;
    friend class StandInService;
    explicit StandInReply(StandInConnection* connection) : connection_(connection) {}

    StandInConnection* connection_;
    QList<std::pair<QByteArray, QByteArray>> headers_;
    bool sent_ = false;
};

class StandInService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const StandInRequest&, StandInReply&)>;
    using WebSocketHandler = std::function<void(QWebSocket*, const StandInRequest&)>;

    explicit StandInService(QObject* parent = nullptr);
    ~StandInService() override;

    // Listens on 127.0.0.1; port 0 picks a free port.
    bool listen(quint16 port = 0);
    // Listens on 127.0.0.1 over TLS with the kit's self-signed certificate for 127.0.0.1, which no client
    // trusts: every handshake fails on the client's certificate check. url() then gives https addresses.
    bool listenTls(quint16 port = 0);
    void close();
    quint16 port() const;
    QString errorString() const;
    // http://127.0.0.1:<port> followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = {}) const;
    // ws://127.0.0.1:<port> followed by `pathAndQuery`.
    QUrl webSocketUrl(const QString& pathAndQuery = {}) const;

    void route(const QByteArray& method, const QString& pattern, Handler handler);
    // A route that only takes the requests whose decoded path parameters `accepts` approves; the others
    // go on to the routes added before it (a seed serving its own ids beside an older route).
    void routeWhen(const QByteArray& method, const QString& pattern,
                   std::function<bool(const QHash<QString, QString>& params)> accepts, Handler handler);
    // A route that always answers {"status": "success", "data": data}.
    void routeData(const QByteArray& method, const QString& pattern, const QJsonValue& data);
    // WebSocket upgrades (GET with "Upgrade: websocket") on `pattern` are accepted and the socket handed
    // to `handler`, which owns it from then on (it is deleted when it disconnects).
    void routeWebSocket(const QString& pattern, WebSocketHandler handler);
    // An upgrade route whose socket sends every text and binary message back.
    void routeWebSocketEcho(const QString& pattern);

    // Every request received so far, oldest first (WebSocket upgrade requests included).
    const QList<StandInRequest>& requests() const { return requests_; }
    QList<StandInRequest> requestsTo(const QByteArray& method, const QString& path) const;
    std::optional<StandInRequest> lastRequest(const QByteArray& method = {}, const QString& path = {}) const;
    void clearRequests() { requests_.clear(); }
    // Off: requests are only announced by requestReceived, not kept (for long-running services).
    void setRecording(bool on) { recording_ = on; }
    // Runs the event loop until a request with this method and decoded path has been received (one
    // received earlier counts) or the time is up.
    bool waitForRequest(const QByteArray& method, const QString& path, int timeoutMs = 5000);
    // Runs the event loop until `count` requests in all have been received or the time is up.
    bool waitForRequestCount(int count, int timeoutMs = 5000);

    int openConnectionCount() const;

    // One server-sent event: "id: <id>\n" (when given), "event: <event>\n" (when given), one "data: "
    // line per line of `data`, then an empty line.
    static QByteArray sseEvent(const QByteArray& event, const QByteArray& data, const QByteArray& id = {});
    // Splits `bytes` at the given offsets (ascending; out-of-range ones are ignored) into chunks.
    static QList<StandInChunk> splitAt(const QByteArray& bytes, const QList<int>& offsets, int delayMs = 0);
    // Splits `bytes` into chunks of `size` bytes.
    static QList<StandInChunk> splitEvery(const QByteArray& bytes, int size, int delayMs = 0);

signals:
    void requestReceived(const StandInRequest& request);

private:
    friend class StandInConnection;
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
        WebSocketHandler webSocketHandler;
        std::function<bool(const QHash<QString, QString>& params)> accepts; // none: every match
    };

    void onNewConnection();
    // Runs the event loop until `done` holds (checked at once and after each request) or the time is up.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    void dispatch(StandInConnection* connection, StandInRequest request);
    void upgrade(StandInConnection* connection, StandInRequest request);
    const Route* match(const QByteArray& method, const QByteArray& rawPath, bool webSocket,
                       QHash<QString, QString>* params) const;
    void record(const StandInRequest& request);

    QTcpServer* server_;
    QWebSocketServer* webSockets_;
    std::vector<Route> routes_;
    QList<StandInRequest> requests_;
    QList<QPointer<QObject>> connections_;
    QList<StandInRequest> pendingUpgrades_; // upgrades handed over, waiting for their handshake
    quint64 nextConnectionId_ = 1;
    bool recording_ = true;
    bool tls_ = false;
};
