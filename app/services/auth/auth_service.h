// The one authentication and session service, a facade over its parts: the stored token set
// (AuthTokenStore), the restore at start-up and the session read from `/auth/me` with retries
// (SessionRestore), e-mail sign-in and passwords (EmailSignIn), sign-in with a provider in the browser
// (ProviderSignIn) and account deletion (AccountDeletionClient). Sign-out and quick sign-in live here.
//
//     co_await AuthService::instance().initialize();
//     AuthState::instance().setAuthenticated(AuthService::instance().currentUser().has_value());
//     const auto session = co_await AuthService::instance().fetchSessionContext();
//
// Secure-store entries: access_token, refresh_token, token_expires_at (milliseconds since the epoch, as
// text), user_id. Preferences: user_data (the User as JSON), lastLeaderId.
//
// A 401 that means the session is gone runs the one shared refresh (`attemptTokenRefresh`, single flight) and
// retries the request once; a refused refresh, or a 401 on the retry, ends the session through
// `AuthService::signOut`. A refresh that cannot reach the server leaves the session alone.
//
// `AuthService::instance()`: `initialize()` (start-up restore), `fetchSessionContext()` /
// `fetchSessionContextWithRetry(n)`, `currentUser()`, `cachedSessionContext()`, `confirmedLeaderId()`,
// `storeTokenPair`, `clearTokens`. The full sign-out and its sweep are installed later with `setSignOutProcedure` /
// `setSignOutSweep`; until then a minimal local sign-out runs.
//
// `AuthService::signOut(reason)` is the full sign-out: forget the session (also `temporaryUserState` and
// `AuthState`), POST `/auth/logout` on the authentication host (best effort, no toast), clear the tokens and the
// quick sign-in entry, then `SignOutSweep::run(rebuildTree)`. `signOutKeepingQuickSignIn` stores the refresh token
// as the quick sign-in entry instead and tells the server nothing (a write that does not verify falls back to the
// full form). Both share one run (`signOutInProgress()`); a second call waits for it. `setSignOutProcedure` still
// replaces the full form (tests of callers).
//
// E-mail and account calls are `AuthService` members (`auth_service_email.cpp`): `signInWithEmail` (the `User`;
// throws `HttpFailure`, or `TokenStoreError` when the store refuses the tokens), `initiateEmailVerification` /
// `verifyOTPAndCreateAccount` (temporary account → full one), `requestPasswordReset`, `resetPassword`,
// `changePassword`, `fetchSignInMethods` (`SignInMethods`), `unlinkSignInMethod`, and the six account deletion
// calls (`AccountDeletion`; they throw `HttpFailure`, no general toast). Calls of pages shown before sign-in ask
// for no general toast.
#pragma once

#include "models/session/account_deletion.h"
#include "models/session/session_context.h"
#include "models/session/sign_in_methods.h"
#include "models/session/user.h"
#include "platform/secure_store_backend.h"
#include "services/auth/account_deletion_client.h"
#include "services/auth/auth_outcome.h"
#include "services/auth/auth_token_store.h"
#include "services/auth/browser_sign_in.h"
#include "services/auth/email_sign_in.h"
#include "services/auth/provider_sign_in.h"
#include "services/auth/quick_sign_in_store.h"
#include "services/auth/session_restore.h"
#include "services/http/http_client.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Clock;

class AuthService {
public:
    static constexpr const char* kAccessTokenKey = AuthTokenStore::kAccessTokenKey;
    static constexpr const char* kRefreshTokenKey = AuthTokenStore::kRefreshTokenKey;
    static constexpr const char* kTokenExpiresAtKey = AuthTokenStore::kTokenExpiresAtKey;
    static constexpr const char* kUserIdKey = "user_id";
    static constexpr const char* kUserDataKey = "user_data";
    static constexpr const char* kLastLeaderIdKey = "lastLeaderId";
    // Set once the one-time wipe of the secure store has run.
    static constexpr const char* kSecureStoreMigrationKey = "secure_store_migration_v1_done";
    static constexpr qint64 kSessionReadTimeoutMs = 10000;
    static constexpr qint64 kRetryStepMs = 300;

    static AuthService& instance();

    // The parts.
    AuthTokenStore& tokenStore() { return tokens_; }
    AccountDeletionClient& accountDeletion() { return deletion_; }

    // Start-up restore; a second call does nothing.
    QCoro::Task<> initialize();
    bool isInitialized() const { return isInitialized_; }

    // Reads the session from `/auth/me`: up to `maxRetries` attempts, waiting 300 ms, 600 ms, ... between
    // them; a 401 or 403 drops the stored session and stops at once. Never fails: nothing on failure.
    QCoro::Task<std::optional<SessionContext>> fetchSessionContextWithRetry(int maxRetries = 3);
    QCoro::Task<std::optional<SessionContext>> fetchSessionContext() { return fetchSessionContextWithRetry(1); }

