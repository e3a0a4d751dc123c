#include "services/auth/auth_service.h"

#include "services/auth/auth_state.h"
#include "services/auth/sign_out_sweep.h"
#include "services/data_cache.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/secure_storage.h"
#include "toolkit/clock.h"
#include "toolkit/completer.h"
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

SerializedSecureStorage& authStore()
{
    return SerializedSecureStorage::instance();
}

Preferences& authPreferences()
{
    return Preferences::instance();
}

QString authKey(const char* key)
{
    return QString::fromLatin1(key);
}

bool authRestoreError(const QString& error)
{
    FileLogger::log(QStringLiteral("[AUTH_INIT] Init error: ") + error + QStringLiteral(" — clearing storage"));
    return false;
}

QString authBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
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
}

qint64 AuthService::nowMs() const
{
    return clock_->now().toMSecsSinceEpoch();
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

QCoro::Task<> AuthService::initialize()
{
    if (isInitialized_)
        co_return;
    FileLogger::log(QStringLiteral("[AUTH_INIT] Starting initialization"));
    Preferences& preferences = authPreferences();

    if (!preferences.contains(authKey(kSecureStoreMigrationKey))) {
        FileLogger::log(QStringLiteral("[AUTH_INIT] Running one-time keychain migration (wiping secure storage)"));
        const SecureStoreReply wiped = co_await authStore().deleteAll();
        if (wiped.ok)
            FileLogger::log(QStringLiteral("[AUTH_INIT] Keychain migration complete"));
        else
            FileLogger::log(QStringLiteral("[AUTH_INIT] Keychain migration FAILED: ") + wiped.error);
        // Without its tokens a stored user cannot be restored: start signed out.
        preferences.remove(authKey(kUserDataKey));
        preferences.setBool(authKey(kSecureStoreMigrationKey), true);
    }

    if (!preferences.contains(authKey(kUserDataKey))) {
        FileLogger::log(QStringLiteral("[AUTH_INIT] No stored user data, trying auto-login"));
        co_await tryAutoLogin();
    } else {
        FileLogger::log(QStringLiteral("[AUTH_INIT] Found stored user data"));
        bool restored = false;
        try {
            restored = co_await restoreStoredUser();
        } catch (const std::exception& error) {
            FileLogger::log(QStringLiteral("[AUTH_INIT] Init error: ") + QString::fromUtf8(error.what())
                            + QStringLiteral(" — clearing storage"));
        }
        if (!restored) {
            try {
                if (signOutSweep_)
                    co_await signOutSweep_();
                else
                    co_await defaultSignOutSweep();
            } catch (...) {
                FileLogger::log(QStringLiteral("[AUTH_INIT] Sign-out sweep failed"));
            }
            // A restore that failed leaves nobody signed in.
            preferences.remove(authKey(kUserDataKey));
            currentUser_.reset();
        }
    }

    isInitialized_ = true;
    FileLogger::log(QStringLiteral("[AUTH_INIT] Complete — authenticated=") + authBoolText(currentUser_.has_value()));
}

QCoro::Task<bool> AuthService::restoreStoredUser()
{
    const auto fail = authRestoreError;
    const QString stored = authPreferences().string(authKey(kUserDataKey)).value_or(QString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        co_return fail(QStringLiteral("user_data is not a JSON object"));
    QString userError;
    auto user = User::fromJson(document.object(), &userError);
    if (!user)
        co_return fail(userError);
    currentUser_ = *user;

    const SecureStoreReply written = co_await authStore().write(authKey(kUserIdKey), user->id);
    if (!written.ok)
        co_return fail(written.error);

    if (co_await isAccessTokenExpired()) {
        FileLogger::log(QStringLiteral("[AUTH_INIT] Token expired on startup, attempting refresh"));
        if (co_await refreshTokens())
            FileLogger::log(QStringLiteral("[AUTH_INIT] Token refresh succeeded on startup"));
        else
            FileLogger::log(QStringLiteral("[AUTH_INIT] Token refresh FAILED on startup"));
    } else {
        FileLogger::log(QStringLiteral("[AUTH_INIT] Token not expired, skipping refresh"));
    }

    const auto session = co_await fetchSessionContextWithRetry(3);
    bool deferred = false;
    if (!session)
        deferred = co_await hasValidToken();
    if (deferred) {
        sessionDeferredAtStartup_ = true;
        FileLogger::log(
            QStringLiteral("[AUTH_INIT] Session context fetch failed but token valid — network error on startup"));
    }
    co_return true;
}

QCoro::Task<bool> AuthService::hasValidToken()
{
    const auto token = co_await getAccessToken();
    co_return token && !token->isEmpty();
}

// ---- session read --------------------------------------------------------------------------------------

QCoro::Task<std::optional<SessionContext>> AuthService::fetchSessionContextWithRetry(int maxRetries)
{
    if (!co_await hasValidToken())
        co_return std::nullopt;
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        HttpRequestOptions options;
        options.sendTimeoutMs = kSessionReadTimeoutMs;
        options.receiveTimeoutMs = kSessionReadTimeoutMs;
        const QString address = ApiHttpClient::url(QString::fromLatin1("/auth/me"));
        const HttpResponse answer = co_await ApiHttpClient::http().get(address, options);
        if (answer.status == 401 || answer.status == 403) {
            dropStoredSession();
            co_return std::nullopt;
        }
        if (answer.isSuccess() && answer.status == 200) {
            const QJsonObject body = answer.object();
            const QJsonValue data = body.value(QLatin1String("data"));
            if (body.value(QLatin1String("status")).toString() == QLatin1String("success") && data.isObject()) {
                QString parseError;
                if (auto session = SessionContext::fromJson(data.toObject(), &parseError)) {
                    cachedSessionContext_ = *session;
                    sessionUserId_ = session->userId;
                    stampDeviceTimezoneOnce();
                    if (!delegationChecked_)
                        confirmSavedDelegation();
                    applySessionZone(*session);
                    co_return session;
                }
                qDebug().noquote() << QStringLiteral("[AuthService] Session context did not parse: ") + parseError;
            }
        }
        if (attempt + 1 < maxRetries)
            co_await sleepOn(*clock_, (attempt + 1) * kRetryStepMs);
    }
    co_return std::nullopt;
}

void AuthService::dropStoredSession()
{
    Preferences& preferences = authPreferences();
    preferences.remove(authKey(kUserDataKey));
    if (preferences.contains(authKey(kLastLeaderIdKey))) {
        if (stopDocumentUploads_)
            stopDocumentUploads_();
        preferences.remove(authKey(kLastLeaderIdKey));
    }
}

void AuthService::stampDeviceTimezoneOnce()
{
    if (deviceZoneStamped_ || !deviceZoneSource_)
        return;
    const auto zone = deviceZoneSource_();
    if (!zone || zone->isEmpty())
        return;
    deviceZoneStamped_ = true;
    [[maybe_unused]] auto sending = sendDeviceTimezone(*zone);
}

QCoro::Task<> AuthService::sendDeviceTimezone(QString zone)
{
    OrderedJsonObject payload;
    payload.insert(QString::fromLatin1("timezone"), zone);
    const QString address = ApiHttpClient::url(QString::fromLatin1("/user/profile/device-timezone"));
    const HttpResponse answer = co_await ApiHttpClient::http().post(address, payload);
    if (!answer.isSuccess()) {
        deviceZoneStamped_ = false;
        co_return;
    }
    const QJsonObject body = answer.object();
    const QJsonObject result = body.value(QLatin1String("data")).isObject() ? body.value(QLatin1String("data")).toObject()
                                                                             : body;
    const QJsonValue stamped = result.value(QLatin1String("stamped"));
    const QJsonValue chosen = result.value(QLatin1String("chosen"));
    if (stamped.isBool() && !stamped.toBool() && chosen.isBool() && !chosen.toBool())
        deviceZoneStamped_ = false;
    const QString chosenZone = result.value(QLatin1String("timezone")).toString();
    if (chosen.isBool() && chosen.toBool() && !chosenZone.isEmpty() && !confirmedLeaderId())
        OperatorZone::instance().noteChosen(chosenZone);
}

void AuthService::confirmSavedDelegation()
{
    delegationChecked_ = true;
    Preferences& preferences = authPreferences();
    const QList<SessionTeamMembership> memberships =
        cachedSessionContext_ ? cachedSessionContext_->openMemberships() : QList<SessionTeamMembership>();
    const auto membershipOf = [&memberships](const QString& leaderId) -> std::optional<SessionTeamMembership> {
        for (const SessionTeamMembership& membership : memberships) {
            if (membership.leaderId == leaderId)
                return membership;
        }
        return std::nullopt;
    };
    const auto saved = preferences.string(authKey(kLastLeaderIdKey));
    if (saved && !membershipOf(*saved)) {
        preferences.remove(authKey(kLastLeaderIdKey));
        qDebug().noquote() << QStringLiteral("[AuthService] Cleared stale delegation leader at boot: ") + *saved;
    }
    const auto remaining = preferences.string(authKey(kLastLeaderIdKey));
    const auto membership = remaining ? membershipOf(*remaining) : std::nullopt;
    if (!membership || delegationConfirmed_ || !isInitialized_ || !sessionDeferredAtStartup_ || savedDelegationRestored_) {
        delegationConfirmed_ = true;
        return;
    }
    // The start-up read had failed and this is the first to succeed: switch to the saved team.
    savedDelegationRestored_ = true;
    restoringSavedDelegation_ = true;
    if (onRestoreSavedDelegation)
        onRestoreSavedDelegation(*membership);
}

void AuthService::applySessionZone(const SessionContext& session)
{
    std::optional<QString> zone = session.timezone;
    std::optional<bool> zoneSet = session.timezoneSet;
    if (const auto leader = confirmedLeaderId()) {
        for (const SessionTeamMembership& membership : session.openMemberships()) {
            if (membership.leaderId == *leader) {
                zone = membership.timezone;
                zoneSet = membership.timezoneSet;
                break;
            }
        }
    }
    if (!zoneSet) {
        [[maybe_unused]] auto read = OperatorZone::instance().ensureRead();
        return;
    }
    OperatorZone::instance().applySession(zone, *zoneSet);
}

// ---- tokens --------------------------------------------------------------------------------------------

QCoro::Task<bool> AuthService::isAccessTokenExpired()
{
    const SecureStoreReply stored = co_await authStore().read(authKey(kTokenExpiresAtKey));
    if (!stored.ok) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: ") + stored.error);
        co_return true;
    }
    if (!stored.value) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: expiresAtStr=NULL, assuming expired"));
        co_return true;
    }
    bool parsed = false;
    const qint64 expiresAt = stored.value->trimmed().toLongLong(&parsed);
    if (!parsed) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired KEYCHAIN_ERROR: unreadable expiry"));
        co_return true;
    }
    const qint64 now = nowMs();
    const bool expired = now > expiresAt - ApiHttpClient::kExpiryMarginMs;
    FileLogger::log(QStringLiteral("[AUTH_DIAG] isAccessTokenExpired: ") + authBoolText(expired)
                    + QStringLiteral(" (expiresAt=") + QString::number(expiresAt) + QStringLiteral(", now=")
                    + QString::number(now) + QLatin1Char(')'));
    co_return expired;
}

