#include "stand_in_service.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <cstring>

namespace {

constexpr qsizetype kStandInMaxHeadBytes = 64 * 1024;
constexpr qsizetype kStandInMaxBodyBytes = 256 * 1024 * 1024;

QByteArray standInReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// Decodes one query component: '+' is a space, then percent-decoding.
QString standInDecodeQueryPart(QByteArray part)
{
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

bool standInIsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
        if (!ok)
            return false;
    }
    return true;
}

enum class StandInParse { Incomplete, Done, Bad, TooLarge };

// Parses the request line and header fields of `head` (without the final empty line).
bool standInParseHead(const QByteArray& head, StandInRequest* request)
{
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return false;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !standInIsToken(requestLine[0]) || !requestLine[1].startsWith('/')
        || !requestLine[2].startsWith("HTTP/1."))
        return false;
    request->method = requestLine[0];
    request->target = requestLine[1];
    request->version = requestLine[2];
    const qsizetype question = request->target.indexOf('?');
    request->rawPath = question < 0 ? request->target : request->target.left(question);
    request->rawQuery = question < 0 ? QByteArray() : request->target.mid(question + 1);
    request->path = QUrl::fromPercentEncoding(request->rawPath);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.startsWith(' ') || line.startsWith('\t'))
            return false; // folded header lines are obsolete
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !standInIsToken(line.left(colon)))
            return false;
        request->headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return true;
}

// Decodes a chunked body starting at `from`; sets `end` to the first byte after it.
StandInParse standInDecodeChunked(const QByteArray& buffer, qsizetype from, QByteArray* body, qsizetype* end)
{
    body->clear();
    qsizetype at = from;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", at);
        if (lineEnd < 0)
            return buffer.size() - at > 1024 ? StandInParse::Bad : StandInParse::Incomplete;
        QByteArray sizeText = buffer.mid(at, lineEnd - at);
        const qsizetype semicolon = sizeText.indexOf(';');
        if (semicolon >= 0)
            sizeText.truncate(semicolon);
        sizeText = sizeText.trimmed();
        bool ok = false;
        const qlonglong size = sizeText.toLongLong(&ok, 16);
        if (!ok || size < 0 || sizeText.isEmpty())
            return StandInParse::Bad;
        if (size > kStandInMaxBodyBytes || body->size() + size > kStandInMaxBodyBytes)
            return StandInParse::TooLarge;
        at = lineEnd + 2;
        if (size == 0) {
            // Trailer fields, then an empty line.
            for (;;) {
                const qsizetype trailerEnd = buffer.indexOf("\r\n", at);
                if (trailerEnd < 0)
                    return StandInParse::Incomplete;
                const bool last = trailerEnd == at;
                at = trailerEnd + 2;
                if (last) {
                    *end = at;
                    return StandInParse::Done;
                }
            }
        }
        if (buffer.size() < at + size + 2)
            return StandInParse::Incomplete;
        if (buffer.mid(at + size, 2) != "\r\n")
            return StandInParse::Bad;
        body->append(buffer.constData() + at, size);
        at += size + 2;
    }
}

bool standInIsWebSocketUpgrade(const StandInRequest& request)
{
    return request.method == "GET" && request.header("upgrade").toLower().contains("websocket")
           && request.header("connection").toLower().contains("upgrade");
}

QByteArray standInJsonBytes(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: wrap it in an array and strip the brackets.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// ---- StandInRequest ----------------------------------------------------------------------------

QByteArray StandInRequest::header(const QByteArray& name) const
{
    QByteArray joined;
    bool found = false;
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            joined += ", ";
        joined += value;
        found = true;
    }
    return joined;
}

bool StandInRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QUrlQuery StandInRequest::query() const
{
    return QUrlQuery(QString::fromUtf8(rawQuery));
}

QString StandInRequest::queryItem(const QString& name) const
{
    for (const QByteArray& item : rawQuery.split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray key = equals < 0 ? item : item.left(equals);
        if (standInDecodeQueryPart(key) == name)
            return equals < 0 ? QString() : standInDecodeQueryPart(item.mid(equals + 1));
    }
    return {};
}

QJsonValue StandInRequest::json() const
{
    QJsonParseError error;
    // Wrapping lets scalars parse too.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return QJsonValue();
    return document.array().first();
}

// ---- StandInConnection -------------------------------------------------------------------------

