#include "services/auth/provider_sign_in.h"
#include "toolkit/log_categories.h"

#include "services/auth/auth_service.h"

#include "config/app_version.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "utils/json_writer.h"

#include <QDebug>
#include <QJsonArray>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace {

// The `status` query item of a link landing page that finished (an address, not an API answer).
const QLatin1String kLinkLandingDone("success");


QString browserQueryText(const QUrlQuery& query, const char* name)
{
    return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

std::optional<QString> browserNonEmpty(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

QString browserTypeName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    std::free(readable);
    return name;
}

// The failure reports go out on a client of their own: no token, no added headers, short time-outs.
HttpClient& browserReportClient()
{
    static HttpClient* client = [] {
        auto* made = new HttpClient();
        made->setTimeouts(5000, 5000, 5000);
        return made;
    }();
    return *client;
}

QString browserAuthUrl(const QString& path)
{
    return ApiHttpClient::url(path, MicroserviceHost::Auth);
}

ProviderSignInResult providerEnd(ProviderSignInEnd end, QString description = {})
{
    return ProviderSignInResult {end, std::move(description)};
}

} // namespace

// ---- shared steps --------------------------------------------------------------------------------------

std::optional<ProviderSignInResult> ProviderSignIn::checkCallback(const QString& provider, const QUrlQuery& query)
{
    const QString error = browserQueryText(query, "error");
    if (error == QLatin1String("account_not_found")) {
        if (query.hasQueryItem(QStringLiteral("error_description")))
            return providerEnd(ProviderSignInEnd::notProvisioned, browserQueryText(query, "error_description"));
        return providerEnd(ProviderSignInEnd::notProvisioned,
                           QString::fromUtf8(ProviderSignInResult::kNotProvisionedDescription));
    }
    if (provider == QLatin1String("twitter") && error == QLatin1String("access_denied"))
        return providerEnd(ProviderSignInEnd::declined);
    if (browserQueryText(query, "isTemporary") == QLatin1String("true") && query.hasQueryItem(QStringLiteral("state"))) {
        auth_.temporaryUserState = browserQueryText(query, "state");
        return providerEnd(ProviderSignInEnd::emailStep);
    }
    return std::nullopt;
}

void ProviderSignIn::reportDesktopSignInFailure(const QString& reason, const QString& provider, QJsonObject extra)
{
    OrderedJsonObject report;
    report.insert(QStringLiteral("reason"), reason);
    report.insert(QStringLiteral("provider"), provider);
    report.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    report.insert(QStringLiteral("appVersion"), AppVersion::displayString());
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (!it.value().isNull() && !it.value().isUndefined())
            report.insert(it.key(), QJsonValue(it.value()));
    }
    // Not awaited: the answer and any failure are of no interest.
    [[maybe_unused]] auto sending =
        browserReportClient().post(browserAuthUrl(QStringLiteral("/oauth/desktop-signin-report")), report);
}

