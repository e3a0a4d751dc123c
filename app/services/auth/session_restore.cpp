#include "services/auth/session_restore.h"
#include "toolkit/log_categories.h"

#include "services/auth/auth_service.h"
#include "services/auth/sign_out_sweep.h"
#include "services/http/api_http_client.h"
#include "services/http/api_result.h"
#include "services/secure_storage.h"
#include "toolkit/clock.h"
#include "toolkit/preferences.h"
#include "utils/json_writer.h"
#include "utils/operator_zone.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>

namespace {

SerializedSecureStorage& restoreSecureStore()
{
    return SerializedSecureStorage::instance();
}

Preferences& restorePreferences()
{
    return Preferences::instance();
}

QString restoreKey(const char* key)
{
    return QString::fromLatin1(key);
}

bool restoreFailed(const QString& error)
{
    qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Init error: ") + error + QStringLiteral(" — clearing storage");
    return false;
}

QString restoreBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<SessionContext> restoreSessionOf(const QJsonValue& data, QString& why)
{
    if (!data.isObject())
        return std::nullopt;
    return SessionContext::fromJson(data.toObject(), &why);
}

} // namespace

// ---- start-up restore ---------------------------------------------------------------------------------

QCoro::Task<> SessionRestore::initialize()
{
    if (auth_.isInitialized_)
        co_return;
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Starting initialization");
    Preferences& preferences = restorePreferences();

    if (!preferences.contains(restoreKey(AuthService::kSecureStoreMigrationKey))) {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Running one-time keychain migration (wiping secure storage)");
        const SecureStoreReply wiped = co_await restoreSecureStore().deleteAll();
        if (wiped.ok)
            qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Keychain migration complete");
        else
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Keychain migration FAILED: ") + wiped.error;
        // Without its tokens a stored user cannot be restored: start signed out.
        preferences.remove(restoreKey(AuthService::kUserDataKey));
        preferences.setBool(restoreKey(AuthService::kSecureStoreMigrationKey), true);
    }

    if (!preferences.contains(restoreKey(AuthService::kUserDataKey))) {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] No stored user data, trying auto-login");
        co_await tryAutoLogin();
    } else {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Found stored user data");
        bool restored = false;
        try {
            restored = co_await restoreStoredUser();
        } catch (const std::exception& error) {
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Init error: ") + QString::fromUtf8(error.what())
                            + QStringLiteral(" — clearing storage");
        }
        if (!restored) {
            try {
                if (auth_.signOutSweep_)
                    co_await auth_.signOutSweep_();
                else
                    co_await defaultSignOutSweep();
            } catch (...) {
                qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Sign-out sweep failed");
            }
            // A restore that failed leaves nobody signed in.
            preferences.remove(restoreKey(AuthService::kUserDataKey));
            auth_.currentUser_.reset();
        }
    }

    auth_.isInitialized_ = true;
    qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Complete — authenticated=") + restoreBoolText(auth_.currentUser_.has_value());
}

