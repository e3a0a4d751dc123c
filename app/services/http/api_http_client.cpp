#include "services/http/api_http_client.h"

#include "config/brand_config.h"
#include "config/env_config.h"
#include "models/wire_enum.h"
#include "services/auth/auth_service.h"
#include "services/http/api_error_policy.h"
#include "services/http/error_notice_sink.h"
#include "services/log_redaction.h"
#include "services/secure_storage.h"
#include "services/trace_scope.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"

#include <QDebug>
#include <QJsonObject>

#include <algorithm>
#include <exception>

QString toWire(MicroserviceHost host)
{
    switch (host) {
    case MicroserviceHost::Api:
        return QStringLiteral("api");
    case MicroserviceHost::Auth:
        return QStringLiteral("auth");
    case MicroserviceHost::Ai:
        return QStringLiteral("ai");
    case MicroserviceHost::Sm:
        break;
    }
    return QStringLiteral("sm");
}

template <>
std::optional<MicroserviceHost> fromWire<MicroserviceHost>(const QString& wire)
{
    for (auto host : {MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm}) {
        if (toWire(host) == wire)
            return host;
    }
    return std::nullopt;
}

QString label(MicroserviceHost host)
{
    switch (host) {
    case MicroserviceHost::Api:
        return QStringLiteral("general API");
    case MicroserviceHost::Auth:
        return QStringLiteral("authentication");
    case MicroserviceHost::Ai:
        return QStringLiteral("assistant");
    case MicroserviceHost::Sm:
        break;
    }
    return QStringLiteral("social media");
}

struct ApiHttpClient::RefreshFlight {
    Completer<ApiHttpClient::RefreshOutcome> result;
};

namespace {

constexpr const char* kApiClientTypeHeader = "x-client-type";
constexpr const char* kApiBrandHeader = "X-Brand";
constexpr const char* kApiCardHeader = "X-Orlo-Card";
constexpr const char* kApiEffectedHeader = "X-Fennwick-Effected-Id";
constexpr const char* kApiEffectorHeader = "X-Fennwick-Effector-Id";
constexpr int kApiLoggedBodyChars = 200;
constexpr qsizetype kApiRenderedBodyBytes = 4096;
constexpr qsizetype kApiParsedErrorBodyBytes = 1024 * 1024;

SerializedSecureStorage& apiStore()
{
    return SerializedSecureStorage::instance();
}

// A body for the log: redacted and cut after 200 characters. Only its first 4 KiB are rendered at all,
// cut back to the last "," or line end so that no half of a secret is left at the end.
QString apiRenderedBody(const QByteArray& body)
{
    if (body.size() <= kApiRenderedBodyBytes) {
        const QString rendered = redactBody(body);
        if (rendered.size() <= kApiLoggedBodyChars)
            return rendered;
        return rendered.left(kApiLoggedBodyChars) + QStringLiteral("...");
    }
    QByteArray head = body.left(kApiRenderedBodyBytes);
    const qsizetype boundary = std::max(head.lastIndexOf(','), head.lastIndexOf('\n'));
    head.truncate(std::max<qsizetype>(boundary, 0));
    return redactSensitive(QString::fromUtf8(head)).left(kApiLoggedBodyChars) + QStringLiteral("... (")
        + QString::number(body.size()) + QStringLiteral(" bytes)");
}

// " [Data: <redacted body>]"; "" without a body.
QString apiBodyLogPart(const std::optional<QByteArray>& body)
{
    if (!body)
        return {};
    return QStringLiteral(" [Data: ") + apiRenderedBody(*body) + QLatin1Char(']');
}

QString apiStatusText(const HttpResponse& response)
{
    return response.hasStatus() ? QString::number(response.status) : QStringLiteral("null");
}

QString apiBodyText(const HttpResponse& response)
{
    return response.body.isEmpty() ? QStringLiteral("null") : apiRenderedBody(response.body);
}

bool apiRefreshError(const QString& error)
{
    qCWarning(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] ERROR: ") + error;
    return false;
}

int apiDefaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    return 80;
}

} // namespace

// The application's hook set on the shared client.
class ApiHttpInterceptor : public HttpInterceptor {
public:
    explicit ApiHttpInterceptor(ApiHttpClient& owner)
        : owner_(owner)
    {
    }