QCoro::Task<ProviderSignInResult> ProviderSignIn::resolveLoopbackCallback(QString provider, QUrl callback,
                                                                         QString verifier)
{
    const QUrlQuery query(callback);
    if (const std::optional<ProviderSignInResult> decided = checkCallback(provider, query))
        co_return *decided;
    const ProviderSignInResult failed = providerEnd(ProviderSignInEnd::failed);
    const QString code = browserQueryText(query, "code");
    const QJsonValue userId = query.hasQueryItem(QStringLiteral("user")) ? QJsonValue(browserQueryText(query, "user"))
                                                                         : QJsonValue();
    if (code.isEmpty()) {
        if (!browserQueryText(query, "access_token").isEmpty())
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] loopback callback carried access_token with no code (S4 "
                                          "violation) — treating as failure");
        QJsonArray names;
        for (const auto& item : query.queryItems())
            names.append(item.first);
        reportDesktopSignInFailure(QStringLiteral("callback_without_code"), provider,
                                   QJsonObject {{QStringLiteral("callbackPath"), callback.path()},
                                                {QStringLiteral("callbackParams"), names},
                                                {QStringLiteral("error"), query.hasQueryItem(QStringLiteral("error"))
                                                                              ? QJsonValue(browserQueryText(query, "error"))
                                                                              : QJsonValue()}});
        co_return failed;
    }

    try {
        OrderedJsonObject payload;
        payload.insert(QStringLiteral("code"), code);
        payload.insert(QStringLiteral("verifier"), verifier);
        HttpRequestOptions options;
        options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        const HttpResponse answer = co_await ApiHttpClient::http().post(
            browserAuthUrl(QStringLiteral("/oauth/desktop-exchange")), payload, options);
        if (!answer.isSuccess()) {
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] desktop-exchange failed: ") + answer.failureText();
            const QJsonValue errorField = answer.object().value(QLatin1String("error"));
            reportDesktopSignInFailure(
                QStringLiteral("exchange_failed"), provider,
                QJsonObject {{QStringLiteral("userId"), userId},
                             {QStringLiteral("status"), answer.hasStatus() ? QJsonValue(answer.status) : QJsonValue()},
                             {QStringLiteral("error"), errorField.isString() ? errorField.toString() : toWire(answer.error)}});
            co_return failed;
        }
        const QJsonObject body = answer.object();
        const auto access = browserNonEmpty(body, "access_token");
        if (!access) {
            reportDesktopSignInFailure(QStringLiteral("exchange_no_token"), provider,
                                       QJsonObject {{QStringLiteral("userId"), userId}});
            co_return failed;
        }
        const QJsonValue lifetime = body.value(QLatin1String("expires_in"));
        const qint64 seconds = lifetime.isDouble() ? qint64(std::trunc(lifetime.toDouble()))
                                                   : ApiHttpClient::kDefaultExpiresInSeconds;
        const std::optional<QString> refresh = browserNonEmpty(body, "refresh_token");
        const SecureStoreReply stored = co_await auth_.storeSignInTokens(*access, seconds, refresh);
        if (!stored.ok) {
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] storing the exchanged tokens failed: ") + stored.error;
            reportDesktopSignInFailure(QStringLiteral("store_failed"), provider,
                                       QJsonObject {{QStringLiteral("userId"), userId},
                                                    {QStringLiteral("error"), QStringLiteral("TokenStoreError")}});
            co_return failed;
        }
        const bool signedIn = co_await auth_.tryAutoLogin();
        if (!signedIn) {
            const auto status = auth_.lastAutoLoginStatus();
            const auto error = auth_.lastAutoLoginError();
            reportDesktopSignInFailure(QStringLiteral("profile_failed"), provider,
                                       QJsonObject {{QStringLiteral("userId"), userId},
                                                    {QStringLiteral("error"), error ? QJsonValue(*error) : QJsonValue()},
                                                    {QStringLiteral("status"), status ? QJsonValue(*status) : QJsonValue()}});
        }
        co_return providerEnd(signedIn ? ProviderSignInEnd::signedIn : ProviderSignInEnd::failed);
    } catch (const std::exception& error) {
        reportDesktopSignInFailure(QStringLiteral("store_failed"), provider,
                                   QJsonObject {{QStringLiteral("userId"), userId},
                                                {QStringLiteral("error"), browserTypeName(error)}});
    }
    co_return failed;
}

// ---- provider sign-in ----------------------------------------------------------------------------------

QCoro::Task<ProviderSignInResult> ProviderSignIn::signIn(QString provider,
                                                         std::function<void(bool timedOut)> onWaitingEnded,
                                                         std::function<void(std::function<void()> cancel)> onWaitingStarted)
{
    const ProviderSignInResult failed = providerEnd(ProviderSignInEnd::failed);
    auth_.temporaryUserState.reset();
    try {
        const QString state = DesktopAuthTransport::generateState();

        // The system browser, back through the loopback listener.
        std::unique_ptr<LoopbackAuthListener> listener = LoopbackAuthListener::bind(state, &auth_.clock());
        if (listener) {
            const QString verifier = DesktopAuthTransport::generateVerifier();
            const QString start = DesktopAuthTransport::startUrl(provider, state, listener->redirectUri())
                + QStringLiteral("&tokenDelivery=exchange&exchangeChallenge=")
                + DesktopAuthTransport::challengeFor(verifier);
            bool opened = false;
            try {
                opened = DesktopAuthTransport::openInBrowser(QUrl(start, QUrl::StrictMode));
            } catch (const std::exception& error) {
                qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] loopback launchUrl threw: ") + QString::fromUtf8(error.what());
            }
            if (!opened) {
                listener->close();
            } else {
                DesktopAuthTransport::setLastDesktopMode(DesktopAuthTransportMode::loopback);
                if (onWaitingStarted)
                    onWaitingStarted(listener->cancelAction());
                const std::optional<QUrl> callback = co_await listener->waitForCallback();
                const LoopbackAuthEndReason reason = listener->endReason().value_or(LoopbackAuthEndReason::timedOut);
                if (onWaitingEnded)
                    onWaitingEnded(reason == LoopbackAuthEndReason::timedOut);
                if (callback) {
                    const ProviderSignInResult resolved = co_await resolveLoopbackCallback(provider, *callback, verifier);
                    co_return resolved;
                }
                if (reason == LoopbackAuthEndReason::canceled)
                    co_return providerEnd(ProviderSignInEnd::waitCancelled);
                reportDesktopSignInFailure(QStringLiteral("no_callback"), provider,
                                           QJsonObject {{QStringLiteral("endReason"), toWire(reason)}});
                co_return failed;
            }
        }

        // The in-app web sign-in, ending on the landing page with the tokens in its address.
        DesktopAuthTransport::setLastDesktopMode(DesktopAuthTransportMode::webviewLanding);
        const QString start = DesktopAuthTransport::startUrl(provider, state, DesktopAuthTransport::landingUrl());
        QUrl landed;
        bool canceled = false;
        try {
            landed = co_await DesktopAuthTransport::authenticateInApp(QUrl(start, QUrl::StrictMode));
        } catch (const WebSignInCanceled&) {
            canceled = true;
        }
        if (canceled)
            co_return providerEnd(ProviderSignInEnd::waitCancelled);
        const QUrlQuery query(landed);
        if (browserQueryText(query, "state") != state) {
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] ") + provider
                           + QStringLiteral(" sign in landing did not carry this attempt's state — ignored");
            co_return failed;
        }
        if (const std::optional<ProviderSignInResult> decided = checkCallback(provider, query))
            co_return *decided;
        const QString access = browserQueryText(query, "access_token");
        if (access.isEmpty())
            co_return failed;
        std::optional<QString> refresh;
        if (!browserQueryText(query, "refresh_token").isEmpty())
            refresh = browserQueryText(query, "refresh_token");
        const SecureStoreReply stored = co_await auth_.storeSignInTokens(access, ApiHttpClient::kDefaultExpiresInSeconds, refresh);
        if (!stored.ok) {
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] ") + provider + QStringLiteral(" sign in error: ") + stored.error;
            co_return failed;
        }
        const bool signedIn = co_await auth_.tryAutoLogin();
        co_return providerEnd(signedIn ? ProviderSignInEnd::signedIn : ProviderSignInEnd::failed);
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] ") + provider + QStringLiteral(" sign in error: ")
                       + QString::fromUtf8(error.what());
    }
    co_return failed;
}

