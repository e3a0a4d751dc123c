#include "services/http/http_client.h"

#include "toolkit/clock.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>

#include <QCoroNetworkReply>

QString toWire(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::None:
        return QStringLiteral("none");
    case HttpErrorKind::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case HttpErrorKind::SendTimeout:
        return QStringLiteral("sendTimeout");
    case HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case HttpErrorKind::BadResponse:
        return QStringLiteral("badResponse");
    case HttpErrorKind::Cancel:
        return QStringLiteral("cancel");
    case HttpErrorKind::ConnectionError:
        return QStringLiteral("connectionError");
    case HttpErrorKind::BadCertificate:
        return QStringLiteral("badCertificate");
    case HttpErrorKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString label(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::None:
        return QStringLiteral("no error");
    case HttpErrorKind::ConnectionTimeout:
        return QStringLiteral("connection timed out");
    case HttpErrorKind::SendTimeout:
        return QStringLiteral("sending timed out");
    case HttpErrorKind::ReceiveTimeout:
        return QStringLiteral("receiving timed out");
    case HttpErrorKind::BadResponse:
        return QStringLiteral("error status");
    case HttpErrorKind::Cancel:
        return QStringLiteral("cancelled");
    case HttpErrorKind::ConnectionError:
        return QStringLiteral("no connection");
    case HttpErrorKind::BadCertificate:
        return QStringLiteral("certificate not accepted");
    case HttpErrorKind::Unknown:
        break;
    }
    return QStringLiteral("network error");
}

// ---- bodies ------------------------------------------------------------------------------------------

HttpBody::HttpBody(const QJsonObject& object)
    : present(true)
    , bytes(json::serialize(object))
    , contentType("application/json")
{
}

HttpBody::HttpBody(const QJsonValue& value)
    : present(true)
    , bytes(json::serialize(value))
    , contentType("application/json")
{
}

HttpBody::HttpBody(const OrderedJsonObject& object)
    : present(true)
    , bytes(object.toJson())
    , contentType("application/json")
{
}

HttpBody::HttpBody(const OrderedJsonArray& array)
    : present(true)
    , bytes(array.toJson())
    , contentType("application/json")
{
}

HttpBody HttpBody::multipart(std::function<QHttpMultiPart*()> open)
{
    HttpBody body;
    body.present = true;
    body.openMultipart = std::move(open);
    return body;
}

HttpBody HttpBody::raw(QByteArray bytes, QByteArray contentType)
{
    HttpBody body;
    body.present = true;
    body.bytes = std::move(bytes);
    body.contentType = std::move(contentType);
    return body;
}

// ---- requests and responses --------------------------------------------------------------------------