    QCoro::Task<std::optional<HttpResponse>> onRequest(HttpRequest& request, HttpClient& client) override;
    QCoro::Task<> onResponse(const HttpResponse& response, HttpClient& client) override;
    QCoro::Task<HttpResponse> onError(HttpResponse failure, HttpClient& client) override;

private:
    // The request went to a service host with the stored access token, put there by onRequest.
    static bool carriesOurToken(const HttpRequest& request)
    {
        return !request.extras.skipAuthInterceptor && request.extras.tokenGeneration
            && request.hasHeader("Authorization") && ApiHttpClient::isServiceAddress(request.fullUrl());
    }

    ApiHttpClient& owner_;
};

QCoro::Task<std::optional<HttpResponse>> ApiHttpInterceptor::onRequest(HttpRequest& request, HttpClient&)
{
    // Before anything is awaited, while the caller's trace scope is still the current one.
    for (const auto& [name, value] : TraceScope::headers())
        request.addHeaderIfAbsent(name, value);
    qCInfo(lcHttp).noquote() << QStringLiteral("[REQUEST] ") + QString::fromLatin1(request.method) + QLatin1Char(' ')
                    + request.fullUrlText() + apiBodyLogPart(request.body);

    const QByteArray brand = BrandConfig::brandKey().toUtf8();
    // Credentials go only to the service's own hosts; any other address is treated like a request that
    // skips authentication.
    if (request.extras.skipAuthInterceptor || !ApiHttpClient::isServiceAddress(request.fullUrl())) {
        request.setHeader(kApiClientTypeHeader, "MOBILE");
        request.setHeader(kApiBrandHeader, brand);
        co_return std::nullopt;
    }

    // A sign-in call needs no session, and without a refresh token there is nothing to refresh with.
    const bool signInCall = api_errors::isSignInOrLogoutPath(request.path)
        && !request.path.contains(QLatin1String("/push-notification/"));
    bool mayRefresh = !signInCall;
    if (mayRefresh) {
        const SecureStoreReply refreshToken =
            co_await apiStore().read(QString::fromLatin1(AuthService::kRefreshTokenKey));
        mayRefresh = refreshToken.ok && !refreshToken.value.value_or(QString()).isEmpty();
    }
    if (mayRefresh && co_await ApiHttpClient::isAccessTokenExpired()) {
        const SecureStoreReply stored = co_await apiStore().read(QString::fromLatin1(AuthService::kTokenExpiresAtKey));
        qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Token expired (expires_at=") + stored.value.value_or(QStringLiteral("null"))
                 + QStringLiteral(", now=") + QString::number(owner_.nowMs()) + QStringLiteral(") — refreshing before ")
                 + request.path;
        if (!co_await ApiHttpClient::attemptTokenRefresh())
            qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Proactive refresh FAILED — continuing with stale token for ")
                     + request.path;
    }

    const SecureStoreReply token = co_await apiStore().read(QString::fromLatin1(AuthService::kAccessTokenKey));
    if (!token.ok)
        co_return HttpResponse::failure(request, HttpErrorKind::Unknown,
                                        QStringLiteral("Secure storage read failed: ") + token.error);
    const QString accessToken = token.value.value_or(QString());
    qCInfo(lcHttp).noquote() << QStringLiteral("[AUTH_HEADER] ") + request.path + QStringLiteral(" bearer=")
                    + (accessToken.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"));
    request.extras.tokenGeneration.reset();
    if (!accessToken.isEmpty()) {
        request.setHeader("Authorization", "Bearer " + accessToken.toUtf8());
        request.extras.tokenGeneration = owner_.signOutGeneration_;
    }

    // Delegation: never for authentication addresses or the consent call, nor when the caller pinned its own.
    const QString address = request.fullUrlText();
    if (!request.extras.delegationPinned && !address.contains(QLatin1String("/auth/"))
        && !address.contains(QLatin1String("/oauth/")) && !address.contains(QLatin1String("/user/ai-consent"))) {
        try {
            for (const auto& [name, value] : ApiHttpClient::delegationHeaders(false))
                request.setHeader(name, value);
        } catch (...) {
            // The request goes on without delegation headers.
            qCWarning(lcHttp).noquote() << QStringLiteral("[AUTH_HEADER] delegation headers unavailable: ")
                            + exceptionText(std::current_exception());
        }
    }

    request.setHeader(kApiClientTypeHeader, "MOBILE");
    request.setHeader(kApiBrandHeader, brand);
    request.setHeader(kApiCardHeader, "d2");
    co_return std::nullopt;
}

QCoro::Task<> ApiHttpInterceptor::onResponse(const HttpResponse& response, HttpClient&)
{
    qCInfo(lcHttp).noquote() << QStringLiteral("[RESPONSE] ") + QString::fromLatin1(response.request.method) + QLatin1Char(' ')
                    + response.request.fullUrlText() + QStringLiteral(" - ") + QString::number(response.status);
    co_return;
}

QCoro::Task<HttpResponse> ApiHttpInterceptor::onError(HttpResponse failure, HttpClient& client)
{
    const QString path = failure.request.path;
    const int status = failure.status;
    qCWarning(lcHttp).noquote() << QStringLiteral("[ERROR] ") + QString::fromLatin1(failure.request.method) + QLatin1Char(' ')
                    + failure.request.fullUrlText() + QStringLiteral(": ") + apiStatusText(failure) + QLatin1Char(' ')
                    + apiBodyText(failure);
    if (failure.request.extras.diagnostics)
        co_return failure;

    // An error envelope is small; a body past 1 MiB is not read as JSON, which would hold up the UI thread.
    const QJsonValue body = failure.body.size() <= kApiParsedErrorBodyBytes ? failure.data() : QJsonValue(QJsonValue::Undefined);
    const std::optional<QString> code = api_errors::errorCode(body);

    if (status == 403 && code == QLatin1String("account_deletion_pending")) {
        owner_.routeToDeletionPage();
        co_return failure;
    }

    if (status == 401 && code == QLatin1String("account_deleted")) {
        const SecureStoreReply stored = co_await apiStore().read(QString::fromLatin1(AuthService::kAccessTokenKey));
        const QString current = stored.ok ? stored.value.value_or(QString()) : QString();
        const auto sent = failure.request.header("Authorization");
        if (!current.isEmpty() && sent && *sent == "Bearer " + current.toUtf8()
            && !api_errors::isSignInOrLogoutPath(path))
            co_await owner_.handleTokenExpiration(QStringLiteral("account_deleted"), path,
                                                  QStringLiteral("Your account is being deleted"),
                                                  QStringLiteral("It can no longer be used."));
        co_return failure;
    }

    // Only a 401 for our own token on one of the service hosts says something about the session; any
    // other (a storage or picture address, a request that skipped the hooks) is passed on untouched.
    if (status == 401 && !carriesOurToken(failure.request))
        co_return failure;
    // The token was sent before a sign-out: that session is gone already.
    if (status == 401 && *failure.request.extras.tokenGeneration != owner_.signOutGeneration_)
        co_return failure;

    // The 401 handling runs before any toast is chosen: a request whose retry succeeds shows none.
    bool permissionProblem = false;
    std::optional<ApiHttpClient::RefreshOutcome> refreshOutcome;
    if (status == 401 && !api_errors::skipsUnauthorizedHandling(path) && !owner_.sessionEnding_) {
        if (code == QLatin1String("token_brand_mismatch")) {
            qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] 401 → brand mismatch on ") + path;
            Notice notice;
            notice.style = NoticeStyle::Warning;
            notice.title = QStringLiteral("Wrong app session");
            notice.message = QStringLiteral("Your session is for a different app. Please sign in again.");
            owner_.showNotice(notice);
            co_await owner_.handleTokenExpiration(QStringLiteral("token_brand_mismatch"), path);
        } else if (code == QLatin1String("invalid_token_type")) {
            qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] 401 → invalid_token_type on ") + path;
            co_await owner_.handleTokenExpiration(QStringLiteral("invalid_token_type"), path);
        } else if (code == QLatin1String("invalid_refresh_token")) {
            qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] 401 → invalid_refresh_token on ") + path;
            co_await owner_.clearAllTokens();
            co_await owner_.handleTokenExpiration(QStringLiteral("invalid_refresh_token"), path);
        } else {
            QString verdict;
            const bool sessionGone = api_errors::unauthorizedEndsSession(failure, &verdict);
            qCDebug(lcHttp).noquote() << verdict;
            if (!sessionGone) {
                permissionProblem = true;
            } else if (failure.request.extras.retriedAfterRefresh) {
                // The freshly refreshed token was refused as well: the session cannot be saved.
                co_await owner_.handleTokenExpiration(QStringLiteral("unauthorized_after_refresh"), path);
            } else {
                const SecureStoreReply stored =
                    co_await apiStore().read(QString::fromLatin1(AuthService::kAccessTokenKey));
                const QString current = stored.ok ? stored.value.value_or(QString()) : QString();
                if (!current.isEmpty() && failure.request.header("Authorization") != "Bearer " + current.toUtf8()) {
                    // The token this request carried was replaced meanwhile (a refresh that ended after it
                    // left): the stored one is tried as it is, without another refresh.
                    qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] 401 for a replaced token — retrying ")
                                                     + path + QStringLiteral(" with the stored one");
                    refreshOutcome = ApiHttpClient::RefreshOutcome::Refreshed;
                } else {
                    refreshOutcome = co_await owner_.sharedRefresh();
                }
                if (*failure.request.extras.tokenGeneration != owner_.signOutGeneration_) {
                    // Signed out while the refresh ran: nothing to retry and no session left to end.
                    qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Signed out during the refresh — no retry for ") + path;
                    co_return failure;
                }
            }
            if (!refreshOutcome) {
                // Handled above.
            } else if (*refreshOutcome == ApiHttpClient::RefreshOutcome::Unreachable) {
                // The server cannot be asked now; the stored tokens may still be good.
                qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Token refresh unreachable — keeping the session for ") + path;
            } else if (*refreshOutcome == ApiHttpClient::RefreshOutcome::Refreshed) {
                // The retry runs the whole chain again, whose request hook puts the fresh token on it.
                HttpRequest retry = failure.request;
                retry.extras.retriedAfterRefresh = true;
                retry.extras.tokenGeneration.reset();
                retry.removeHeader("Authorization");
                HttpResponse answer = co_await client.fetch(std::move(retry));
                if (answer.isSuccess())
                    co_return answer;
                qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Retry after refresh FAILED (session still valid): ")
                         + apiStatusText(answer) + QLatin1Char(' ') + answer.errorText;
                // The retry went through every hook and showed what its failure shows.
                co_return answer;
            } else {
                qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] 401 LOGOUT: path=") + path + QStringLiteral(" body=")
                         + apiBodyText(failure) + QStringLiteral(" errorCode=") + code.value_or(QStringLiteral("null"));
                co_await owner_.handleTokenExpiration(QStringLiteral("refresh_failed_after_401"), path);
            }
        }
    }

    const bool suppressed = ApiHttpClient::suppressesGlobalToast(failure.request.extras);
    if (!owner_.showReconnectNotice(body) && !suppressed) {
        if (const auto notice = api_errors::generalErrorNotice(failure))
            owner_.showNotice(*notice);
    }
    if (permissionProblem && !suppressed) {
        Notice notice;
        notice.style = NoticeStyle::Error;
        notice.title = api_errors::permissionDeniedText(body);
        owner_.showNotice(notice);
    }

    if (status == 403) {
        if (const auto mismatch = api_errors::brandMismatch(body)) {
            ErrorNoticeSink* sink = owner_.sink_;
            if (sink && sink->isMounted()) {
                try {
                    sink->showBrandMismatch(*mismatch);
                } catch (...) {
                    qCWarning(lcHttp).noquote() << QStringLiteral("[HTTP] brand mismatch dialog failed: ")
                                    + exceptionText(std::current_exception());
                }
            }
        }
    }
    co_return failure;
}

