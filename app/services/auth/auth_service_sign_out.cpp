// AuthService: quick sign-in and the two forms of sign-out.
#include "services/auth/auth_service.h"

#include "services/auth/sign_out_sweep.h"
#include "services/http/api_http_client.h"
#include "services/secure_storage.h"
#include "toolkit/log_categories.h"
#include "utils/exception_text.h"
#include "utils/json_writer.h"

#include <QDebug>

#include <exception>

namespace {

QString signOutBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool signOutHasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

// ---- quick sign-in ---------------------------------------------------------------------------------------

QCoro::Task<bool> AuthService::hasQuickSignInEntry()
{
    const bool present = co_await quickSignInStore_.hasEntry();
    co_return present;
}

QCoro::Task<std::optional<QString>> AuthService::quickSignInDisplayName()
{
    auto name = co_await quickSignInStore_.displayName();
    co_return name;
}

QCoro::Task<> AuthService::deleteQuickSignInEntry()
{
    co_await quickSignInStore_.deleteAll();
}

QCoro::Task<QuickSignInRestoreResult> AuthService::restoreQuickSignIn()
{
    const QuickSignInReadOutcome entry = co_await quickSignInStore_.read();
    if (entry.result == QuickSignInReadResult::canceled)
        co_return QuickSignInRestoreResult::canceled;

    if (entry.result == QuickSignInReadResult::success) {
        const SecureStoreReply written = co_await SerializedSecureStorage::instance().write(
            QString::fromLatin1(kRefreshTokenKey), entry.refreshToken.value_or(QString()));
        ApiHttpClient::RefreshOutcome outcome = ApiHttpClient::RefreshOutcome::Refused;
        if (written.ok)
            outcome = co_await ApiHttpClient::attemptTokenRefreshWithOutcome();
        else
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] quick sign-in token write FAILED: ") + written.error;

        if (outcome == ApiHttpClient::RefreshOutcome::Refreshed) {
            const auto rotated = co_await getRefreshToken();
            bool entryAlive = false;
            if (signOutHasText(rotated)) {
                entryAlive = co_await quickSignInStore_.writeRotatedToken(*rotated);
            } else {
                co_await quickSignInStore_.deleteAll();
            }
            if (co_await tryAutoLogin())
                co_return QuickSignInRestoreResult::success;
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] quick sign-in downstream failure; entryAlive=")
                    + signOutBool(entryAlive);
            co_return QuickSignInRestoreResult::expired;
        }
        if (outcome == ApiHttpClient::RefreshOutcome::Unreachable) {
            // Nobody said the token is bad: keep the entry for the next try, stay signed out.
            qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] quick sign-in: server unreachable, entry kept");
            co_await clearTokens();
            co_return QuickSignInRestoreResult::noConnection;
        }
    }

    co_await quickSignInStore_.deleteAll();
    co_await clearTokens();
    co_return QuickSignInRestoreResult::expired;
}

QCoro::Task<bool> AuthService::revokeQuickSignIn()
{
    const QuickSignInReadOutcome entry = co_await quickSignInStore_.read();
    if (entry.result == QuickSignInReadResult::canceled)
        co_return false;
    const std::optional<QString> token =
        entry.result == QuickSignInReadResult::success ? entry.refreshToken : std::nullopt;
    co_await quickSignInStore_.deleteAll();
    if (signOutHasText(token)) {
        const SecureStoreReply access = co_await SerializedSecureStorage::instance().read(QString::fromLatin1(kAccessTokenKey));
        const std::optional<QString> accessToken = access.ok ? access.value : std::nullopt;
        co_await postLogout(token, accessToken);
    }
    co_return true;
}

// ---- sign-out --------------------------------------------------------------------------------------------

QCoro::Task<bool> AuthService::signOut(QString reason)
{
    const bool done = co_await runSignOut(std::move(reason), false);
    co_return done;
}

QCoro::Task<bool> AuthService::signOutKeepingQuickSignIn(QString reason)
{
    const bool done = co_await runSignOut(std::move(reason), true);
    co_return done;
}