    QCoro::Task<bool> isAccessTokenExpired();
    // The HTTP client's shared refresh.
    QCoro::Task<bool> refreshTokens();
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<std::optional<QString>> getRefreshToken();
    // Writes the three token entries (expiry: now plus `lifetimeSeconds`); a storage failure is passed on.
    QCoro::Task<SecureStoreReply> storeTokenPair(QString accessToken, qint64 lifetimeSeconds, QString refreshToken);
    // Deletes the three token entries; never fails.
    QCoro::Task<> clearTokens();

    // Restores the user from the profile when a token is stored.
    QCoro::Task<bool> tryAutoLogin();
    QCoro::Task<UserProfileFetch> fetchUserProfile();

    // ---- E-mail sign-in, passwords and account calls (EmailSignIn, AccountDeletionClient) ----
    // Every attempt first drops a stale temporaryUserState. Errors are passed on (HttpFailure, or a
    // TokenStoreError when the tokens cannot be stored).
    QCoro::Task<User> signInWithEmail(QString email, QString password);
    QCoro::Task<AuthOutcome> initiateEmailVerification(QString email, QString stateKey);
    QCoro::Task<bool> verifyOTPAndCreateAccount(QString otp, QString stateKey, QString verificationKey);
    QCoro::Task<AuthOutcome> requestPasswordReset(QString email);
    QCoro::Task<AuthOutcome> resetPassword(QString email, QString newPassword, QString token);
    QCoro::Task<bool> changePassword(QString currentPassword, QString newPassword);
    QCoro::Task<std::optional<SignInMethods>> fetchSignInMethods();
    QCoro::Task<AuthOutcome> unlinkSignInMethod(QString method);
    // The six deletion calls pass errors on as HttpFailure and show no general toast.
    QCoro::Task<std::optional<AccountDeletion>> accountDeletionStatus();
    QCoro::Task<> requestAccountDeletion();
    QCoro::Task<std::optional<AccountDeletion>> confirmAccountDeletion(QString token, bool skipExport);
    QCoro::Task<std::optional<AccountDeletion>> deleteAccountNow();
    QCoro::Task<std::optional<AccountDeletion>> cancelAccountDeletion();
    QCoro::Task<std::optional<QString>> accountDeletionDownloadUrl();
    // Stores the tokens of a sign-in answer: the pair when a refresh token came, else the access token and
    // its expiry with any older refresh token deleted.
    QCoro::Task<SecureStoreReply> storeSignInTokens(QString accessToken, qint64 lifetimeSeconds,
                                                    std::optional<QString> refreshToken);

    // ---- Browser sign-in (ProviderSignIn, browser_sign_in.h) ----
    // Signed in, taken to the e-mail step (temporaryUserState set), or how it ended otherwise: a cancel
    // of the wait, a turned-down X sign-in and an account not provisioned are outcomes, not exceptions.
    QCoro::Task<ProviderSignInResult> signInWithProvider(QString provider,
                                                         std::function<void(bool timedOut)> onWaitingEnded = {},
                                                         std::function<void(std::function<void()> cancel)> onWaitingStarted = {});
    QCoro::Task<LinkProviderResult> linkProvider(QString provider);

    // `lastLeaderId` while the saved choice is confirmed and not empty.
    std::optional<QString> confirmedLeaderId() const;
    void markDelegationConfirmed();
    void holdSavedDelegation();
    void applyZoneChosen(const QString& zone);
    void applyAiConsent(const AiConsentStatus& consent);

    // ---- Quick sign-in ----------------------------------------------------------------------------------
    // The refresh token of a session kept on this device at sign-out (QuickSignInStore), turned back into
    // a session after the operating system verified the user.
    QuickSignInStore& quickSignInStore() { return quickSignInStore_; }
    QCoro::Task<bool> hasQuickSignInEntry();
    QCoro::Task<std::optional<QString>> quickSignInDisplayName();
    // success; expired (the server refused the token, or the profile could not be loaded after it);
    // noConnection (the server could not be reached: the entry stays); canceled.
    QCoro::Task<QuickSignInRestoreResult> restoreQuickSignIn();
    // Removes the entry and revokes its token on the server; false only when the read was canceled.
    QCoro::Task<bool> revokeQuickSignIn();
    QCoro::Task<> deleteQuickSignInEntry();