// ---- the client object --------------------------------------------------------------------------------

ApiHttpClient::ApiHttpClient()
    : http_(new HttpClient())
    , clock_(&Clock::system())
{
    http_->setMaxResponseBytes(kMaxResponseBytes);
}

ApiHttpClient& ApiHttpClient::instance()
{
    static ApiHttpClient* client = new ApiHttpClient();
    return *client;
}

HttpClient& ApiHttpClient::http()
{
    return *instance().http_;
}

QCoro::Task<> ApiHttpClient::init()
{
    if (initialized_)
        co_return;
    qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Initializing interceptors...");
    http_->setBaseUrl(baseUrlFor(MicroserviceHost::Api));
    http_->setTimeouts(kDefaultTimeoutMs, kDefaultTimeoutMs, kDefaultTimeoutMs);
    http_->addInterceptor(std::make_shared<ApiHttpInterceptor>(*this));
    initialized_ = true;
}

void ApiHttpClient::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
    http_->setClock(clock_);
}

void ApiHttpClient::resetState()
{
    refreshFlight_.reset();
    sessionEnding_ = false;
    deletionRouted_ = false;
    deletionClearedAtMs_.reset();
}

qint64 ApiHttpClient::nowMs() const
{
    return clock_->now().toMSecsSinceEpoch();
}