// One accepted TCP connection: reads requests one after the other and writes their replies.
class StandInConnection : public QObject {
public:
    StandInConnection(StandInService* service, QTcpSocket* socket, quint64 id)
        : QObject(service)
        , service_(service)
        , socket_(socket)
        , id_(id)
    {
        socket_->setParent(this);
        // Small stream writes go out at once instead of waiting for the peer's delayed acknowledgement.
        socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    }

    ~StandInConnection() override
    {
        if (stream_)
            stream_->markClosed();
    }

    quint64 id() const { return id_; }
    QTcpSocket* socket() const { return socket_; }

    // Gives the socket away (to the WebSocket server) and deletes this connection.
    QTcpSocket* release()
    {
        handedOver_ = true;
        socket_->disconnect(this);
        socket_->setParent(nullptr);
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        deleteLater();
        return socket;
    }

    void writeHead(int status, const QList<std::pair<QByteArray, QByteArray>>& headers)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + standInReason(status) + "\r\n";
        for (const auto& [name, value] : headers)
            head += name + ": " + value + "\r\n";
        head += closeAfterReply_ ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
        head += "\r\n";
        writeRaw(head);
    }

    void writeRaw(const QByteArray& bytes)
    {
        if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
            socket_->write(bytes);
    }

    void sendWhole(int status, QList<std::pair<QByteArray, QByteArray>> headers, const QByteArray& body)
    {
        const bool noBody = status == 204 || status == 304 || (status >= 100 && status < 200);
        if (!noBody)
            headers.append(std::pair<QByteArray, QByteArray>("Content-Length", QByteArray::number(body.size())));
        writeHead(status, headers);
        if (!noBody && currentMethod_ != "HEAD")
            writeRaw(body);
        replyDone();
    }

    StandInStream* startStream(int status, QList<std::pair<QByteArray, QByteArray>> headers)
    {
        headers.append(std::pair<QByteArray, QByteArray>("Transfer-Encoding", "chunked"));
        headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-cache"));
        writeHead(status, headers);
        stream_ = new StandInStream(this);
        return stream_;
    }

    void writeChunk(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        writeRaw(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    }

    void endStream()
    {
        writeRaw("0\r\n\r\n");
        if (stream_) {
            stream_->markClosed();
            stream_ = nullptr;
        }
        replyDone();
    }

    void drop()
    {
        closing_ = true;
        if (stream_) {
            stream_->markClosed();
            stream_ = nullptr;
        }
        if (socket_)
            socket_->disconnectFromHost();
    }

    void failRequest(int status, const QString& message)
    {
        closeAfterReply_ = true;
        busy_ = true;
        const QByteArray body = standInJsonBytes(
            QJsonObject{{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), message}});
        sendWhole(status, {{"Content-Type", "application/json"}}, body);
    }