QCoro::Task<bool> AuthService::refreshTokens()
{
    const bool refreshed = co_await ApiHttpClient::attemptTokenRefresh();
    co_return refreshed;
}

QCoro::Task<std::optional<QString>> AuthService::getAccessToken()
{
    const SecureStoreReply stored = co_await authStore().read(authKey(kAccessTokenKey));
    if (!stored.ok) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] getAccessToken KEYCHAIN_ERROR: ") + stored.error);
        co_return std::nullopt;
    }
    FileLogger::log(QStringLiteral("[AUTH_DIAG] getAccessToken: present=")
                    + authBoolText(stored.value && !stored.value->isEmpty()));
    co_return stored.value;
}

QCoro::Task<std::optional<QString>> AuthService::getRefreshToken()
{
    const SecureStoreReply stored = co_await authStore().read(authKey(kRefreshTokenKey));
    if (!stored.ok) {
        FileLogger::log(QStringLiteral("[AUTH_DIAG] getRefreshToken KEYCHAIN_ERROR: ") + stored.error);
        co_return std::nullopt;
    }
    FileLogger::log(QStringLiteral("[AUTH_DIAG] getRefreshToken: present=")
                    + authBoolText(stored.value && !stored.value->isEmpty()));
    co_return stored.value;
}

QCoro::Task<SecureStoreReply> AuthService::storeTokenPair(QString accessToken, qint64 lifetimeSeconds,
                                                          QString refreshToken)
{
    const qint64 expiresAt = nowMs() + lifetimeSeconds * 1000;
    // Queued together: the store runs them in this order.
    auto access = authStore().write(authKey(kAccessTokenKey), accessToken);
    auto refresh = authStore().write(authKey(kRefreshTokenKey), refreshToken);
    auto expiry = authStore().write(authKey(kTokenExpiresAtKey), QString::number(expiresAt));
    QList<SecureStoreReply> replies;
    replies.append(co_await access);
    replies.append(co_await refresh);
    replies.append(co_await expiry);
    for (const SecureStoreReply& reply : replies) {
        if (!reply.ok) {
            FileLogger::log(QStringLiteral("[AUTH_DIAG] storeTokenPair KEYCHAIN_ERROR: ") + reply.error);
            co_return reply;
        }
    }
    FileLogger::log(QStringLiteral("[AUTH_DIAG] storeTokenPair: success expiresIn=") + QString::number(lifetimeSeconds)
                    + QLatin1Char('s'));
    co_return SecureStoreReply {};
}

