// A small HTTP client over QNetworkAccessManager with a chain of interceptors, in the manner of the
// usual promise-based HTTP libraries: every request runs through the request hooks of the chain, is sent,
// and its answer runs through the answer hooks (status 200..299) or the error hooks (any other status,
// or a transport failure).
//
//     HttpClient& http = ApiHttpClient::http();
//     const HttpResponse answer = co_await http.get(ApiHttpClient::url("/user/profile"));
//     if (answer.isSuccess()) { const QJsonObject body = answer.object(); ... }
//     else if (answer.status == 404) { ... }  // answer.error: HttpErrorKind::BadResponse
//
// Failures never throw: an HttpResponse with `error` != None is what a failed request gives. A path that
// is not an absolute address is put after the base URL. Time-outs are inactivity limits measured on the
// client's Clock: connect (until the request is out), send (while a body uploads) and receive (between
// bytes of the answer).
//
// Failures never throw: `HttpResponse::error` is `None` only for 200..299. Bodies: `HttpBody` converts from
// `QJsonObject`, `QJsonValue`, `OrderedJsonObject` (sent as JSON); `HttpBody::raw` for others.
//
// The hooks add trace headers, `x-client-type`, `X-Brand`, `X-Orlo-Card`, and, only for addresses on the four
// configured hosts (`MicroserviceHost`), the stored bearer token (refreshed first when it expires within 10 s) and
// the delegation headers. Requests carrying a token follow redirects only within their origin.
#pragma once

#include "utils/url_helpers.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Clock;
class QHttpMultiPart;
class OrderedJsonArray;
class OrderedJsonObject;
class QNetworkAccessManager;
class QNetworkRequest;

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// Why a request failed. `BadResponse`: the server answered with a status outside 200..299.
enum class HttpErrorKind {
    None,
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadResponse,
    Cancel,
    ConnectionError,
    Unknown,
    // The server's certificate was not accepted (untrusted, expired, for another host).
    BadCertificate,
};

// "connectionTimeout", "sendTimeout", "receiveTimeout", "badResponse", "cancel", "connectionError",
// "unknown", "badCertificate" ("none" for None).
QString toWire(HttpErrorKind kind);
// A short description for logs ("connection timed out", ...).
QString label(HttpErrorKind kind);

// Per-request flags read by the application's hooks. Only a flag set to true counts.
struct HttpRequestExtras {
    // Only trace headers, x-client-type and X-Brand are added: no token, no refresh, no delegation.
    bool skipAuthInterceptor = false;
    // The caller set its own delegation headers; none are added.
    bool delegationPinned = false;
    // No general or permission toast for this request's failure.
    bool suppressErrorToast = false;
    // The error hook only logs and passes the error on.
    bool diagnostics = false;
    // Set on the one retry after a token refresh, so that it is never refreshed and retried again.
    bool retriedAfterRefresh = false;
    // Set by the application's hooks when they put the stored access token on the request: the sign-out
    // generation that token belongs to. Only such a request's 401 is taken as being about our session.
    std::optional<quint64> tokenGeneration;
};

// A request body: bytes with their content type. Converts from JSON values, so
// `http.post(path, QJsonObject{...})` sends JSON. A default-constructed body means "no body".
struct HttpBody {
    HttpBody() = default;
    HttpBody(const QJsonObject& object);
    HttpBody(const QJsonValue& value);
    HttpBody(const OrderedJsonObject& object);
    HttpBody(const OrderedJsonArray& array);
    static HttpBody raw(QByteArray bytes, QByteArray contentType);
    // A multipart form whose parts may stream from files. `open` builds it anew for every send (a retry
    // after a token refresh sends it again); it returns nullptr when the form cannot be built, which
    // fails the request. The boundary and content type come from the form.
    static HttpBody multipart(std::function<QHttpMultiPart*()> open);

    bool present = false;
    QByteArray bytes;
    QByteArray contentType;
    std::function<QHttpMultiPart*()> openMultipart;
};

// Aborts a running request from outside (an event stream whose reader stopped listening). The client
// binds it while the request is on the wire; abort() before that ends the request at once. Either way the
// request fails with HttpErrorKind::Cancel.
class HttpAbortHandle {
public:
    void abort();
    bool isAborted() const { return aborted_; }

private:
    friend class HttpClient;
    bool aborted_ = false;
    std::function<void()> onAbort_;
};

// What a caller may add to a request.
struct HttpRequestOptions {
    HttpHeaders headers;
    HttpRequestExtras extras;
    QueryItems query;
    // Each unset time-out takes the client's default; 0 means no limit.
    std::optional<qint64> connectTimeoutMs;
    std::optional<qint64> sendTimeoutMs;
    std::optional<qint64> receiveTimeoutMs;
    // Unset: the client's cap on the answer's size (setMaxResponseBytes); 0 means no cap.
    std::optional<qint64> maxResponseBytes;
    // Called while the body goes out with the bytes sent and the total (0 or less when unknown).
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;
    // Streams a 2xx answer's body: each piece goes to `onBodyChunk` as it arrives and the answer's `body`
    // stays empty (an error answer's body is still collected). Returning false aborts the request.
    std::function<bool(const QByteArray& chunk)> onBodyChunk;
    std::shared_ptr<HttpAbortHandle> abortHandle;
};

