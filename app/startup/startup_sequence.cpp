#include "startup/startup_sequence.h"

#include "config/app_modules.h"
#include "config/app_version.h"
#include "config/env_config.h"
#include "services/auth/auth_state.h"
#include "services/connectivity_service.h"
#include "services/log_message_handler.h"
#include "services/secure_storage.h"
#include "startup/first_frame.h"
#include "startup/startup_window.h"
#include "toolkit/clock.h"
#include "toolkit/error_hooks.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace {

QString startupErrorText(std::exception_ptr error)
{
    return CaughtError::from(error).message;
}

QString startupBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Throws with the store's error when a read failed.
QString startupRequireRead(const SecureStoreReply& reply, std::optional<QString>* value)
{
    if (!reply.ok)
        throw std::runtime_error(reply.error.toStdString());
    *value = reply.value;
    return {};
}

QCoro::Task<> startupProbeColdStart()
{
    try {
        SerializedSecureStorage& store = SerializedSecureStorage::instance();
        std::optional<QString> access;
        std::optional<QString> refresh;
        std::optional<QString> expiry;
        const SecureStoreReply accessReply = co_await store.read(QStringLiteral("access_token"));
        startupRequireRead(accessReply, &access);
        const SecureStoreReply refreshReply = co_await store.read(QStringLiteral("refresh_token"));
        startupRequireRead(refreshReply, &refresh);
        const SecureStoreReply expiryReply = co_await store.read(QStringLiteral("token_expires_at"));
        startupRequireRead(expiryReply, &expiry);
        qCInfo(lcStartup).noquote() << QStringLiteral("[COLD_START] Keychain probe: access=") + startupBool(access.has_value())
            + QStringLiteral(" refresh=") + startupBool(refresh.has_value()) + QStringLiteral(" expiry=")
            + (expiry ? *expiry : QStringLiteral("null"));
    } catch (...) {
        qCWarning(lcStartup).noquote() << QStringLiteral("[COLD_START] Keychain probe FAILED: ") + startupErrorText(std::current_exception());
    }
}

void startupWindowFailure(const StartupWindow& window, std::exception_ptr error)
{
    qCWarning(lcStartup).noquote() << QStringLiteral("[MAIN] ") + window.facilityName() + QStringLiteral(" init failed: ")
            + startupErrorText(error);
}

struct StartupDeferredState {
    bool scheduled = false;
};

StartupDeferredState& startupDeferredState()
{
    static StartupDeferredState state;
    return state;
}

} // namespace

QCoro::Task<> StartupSequence::run(const StartupServices& services, StartupWindow* window, Clock* clock,
    std::function<void()> runApp)
{
    LogMessageHandler::install();
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \U0001f680 App starting...");
    co_await EnvConfig::init();
    if (services.warmAiConsentMarker)
        co_await services.warmAiConsentMarker();

    if (window) {
        try {
            co_await window->initialize();
        } catch (...) {
            startupWindowFailure(*window, std::current_exception());
        }
        try {
            window->whenReadyToShow([window] {
                window->show();
                window->focus();
            });
        } catch (...) {
            startupWindowFailure(*window, std::current_exception());
        }
        (clock ? clock : &Clock::system())->callAfter(kWindowFallbackMs, nullptr, [window] {
            try {
                if (!window->isVisible()) {
                    window->show();
                    window->focus();
                }
            } catch (...) {
                qCWarning(lcStartup).noquote() << QStringLiteral("[MAIN] Window fallback show failed: ") + startupErrorText(std::current_exception());
            }
        });
    }

    ErrorHooks::install();
    if (services.installProcessHooks)
        services.installProcessHooks();
    co_await AppVersion::initialize();
    if (services.checkForUpdate)
        services.checkForUpdate();
    if (services.checkVideoToolsUpdate)
        services.checkVideoToolsUpdate();
    co_await startupProbeColdStart();

    qCInfo(lcStartup).noquote() << QStringLiteral("[MAIN] Firebase skipped (not supported on this platform)");

    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] About to initialize ApiHttpClient...");
    try {
        if (services.initHttpClient)
            co_await services.initHttpClient();
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 ApiHttpClient initialization completed successfully");
    } catch (...) {
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u274c ApiHttpClient initialization failed: ") + startupErrorText(std::current_exception());
    }

    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] About to initialize NotificationService (critical only)...");
    if (services.initNotificationsCritical)
        co_await services.initNotificationsCritical();
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 NotificationService critical initialization complete");

    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] About to initialize AuthService...");
    if (services.initAuth)
        co_await services.initAuth();
    const bool authenticated = services.hasCurrentUser && services.hasCurrentUser();
    AuthState::instance().setAuthenticated(authenticated);
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 AuthService initialized, authenticated: ") + startupBool(authenticated);

    qCInfo(lcStartup).noquote() << QStringLiteral("[APP_START] Application started - logging system initialized");
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] AppModules and FileLogger will initialize after first frame");
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \U0001f389 Running app...");
    if (runApp)
        runApp();
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \U0001f389 App is now running!");
}