namespace {

std::optional<QByteArray> httpClientFindHeader(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace

QString HttpRequest::fullUrlText() const
{
    QString address;
    if (HttpClient::isAbsoluteAddress(path)) {
        address = path;
    } else {
        QString base = baseUrl;
        if (base.endsWith(QLatin1Char('/')) && path.startsWith(QLatin1Char('/')))
            base.chop(1);
        address = base + path;
    }
    return query.isEmpty() ? address : url::appendQuery(address, query);
}

QUrl HttpRequest::fullUrl() const
{
    return QUrl(fullUrlText());
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    return httpClientFindHeader(headers, name);
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    return header(name).has_value();
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    removeHeader(name);
    headers.append({name, value});
}

void HttpRequest::addHeaderIfAbsent(const QByteArray& name, const QByteArray& value)
{
    if (!hasHeader(name))
        headers.append({name, value});
}

void HttpRequest::removeHeader(const QByteArray& name)
{
    headers.removeIf([&name](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QJsonValue HttpResponse::data() const
{
    if (body.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (document.isObject())
            return document.object();
        if (document.isArray())
            return document.array();
    }
    // Scalars at the top level, and text that is no JSON at all.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &parseError);
    if (parseError.error == QJsonParseError::NoError && wrapped.isArray() && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QString::fromUtf8(body);
}

QJsonObject HttpResponse::object() const
{
    return data().toObject();
}

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const
{
    return httpClientFindHeader(headers, name);
}

HttpResponse HttpResponse::failure(HttpRequest request, HttpErrorKind kind, QString text)
{
    HttpResponse response;
    response.request = std::move(request);
    response.error = kind;
    response.errorText = std::move(text);
    return response;
}

// ---- interceptors ------------------------------------------------------------------------------------

QCoro::Task<std::optional<HttpResponse>> HttpInterceptor::onRequest(HttpRequest&, HttpClient&)
{
    co_return std::nullopt;
}

QCoro::Task<> HttpInterceptor::onResponse(const HttpResponse&, HttpClient&)
{
    co_return;
}

QCoro::Task<HttpResponse> HttpInterceptor::onError(HttpResponse failure, HttpClient&)
{
    co_return failure;
}

// ---- the client --------------------------------------------------------------------------------------

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , clock_(&Clock::system())
{
}

HttpClient::~HttpClient() = default;

void HttpClient::setTimeouts(qint64 connectMs, qint64 sendMs, qint64 receiveMs)
{
    connectTimeoutMs_ = connectMs;
    sendTimeoutMs_ = sendMs;
    receiveTimeoutMs_ = receiveMs;
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    if (interceptor)
        interceptors_.push_back(std::move(interceptor));
}

void HttpClient::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

QNetworkAccessManager* HttpClient::network()
{
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    return network_;
}

bool HttpClient::isAbsoluteAddress(QStringView address)
{
    for (const char* scheme : {"http://", "https://", "ws://", "wss://"}) {
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void HttpClient::applyRedirectPolicy(QNetworkRequest& request, const HttpHeaders& headers)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         httpClientFindHeader(headers, "Authorization") ? QNetworkRequest::SameOriginRedirectPolicy
                                                                       : QNetworkRequest::NoLessSafeRedirectPolicy);
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, HttpRequestOptions options)
{
    return request("GET", std::move(path), {}, std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, HttpBody body, HttpRequestOptions options)
{
    return request("POST", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, HttpBody body, HttpRequestOptions options)
{
    return request("PUT", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, HttpBody body, HttpRequestOptions options)
{
    return request("PATCH", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::del(QString path, HttpBody body, HttpRequestOptions options)
{
    return request("DELETE", std::move(path), std::move(body), std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::request(QByteArray method, QString path, HttpBody body,
                                              HttpRequestOptions options)
{
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(options.query);
    request.headers = std::move(options.headers);
    request.extras = options.extras;
    request.connectTimeoutMs = options.connectTimeoutMs;
    request.sendTimeoutMs = options.sendTimeoutMs;
    request.receiveTimeoutMs = options.receiveTimeoutMs;
    request.maxResponseBytes = options.maxResponseBytes;
    request.onUploadProgress = std::move(options.onUploadProgress);
    request.onBodyChunk = std::move(options.onBodyChunk);
    request.abortHandle = std::move(options.abortHandle);
    if (body.present && body.openMultipart) {
        request.openMultipart = std::move(body.openMultipart);
    } else if (body.present) {
        request.body = std::move(body.bytes);
        if (!body.contentType.isEmpty())
            request.addHeaderIfAbsent("Content-Type", body.contentType);
    }
    return fetch(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequest request)
{
    if (request.baseUrl.isEmpty())
        request.baseUrl = baseUrl_;
    // The chain may change while a request runs (init adds the hooks); this request keeps its own.
    const auto chain = interceptors_;
    std::optional<HttpResponse> failure;
    for (const auto& interceptor : chain) {
        failure = co_await interceptor->onRequest(request, *this);
        if (failure)
            break;
    }
    // (No co_await inside a conditional expression: GCC 12 destroys its temporaries twice.)
    HttpResponse response;
    if (failure)
        response = std::move(*failure);
    else
        response = co_await send(request);
    if (response.isSuccess()) {
        for (const auto& interceptor : chain)
            co_await interceptor->onResponse(response, *this);
        co_return response;
    }
    for (const auto& interceptor : chain) {
        response = co_await interceptor->onError(std::move(response), *this);
        if (response.isSuccess())
            break;
    }
    co_return response;
}

// The inactivity limits of one running request. Each phase has its own limit; any progress re-arms it.
// It reads the client's clock each time it arms, so a clock swapped while the request runs (a test's fake
// clock put back to the system one) is never used after it is gone.
class HttpClient::Watchdog {
public:
    Watchdog(Clock* const& clock, QNetworkReply* reply, qint64 connectMs, qint64 sendMs, qint64 receiveMs)
        : clock_(clock)
        , reply_(reply)
        , connectMs_(connectMs)
        , sendMs_(sendMs)
        , receiveMs_(receiveMs)
    {
        arm(HttpErrorKind::ConnectionTimeout);
    }

    void arm(HttpErrorKind phase)
    {
        const qint64 limit = phase == HttpErrorKind::ConnectionTimeout ? connectMs_
            : phase == HttpErrorKind::SendTimeout                      ? sendMs_
                                                                       : receiveMs_;
        timer_.stop();
        if (limit <= 0)
            return;
        timer_ = clock_->singleShot(limit, reply_, [this, phase] {
            firedAs_ = phase;
            // Aborting finishes the reply at once and resumes the waiting request; let this callback
            // return first.
            if (reply_)
                QMetaObject::invokeMethod(reply_, &QNetworkReply::abort, Qt::QueuedConnection);
        });
    }

    void stop() { timer_.stop(); }
    HttpErrorKind firedAs() const { return firedAs_; }

private:
    Clock* const& clock_;
    QPointer<QNetworkReply> reply_;
    qint64 connectMs_;
    qint64 sendMs_;
    qint64 receiveMs_;
    ClockTimer timer_;
    HttpErrorKind firedAs_ = HttpErrorKind::None;
};

namespace {

HttpErrorKind httpClientTransportKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpErrorKind::ConnectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpErrorKind::ConnectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::Cancel;
    default:
        return HttpErrorKind::Unknown;
    }
}

// The body length the answer announced, or -1: none, or one that counts encoded bytes the transport
// has already decoded.
qint64 httpClientAnnouncedLength(const HttpHeaders& headers)
{
    const auto encoding = httpClientFindHeader(headers, "Content-Encoding");
    if (encoding && !encoding->trimmed().isEmpty() && encoding->trimmed().toLower() != "identity")
        return -1;
    const auto length = httpClientFindHeader(headers, "Content-Length");
    if (!length)
        return -1;
    bool ok = false;
    const qint64 value = length->trimmed().toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
}

} // namespace

void HttpAbortHandle::abort()
{
    if (aborted_)
        return;
    aborted_ = true;
    if (auto onAbort = std::exchange(onAbort_, {}))
        onAbort();
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    if (request.abortHandle && request.abortHandle->isAborted())
        co_return HttpResponse::failure(std::move(request), HttpErrorKind::Cancel, QStringLiteral("Aborted"));
    const QUrl address = request.fullUrl();
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty())
        co_return HttpResponse::failure(std::move(request), HttpErrorKind::Unknown,
                                        QStringLiteral("Not a valid address: ") + request.fullUrlText());

    QNetworkRequest networkRequest(address);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    applyRedirectPolicy(networkRequest, request.headers);

    QNetworkReply* reply = nullptr;
    if (request.openMultipart) {
        QHttpMultiPart* form = request.openMultipart();
        if (!form)
            co_return HttpResponse::failure(std::move(request), HttpErrorKind::Unknown,
                                            QStringLiteral("The request body could not be read"));
        reply = network()->sendCustomRequest(networkRequest, request.method, form);
        form->setParent(reply);
    } else {
        reply = request.body ? network()->sendCustomRequest(networkRequest, request.method, *request.body)
                             : network()->sendCustomRequest(networkRequest, request.method);
    }
    // Our own handlers hang on this object, so that they can be cut without touching the connections Qt
    // keeps on the reply (an abort reaches the network thread through one of them).
    QObject listening;
    Watchdog watchdog(clock_, reply, request.connectTimeoutMs.value_or(connectTimeoutMs_),
                                request.sendTimeoutMs.value_or(sendTimeoutMs_),
                                request.receiveTimeoutMs.value_or(receiveTimeoutMs_));
    QObject::connect(reply, &QNetworkReply::uploadProgress, &listening,
                     [&watchdog, &request](qint64 sent, qint64 total) {
                         watchdog.arm(sent < total ? HttpErrorKind::SendTimeout : HttpErrorKind::ReceiveTimeout);
                         if (request.onUploadProgress)
                             request.onUploadProgress(sent, total);
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, &listening,
                     [&watchdog] { watchdog.arm(HttpErrorKind::ReceiveTimeout); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &listening,
                     [&watchdog] { watchdog.arm(HttpErrorKind::ReceiveTimeout); });
    // The handshake failed on the server's certificate (not on, say, the protocol version).
    bool certificateRefused = false;
    QObject::connect(reply, &QNetworkReply::sslErrors, &listening, [&certificateRefused](const QList<QSslError>& errors) {
        certificateRefused = certificateRefused || !errors.isEmpty();
    });
    const qint64 maxBytes = request.maxResponseBytes.value_or(maxResponseBytes_);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &listening,
                     [&watchdog, &tooLarge, reply, maxBytes](qint64 received, qint64 total) {
                         watchdog.arm(HttpErrorKind::ReceiveTimeout);
                         if (maxBytes <= 0 || tooLarge || (received <= maxBytes && total <= maxBytes))
                             return;
                         tooLarge = true;
                         watchdog.stop();
                         QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
                     });

    if (request.abortHandle) {
        request.abortHandle->onAbort_ = [guard = QPointer<QNetworkReply>(reply)] {
            if (guard)
                QMetaObject::invokeMethod(guard, &QNetworkReply::abort, Qt::QueuedConnection);
        };
    }
    // A streamed body: 2xx bytes go to the caller as they arrive; an error answer's body is collected.
    qint64 streamedBytes = 0;
    bool streamStopped = false;
    const auto passOn = [&request, &streamedBytes, &streamStopped, reply] {
        if (streamStopped || !request.onBodyChunk)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        streamedBytes += chunk.size();
        if (!request.onBodyChunk(chunk)) {
            streamStopped = true;
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    if (request.onBodyChunk)
        QObject::connect(reply, &QNetworkReply::readyRead, &listening, passOn);

    if (!reply->isFinished())
        co_await reply;
    watchdog.stop();
    QObject::disconnect(reply, nullptr, &listening, nullptr);
    if (request.abortHandle)
        request.abortHandle->onAbort_ = {};
    if (reply->error() == QNetworkReply::NoError)
        passOn();

    HttpResponse response;
    response.request = std::move(request);
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    // A HEAD answer, a 204 and a 304 announce a length without sending a body.
    const bool bodyExpected = response.request.method != "HEAD" && response.status >= 200 && response.status != 204
        && response.status != 304;
    const qint64 announced = bodyExpected ? httpClientAnnouncedLength(response.headers) : -1;
    if (tooLarge) {
        response.status = 0;
        response.body.clear();
        response.error = HttpErrorKind::Unknown;
        response.errorText = QStringLiteral("The answer is larger than %1 bytes").arg(maxBytes);
    } else if (watchdog.firedAs() != HttpErrorKind::None && reply->error() == QNetworkReply::OperationCanceledError) {
        response.status = 0;
        response.error = watchdog.firedAs();
        response.errorText = label(watchdog.firedAs());
    } else if (response.status > 0
               && ((reply->error() > QNetworkReply::NoError && reply->error() < QNetworkReply::ProxyConnectionRefusedError)
                   || (announced >= 0 && streamedBytes + response.body.size() < announced))) {
        // The connection broke before the whole body arrived: whatever status came first, the answer
        // is not there.
        response.errorText = QStringLiteral("The answer ended after %1 of %2 bytes")
                                 .arg(streamedBytes + response.body.size())
                                 .arg(announced >= 0 ? QString::number(announced) : QStringLiteral("?"));
        response.status = 0;
        response.body.clear();
        response.error = reply->error() == QNetworkReply::OperationCanceledError ? HttpErrorKind::Cancel
                                                                                 : HttpErrorKind::ConnectionError;
    } else if (response.status > 0) {
        if (response.status < 200 || response.status > 299) {
            response.error = HttpErrorKind::BadResponse;
            response.errorText = QStringLiteral("Status ") + QString::number(response.status);
        }
    } else if (reply->error() != QNetworkReply::NoError) {
        response.error = certificateRefused && reply->error() == QNetworkReply::SslHandshakeFailedError
            ? HttpErrorKind::BadCertificate
            : httpClientTransportKind(reply->error());
        response.errorText = reply->errorString();
    } else {
        response.error = HttpErrorKind::Unknown;
        response.errorText = QStringLiteral("No answer status");
    }
    reply->deleteLater();
    co_return response;
}

QString HttpResponse::failureText() const
{
    if (hasStatus()) {
        QString text = QStringLiteral("HTTP %1").arg(status);
        const QString message = object().value(QStringLiteral("message")).toString();
        if (!message.isEmpty())
            text += QStringLiteral(": ") + message;
        return text;
    }
    QString text = label(error);
    if (!errorText.isEmpty())
        text += QStringLiteral(": ") + errorText;
    return text;
}