// ---- linking a provider --------------------------------------------------------------------------------

QCoro::Task<LinkProviderResult> ProviderSignIn::link(QString provider)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("provider"), provider);
    const HttpResponse initiated =
        co_await ApiHttpClient::http().post(browserAuthUrl(QStringLiteral("/oauth/initiate-link")), payload);
    if (!initiated.isSuccess()) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] initiate-link(") + provider + QStringLiteral(") error: ")
                       + initiated.failureText();
        co_return LinkProviderResult {LinkProviderOutcome::failed, AuthOutcome::fromResponse(initiated).message};
    }
    const auto linkToken = browserNonEmpty(initiated.object(), "linkToken");
    if (!linkToken)
        co_return LinkProviderResult {LinkProviderOutcome::failed, QStringLiteral("I couldn't start that. Please try again.")};

    const QString state = DesktopAuthTransport::generateState();
    const QString start = DesktopAuthTransport::startUrl(provider, state, DesktopAuthTransport::landingUrl())
        + QStringLiteral("&linkToken=") + QString::fromLatin1(QUrl::toPercentEncoding(*linkToken));
    QUrl landed;
    std::optional<LinkProviderResult> browserFailure;
    try {
        landed = co_await DesktopAuthTransport::authenticateInApp(QUrl(start, QUrl::StrictMode));
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        if (text.contains(QLatin1String("CANCELED")) || text.contains(QLatin1String("cancelled"))) {
            browserFailure = LinkProviderResult {LinkProviderOutcome::cancelled, std::nullopt};
        } else {
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] linkProvider(") + provider + QStringLiteral(") browser error: ") + text;
            browserFailure = LinkProviderResult {LinkProviderOutcome::failed, std::nullopt};
        }
    }
    if (browserFailure)
        co_return *browserFailure;

    const QUrlQuery query(landed);
    if (browserQueryText(query, "state") != state) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] linkProvider(") + provider
                       + QStringLiteral(") landing did not carry this attempt's state — ignored");
        co_return LinkProviderResult {LinkProviderOutcome::failed, std::nullopt};
    }
    if (!query.hasQueryItem(QStringLiteral("error"))) {
        const bool linked = browserQueryText(query, "status") == kLinkLandingDone
            || query.hasQueryItem(QStringLiteral("linked"));
        co_return LinkProviderResult {linked ? LinkProviderOutcome::success : LinkProviderOutcome::failed, std::nullopt};
    }
    if (browserQueryText(query, "error") == QLatin1String("sign_in_method_in_use"))
        co_return LinkProviderResult {LinkProviderOutcome::failed,
                                      QStringLiteral("That account already signs into a different Quenby account.")};
    const QString message = browserQueryText(query, "message");
    co_return LinkProviderResult {LinkProviderOutcome::failed,
                                  message.isEmpty() ? std::nullopt : std::optional<QString>(message)};
}