private:
    void onReadyRead()
    {
        if (handedOver_ || !socket_)
            return;
        if (buffer_.isEmpty() && !busy_ && !closing_ && offerUpgrade())
            return;
        buffer_ += socket_->readAll();
        processBuffer();
    }

    // Looks at the unread bytes without taking them: a complete WebSocket upgrade request for a routed
    // path is handed over with its bytes still in the socket.
    bool offerUpgrade()
    {
        const QByteArray peeked = socket_->peek(std::min<qint64>(socket_->bytesAvailable(), kStandInMaxHeadBytes));
        const qsizetype headEnd = peeked.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        StandInRequest request;
        if (!standInParseHead(peeked.left(headEnd), &request) || !standInIsWebSocketUpgrade(request))
            return false;
        request.connectionId = id_;
        if (!service_->match(request.method, request.rawPath, true, &request.params))
            return false;
        service_->upgrade(this, std::move(request));
        return true;
    }

    void processBuffer()
    {
        while (!busy_ && !closing_ && socket_) {
            const qsizetype headEnd = buffer_.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                if (buffer_.size() > kStandInMaxHeadBytes)
                    failRequest(431, QStringLiteral("Request head too large"));
                return;
            }
            StandInRequest request;
            if (!standInParseHead(buffer_.left(headEnd), &request)) {
                failRequest(400, QStringLiteral("Malformed request"));
                return;
            }
            request.connectionId = id_;
            const qsizetype bodyStart = headEnd + 4;
            qsizetype end = bodyStart;
            if (request.header("transfer-encoding").toLower().contains("chunked")) {
                const StandInParse parsed = standInDecodeChunked(buffer_, bodyStart, &request.body, &end);
                if (parsed == StandInParse::Bad) {
                    failRequest(400, QStringLiteral("Malformed chunked body"));
                    return;
                }
                if (parsed == StandInParse::TooLarge) {
                    failRequest(413, QStringLiteral("Body too large"));
                    return;
                }
                if (parsed == StandInParse::Incomplete) {
                    sendContinueIfAsked(request);
                    return;
                }
            } else if (request.hasHeader("content-length")) {
                bool ok = false;
                const qlonglong length = request.header("content-length").toLongLong(&ok);
                if (!ok || length < 0) {
                    failRequest(400, QStringLiteral("Bad Content-Length"));
                    return;
                }
                if (length > kStandInMaxBodyBytes) {
                    failRequest(413, QStringLiteral("Body too large"));
                    return;
                }
                if (buffer_.size() < bodyStart + length) {
                    sendContinueIfAsked(request);
                    return;
                }
                request.body = buffer_.mid(bodyStart, length);
                end = bodyStart + length;
            }
            buffer_.remove(0, end);
            continueSent_ = false;

            const QByteArray connection = request.header("connection").toLower();
            closeAfterReply_ = request.version == "HTTP/1.0" ? !connection.contains("keep-alive")
                                                             : connection.contains("close");
            currentMethod_ = request.method;
            busy_ = true;
            service_->dispatch(this, std::move(request));
        }
    }

    void sendContinueIfAsked(const StandInRequest& request)
    {
        if (!continueSent_ && request.header("expect").toLower() == "100-continue") {
            continueSent_ = true;
            writeRaw("HTTP/1.1 100 Continue\r\n\r\n");
        }
    }

    void replyDone()
    {
        busy_ = false;
        if (closeAfterReply_) {
            closing_ = true;
            if (socket_)
                socket_->disconnectFromHost();
            return;
        }
        // The next request waits for the event loop, so that no handler runs inside another's send.
        QMetaObject::invokeMethod(this, [this] { processBuffer(); }, Qt::QueuedConnection);
    }

    void onDisconnected()
    {
        if (stream_) {
            stream_->markClosed();
            stream_ = nullptr;
        }
        deleteLater();
    }

    StandInService* service_;
    QTcpSocket* socket_;
    quint64 id_;
    QByteArray buffer_;
    QByteArray currentMethod_;
    StandInStream* stream_ = nullptr;
    bool busy_ = false;
    bool closing_ = false;
    bool closeAfterReply_ = false;
    bool continueSent_ = false;
    bool handedOver_ = false;
};

// ---- StandInStream -----------------------------------------------------------------------------

StandInStream::StandInStream(StandInConnection* connection)
    : QObject(connection)
    , connection_(connection)
{
}

void StandInStream::write(const QByteArray& bytes)
{
    enqueue(0, [this, bytes] { connection_->writeChunk(bytes); });
}

void StandInStream::writeEvent(const QByteArray& event, const QByteArray& data, const QByteArray& id)
{
    write(StandInService::sseEvent(event, data, id));
}

void StandInStream::writeScripted(const QList<StandInChunk>& chunks)
{
    for (const StandInChunk& chunk : chunks) {
        const QByteArray bytes = chunk.bytes;
        enqueue(chunk.delayMs, [this, bytes] { connection_->writeChunk(bytes); });
    }
}

void StandInStream::finish()
{
    if (ended_)
        return;
    ended_ = true;
    enqueue(0, [this] { connection_->endStream(); });
}

void StandInStream::abort()
{
    if (ended_)
        return;
    ended_ = true;
    enqueue(0, [this] { connection_->drop(); });
}

void StandInStream::enqueue(int delayMs, std::function<void()> action)
{
    if (!open_)
        return;
    queue_.emplace_back(std::max(0, delayMs), std::move(action));
    runQueue();
}

void StandInStream::runQueue()
{
    while (!running_ && open_ && !queue_.empty()) {
        auto [delay, action] = std::move(queue_.front());
        queue_.erase(queue_.begin());
        if (delay == 0) {
            action();
            continue;
        }
        running_ = true;
        QTimer::singleShot(delay, this, [this, action = std::move(action)] {
            running_ = false;
            if (!open_)
                return;
            action();
            runQueue();
        });
    }
}

void StandInStream::markClosed()
{
    if (!open_)
        return;
    open_ = false;
    queue_.clear();
    emit closed();
}

// ---- StandInReply ------------------------------------------------------------------------------

