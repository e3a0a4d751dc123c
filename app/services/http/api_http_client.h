// The application's one HTTP client for the back end. Every service sends its requests through
// ApiHttpClient::http() and builds their addresses with ApiHttpClient::url():
//
//     auto answer = co_await ApiHttpClient::http().get(ApiHttpClient::url("/tasks/" + url::pathSegment(id)));
//     auto posted = co_await ApiHttpClient::http().post(ApiHttpClient::url("/chat", MicroserviceHost::Ai),
//                                                       QJsonObject{{"text", text}},
//                                                       {.extras = {.suppressErrorToast = true}});
//
// Its hooks add to every request the trace headers, x-client-type, X-Brand and X-Orlo-Card, and, for the
// four service hosts only, the stored access token (refreshed first when it is about to expire) and the
// delegation headers of a member acting for a leader. A 401 that says the session is gone refreshes the
// token once (one refresh shared by every request that needs it) and retries the request once; an
// unrecoverable one ends the session. Failures show one general toast through the notice sink unless the
// request asks not to (extras.suppressErrorToast).
//
// Clients that cannot use http() (streams, uploads) call ensureValidToken(), read the token themselves,
// and add delegationHeaders() and TraceScope::headers().
//
// Every back-end call goes through `ApiHttpClient::http()` (an `HttpClient` over one `QNetworkAccessManager` with
// our interceptor chain) and builds its address with `ApiHttpClient::url`:
//
//     const QString path = QStringLiteral("/tasks/") + url::pathSegment(taskId);   // ids: one path segment
//     HttpRequestOptions options;
//     options.extras.suppressErrorToast = true;                                   // background read
//     const HttpResponse answer = co_await ApiHttpClient::http().get(ApiHttpClient::url(path), options);
//     if (!answer.isSuccess()) co_return std::nullopt;        // answer.status (0: transport), answer.error
//     const QJsonObject body = answer.object();               // {"status": "success", "data": ...}
#pragma once

#include "models/wire_enum.h"
#include "services/http/api_result.h"
#include "services/http/http_client.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class ErrorNoticeSink;
struct Notice;

// The back-end hosts, in this order; `Api` is the default.
enum class MicroserviceHost { Api, Auth, Ai, Sm };

QString toWire(MicroserviceHost host);
template <>
std::optional<MicroserviceHost> fromWire<MicroserviceHost>(const QString& wire);
QString label(MicroserviceHost host);

class ApiHttpClient {
public:
    static constexpr qint64 kDefaultTimeoutMs = 120000;
    static constexpr qint64 kExpiryMarginMs = 10000;
    static constexpr qint64 kDefaultExpiresInSeconds = 86400;
    static constexpr qint64 kDeletionRouteQuietMs = 60000;
    // The largest answer the shared client takes in.
    static constexpr qint64 kMaxResponseBytes = 64LL * 1024 * 1024;
    // Marks sign-outs started by this client in the sign-out reason.
    static constexpr const char* kSignOutReasonPrefix = "http_client:";

    static ApiHttpClient& instance();
    // The shared client; works before init(), but without base URL, time-outs or hooks.
    static HttpClient& http();

    // Sends one request through http() and reads the answer envelope once (ApiEnvelope::read): a failed
    // request, a refused envelope, or `reader`'s reading of `data` (api_result.h shows the pattern).
    // `path` is used as given: a path for the API host, or an address made with url() for another host.
    template <typename T, typename Reader>
    static QCoro::Task<ApiResult<T>> request(QByteArray method, QString path, HttpBody body, Reader reader,
                                             HttpRequestOptions options = {})
    {
        return requestWith<T>(std::move(method), std::move(path), std::move(body),
                              ApiEnvelope::readerOf<T>(std::move(reader)), std::move(options));
    }
    template <typename T>
    static QCoro::Task<ApiResult<T>> requestWith(QByteArray method, QString path, HttpBody body, ApiReader<T> reader,
                                                 HttpRequestOptions options)
    {
        const HttpResponse answer = co_await http().request(std::move(method), std::move(path), std::move(body),
                                                            std::move(options));
        co_return ApiEnvelope::read<T>(answer, reader);
    }

    // Sets the API base URL, 120 s time-outs and the hooks. A second call does nothing.
    QCoro::Task<> init();
    bool isInitialized() const { return initialized_; }