QCoro::Task<bool> SessionRestore::restoreStoredUser()
{
    const auto fail = restoreFailed;
    const QString stored = restorePreferences().string(restoreKey(AuthService::kUserDataKey)).value_or(QString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        co_return fail(QStringLiteral("user_data is not a JSON object"));
    QString userError;
    auto user = User::fromJson(document.object(), &userError);
    if (!user)
        co_return fail(userError);
    auth_.currentUser_ = *user;

    const SecureStoreReply written = co_await restoreSecureStore().write(restoreKey(AuthService::kUserIdKey), user->id);
    if (!written.ok)
        co_return fail(written.error);

    if (co_await auth_.tokenStore().isAccessTokenExpired()) {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Token expired on startup, attempting refresh");
        if (co_await auth_.refreshTokens())
            qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Token refresh succeeded on startup");
        else
            qCWarning(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Token refresh FAILED on startup");
    } else {
        qCInfo(lcAuth).noquote() << QStringLiteral("[AUTH_INIT] Token not expired, skipping refresh");
    }

    const auto session = co_await fetchSessionContextWithRetry(3);
    bool deferred = false;
    if (!session)
        deferred = co_await auth_.tokenStore().hasAccessToken();
    if (deferred) {
        auth_.sessionDeferredAtStartup_ = true;
        qCWarning(lcAuth).noquote() <<
            QStringLiteral("[AUTH_INIT] Session context fetch failed but token valid — network error on startup");
    }
    co_return true;
}

// ---- session read --------------------------------------------------------------------------------------

QCoro::Task<std::optional<SessionContext>> SessionRestore::fetchSessionContextWithRetry(int maxRetries)
{
    if (!co_await auth_.tokenStore().hasAccessToken())
        co_return std::nullopt;
    for (int attempt = 0; attempt < maxRetries; ++attempt) {
        HttpRequestOptions options;
        options.sendTimeoutMs = AuthService::kSessionReadTimeoutMs;
        options.receiveTimeoutMs = AuthService::kSessionReadTimeoutMs;
        const QString address = ApiHttpClient::url(QString::fromLatin1("/auth/me"));
        const HttpResponse answer = co_await ApiHttpClient::http().get(address, options);
        if (answer.status == 401 || answer.status == 403) {
            dropStoredSession();
            co_return std::nullopt;
        }
        if (answer.status == 200) {
            const ApiResult<SessionContext> session = ApiEnvelope::read<SessionContext>(answer, &restoreSessionOf);
            if (session) {
                auth_.cachedSessionContext_ = session.value();
                auth_.sessionUserId_ = session.value().userId;
                stampDeviceTimezoneOnce();
                if (!auth_.delegationChecked_)
                    confirmSavedDelegation();
                applySessionZone(session.value());
                co_return session.value();
            }
            if (session.error().kind == ApiErrorKind::Undecodable)
                qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] Session context did not parse: ") + session.error().detail;
        }
        if (attempt + 1 < maxRetries)
            co_await sleepOn(auth_.clock(), (attempt + 1) * AuthService::kRetryStepMs);
    }
    co_return std::nullopt;
}

void SessionRestore::dropStoredSession()
{
    Preferences& preferences = restorePreferences();
    preferences.remove(restoreKey(AuthService::kUserDataKey));
    if (preferences.contains(restoreKey(AuthService::kLastLeaderIdKey))) {
        if (auth_.stopDocumentUploads_)
            auth_.stopDocumentUploads_();
        preferences.remove(restoreKey(AuthService::kLastLeaderIdKey));
    }
}

void SessionRestore::stampDeviceTimezoneOnce()
{
    if (auth_.deviceZoneStamped_ || !auth_.deviceZoneSource_)
        return;
    const auto zone = auth_.deviceZoneSource_();
    if (!zone || zone->isEmpty())
        return;
    auth_.deviceZoneStamped_ = true;
    [[maybe_unused]] auto sending = sendDeviceTimezone(*zone);
}

QCoro::Task<> SessionRestore::sendDeviceTimezone(QString zone)
{
    OrderedJsonObject payload;
    payload.insert(QString::fromLatin1("timezone"), zone);
    const QString address = ApiHttpClient::url(QString::fromLatin1("/user/profile/device-timezone"));
    const HttpResponse answer = co_await ApiHttpClient::http().post(address, payload);
    if (!answer.isSuccess()) {
        auth_.deviceZoneStamped_ = false;
        co_return;
    }
    const QJsonObject body = answer.object();
    const QJsonObject result = body.value(QLatin1String("data")).isObject() ? body.value(QLatin1String("data")).toObject()
                                                                             : body;
    const QJsonValue stamped = result.value(QLatin1String("stamped"));
    const QJsonValue chosen = result.value(QLatin1String("chosen"));
    if (stamped.isBool() && !stamped.toBool() && chosen.isBool() && !chosen.toBool())
        auth_.deviceZoneStamped_ = false;
    const QString chosenZone = result.value(QLatin1String("timezone")).toString();
    if (chosen.isBool() && chosen.toBool() && !chosenZone.isEmpty() && !auth_.confirmedLeaderId())
        OperatorZone::instance().noteChosen(chosenZone);
}

void SessionRestore::confirmSavedDelegation()
{
    auth_.delegationChecked_ = true;
    Preferences& preferences = restorePreferences();
    const QList<SessionTeamMembership> memberships =
        auth_.cachedSessionContext_ ? auth_.cachedSessionContext_->openMemberships() : QList<SessionTeamMembership>();
    const auto membershipOf = [&memberships](const QString& leaderId) -> std::optional<SessionTeamMembership> {
        for (const SessionTeamMembership& membership : memberships) {
            if (membership.leaderId == leaderId)
                return membership;
        }
        return std::nullopt;
    };
    const auto saved = preferences.string(restoreKey(AuthService::kLastLeaderIdKey));
    if (saved && !membershipOf(*saved)) {
        preferences.remove(restoreKey(AuthService::kLastLeaderIdKey));
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] Cleared stale delegation leader at boot: ") + *saved;
    }
    const auto remaining = preferences.string(restoreKey(AuthService::kLastLeaderIdKey));
    const auto membership = remaining ? membershipOf(*remaining) : std::nullopt;
    if (!membership || auth_.delegationConfirmed_ || !auth_.isInitialized_ || !auth_.sessionDeferredAtStartup_ || auth_.savedDelegationRestored_) {
        auth_.delegationConfirmed_ = true;
        return;
    }
    // The start-up read had failed and this is the first to succeed: switch to the saved team.
    auth_.savedDelegationRestored_ = true;
    auth_.restoringSavedDelegation_ = true;
    if (auth_.onRestoreSavedDelegation)
        auth_.onRestoreSavedDelegation(*membership);
}