QCoro::Task<> AuthService::clearTokens()
{
    auto access = authStore().remove(authKey(kAccessTokenKey));
    auto refresh = authStore().remove(authKey(kRefreshTokenKey));
    auto expiry = authStore().remove(authKey(kTokenExpiresAtKey));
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
        FileLogger::log(QStringLiteral("[AUTH_DIAG] clearTokens: success"));
    else
        FileLogger::log(QStringLiteral("[AUTH_DIAG] clearTokens KEYCHAIN_ERROR: ") + failure);
}

// ---- auto-login and profile ----------------------------------------------------------------------------

QCoro::Task<bool> AuthService::tryAutoLogin()
{
    lastAutoLoginError_.reset();
    lastAutoLoginStatus_.reset();
    if (!co_await hasValidToken()) {
        lastAutoLoginError_ = QStringLiteral("no_stored_token");
        co_return false;
    }
    const UserProfileFetch fetched = co_await fetchUserProfile();
    if (fetched.failure) {
        qDebug().noquote() << QStringLiteral("[AuthService] Auto-login failed: ") + toWire(fetched.failure->error)
                + QLatin1Char(' ') + fetched.failure->errorText;
        lastAutoLoginError_ = QStringLiteral("profile_") + toWire(fetched.failure->error);
        if (fetched.failure->hasStatus())
            lastAutoLoginStatus_ = fetched.failure->status;
        co_await clearTokens();
        co_return false;
    }
    if (!fetched.user) {
        lastAutoLoginError_ = QStringLiteral("profile_not_200");
        co_return false;
    }
    currentUser_ = *fetched.user;
    co_await saveToStorage(*fetched.user);
    authPreferences().remove(authKey(kLastLeaderIdKey));
    co_return true;
}