struct HttpRequest {
    QByteArray method = "GET";
    // As the caller gave it: a path for the base URL's host, or an absolute address.
    QString path;
    QueryItems query;
    std::optional<QByteArray> body;
    // A streamed multipart body (HttpBody::multipart), used in place of `body`.
    std::function<QHttpMultiPart*()> openMultipart;
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;
    std::function<bool(const QByteArray& chunk)> onBodyChunk;
    std::shared_ptr<HttpAbortHandle> abortHandle;
    HttpHeaders headers;
    HttpRequestExtras extras;
    std::optional<qint64> connectTimeoutMs;
    std::optional<qint64> sendTimeoutMs;
    std::optional<qint64> receiveTimeoutMs;
    std::optional<qint64> maxResponseBytes;
    // Filled by the client when the request enters the chain.
    QString baseUrl;

    // The address sent to: the path itself when it is absolute, else the base URL followed by the path;
    // then the query items (form encoding).
    QString fullUrlText() const;
    QUrl fullUrl() const;

    // Header access; names compare case-insensitively.
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // Replaces every header of that name by one with this value.
    void setHeader(const QByteArray& name, const QByteArray& value);
    // Adds the header only when none of that name is there yet.
    void addHeaderIfAbsent(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
};

// The outcome of a request: an answer (any status) or a transport failure (status 0).
struct HttpResponse {
    HttpRequest request;
    int status = 0;
    QByteArray body;
    HttpHeaders headers;
    HttpErrorKind error = HttpErrorKind::None;
    // The transport's own message for failures without a status.
    QString errorText;

    bool isSuccess() const { return error == HttpErrorKind::None; }
    bool hasStatus() const { return status > 0; }
    // The decoded body: the JSON value when it parses as JSON, else the text as a string value; an
    // empty body gives an undefined value.
    QJsonValue data() const;
    // data() when it is an object, else an empty object.
    QJsonObject object() const;
    std::optional<QByteArray> header(const QByteArray& name) const;
    // For logs and diagnostics: "HTTP <status>" with the server's message after ": " when it sent one,
    // else the kind of transport failure with its message.
    QString failureText() const;

    static HttpResponse failure(HttpRequest request, HttpErrorKind kind, QString text);
};

class HttpClient;

// One set of hooks. Each is a coroutine; the chain waits for it before going on.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    // May change the request. A value ends the request at once with that failure (the error hooks run).
    virtual QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request, HttpClient& client);
    // Sees every successful answer; it is passed on unchanged.
    virtual QCoro::Task<> onResponse(const HttpResponse& response, HttpClient& client);
    // Gets every failure; returns it (passed on) or a successful answer that replaces it.
    virtual QCoro::Task<HttpResponse> onError(HttpResponse failure, HttpClient& client);
};

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    void setBaseUrl(const QString& baseUrl) { baseUrl_ = baseUrl; }
    const QString& baseUrl() const { return baseUrl_; }
    // Defaults for requests that set none of their own (0: no limit, the start value).
    void setTimeouts(qint64 connectMs, qint64 sendMs, qint64 receiveMs);
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    // The largest answer body taken in (0, the start value: no limit) unless a request sets its own. A
    // larger one, announced or arriving, ends the request with HttpErrorKind::Unknown and "The answer is
    // larger than N bytes".
    void setMaxResponseBytes(qint64 bytes) { maxResponseBytes_ = bytes; }
    qint64 maxResponseBytes() const { return maxResponseBytes_; }
    void setClock(Clock* clock);
    Clock& clock() const { return *clock_; }
    QNetworkAccessManager* network();

    QCoro::Task<HttpResponse> get(QString path, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> del(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    // Any method; runs the whole chain.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);
    QCoro::Task<HttpResponse> request(QByteArray method, QString path, HttpBody body = {}, HttpRequestOptions options = {});

    // Whether `address` is absolute ("http://", "https://", "ws://", "wss://", any case).
    static bool isAbsoluteAddress(QStringView address);
    // The redirect rule of every request sent with `headers`: credentials ("Authorization") never
    // follow a redirect to another origin, where Qt then fails the request.
    static void applyRedirectPolicy(QNetworkRequest& request, const HttpHeaders& headers);

private:
    class Watchdog;
    QCoro::Task<HttpResponse> send(HttpRequest request);

    QString baseUrl_;
    qint64 connectTimeoutMs_ = 0;
    qint64 sendTimeoutMs_ = 0;
    qint64 receiveTimeoutMs_ = 0;
    qint64 maxResponseBytes_ = 0;
    std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
    Clock* clock_;
    QNetworkAccessManager* network_ = nullptr;
};
