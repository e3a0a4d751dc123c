#include "services/auth/auth_token_store.h"
#include "toolkit/log_categories.h"

#include "services/http/api_http_client.h"
#include "services/secure_storage.h"
#include "toolkit/clock.h"

#include <QList>

namespace {

SerializedSecureStorage& tokenStorage()
{
    return SerializedSecureStorage::instance();
}

QString tokenKey(const char* key)
{
    return QString::fromLatin1(key);
}

QString tokenBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The first failed reply of a batch, logged under `operation`; an ok reply when all went through.
SecureStoreReply tokenFirstFailure(const QList<SecureStoreReply>& replies, const char* operation)
{
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok) {
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] ") + QLatin1String(operation) + QStringLiteral(" KEYCHAIN_ERROR: ")
                            + reply.error;
            return reply;
        }
    }
    return SecureStoreReply {};
}

} // namespace

AuthTokenStore::AuthTokenStore()
    : clock_(&Clock::system())
{
}

void AuthTokenStore::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
}

qint64 AuthTokenStore::nowMs() const
{
    return clock_->now().toMSecsSinceEpoch();
}

QCoro::Task<bool> AuthTokenStore::isAccessTokenExpired()
{
    const SecureStoreReply stored = co_await tokenStorage().read(tokenKey(kTokenExpiresAtKey));
    if (!stored.ok) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ") + stored.error;
        co_return true;
    }
    if (!stored.value) {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired expiresAtStr=NULL, assuming expired");
        co_return true;
    }
    bool parsed = false;
    const qint64 expiresAt = stored.value->trimmed().toLongLong(&parsed);
    if (!parsed) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: unreadable expiry");
        co_return true;
    }
    const qint64 now = nowMs();
    const bool expired = now > expiresAt - ApiHttpClient::kExpiryMarginMs;
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] isAccessTokenExpired ") + tokenBoolText(expired)
                    + QStringLiteral(" (expiresAt=") + QString::number(expiresAt) + QStringLiteral(", now=")
                    + QString::number(now) + QLatin1Char(')');
    co_return expired;
}

QCoro::Task<std::optional<QString>> AuthTokenStore::accessToken()
{
    const SecureStoreReply stored = co_await tokenStorage().read(tokenKey(kAccessTokenKey));
    if (!stored.ok) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] getAccessToken KEYCHAIN_ERROR: ") + stored.error;
        co_return std::nullopt;
    }
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] getAccessToken present=")
                    + tokenBoolText(stored.value && !stored.value->isEmpty());
    co_return stored.value;
}

QCoro::Task<std::optional<QString>> AuthTokenStore::refreshToken()
{
    const SecureStoreReply stored = co_await tokenStorage().read(tokenKey(kRefreshTokenKey));
    if (!stored.ok) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] getRefreshToken KEYCHAIN_ERROR: ") + stored.error;
        co_return std::nullopt;
    }
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] getRefreshToken present=")
                    + tokenBoolText(stored.value && !stored.value->isEmpty());
    co_return stored.value;
}

QCoro::Task<bool> AuthTokenStore::hasAccessToken()
{
    const std::optional<QString> token = co_await accessToken();
    co_return token && !token->isEmpty();
}

QCoro::Task<SecureStoreReply> AuthTokenStore::storePair(QString accessToken, qint64 lifetimeSeconds, QString refreshToken)
{
    const qint64 expiresAt = nowMs() + lifetimeSeconds * 1000;
    // Queued together: the store runs them in this order.
    auto access = tokenStorage().write(tokenKey(kAccessTokenKey), accessToken);
    auto refresh = tokenStorage().write(tokenKey(kRefreshTokenKey), refreshToken);
    auto expiry = tokenStorage().write(tokenKey(kTokenExpiresAtKey), QString::number(expiresAt));
    QList<SecureStoreReply> replies;
    replies.append(co_await access);
    replies.append(co_await refresh);
    replies.append(co_await expiry);
    const SecureStoreReply failure = tokenFirstFailure(replies, "storeTokenPair");
    if (!failure.ok)
        co_return failure;
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] storeTokenPair success expiresIn=") + QString::number(lifetimeSeconds)
                    + QLatin1Char('s');
    co_return SecureStoreReply {};
}

QCoro::Task<SecureStoreReply> AuthTokenStore::storeSignInTokens(QString accessToken, qint64 lifetimeSeconds,
                                                                std::optional<QString> refreshToken)
{
    if (refreshToken && !refreshToken->isEmpty()) {
        const SecureStoreReply stored = co_await storePair(accessToken, lifetimeSeconds, *refreshToken);
        co_return stored;
    }
    // An access token alone still gets its own expiry, and an older refresh token must not outlive the
    // session it belonged to.
    const qint64 expiresAt = nowMs() + lifetimeSeconds * 1000;
    auto access = tokenStorage().write(tokenKey(kAccessTokenKey), accessToken);
    auto expiry = tokenStorage().write(tokenKey(kTokenExpiresAtKey), QString::number(expiresAt));
    auto refresh = tokenStorage().remove(tokenKey(kRefreshTokenKey));
    QList<SecureStoreReply> replies;
    replies.append(co_await access);
    replies.append(co_await expiry);
    replies.append(co_await refresh);
    const SecureStoreReply failure = tokenFirstFailure(replies, "storeSignInTokens");
    if (!failure.ok)
        co_return failure;
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] storeSignInTokens access token only, expiresIn=")
                    + QString::number(lifetimeSeconds) + QLatin1Char('s');
    co_return SecureStoreReply {};
}

QCoro::Task<> AuthTokenStore::clear()
{
    auto access = tokenStorage().remove(tokenKey(kAccessTokenKey));
    auto refresh = tokenStorage().remove(tokenKey(kRefreshTokenKey));
    auto expiry = tokenStorage().remove(tokenKey(kTokenExpiresAtKey));
    QList<SecureStoreReply> replies;
    replies.append(co_await access);
    replies.append(co_await refresh);
    replies.append(co_await expiry);
    QString failure;
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok && failure.isEmpty())
            failure = reply.error;
    }
    if (failure.isEmpty())
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] clearTokens success");
    else
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] clearTokens KEYCHAIN_ERROR: ") + failure;
}