void SessionRestore::applySessionZone(const SessionContext& session)
{
    std::optional<QString> zone = session.timezone;
    std::optional<bool> zoneSet = session.timezoneSet;
    if (const auto leader = auth_.confirmedLeaderId()) {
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

// ---- auto-login and profile ----------------------------------------------------------------------------

QCoro::Task<bool> SessionRestore::tryAutoLogin()
{
    auth_.lastAutoLoginError_.reset();
    auth_.lastAutoLoginStatus_.reset();
    if (!co_await auth_.tokenStore().hasAccessToken()) {
        auth_.lastAutoLoginError_ = QStringLiteral("no_stored_token");
        co_return false;
    }
    const UserProfileFetch fetched = co_await fetchUserProfile();
    if (fetched.failure) {
        qCDebug(lcAuth).noquote() << QStringLiteral("[AuthService] Auto-login failed: ") + toWire(fetched.failure->error)
                + QLatin1Char(' ') + fetched.failure->errorText;
        auth_.lastAutoLoginError_ = QStringLiteral("profile_") + toWire(fetched.failure->error);
        if (fetched.failure->hasStatus())
            auth_.lastAutoLoginStatus_ = fetched.failure->status;
        co_await auth_.tokenStore().clear();
        co_return false;
    }
    if (!fetched.user) {
        auth_.lastAutoLoginError_ = QStringLiteral("profile_not_200");
        co_return false;
    }
    auth_.currentUser_ = *fetched.user;
    co_await saveToStorage(*fetched.user);
    restorePreferences().remove(restoreKey(AuthService::kLastLeaderIdKey));
    co_return true;
}

QCoro::Task<UserProfileFetch> SessionRestore::fetchUserProfile()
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

QCoro::Task<> SessionRestore::saveToStorage(const User& user)
{
    restorePreferences().setString(restoreKey(AuthService::kUserDataKey), QString::fromUtf8(user.toJson().toJson()));
    co_await restoreSecureStore().write(restoreKey(AuthService::kUserIdKey), user.id);
}

QCoro::Task<> SessionRestore::defaultSignOutSweep()
{
    co_await auth_.tokenStore().clear();
    co_await ::SignOutSweep::run(false);
    auth_.forgetSession();
}
