// E-mail sign-in, the e-mail code of a temporary account, passwords, sign-in methods and account deletion.
#include "services/auth/auth_service.h"
#include "services/auth/auth_sign_in_flows.h"

#include "config/brand_config.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/secure_storage.h"
#include "services/service_state_error.h"
#include "toolkit/clock.h"
#include "toolkit/log_categories.h"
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

HttpRequestOptions emailDeletionOptions()
{
    HttpRequestOptions options = emailQuietOptions();
    options.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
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

std::optional<AccountDeletion> emailDeletionOf(const HttpResponse& answer)
{
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    return AccountDeletion::fromJson(data.toObject());
}

} // namespace

QCoro::Task<> AuthSignInFlows::adoptUser(AuthService& auth, User user)
{
    auth.currentUser_ = user;
    co_await auth.saveToStorage(user);
}

QCoro::Task<SecureStoreReply> AuthService::storeSignInTokens(QString accessToken, qint64 lifetimeSeconds,
                                                             std::optional<QString> refreshToken)
{
    if (refreshToken && !refreshToken->isEmpty()) {
        const SecureStoreReply stored = co_await storeTokenPair(accessToken, lifetimeSeconds, *refreshToken);
        co_return stored;
    }
    // An access token alone still gets its own expiry, and an older refresh token must not outlive the
    // session it belonged to.
    SerializedSecureStorage& store = SerializedSecureStorage::instance();
    const qint64 expiresAt = nowMs() + lifetimeSeconds * 1000;
    auto access = store.write(QString::fromLatin1(kAccessTokenKey), accessToken);
    auto expiry = store.write(QString::fromLatin1(kTokenExpiresAtKey), QString::number(expiresAt));
    auto refresh = store.remove(QString::fromLatin1(kRefreshTokenKey));
    QList<SecureStoreReply> replies;
    replies.append(co_await access);
    replies.append(co_await expiry);
    replies.append(co_await refresh);
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok) {
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] storeSignInTokens KEYCHAIN_ERROR: ") + reply.error;
            co_return reply;
        }
    }
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] storeSignInTokens access token only, expiresIn=")
                    + QString::number(lifetimeSeconds) + QLatin1Char('s');
    co_return SecureStoreReply {};
}

QCoro::Task<User> AuthService::signInWithEmail(QString email, QString password)
{
    temporaryUserState.reset();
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
        co_await AuthSignInFlows::adoptUser(*this, *user);
        Preferences::instance().remove(QString::fromLatin1(kLastLeaderIdKey));
        if (const auto access = emailNonEmptyText(body, "access_token")) {
            const qint64 lifetime = emailLifetimeOf(body);
            const std::optional<QString> refresh = emailNonEmptyText(body, "refresh_token");
            const SecureStoreReply stored = co_await storeSignInTokens(*access, lifetime, refresh);
            if (!stored.ok)
                throw TokenStoreError(stored.error);
        }
        co_return *user;
    } catch (const std::exception& error) {
        qCDebug(lcAuth).noquote() << QStringLiteral("Email sign in error: ") + emailErrorText(error);
        throw;
    }
}

QCoro::Task<AuthOutcome> AuthService::initiateEmailVerification(QString email, QString stateKey)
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

QCoro::Task<bool> AuthService::verifyOTPAndCreateAccount(QString otp, QString stateKey, QString verificationKey)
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
    temporaryUserState.reset();
    const qint64 lifetime = emailLifetimeOf(body);
    const std::optional<QString> refresh = emailNonEmptyText(body, "refresh_token");
    const SecureStoreReply stored = co_await storeSignInTokens(*access, lifetime, refresh);
    if (!stored.ok) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] OTP verification error: ") + stored.error;
        co_return false;
    }
    const QJsonValue userValue = body.value(QLatin1String("user"));
    if (userValue.isObject() && userValue.toObject().contains(QLatin1String("email"))) {
        QString userError;
        if (const auto user = User::fromJson(userValue.toObject(), &userError))
            co_await AuthSignInFlows::adoptUser(*this, *user);
        else
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] minimal user payload; hydrating via session: ") + userError;
    }
    co_return true;
}

QCoro::Task<AuthOutcome> AuthService::requestPasswordReset(QString email)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("email"), email);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/reset-password/request")), payload, emailQuietOptions());
    if (!answer.isSuccess())
        qCDebug(lcAuth).noquote() << QStringLiteral("Password reset request error: ") + answer.failureText();
    co_return emailOutcomeOf(answer);
}

QCoro::Task<AuthOutcome> AuthService::resetPassword(QString email, QString newPassword, QString token)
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

QCoro::Task<bool> AuthService::changePassword(QString currentPassword, QString newPassword)
{
    const std::optional<QString> token = co_await getAccessToken();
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

QCoro::Task<std::optional<SignInMethods>> AuthService::fetchSignInMethods()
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

QCoro::Task<AuthOutcome> AuthService::unlinkSignInMethod(QString method)
{
    const QString address = url::joinPath(emailAuthUrl(QStringLiteral("/oauth/unlink-signin")), {method});
    const HttpResponse answer = co_await ApiHttpClient::http().post(address);
    if (!answer.isSuccess())
        co_return AuthOutcome::fromResponse(answer);
    co_return AuthOutcome::succeeded();
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::accountDeletionStatus()
{
    const HttpResponse answer =
        co_await ApiHttpClient::http().get(emailAuthUrl(QStringLiteral("/auth/delete-account/status")), emailDeletionOptions());
    co_return emailDeletionOf(answer);
}

QCoro::Task<> AuthService::requestAccountDeletion()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/delete-account/request")), HttpBody(), emailDeletionOptions());
    HttpFailure::throwIfFailed(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::confirmAccountDeletion(QString token, bool skipExport)
{
    OrderedJsonObject payload;
    payload.insert(QStringLiteral("token"), token);
    payload.insert(QStringLiteral("skipExport"), skipExport);
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/delete-account/confirm")), payload, emailDeletionOptions());
    co_return emailDeletionOf(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::deleteAccountNow()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/delete-account/delete-now")), HttpBody(), emailDeletionOptions());
    co_return emailDeletionOf(answer);
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::cancelAccountDeletion()
{
    const HttpResponse answer = co_await ApiHttpClient::http().post(
        emailAuthUrl(QStringLiteral("/auth/delete-account/cancel")), HttpBody(), emailDeletionOptions());
    co_return emailDeletionOf(answer);
}

QCoro::Task<std::optional<QString>> AuthService::accountDeletionDownloadUrl()
{
    const HttpResponse answer = co_await ApiHttpClient::http().get(
        emailAuthUrl(QStringLiteral("/auth/delete-account/download")), emailDeletionOptions());
    HttpFailure::throwIfFailed(answer);
    const QJsonValue data = answer.object().value(QLatin1String("data"));
    const QJsonValue address = data.toObject().value(QLatin1String("url"));
    if (!address.isString() || address.toString().isEmpty())
        co_return std::nullopt;
    co_return address.toString();
}