QCoro::Task<> AuthService::postLogout(std::optional<QString> refreshToken, std::optional<QString> accessToken)
{
    OrderedJsonObject payload;
    if (signOutHasText(refreshToken))
        payload.insert(QStringLiteral("refresh_token"), *refreshToken);
    payload.insert(QStringLiteral("logout_all"), false);
    HttpRequestOptions options;
    options.headers.append(std::make_pair(QByteArray("Content-Type"), QByteArray("application/json")));
    if (signOutHasText(accessToken))
        options.headers.append(std::make_pair(QByteArray("Authorization"), "Bearer " + accessToken->toUtf8()));
    options.extras.skipAuthInterceptor = true;
    // Best effort: whatever comes back is ignored, so nothing is shown for it either.
    options.extras.suppressErrorToast = true;
    options.sendTimeoutMs = kLogoutTimeoutMs;
    options.receiveTimeoutMs = kLogoutTimeoutMs;
    try {
        const QString address = ApiHttpClient::url(QStringLiteral("/auth/logout"), MicroserviceHost::Auth);
        [[maybe_unused]] const HttpResponse answer = co_await ApiHttpClient::http().post(address, payload, options);
    } catch (...) {
        qCInfo(lcAuth).noquote() << QStringLiteral("[SIGNOUT] logout call failed: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<bool> AuthService::performFullSignOut(QString reason)
{
    qCInfo(lcAuth).noquote() << QStringLiteral("[SIGNOUT] reason=") + reason + QStringLiteral(" logoutAll=false");
    const bool hadUser = currentUser_.has_value();

    std::optional<QString> refreshToken;
    std::optional<QString> accessToken;
    bool rebuildTree = true;
    SerializedSecureStorage& store = SerializedSecureStorage::instance();
    const SecureStoreReply refresh = co_await store.read(QString::fromLatin1(kRefreshTokenKey));
    const SecureStoreReply access = co_await store.read(QString::fromLatin1(kAccessTokenKey));
    if (!refresh.ok || !access.ok) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT] token read failed: ") + (refresh.ok ? access.error : refresh.error);
    } else {
        refreshToken = refresh.value;
        accessToken = access.value;
        rebuildTree = hadUser || signOutHasText(refreshToken) || signOutHasText(accessToken);
    }

    forgetSession();
    // A provider sign-in's temporary account belongs to the session that ends here.
    temporaryUserState.reset();

    co_await postLogout(refreshToken, accessToken);

    try {
        co_await clearTokens();
        co_await quickSignInStore_.deleteAll();
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT] local clear failed: ") + exceptionText(std::current_exception());
    }

    co_await ::SignOutSweep::run(rebuildTree);
    co_return true;
}

QCoro::Task<bool> AuthService::performSignOutKeepingQuickSignIn(QString reason)
{
    const auto refreshToken = co_await getRefreshToken();
    if (!signOutHasText(refreshToken)) {
        const bool done = co_await performFullSignOut(reason);
        co_return done;
    }

    QString displayName = QStringLiteral("your account");
    std::optional<QString> userId;
    if (currentUser_) {
        const QString name = currentUser_->name.value_or(QString()).trimmed();
        if (!name.isEmpty())
            displayName = name;
        else if (!currentUser_->email.isEmpty())
            displayName = currentUser_->email;
        userId = currentUser_->id;
    }

    bool written = true;
    try {
        co_await quickSignInStore_.write(displayName, *refreshToken, userId);
    } catch (...) {
        written = false;
        qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_DIAG] signOutKeepingQuickSignIn write FAILED: ")
                        + exceptionText(std::current_exception()) + QStringLiteral(" — falling back to full sign-out");
    }
    if (!written) {
        co_await quickSignInStore_.deleteAll();
        const bool done = co_await performFullSignOut(reason);
        co_return done;
    }

    qCInfo(lcAuth).noquote() << QStringLiteral("[SIGNOUT] reason=") + reason + QStringLiteral(" keepQuickSignIn=true");
    forgetSession();
    temporaryUserState.reset();
    co_await clearTokens();
    co_await ::SignOutSweep::run(true);
    co_return true;
}