QString ApiHttpClient::url(const QString& path, MicroserviceHost host)
{
    if (HttpClient::isAbsoluteAddress(path))
        return path;
    const QString rooted = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    if (host == MicroserviceHost::Api)
        return rooted;
    QString base = baseUrlFor(host);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + rooted;
}

QString ApiHttpClient::baseUrlFor(MicroserviceHost host)
{
    const QString overridden = instance().baseUrlOverrides_.value(static_cast<int>(host));
    if (!overridden.isEmpty())
        return overridden;
    switch (host) {
    case MicroserviceHost::Api:
        return EnvConfig::apiBaseUrl();
    case MicroserviceHost::Auth:
        return EnvConfig::authBaseUrl();
    case MicroserviceHost::Ai:
        return EnvConfig::aiBaseUrl();
    case MicroserviceHost::Sm:
        break;
    }
    return EnvConfig::smBaseUrl();
}

void ApiHttpClient::setBaseUrlOverride(MicroserviceHost host, const QString& baseUrl)
{
    auto& client = instance();
    if (baseUrl.isEmpty())
        client.baseUrlOverrides_.remove(static_cast<int>(host));
    else
        client.baseUrlOverrides_.insert(static_cast<int>(host), baseUrl);
    if (host == MicroserviceHost::Api && client.initialized_)
        client.http_->setBaseUrl(baseUrlFor(MicroserviceHost::Api));
}