void StandInReply::setHeader(const QByteArray& name, const QByteArray& value)
{
    headers_.removeIf([&](const auto& field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers_.append({name, value});
}

void StandInReply::send(int status, const QByteArray& body, const QByteArray& contentType)
{
    if (sent_)
        return;
    sent_ = true;
    auto headers = headers_;
    if (!contentType.isEmpty()
        && std::none_of(headers.begin(), headers.end(), [](const auto& field) {
               return field.first.compare("content-type", Qt::CaseInsensitive) == 0;
           }))
        headers.prepend({"Content-Type", contentType});
    connection_->sendWhole(status, headers, body);
}

void StandInReply::sendJson(const QJsonValue& body, int status)
{
    send(status, standInJsonBytes(body), "application/json");
}

void StandInReply::sendData(const QJsonValue& data, int status)
{
    sendJson(QJsonObject{{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("data"), data}},
             status);
}

void StandInReply::sendError(int status, const QString& message, const QJsonObject& extra)
{
    QJsonObject body{{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("message"), message}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    sendJson(body, status);
}

void StandInReply::sendChunked(const QList<StandInChunk>& chunks, bool closeInsteadOfEnding, int status,
                               const QByteArray& contentType)
{
    StandInStream* stream = startStream(status, contentType);
    if (!stream)
        return;
    stream->writeScripted(chunks);
    if (closeInsteadOfEnding)
        stream->abort();
    else
        stream->finish();
}

StandInStream* StandInReply::startStream(int status, const QByteArray& contentType)
{
    if (sent_)
        return nullptr;
    sent_ = true;
    auto headers = headers_;
    headers.prepend({"Content-Type", contentType});
    return connection_->startStream(status, headers);
}

void StandInReply::sendLater(int delayMs, std::function<void(StandInReply&)> send)
{
    if (sent_)
        return;
    sent_ = true;
    auto later = std::make_shared<StandInReply>(*this);
    later->sent_ = false;
    QTimer::singleShot(std::max(0, delayMs), connection_, [later, send = std::move(send)] {
        send(*later);
        if (!later->sent_)
            later->sendError(500, QStringLiteral("The handler sent no reply"));
    });
}

void StandInReply::dropConnection()
{
    if (sent_)
        return;
    sent_ = true;
    connection_->drop();
}

// ---- StandInService ----------------------------------------------------------------------------

StandInService::StandInService(QObject* parent)
    : QObject(parent)
    , server_(new QTcpServer(this))
    , webSockets_(new QWebSocketServer(QStringLiteral("stand-in"), QWebSocketServer::NonSecureMode, this))
{
    connect(server_, &QTcpServer::newConnection, this, &StandInService::onNewConnection);
    connect(webSockets_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* socket = webSockets_->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            const QUrl url = socket->requestUrl();
            QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
            if (url.hasQuery())
                target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
            StandInRequest request;
            const auto pending = std::find_if(pendingUpgrades_.begin(), pendingUpgrades_.end(),
                                              [&](const StandInRequest& r) { return r.target == target; });
            if (pending != pendingUpgrades_.end()) {
                request = *pending;
                pendingUpgrades_.erase(pending);
            } else if (!pendingUpgrades_.isEmpty()) {
                request = pendingUpgrades_.takeFirst();
            }
            const Route* route = match("GET", request.rawPath, true, &request.params);
            if (!route) {
                socket->close(QWebSocketProtocol::CloseCodeNormal);
                continue;
            }
            route->webSocketHandler(socket, request);
        }
    });
}

StandInService::~StandInService()
{
    server_->close();
}

bool StandInService::listen(quint16 port)
{
    return server_->listen(QHostAddress::LocalHost, port);
}

namespace {

// A self-signed certificate for 127.0.0.1 and its key, made for the tests only.
constexpr const char* kStandInTlsCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUWhOEzxF30vNJ+g0n0dpQER4Mws0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzA1NDQwOVoYDzIxMjYxMTIz
MDU0NDA5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQ+y9TqK2YOnhmDgBiGzUeiW0OI1nVMM6USbwKEwRN6wDuXsH7R6HOT
Rz1f+RUOiNYE0Rj3lGDJ1sV4PuMjih8so2QwYjAdBgNVHQ4EFgQUUuqNvdx826Ca
BeFGPTusqVuRHKwwHwYDVR0jBBgwFoAUUuqNvdx826CaBeFGPTusqVuRHKwwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IQCLys2KKDxq0QNNbV4IewWS/ZkVb4kPgxc5la83KZTwzAIgG9h5W9GiQET64/GZ
f2tAUMzH3kBpOhShlemgY7/6hIQ=
-----END CERTIFICATE-----
)";
constexpr const char* kStandInTlsKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgKSgl/mWBAcShb2q5
LnVmWxCLKsOwFI6fWIaxyl/GG9ihRANCAAQ+y9TqK2YOnhmDgBiGzUeiW0OI1nVM
M6USbwKEwRN6wDuXsH7R6HOTRz1f+RUOiNYE0Rj3lGDJ1sV4PuMjih8s
-----END PRIVATE KEY-----
)";

} // namespace

