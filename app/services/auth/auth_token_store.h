// The session's tokens in the secure store: access_token, refresh_token and token_expires_at
// (milliseconds since the epoch, as text). Every call goes through the serialized secure store, so reads
// and writes run in the order they were asked for; a storage failure is logged and handed back, never
// thrown.
//
//     AuthTokenStore& tokens = AuthService::instance().tokenStore();
//     if (co_await tokens.isAccessTokenExpired()) ...
//     co_await tokens.storePair(access, 3600, refresh);
#pragma once

#include "platform/secure_store_backend.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class Clock;

class AuthTokenStore {
public:
    static constexpr const char* kAccessTokenKey = "access_token";
    static constexpr const char* kRefreshTokenKey = "refresh_token";
    static constexpr const char* kTokenExpiresAtKey = "token_expires_at";

    AuthTokenStore();
    void setClock(Clock* clock);

    // `token_expires_at` missing, unreadable or less than the HTTP client's margin ahead.
    QCoro::Task<bool> isAccessTokenExpired();
    // Nothing when absent or when the store could not be read.
    QCoro::Task<std::optional<QString>> accessToken();
    QCoro::Task<std::optional<QString>> refreshToken();
    // Whether a non-empty access token is stored.
    QCoro::Task<bool> hasAccessToken();
    // Writes the three entries (expiry: now plus `lifetimeSeconds`); the first failure is handed back.
    QCoro::Task<SecureStoreReply> storePair(QString accessToken, qint64 lifetimeSeconds, QString refreshToken);
    // The tokens of a sign-in answer: the pair when a refresh token came, else the access token and its
    // expiry with any older refresh token deleted.
    QCoro::Task<SecureStoreReply> storeSignInTokens(QString accessToken, qint64 lifetimeSeconds,
                                                    std::optional<QString> refreshToken);
    // Deletes the three entries; a failure is only logged.
    QCoro::Task<> clear();

private:
    qint64 nowMs() const;

    Clock* clock_;
};