bool ApiHttpClient::isServiceAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    const int port = address.port(apiDefaultPort(scheme));
    for (auto host : {MicroserviceHost::Api, MicroserviceHost::Auth, MicroserviceHost::Ai, MicroserviceHost::Sm}) {
        const QUrl base(baseUrlFor(host));
        const QString baseScheme = base.scheme().toLower();
        if (baseScheme == scheme && base.host().compare(address.host(), Qt::CaseInsensitive) == 0
            && base.port(apiDefaultPort(baseScheme)) == port)
            return true;
    }
    return false;
}

HttpHeaders ApiHttpClient::delegationHeaders(bool primaryFallback)
{
    const AuthService& auth = AuthService::instance();
    const auto& session = auth.cachedSessionContext();
    QString actingId = session ? session->userId : QString();
    if (actingId.isEmpty())
        actingId = auth.sessionUserId().value_or(QString());
    if (actingId.isEmpty() && auth.currentUser())
        actingId = auth.currentUser()->id;
    if (actingId.isEmpty())
        return {};

    QString leaderId = auth.confirmedLeaderId().value_or(QString());
    if (primaryFallback && leaderId.isEmpty() && session && !session->hasOwnWorkspace) {
        const auto memberships = session->openMemberships();
        auto chosen = std::find_if(memberships.begin(), memberships.end(),
                                   [](const SessionTeamMembership& membership) { return membership.isPrimary; });
        if (chosen == memberships.end())
            chosen = memberships.begin();
        if (chosen != memberships.end())
            leaderId = chosen->leaderId;
    }
    if (leaderId.isEmpty() || leaderId == actingId)
        return {};
    return {{QByteArray(kApiEffectedHeader), leaderId.toUtf8()}, {QByteArray(kApiEffectorHeader), actingId.toUtf8()}};
}

