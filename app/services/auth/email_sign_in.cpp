#include "services/auth/email_sign_in.h"
#include "toolkit/log_categories.h"

#include "services/auth/auth_service.h"

#include "config/brand_config.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/service_state_error.h"
#include "toolkit/preferences.h"
#include "utils/json_writer.h"
#include "utils/url_helpers.h"

#include <QDebug>

#include <cmath>
#include <exception>

namespace {

QString emailAuthUrl(const QString& path)
{
    return ApiHttpClient::url(path, MicroserviceHost::Auth);
}

// Calls of the pages shown before sign-in: they word failures themselves.
HttpRequestOptions emailQuietOptions()
{
    HttpRequestOptions options;
    options.extras.suppressErrorToast = true;
    return options;
}


QString emailErrorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

std::optional<QString> emailNonEmptyText(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// `expires_in` truncated to whole seconds; 86400 when it is not a number.
qint64 emailLifetimeOf(const QJsonObject& answer)
{
    const QJsonValue value = answer.value(QLatin1String("expires_in"));
    if (!value.isDouble())
        return ApiHttpClient::kDefaultExpiresInSeconds;
    return qint64(std::trunc(value.toDouble()));
}

// A 2xx outcome of the password calls.
AuthOutcome emailOutcomeOf(const HttpResponse& answer)
{
    if (!answer.isSuccess())
        return AuthOutcome::fromResponse(answer);
    const QJsonValue body = answer.data();
    return AuthOutcome::succeeded(body.isObject() ? body.toObject() : QJsonObject());
}

} // namespace

QCoro::Task<User> EmailSignIn::signIn(QString email, QString password)
{
    auth_.temporaryUserState.reset();
    try {
        OrderedJsonObject payload;
        payload.insert(QStringLiteral("email"), email);
        payload.insert(QStringLiteral("password"), password);
        payload.insert(QStringLiteral("origin"), QStringLiteral("mobile"));
        HttpRequestOptions options = emailQuietOptions();
        options.headers.append({QByteArrayLiteral("X-Brand"), BrandConfig::brandKey().toUtf8()});
        const HttpResponse answer =
            co_await ApiHttpClient::http().post(emailAuthUrl(QStringLiteral("/auth/login")), payload, options);
        HttpFailure::throwIfFailed(answer);
        const QJsonObject body = answer.object();
        const QJsonValue userValue = body.value(QLatin1String("user"));
        QString userError = QStringLiteral("no user in the answer");
        const std::optional<User> user = userValue.isObject() ? User::fromJson(userValue.toObject(), &userError)
                                                              : std::nullopt;
        if (!user)
            throw ServiceStateError(QStringLiteral("sign-in answer without a readable user: ") + userError);
        co_await auth_.adoptUser(*user);
        Preferences::instance().remove(QString::fromLatin1(AuthService::kLastLeaderIdKey));
        if (const auto access = emailNonEmptyText(body, "access_token")) {
            const qint64 lifetime = emailLifetimeOf(body);
            const std::optional<QString> refresh = emailNonEmptyText(body, "refresh_token");
            const SecureStoreReply stored = co_await auth_.tokenStore().storeSignInTokens(*access, lifetime, refresh);
            if (!stored.ok)
                throw TokenStoreError(stored.error);
        }
        co_return *user;
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Email sign in error: ") + emailErrorText(error);
        throw;
    }
}

QCoro::Task<AuthOutcome> EmailSignIn::initiateEmailVerification(QString email, QString stateKey)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("stateKey"), stateKey);
    payload.insert(QStringLiteral("email"), email);
    payload.insert(QStringLiteral("origin"), QStringLiteral("mobile"));
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(emailAuthUrl(QStringLiteral("/oauth/verify-email")), payload, emailQuietOptions());
    if (!answer.isSuccess()) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] Email verification error: ") + answer.failureText();
        co_return AuthOutcome::fromResponse(answer);
    }
    if (answer.status != 200 || answer.body.isEmpty()) {
        AuthOutcome refused;
        refused.statusCode = answer.status;
        co_return refused;
    }
    const QJsonObject body = answer.object();
    QJsonObject data;
    data.insert(QStringLiteral("verificationKey"), body.value(QLatin1String("verificationKey")));
    data.insert(QStringLiteral("message"), body.value(QLatin1String("message")));
    co_return AuthOutcome::succeeded(data);
}