    // The address for `path` on `host`: an absolute address as it is; a relative path with a leading "/",
    // alone for the API host (the client adds its base URL), else after the host's base URL.
    static QString url(const QString& path, MicroserviceHost host = MicroserviceHost::Api);
    static QString baseUrlFor(MicroserviceHost host);
    // Points a host somewhere else (tests, the local stand-in service); an empty text undoes it.
    static void setBaseUrlOverride(MicroserviceHost host, const QString& baseUrl);
    // Whether `address` is on one of the four service hosts (same scheme, host and port). Only such
    // requests carry the access token and the delegation headers.
    static bool isServiceAddress(const QUrl& address);

    // X-Fennwick-Effected-Id and X-Fennwick-Effector-Id when the signed-in user acts for a leader, else
    // nothing. With `primaryFallback`, a member without a confirmed choice and without an own workspace
    // acts for the leader of their primary (else first) membership.
    static HttpHeaders delegationHeaders(bool primaryFallback = false);

    // True when a usable access token can be expected (refreshing it when it is about to expire).
    static QCoro::Task<bool> ensureValidToken();
    // The one shared token refresh: concurrent callers wait for the same exchange and get its result.
    static QCoro::Task<bool> attemptTokenRefresh();
    // How a refresh ended: new tokens, refused (no refresh token, an error answer, a bad answer), or the
    // authentication host could not be reached (no status at all).
    enum class RefreshOutcome { Refreshed, Refused, Unreachable };
    // The same shared refresh, telling a refusal from an unreachable server.
    static QCoro::Task<RefreshOutcome> attemptTokenRefreshWithOutcome();
    // `token_expires_at` missing, unreadable or less than 10 s ahead.
    static QCoro::Task<bool> isAccessTokenExpired();

    // A sign-out starts or ends: a refresh still on the wire keeps none of its tokens, and no request
    // sent before it is retried.
    static void noteSignOut();
    static quint64 signOutGeneration() { return instance().signOutGeneration_; }

    // The account deletion page was left by cancelling: no move back to it for 60 s.
    static void clearDeletionPendingRoute();
    // Forgets the deletion-route state without quiet time (the sign-out sweep).
    static void resetDeletionRoute();
    static bool suppressesGlobalToast(const HttpRequestExtras& extras) { return extras.suppressErrorToast; }

    // Seams. Toasts, navigation and the dialog go to the sink (nothing is shown without one).
    void setNoticeSink(ErrorNoticeSink* sink) { sink_ = sink; }
    ErrorNoticeSink* noticeSink() const { return sink_; }
    void setClock(Clock* clock);
    Clock& clock() const { return *clock_; }
    // Starts the connection flow for a provider whose authorisation lapsed; true when it reconnected.
    using ReconnectHandler = std::function<QCoro::Task<bool>(QString provider)>;
    void setReconnectHandler(ReconnectHandler handler) { reconnectHandler_ = std::move(handler); }
    // Puts the process-wide state back to its start (tests): no refresh or session end running, no
    // deletion route.
    void resetState();

    bool sessionEnding() const { return sessionEnding_; }
    bool deletionRouted() const { return deletionRouted_; }

private:
    friend class ApiHttpInterceptor;
    ApiHttpClient();

    QCoro::Task<RefreshOutcome> sharedRefresh();
    QCoro::Task<RefreshOutcome> runRefresh();
    static RefreshOutcome refusedWith(const QString& error);
    QCoro::Task<> handleTokenExpiration(QString reason, QString path,
                                        QString title = QStringLiteral("Session expired"),
                                        QString message = QStringLiteral("Please log in again."));
    QCoro::Task<> clearAllTokens();
    void routeToDeletionPage();
    bool showReconnectNotice(const QJsonValue& body);
    void showNotice(const Notice& notice);
    qint64 nowMs() const;

    struct RefreshFlight;

    HttpClient* http_;
    bool initialized_ = false;
    Clock* clock_;
    ErrorNoticeSink* sink_ = nullptr;
    ReconnectHandler reconnectHandler_;
    std::shared_ptr<RefreshFlight> refreshFlight_;
    bool sessionEnding_ = false;
    bool deletionRouted_ = false;
    // Bumped when a sign-out starts and when it ends; tokens or retries of an older one are dropped.
    quint64 signOutGeneration_ = 0;
    std::optional<qint64> deletionClearedAtMs_;
    QHash<int, QString> baseUrlOverrides_;
};