QCoro::Task<bool> ApiHttpClient::isAccessTokenExpired()
{
    const SecureStoreReply stored = co_await apiStore().read(QString::fromLatin1(AuthService::kTokenExpiresAtKey));
    if (!stored.ok || !stored.value) {
        if (stored.ok)
            qCInfo(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] _isAccessTokenExpired expiresAtStr=NULL, assuming expired");
        co_return true;
    }
    bool parsed = false;
    const qint64 expiresAt = stored.value->trimmed().toLongLong(&parsed);
    if (!parsed)
        co_return true;
    co_return instance().nowMs() > expiresAt - kExpiryMarginMs;
}

QCoro::Task<bool> ApiHttpClient::ensureValidToken()
{
    if (!co_await isAccessTokenExpired())
        co_return true;
    const bool refreshed = co_await attemptTokenRefresh();
    co_return refreshed;
}

QCoro::Task<bool> ApiHttpClient::attemptTokenRefresh()
{
    const RefreshOutcome outcome = co_await instance().sharedRefresh();
    co_return outcome == RefreshOutcome::Refreshed;
}

QCoro::Task<ApiHttpClient::RefreshOutcome> ApiHttpClient::attemptTokenRefreshWithOutcome()
{
    const RefreshOutcome outcome = co_await instance().sharedRefresh();
    co_return outcome;
}

QCoro::Task<ApiHttpClient::RefreshOutcome> ApiHttpClient::sharedRefresh()
{
    if (refreshFlight_) {
        const auto flight = refreshFlight_;
        const RefreshOutcome outcome = co_await flight->result.wait();
        co_return outcome;
    }
    // Published before the first wait, so every later caller joins this refresh.
    const auto flight = std::make_shared<RefreshFlight>();
    refreshFlight_ = flight;
    RefreshOutcome outcome = RefreshOutcome::Refused;
    try {
        outcome = co_await runRefresh();
    } catch (const std::exception& error) {
        apiRefreshError(QString::fromUtf8(error.what()));
    } catch (...) {
        apiRefreshError(QStringLiteral("unknown error"));
    }
    if (refreshFlight_ == flight)
        refreshFlight_.reset();
    flight->result.complete(outcome);
    co_return outcome;
}

