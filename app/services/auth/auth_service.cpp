#include "services/auth/auth_service.h"

#include "services/auth/auth_state.h"
#include "services/auth/sign_out_sweep.h"
#include "services/data_cache.h"
#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/secure_storage.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/device_zone_suggestion.h"
#include "utils/json_writer.h"
#include "utils/operator_zone.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>
#include <stdexcept>

AuthState& AuthState::instance()
{
    static AuthState* state = new AuthState();
    return *state;
}

struct AuthService::SignOutRun {
    Completer<bool> result;
};

namespace {

Preferences& authPreferences()
{
    return Preferences::instance();
}

QString authKey(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace
AuthService::AuthService()
    : clock_(&Clock::system())
    , deviceZoneSource_([] { return suggestTimezoneFromDevice(true); })
{
}

AuthService& AuthService::instance()
{
    static AuthService* service = new AuthService();
    return *service;
}

void AuthService::setClock(Clock* clock)
{
    clock_ = clock ? clock : &Clock::system();
    tokens_.setClock(clock_);
}

void AuthService::resetForTest()
{
    forgetSession();
    isInitialized_ = false;
    temporaryUserState.reset();
    lastAutoLoginError_.reset();
    lastAutoLoginStatus_.reset();
    signOutRunning_.reset();
    signOutProcedure_ = {};
    signOutSweep_ = {};
    onRestoreSavedDelegation = {};
    stopDocumentUploads_ = {};
    deviceZoneSource_ = [] { return suggestTimezoneFromDevice(true); };
}

void AuthService::forgetSession()
{
    currentUser_.reset();
    cachedSessionContext_.reset();
    sessionUserId_.reset();
    deviceZoneStamped_ = false;
    delegationConfirmed_ = false;
    delegationChecked_ = false;
    sessionDeferredAtStartup_ = false;
    savedDelegationRestored_ = false;
    restoringSavedDelegation_ = false;
    AuthState::instance().setAuthenticated(false);
}

// ---- start-up restore ----------------------------------------------------------------------------------

// ---- session read --------------------------------------------------------------------------------------

// ---- tokens --------------------------------------------------------------------------------------------

// ---- auto-login and profile ----------------------------------------------------------------------------

// ---- the parts -----------------------------------------------------------------------------------------

QCoro::Task<> AuthService::initialize()
{
    return restore_.initialize();
}

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContextWithRetry(int maxRetries)
{
    return restore_.fetchSessionContextWithRetry(maxRetries);
}

QCoro::Task<bool> AuthService::tryAutoLogin()
{
    return restore_.tryAutoLogin();
}

QCoro::Task<UserProfileFetch> AuthService::fetchUserProfile()
{
    return restore_.fetchUserProfile();
}

QCoro::Task<> AuthService::adoptUser(User user)
{
    currentUser_ = user;
    co_await restore_.saveToStorage(user);
}

QCoro::Task<bool> AuthService::isAccessTokenExpired()
{
    return tokens_.isAccessTokenExpired();
}

QCoro::Task<bool> AuthService::refreshTokens()
{
    const bool refreshed = co_await ApiHttpClient::attemptTokenRefresh();
    co_return refreshed;
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    return tokens_.accessToken();
}

QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    return tokens_.refreshToken();
}

QCoro::Task<SecureStoreReply> AuthService::storeTokenPair(QString accessToken, qint64 lifetimeSeconds, QString refreshToken)
{
    return tokens_.storePair(std::move(accessToken), lifetimeSeconds, std::move(refreshToken));
}

QCoro::Task<SecureStoreReply> AuthService::storeSignInTokens(QString accessToken, qint64 lifetimeSeconds,
                                                             std::optional<QString> refreshToken)
{
    return tokens_.storeSignInTokens(std::move(accessToken), lifetimeSeconds, std::move(refreshToken));
}

QCoro::Task<> AuthService::clearTokens()
{
    return tokens_.clear();
}

QCoro::Task<User> AuthService::signInWithEmail(QString email, QString password)
{
    return email_.signIn(std::move(email), std::move(password));
}

QCoro::Task<AuthOutcome> AuthService::initiateEmailVerification(QString email, QString stateKey)
{
    return email_.initiateEmailVerification(std::move(email), std::move(stateKey));
}

QCoro::Task<bool> AuthService::verifyOTPAndCreateAccount(QString otp, QString stateKey, QString verificationKey)
{
    return email_.verifyOtpAndCreateAccount(std::move(otp), std::move(stateKey), std::move(verificationKey));
}

QCoro::Task<AuthOutcome> AuthService::requestPasswordReset(QString email)
{
    return email_.requestPasswordReset(std::move(email));
}

QCoro::Task<AuthOutcome> AuthService::resetPassword(QString email, QString newPassword, QString token)
{
    return email_.resetPassword(std::move(email), std::move(newPassword), std::move(token));
}

QCoro::Task<bool> AuthService::changePassword(QString currentPassword, QString newPassword)
{
    return email_.changePassword(std::move(currentPassword), std::move(newPassword));
}

QCoro::Task<std::optional<SignInMethods>> AuthService::fetchSignInMethods()
{
    return email_.fetchSignInMethods();
}

QCoro::Task<AuthOutcome> AuthService::unlinkSignInMethod(QString method)
{
    return email_.unlinkSignInMethod(std::move(method));
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::accountDeletionStatus()
{
    return deletion_.status();
}

QCoro::Task<> AuthService::requestAccountDeletion()
{
    return deletion_.request();
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::confirmAccountDeletion(QString token, bool skipExport)
{
    return deletion_.confirm(std::move(token), skipExport);
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::deleteAccountNow()
{
    return deletion_.deleteNow();
}

QCoro::Task<std::optional<AccountDeletion>> AuthService::cancelAccountDeletion()
{
    return deletion_.cancel();
}

QCoro::Task<std::optional<QString>> AuthService::accountDeletionDownloadUrl()
{
    return deletion_.downloadUrl();
}

QCoro::Task<ProviderSignInResult> AuthService::signInWithProvider(
    QString provider, std::function<void(bool timedOut)> onWaitingEnded,
    std::function<void(std::function<void()> cancel)> onWaitingStarted)
{
    return provider_.signIn(std::move(provider), std::move(onWaitingEnded), std::move(onWaitingStarted));
}

QCoro::Task<LinkProviderResult> AuthService::linkProvider(QString provider)
{
    return provider_.link(std::move(provider));
}

// ---- leader choice and zones ---------------------------------------------------------------------------

std::optional<QString> AuthService::confirmedLeaderId() const
{
    if (!delegationConfirmed_)
        return std::nullopt;
    const auto saved = authPreferences().string(authKey(kLastLeaderIdKey));
    if (!saved || saved->isEmpty())
        return std::nullopt;
    return saved;
}

void AuthService::markDelegationConfirmed()
{
    delegationConfirmed_ = true;
    restoringSavedDelegation_ = false;
}

void AuthService::holdSavedDelegation()
{
    delegationConfirmed_ = false;
    delegationChecked_ = false;
    savedDelegationRestored_ = false;
    restoringSavedDelegation_ = false;
}

void AuthService::applyZoneChosen(const QString& zone)
{
    if (!cachedSessionContext_)
        return;
    const auto leader = confirmedLeaderId();
    if (!leader) {
        cachedSessionContext_ = cachedSessionContext_->copyWithZone(std::nullopt, zone, true);
        return;
    }
    QList<SessionTeamMembership> memberships = cachedSessionContext_->openMemberships();
    for (SessionTeamMembership& membership : memberships) {
        if (membership.leaderId == *leader)
            membership = membership.copyWithZone(zone);
    }
    cachedSessionContext_ = cachedSessionContext_->copyWithZone(memberships);
}

void AuthService::applyAiConsent(const AiConsentStatus& consent)
{
    if (cachedSessionContext_)
        cachedSessionContext_ = cachedSessionContext_->copyWithAiConsent(consent);
}

// ---- sign-out --------------------------------------------------------------------------------------------

QCoro::Task<bool> AuthService::runSignOut(QString reason, bool keepQuickSignIn)
{
    if (signOutRunning_) {
        const auto running = signOutRunning_;
        const bool signedOut = co_await running->result.wait();
        co_return signedOut;
    }
    const auto run = std::make_shared<SignOutRun>();
    signOutRunning_ = run;
    ApiHttpClient::noteSignOut();
    bool done = false;
    try {
        if (keepQuickSignIn)
            done = co_await performSignOutKeepingQuickSignIn(reason);
        else if (signOutProcedure_)
            done = co_await signOutProcedure_(reason);
        else
            done = co_await performFullSignOut(reason);
    } catch (const std::exception& error) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT] failed: ") + QString::fromUtf8(error.what());
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT] failed");
    }
    // Again at the end: a refresh begun while the sign-out ran keeps nothing either.
    ApiHttpClient::noteSignOut();
    if (signOutRunning_ == run)
        signOutRunning_.reset();
    run->result.complete(done);
    co_return done;
}