bool StandInService::listenTls(quint16 port)
{
    const QSslCertificate certificate(QByteArray(kStandInTlsCertificate), QSsl::Pem);
    const QSslKey key(QByteArray(kStandInTlsKey), QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    auto* secure = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    secure->setSslConfiguration(configuration);
    // A connection is handed over once its handshake is done, so a failed one never reaches a route.
    connect(secure, &QTcpServer::newConnection, this, &StandInService::onNewConnection);
    delete server_;
    server_ = secure;
    tls_ = true;
    return server_->listen(QHostAddress::LocalHost, port);
}

void StandInService::close()
{
    server_->close();
    for (const QPointer<QObject>& connection : std::as_const(connections_))
        if (connection)
            static_cast<StandInConnection*>(connection.data())->drop();
}

quint16 StandInService::port() const
{
    return server_->serverPort();
}

QString StandInService::errorString() const
{
    return server_->errorString();
}

QUrl StandInService::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port())
                    .arg(pathAndQuery));
}

QUrl StandInService::webSocketUrl(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void StandInService::route(const QByteArray& method, const QString& pattern, Handler handler)
{
    routes_.push_back(Route{method.toUpper(), pattern.split(QLatin1Char('/')), std::move(handler), {}});
}

void StandInService::routeWhen(const QByteArray& method, const QString& pattern,
                               std::function<bool(const QHash<QString, QString>& params)> accepts, Handler handler)
{
    routes_.push_back(Route{method.toUpper(), pattern.split(QLatin1Char('/')), std::move(handler), {}, std::move(accepts)});
}

void StandInService::routeData(const QByteArray& method, const QString& pattern, const QJsonValue& data)
{
    route(method, pattern, [data](const StandInRequest&, StandInReply& reply) { reply.sendData(data); });
}

void StandInService::routeWebSocket(const QString& pattern, WebSocketHandler handler)
{
    routes_.push_back(Route{"GET", pattern.split(QLatin1Char('/')), {}, std::move(handler)});
}

void StandInService::routeWebSocketEcho(const QString& pattern)
{
    routeWebSocket(pattern, [](QWebSocket* socket, const StandInRequest&) {
        connect(socket, &QWebSocket::textMessageReceived, socket,
                [socket](const QString& message) { socket->sendTextMessage(message); });
        connect(socket, &QWebSocket::binaryMessageReceived, socket,
                [socket](const QByteArray& message) { socket->sendBinaryMessage(message); });
    });
}

QList<StandInRequest> StandInService::requestsTo(const QByteArray& method, const QString& path) const
{
    QList<StandInRequest> found;
    for (const StandInRequest& request : requests_)
        if ((method.isEmpty() || request.method == method) && (path.isEmpty() || request.path == path))
            found.append(request);
    return found;
}

std::optional<StandInRequest> StandInService::lastRequest(const QByteArray& method, const QString& path) const
{
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
        if ((method.isEmpty() || it->method == method) && (path.isEmpty() || it->path == path))
            return *it;
    return std::nullopt;
}

bool StandInService::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    // Woken by each request as it is recorded; the timer only bounds the wait.
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &StandInService::requestReceived, &loop, [&] {
        if (done())
            loop.quit();
    });
    bound.start(std::max(0, timeoutMs));
    loop.exec();
    return done();
}

bool StandInService::waitForRequest(const QByteArray& method, const QString& path, int timeoutMs)
{
    return waitUntil([&] { return lastRequest(method, path).has_value(); }, timeoutMs);
}

bool StandInService::waitForRequestCount(int count, int timeoutMs)
{
    return waitUntil([&] { return requests_.size() >= count; }, timeoutMs);
}