    // ---- Sign-out ---------------------------------------------------------------------------------------
    // The full sign-out: forgets the session, tells the server (best effort), clears the tokens and the
    // quick sign-in entry, and runs the sign-out sweep, which restarts the view tree on the sign-in page.
    // signOutKeepingQuickSignIn keeps the refresh token as the quick sign-in entry and tells the server
    // nothing. Both share one run: while one runs, either call waits for it. False when it failed.
    QCoro::Task<bool> signOut(QString reason);
    QCoro::Task<bool> signOutKeepingQuickSignIn(QString reason);
    bool signOutInProgress() const { return signOutRunning_ != nullptr; }
    // Replaces the full sign-out (tests of callers); the form that keeps quick sign-in is not replaced.
    using SignOutProcedure = std::function<QCoro::Task<bool>(QString reason)>;
    void setSignOutProcedure(SignOutProcedure procedure) { signOutProcedure_ = std::move(procedure); }
    // Replaces the sweep that a failed start-up restore runs (by default SignOutSweep::run without a
    // tree rebuild, after the tokens are cleared).
    using SignOutSweep = std::function<QCoro::Task<>()>;
    void setSignOutSweep(SignOutSweep sweep) { signOutSweep_ = std::move(sweep); }
    static constexpr qint64 kLogoutTimeoutMs = 10000;
    // Forgets the signed-in state (user, session, flags except isInitialized) and sets authState false.
    void forgetSession();

    // State.
    const std::optional<User>& currentUser() const { return currentUser_; }
    void setCurrentUser(std::optional<User> user) { currentUser_ = std::move(user); }
    const std::optional<SessionContext>& cachedSessionContext() const { return cachedSessionContext_; }
    // Forgets the cached session so that the next read asks the server again.
    void dropCachedSessionContext() { cachedSessionContext_.reset(); }
    // Tests of callers that read the cached session without a server.
    void setCachedSessionContextForTesting(std::optional<SessionContext> session) { cachedSessionContext_ = std::move(session); }
    const std::optional<QString>& sessionUserId() const { return sessionUserId_; }
    std::optional<QString> temporaryUserState;
    std::optional<QString> lastAutoLoginError() const { return lastAutoLoginError_; }
    std::optional<int> lastAutoLoginStatus() const { return lastAutoLoginStatus_; }
    bool deviceZoneStamped() const { return deviceZoneStamped_; }
    bool delegationConfirmed() const { return delegationConfirmed_; }
    bool delegationChecked() const { return delegationChecked_; }
    bool sessionDeferredAtStartup() const { return sessionDeferredAtStartup_; }
    bool savedDelegationRestored() const { return savedDelegationRestored_; }
    bool restoringSavedDelegation() const { return restoringSavedDelegation_; }

    // Installed by the root view: opens the team switching page for the saved team.
    std::function<void(const SessionTeamMembership&)> onRestoreSavedDelegation;

    // Seams.
    void setClock(Clock* clock);
    Clock& clock() const { return *clock_; }
    // The device's IANA zone in strict mode (by default the shared device-zone suggestion).
    void setDeviceZoneSource(std::function<std::optional<QString>()> source) { deviceZoneSource_ = std::move(source); }
    // Stops every running document upload (before a dropped session forgets the leader choice).
    void setStopDocumentUploads(std::function<void()> stop) { stopDocumentUploads_ = std::move(stop); }
    // Back to the state of a fresh process (tests).
    void resetForTest();

private:
    friend class SessionRestore;
    friend class EmailSignIn;
    AuthService();

    // Makes `user` current and saves it (user_data, user_id).
    QCoro::Task<> adoptUser(User user);
    // Sign-out internals (auth_service_sign_out.cpp).
    QCoro::Task<bool> runSignOut(QString reason, bool keepQuickSignIn);
    QCoro::Task<bool> performFullSignOut(QString reason);
    QCoro::Task<bool> performSignOutKeepingQuickSignIn(QString reason);
    QCoro::Task<> postLogout(std::optional<QString> refreshToken, std::optional<QString> accessToken);

    struct SignOutRun;

    Clock* clock_;
    std::optional<User> currentUser_;
    std::optional<SessionContext> cachedSessionContext_;
    std::optional<QString> sessionUserId_;
    bool isInitialized_ = false;
    bool deviceZoneStamped_ = false;
    bool delegationConfirmed_ = false;
    bool delegationChecked_ = false;
    bool sessionDeferredAtStartup_ = false;
    bool savedDelegationRestored_ = false;
    bool restoringSavedDelegation_ = false;
    std::optional<QString> lastAutoLoginError_;
    std::optional<int> lastAutoLoginStatus_;
    std::shared_ptr<SignOutRun> signOutRunning_;
    SignOutProcedure signOutProcedure_;
    SignOutSweep signOutSweep_;
    std::function<std::optional<QString>()> deviceZoneSource_;
    std::function<void()> stopDocumentUploads_;
    QuickSignInStore quickSignInStore_;
    AuthTokenStore tokens_;
    SessionRestore restore_ {*this};
    EmailSignIn email_ {*this};
    ProviderSignIn provider_ {*this};
    AccountDeletionClient deletion_;
};