QCoro::Task<ApiHttpClient::RefreshOutcome> ApiHttpClient::runRefresh()
{
    const auto fail = &ApiHttpClient::refusedWith;
    const quint64 generation = signOutGeneration_;
    // Tokens that arrive after a sign-out belong to nobody: they are dropped, never written.
    const auto signedOutMeanwhile = [this, generation] {
        if (signOutGeneration_ == generation)
            return false;
        qCInfo(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] signed out meanwhile — tokens discarded");
        return true;
    };
    const SecureStoreReply refresh = co_await apiStore().read(QString::fromLatin1(AuthService::kRefreshTokenKey));
    if (!refresh.ok)
        co_return fail(refresh.error);
    const QString refreshToken = refresh.value.value_or(QString());
    qCInfo(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] refresh_token read: present=")
                    + (refreshToken.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"));
    if (refreshToken.isEmpty()) {
        qCWarning(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] ABORT: no refresh_token in storage");
        co_return RefreshOutcome::Refused;
    }

    const SecureStoreReply expiry = co_await apiStore().read(QString::fromLatin1(AuthService::kTokenExpiresAtKey));
    if (!expiry.ok)
        co_return fail(expiry.error);
    const QString storedExpiry = expiry.value.value_or(QStringLiteral("null"));
    qCInfo(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] Attempting refresh (stored_expires_at=") + storedExpiry
                    + QLatin1Char(')');

    HttpRequestOptions options;
    options.extras.skipAuthInterceptor = true;
    options.headers = {{"Content-Type", "application/json"}, {kApiBrandHeader, BrandConfig::brandKey().toUtf8()}};
    QJsonObject payload;
    payload.insert(QString::fromLatin1("refresh_token"), refreshToken);
    const QString address = url(QString::fromLatin1("/auth/refresh"), MicroserviceHost::Auth);
    const HttpResponse answer = co_await http_->post(address, payload, options);
    if (!answer.isSuccess()) {
        qCWarning(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] FAILED: status=") + apiStatusText(answer)
                        + QStringLiteral(" type=") + toWire(answer.error);
        if (answer.status == 401)
            co_await clearAllTokens();
        co_return answer.hasStatus() ? RefreshOutcome::Refused : RefreshOutcome::Unreachable;
    }
    if (answer.status != 200 || answer.body.isEmpty()) {
        qCDebug(lcHttp).noquote() << QStringLiteral("[ApiHttpClient] Token refresh failed: ") + QString::number(answer.status);
        co_return RefreshOutcome::Refused;
    }
    const QJsonValue data = answer.data();
    if (!data.isObject())
        co_return fail(QStringLiteral("the answer is not a JSON object"));
    const QJsonObject tokens = data.toObject();
    const QJsonValue access = tokens.value(QLatin1String("access_token"));
    if (!access.isString() || access.toString().isEmpty())
        co_return RefreshOutcome::Refused;
    qint64 expiresIn = kDefaultExpiresInSeconds;
    const QJsonValue lifetime = tokens.value(QLatin1String("expires_in"));
    if (!lifetime.isUndefined() && !lifetime.isNull()) {
        if (!lifetime.isDouble() || lifetime.toVariant().typeId() != QMetaType::LongLong)
            co_return fail(QStringLiteral("expires_in is not an integer"));
        expiresIn = lifetime.toInteger();
    }
    const qint64 expiresAt = nowMs() + expiresIn * 1000;
    const QJsonValue rotated = tokens.value(QLatin1String("refresh_token"));
    if (signedOutMeanwhile())
        co_return RefreshOutcome::Refused;
    if (rotated.isString() && !rotated.toString().isEmpty()) {
        const SecureStoreReply written =
            co_await apiStore().write(QString::fromLatin1(AuthService::kRefreshTokenKey), rotated.toString());
        if (!written.ok)
            co_return fail(written.error);
    }
    if (signedOutMeanwhile())
        co_return RefreshOutcome::Refused;
    const SecureStoreReply accessWritten =
        co_await apiStore().write(QString::fromLatin1(AuthService::kAccessTokenKey), access.toString());
    if (!accessWritten.ok)
        co_return fail(accessWritten.error);
    if (signedOutMeanwhile())
        co_return RefreshOutcome::Refused;
    const SecureStoreReply expiryWritten =
        co_await apiStore().write(QString::fromLatin1(AuthService::kTokenExpiresAtKey), QString::number(expiresAt));
    if (!expiryWritten.ok)
        co_return fail(expiryWritten.error);
    qCInfo(lcHttp).noquote() << QStringLiteral("[TOKEN_REFRESH] SUCCESS (expires_in: ") + QString::number(expiresIn)
                    + QStringLiteral("s)");
    // The session read after a refresh: nobody waits for it and its failures go nowhere.
    FrameScheduler::afterFrame(nullptr, [] {
        [[maybe_unused]] auto read = AuthService::instance().fetchSessionContextWithRetry(1);
    });
    co_return RefreshOutcome::Refreshed;
}

ApiHttpClient::RefreshOutcome ApiHttpClient::refusedWith(const QString& error)
{
    apiRefreshError(error);
    return RefreshOutcome::Refused;
}

QCoro::Task<> ApiHttpClient::clearAllTokens()
{
    for (const char* key : {AuthService::kAccessTokenKey, AuthService::kRefreshTokenKey, AuthService::kTokenExpiresAtKey})
        co_await apiStore().remove(QString::fromLatin1(key));
}

QCoro::Task<> ApiHttpClient::handleTokenExpiration(QString reason, QString path, QString title, QString message)
{
    if (sessionEnding_)
        co_return;
    sessionEnding_ = true;
    AuthService& auth = AuthService::instance();
    if (!auth.currentUser()) {
        const SecureStoreReply token = co_await apiStore().read(QString::fromLatin1(AuthService::kAccessTokenKey));
        if (!token.ok || token.value.value_or(QString()).isEmpty()) {
            sessionEnding_ = false;
            co_return;
        }
    }
    qCInfo(lcHttp).noquote() << QStringLiteral("[LOGOUT] reason=") + reason + QStringLiteral(" path=") + path;
    const bool signOutWasRunning = auth.signOutInProgress();
    bool signedOut = false;
    try {
        signedOut = co_await auth.signOut(QString::fromLatin1(kSignOutReasonPrefix) + reason);
    } catch (...) {
        signedOut = false;
    }
    if (!signedOut)
        co_await apiStore().remove(QString::fromLatin1(AuthService::kAccessTokenKey));
    sessionEnding_ = false;
    if (signOutWasRunning)
        co_return;
    FrameScheduler::afterFrame(nullptr, [this, title, message] {
        if (!sink_ || !sink_->isMounted())
            return;
        try {
            sink_->go(QStringLiteral("/login"));
            if (!sink_->isMounted())
                return;
            Notice notice;
            notice.style = NoticeStyle::Warning;
            notice.title = title;
            notice.message = message;
            notice.durationMs = 3000;
            sink_->showNotice(notice);
        } catch (...) {
            qCWarning(lcHttp).noquote() << QStringLiteral("[HTTP] session-expired notice failed: ") + exceptionText(std::current_exception());
        }
    });
}

void ApiHttpClient::noteSignOut()
{
    ++instance().signOutGeneration_;
}

void ApiHttpClient::clearDeletionPendingRoute()
{
    ApiHttpClient& client = instance();
    client.deletionRouted_ = false;
    client.deletionClearedAtMs_ = client.nowMs();
}

void ApiHttpClient::resetDeletionRoute()
{
    ApiHttpClient& client = instance();
    client.deletionRouted_ = false;
    client.deletionClearedAtMs_.reset();
}

void ApiHttpClient::routeToDeletionPage()
{
    if (deletionRouted_)
        return;
    if (deletionClearedAtMs_ && nowMs() - *deletionClearedAtMs_ < kDeletionRouteQuietMs)
        return;
    if (!sink_ || !sink_->isMounted())
        return;
    deletionRouted_ = true;
    try {
        if (!sink_->currentLocation().startsWith(QLatin1String("/delete-account")))
            sink_->go(QStringLiteral("/delete-account"));
    } catch (...) {
        qCWarning(lcHttp).noquote() << QStringLiteral("[HTTP] move to the deletion page failed: ") + exceptionText(std::current_exception());
    }
}

void ApiHttpClient::showNotice(const Notice& notice)
{
    if (!sink_ || !sink_->isMounted())
        return;
    try {
        sink_->showNotice(notice);
    } catch (...) {
        qCWarning(lcHttp).noquote() << QStringLiteral("[HTTP] notice failed: ") + exceptionText(std::current_exception());
    }
}

bool ApiHttpClient::showReconnectNotice(const QJsonValue& body)
{
    if (!sink_ || !sink_->isMounted())
        return false;
    const auto provider = api_errors::reconnectProvider(body);
    if (!provider)
        return false;
    Notice notice;
    notice.style = NoticeStyle::Warning;
    notice.title = api_errors::reconnectTitle(*provider);
    notice.message = QStringLiteral("Reconnect to continue.");
    notice.durationMs = 6000;
    const QString name = *provider;
    notice.actions.append({QStringLiteral("Reconnect"), [this, name] {
                               if (!sink_ || !sink_->isMounted() || !reconnectHandler_)
                                   return;
                               [](ApiHttpClient* client, QString provider) -> QCoro::Task<> {
                                   try {
                                       const bool reconnected = co_await client->reconnectHandler_(provider);
                                       if (reconnected && client->sink_ && client->sink_->isMounted()) {
                                           Notice done;
                                           done.style = NoticeStyle::Success;
                                           done.title = QStringLiteral("Reconnected");
                                           client->sink_->showNotice(done);
                                       }
                                   } catch (...) {
                                       qCWarning(lcHttp).noquote() << QStringLiteral("[HTTP] reconnect of ") + provider
                                                       + QStringLiteral(" failed: ")
                                                       + exceptionText(std::current_exception());
                                   }
                               }(this, name);
                           }});
    showNotice(notice);
    return true;
}