int StandInService::openConnectionCount() const
{
    return int(std::count_if(connections_.begin(), connections_.end(),
                             [](const QPointer<QObject>& connection) { return !connection.isNull(); }));
}

QByteArray StandInService::sseEvent(const QByteArray& event, const QByteArray& data, const QByteArray& id)
{
    QByteArray out;
    if (!id.isEmpty())
        out += "id: " + id + '\n';
    if (!event.isEmpty())
        out += "event: " + event + '\n';
    for (const QByteArray& line : data.split('\n'))
        out += "data: " + line + '\n';
    out += '\n';
    return out;
}

QList<StandInChunk> StandInService::splitAt(const QByteArray& bytes, const QList<int>& offsets, int delayMs)
{
    QList<StandInChunk> chunks;
    int from = 0;
    for (const int offset : offsets) {
        if (offset <= from || offset >= bytes.size())
            continue;
        chunks.append({bytes.mid(from, offset - from), chunks.isEmpty() ? 0 : delayMs});
        from = offset;
    }
    if (from < bytes.size())
        chunks.append({bytes.mid(from), chunks.isEmpty() ? 0 : delayMs});
    return chunks;
}

QList<StandInChunk> StandInService::splitEvery(const QByteArray& bytes, int size, int delayMs)
{
    QList<int> offsets;
    for (int at = std::max(1, size); at < bytes.size(); at += std::max(1, size))
        offsets.append(at);
    return splitAt(bytes, offsets, delayMs);
}

void StandInService::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        auto* connection = new StandInConnection(this, socket, nextConnectionId_++);
        connections_.removeIf([](const QPointer<QObject>& c) { return c.isNull(); });
        connections_.append(connection);
    }
}

const StandInService::Route* StandInService::match(const QByteArray& method, const QByteArray& rawPath,
                                                   bool webSocket, QHash<QString, QString>* params) const
{
    const QList<QByteArray> segments = rawPath.split('/');
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        const Route& candidate = *it;
        if (webSocket != bool(candidate.webSocketHandler))
            continue;
        if (!candidate.method.isEmpty() && candidate.method != "*" && candidate.method != method)
            continue;
        QHash<QString, QString> found;
        bool matches = true;
        qsizetype i = 0;
        for (; i < candidate.segments.size(); ++i) {
            const QString& part = candidate.segments[i];
            if (part == QLatin1String("*") && i == candidate.segments.size() - 1) {
                // The rest of the path, decoded, as the parameter "*".
                QList<QByteArray> rest = segments.mid(i);
                found.insert(QStringLiteral("*"), QUrl::fromPercentEncoding(rest.join('/')));
                i = segments.size();
                break;
            }
            if (i >= segments.size()) {
                matches = false;
                break;
            }
            if (part.startsWith(QLatin1Char(':'))) {
                if (segments[i].isEmpty()) {
                    matches = false;
                    break;
                }
                found.insert(part.mid(1), QUrl::fromPercentEncoding(segments[i]));
            } else if (part != QUrl::fromPercentEncoding(segments[i])) {
                matches = false;
                break;
            }
        }
        if (matches && i == segments.size()) {
            if (candidate.accepts && !candidate.accepts(found))
                continue;
            if (params)
                *params = found;
            return &candidate;
        }
    }
    return nullptr;
}

void StandInService::record(const StandInRequest& request)
{
    if (recording_)
        requests_.append(request);
    emit requestReceived(request);
}

void StandInService::dispatch(StandInConnection* connection, StandInRequest request)
{
    const Route* route = match(request.method, request.rawPath, false, &request.params);
    record(request);
    QPointer<StandInConnection> alive(connection);
    StandInReply reply(connection);
    if (!route) {
        reply.sendError(404, QStringLiteral("No route for %1 %2")
                                 .arg(QString::fromLatin1(request.method), request.path));
        return;
    }
    // Copy the handler: it may add routes, which can move the table.
    const Handler handler = route->handler;
    try {
        handler(request, reply);
    } catch (const std::exception& error) {
        qWarning("stand-in handler for %s %s threw: %s", request.method.constData(),
                 qPrintable(request.path), error.what());
    }
    if (alive && !reply.isSent())
        reply.sendError(500, QStringLiteral("The handler sent no reply"));
}

void StandInService::upgrade(StandInConnection* connection, StandInRequest request)
{
    record(request);
    pendingUpgrades_.append(request);
    QTcpSocket* socket = connection->release();
    socket->setParent(this);
    webSockets_->handleConnection(socket);
}