QCoro::Task<UserProfileFetch> AuthService::fetchUserProfile()
{
    const QString address = ApiHttpClient::url(QString::fromLatin1("/user/profile"));
    const HttpResponse answer = co_await ApiHttpClient::http().get(address);
    if (!answer.isSuccess())
        co_return UserProfileFetch {std::nullopt, answer};
    if (answer.status != 200 || answer.body.isEmpty())
        co_return UserProfileFetch {};
    const QJsonObject body = answer.object();
    const QJsonValue nested = body.value(QLatin1String("user"));
    co_return UserProfileFetch {User::fromJson(nested.isObject() ? nested.toObject() : body), std::nullopt};
}

QCoro::Task<> AuthService::saveToStorage(const User& user)
{
    authPreferences().setString(authKey(kUserDataKey), QString::fromUtf8(user.toJson().toJson()));
    co_await authStore().write(authKey(kUserIdKey), user.id);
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
    bool done = false;
    try {
        if (keepQuickSignIn)
            done = co_await performSignOutKeepingQuickSignIn(reason);
        else if (signOutProcedure_)
            done = co_await signOutProcedure_(reason);
        else
            done = co_await performFullSignOut(reason);
    } catch (const std::exception& error) {
        FileLogger::log(QStringLiteral("[SIGNOUT] failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        FileLogger::log(QStringLiteral("[SIGNOUT] failed"));
    }
    if (signOutRunning_ == run)
        signOutRunning_.reset();
    run->result.complete(done);
    co_return done;
}

QCoro::Task<> AuthService::defaultSignOutSweep()
{
    co_await clearTokens();
    co_await ::SignOutSweep::run(false);
    forgetSession();
}
