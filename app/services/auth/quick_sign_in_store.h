// The quick sign-in entry: the refresh token of a session that the user chose to keep on this device at
// sign-out, with the name shown on the quick sign-in button and the user's id, in the secure store.
//
//     const QuickSignInReadOutcome entry = co_await store.read();
//     if (entry.result == QuickSignInReadResult::success) use(*entry.refreshToken);
//
// Quick sign-in: `QuickSignInStore` (`AuthService::quickSignInStore()`) and `AuthService::restoreQuickSignIn()` →
// `success`, `expired` (the server refused the token: entry deleted), `noConnection` (the server could not be
// reached: entry kept), `canceled`; `revokeQuickSignIn()`, `hasQuickSignInEntry()`, `quickSignInDisplayName()`,
// `deleteQuickSignInEntry()`. `ApiHttpClient::attemptTokenRefreshWithOutcome()` tells a refusal from an unreachable
// server.
#pragma once

#include "platform/secure_store_backend.h"

#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

enum class QuickSignInReadResult { success, absent, canceled };

struct QuickSignInReadOutcome {
    QuickSignInReadResult result = QuickSignInReadResult::absent;
    std::optional<QString> refreshToken; // with `success` only
};

// What a restore ended with. `noConnection`: the server could not be reached; the entry is kept.
enum class QuickSignInRestoreResult { success, expired, canceled, noConnection };

// A write that failed or did not read back what was written.
class QuickSignInWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QuickSignInStore {
public:
    static constexpr const char* kRefreshTokenKey = "quick_signin_refresh_token";
    static constexpr const char* kDisplayKey = "quick_signin_display";
    static constexpr const char* kUserIdKey = "quick_signin_user_id";
    static constexpr const char* kTokenCipherKey = "quick_signin_token_cipher";

    // Writes the token and verifies it by reading it back, then the user id (when given) and the name.
    // Throws QuickSignInWriteError when a write fails or the read-back differs.
    QCoro::Task<> write(QString displayName, QString refreshToken, std::optional<QString> userId = std::nullopt);
    // Replaces the token after a rotation; on failure removes the whole entry and gives false.
    QCoro::Task<bool> writeRotatedToken(QString refreshToken);
    // `absent` when the token is missing or empty.
    QCoro::Task<QuickSignInReadOutcome> read();
    // The display name is present and not empty.
    QCoro::Task<bool> hasEntry();
    QCoro::Task<std::optional<QString>> displayName();
    // Deletes the four keys; a storage error is logged, not passed on.
    QCoro::Task<> deleteAll();

private:
    // Deletes the four keys; the first storage error, or an empty text.
    QCoro::Task<QString> removeEntry();
};