QCoro::Task<> StartupSequence::runDeferred(const StartupServices& services)
{
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \U0001f504 Starting deferred initialization...");
    try {
        if (services.initNotifications)
            co_await services.initNotifications();
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 NotificationService fully initialized (deferred)");
    } catch (...) {
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u274c NotificationService full initialization failed: ")
            + startupErrorText(std::current_exception());
    }
    try {
        ConnectivityService::instance().init();
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 ConnectivityService initialized (deferred)");
    } catch (...) {
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u274c ConnectivityService initialization failed: ")
            + startupErrorText(std::current_exception());
    }
    try {
        if (services.flushQueuedDiagnostics)
            services.flushQueuedDiagnostics();
    } catch (...) {
        ErrorHooks::onPlatformError(CaughtError::from(std::current_exception()));
    }
    try {
        if (services.flushPendingCrashReports)
            services.flushPendingCrashReports();
    } catch (...) {
        ErrorHooks::onPlatformError(CaughtError::from(std::current_exception()));
    }
    try {
        co_await AppModules::initialize();
        qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 AppModules initialized (deferred)");
    } catch (...) {
        const QString error = startupErrorText(std::current_exception());
        qCWarning(lcStartup).noquote() << QStringLiteral("[MAIN] \u274c AppModules initialization failed: ") + error;
    }
    qCDebug(lcStartup).noquote() << QStringLiteral("[MAIN] \u2705 Deferred initialization complete");
}

void StartupSequence::scheduleDeferred(QObject* context, const StartupServices& services)
{
    if (startupDeferredState().scheduled)
        return;
    startupDeferredState().scheduled = true;
    Q_UNUSED(context);
    // No context: the flag must be cleared even when the view that asked is gone. The work waits for the
    // main window's first frame.
    FirstFrame::then([services] {
        startupDeferredState().scheduled = false;
        ErrorHooks::guardDetached(runDeferred(services));
    });
}

QCoro::Task<> StartupSequence::probeKeychainOnResume()
{
    try {
        SerializedSecureStorage& store = SerializedSecureStorage::instance();
        std::optional<QString> access;
        std::optional<QString> refresh;
        const SecureStoreReply accessReply = co_await store.read(QStringLiteral("access_token"));
        startupRequireRead(accessReply, &access);
        const SecureStoreReply refreshReply = co_await store.read(QStringLiteral("refresh_token"));
        startupRequireRead(refreshReply, &refresh);
        qCInfo(lcStartup).noquote() << QStringLiteral("[LIFECYCLE_PROBE] resume: access=")
            + (access ? QStringLiteral("present") : QStringLiteral("NULL")) + QStringLiteral(" refresh=")
            + (refresh ? QStringLiteral("present") : QStringLiteral("NULL"));
    } catch (...) {
        qCWarning(lcStartup).noquote() << QStringLiteral("[LIFECYCLE_PROBE] resume KEYCHAIN_ERROR: ") + startupErrorText(std::current_exception());
    }
}