QCoro::Task<bool> EmailSignIn::verifyOtpAndCreateAccount(QString otp, QString stateKey, QString verificationKey)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("otp"), otp);
    payload.insert(QStringLiteral("verificationKey"), verificationKey);
    payload.insert(QStringLiteral("stateKey"), stateKey);
    payload.insert(QStringLiteral("origin"), QStringLiteral("mobile"));
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(emailAuthUrl(QStringLiteral("/oauth/verify-otp")), payload, emailQuietOptions());
    if (!answer.isSuccess()) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] OTP verification error: ") + answer.failureText();
        co_return false;
    }
    const QJsonObject body = answer.object();
    const auto access = emailNonEmptyText(body, "access_token");
    if (answer.status != 200 || !access)
        co_return false;
    auth_.temporaryUserState.reset();
    const qint64 lifetime = emailLifetimeOf(body);
    const std::optional<QString> refresh = emailNonEmptyText(body, "refresh_token");
    const SecureStoreReply stored = co_await auth_.tokenStore().storeSignInTokens(*access, lifetime, refresh);
    if (!stored.ok) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] OTP verification error: ") + stored.error;
        co_return false;
    }
    const QJsonValue userValue = body.value(QLatin1String("user"));
    if (userValue.isObject() && userValue.toObject().contains(QLatin1String("email"))) {
        QString userError;
        if (const auto user = User::fromJson(userValue.toObject(), &userError))
            co_await auth_.adoptUser(*user);
        else
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] minimal user payload; hydrating via session: ") + userError;
    }
    co_return true;
}

QCoro::Task<AuthOutcome> EmailSignIn::requestPasswordReset(QString email)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("email"), email);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/reset-password/request")), payload, emailQuietOptions());
    if (!answer.isSuccess())
        qCDebug(lcAuth).noquote() << QStringLiteral("Password reset request error: ") + answer.failureText();
    co_return emailOutcomeOf(answer);
}

QCoro::Task<AuthOutcome> EmailSignIn::resetPassword(QString email, QString newPassword, QString token)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("email"), email);
    payload.insert(QStringLiteral("token"), token);
    payload.insert(QStringLiteral("newPassword"), newPassword);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/reset-password/verify")), payload, emailQuietOptions());
    if (!answer.isSuccess())
        qCDebug(lcAuth).noquote() << QStringLiteral("Password reset verification error: ") + answer.failureText();
    co_return emailOutcomeOf(answer);
}

QCoro::Task<bool> EmailSignIn::changePassword(QString currentPassword, QString newPassword)
{
    const std::optional<QString> token = co_await auth_.tokenStore().accessToken();
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("currentPassword"), currentPassword);
    payload.insert(QStringLiteral("newPassword"), newPassword);
    HttpRequestOptions options;
    if (token && !token->isEmpty())
        options.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()});
    const HttpResponse answer =
        co_await ApiHttpClient::http().post(emailAuthUrl(QStringLiteral("/auth/update-password")), payload, options);
    if (!answer.isSuccess()) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] Password change failed: ") + answer.failureText();
        co_return false;
    }
    co_return true;
}

QCoro::Task<std::optional<SignInMethods>> EmailSignIn::fetchSignInMethods()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(emailAuthUrl(QStringLiteral("/oauth/signin-methods")));
    if (!answer.isSuccess()) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] fetchSignInMethods error: ") + answer.failureText();
        co_return std::nullopt;
    }
    const QJsonValue body = answer.data();
    if (!body.isObject())
        co_return std::nullopt;
    co_return SignInMethods::fromJson(body.toObject());
}

QCoro::Task<AuthOutcome> EmailSignIn::unlinkSignInMethod(QString method)
{
    const QString address = url::joinPath(emailAuthUrl(QStringLiteral("/oauth/unlink-signin")), {method});
    const HttpResponse answer = co_await ApiHttpClient::http().post(address);
    if (!answer.isSuccess())
        co_return AuthOutcome::fromResponse(answer);
    co_return AuthOutcome::succeeded();
}
