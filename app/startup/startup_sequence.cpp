#include "startup/startup_sequence.h"

#include "config/app_modules.h"
#include "config/app_version.h"
#include "config/env_config.h"
#include "services/auth/auth_state.h"
#include "services/connectivity_service.h"
#include "services/console_log_service.h"
#include "services/file_logger.h"
#include "services/secure_storage.h"
#include "toolkit/error_hooks.h"
#include "startup/startup_window.h"
#include "toolkit/clock.h"
#include "toolkit/frame_scheduler.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace {

void startupPrint(const QString& text)
{
    qDebug().noquote() << text;
}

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
        FileLogger::log(QStringLiteral("[COLD_START] Keychain probe: access=") + startupBool(access.has_value())
            + QStringLiteral(" refresh=") + startupBool(refresh.has_value()) + QStringLiteral(" expiry=")
            + (expiry ? *expiry : QStringLiteral("null")));
    } catch (...) {
        FileLogger::log(QStringLiteral("[COLD_START] Keychain probe FAILED: ") + startupErrorText(std::current_exception()));
    }
}

void startupWindowFailure(const StartupWindow& window, std::exception_ptr error)
{
    const QString line = QStringLiteral("[MAIN] ") + window.facilityName() + QStringLiteral(" init failed: ")
        + startupErrorText(error);
    startupPrint(line);
    FileLogger::log(line);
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
    startupPrint(QStringLiteral("[MAIN] \U0001f680 App starting..."));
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
                FileLogger::log(QStringLiteral("[MAIN] Window fallback show failed: ") + startupErrorText(std::current_exception()));
            }
        });
    }

    ConsoleLogService::instance().initialize();
    ErrorHooks::install();
    if (services.installProcessHooks)
        services.installProcessHooks();
    co_await AppVersion::initialize();
    if (services.checkForUpdate)
        services.checkForUpdate();
    if (services.checkVideoToolsUpdate)
        services.checkVideoToolsUpdate();
    SerializedSecureStorage::setSlowOperationSink([](const QString& text) {
        startupPrint(text);
        FileLogger::log(text);
    });
    co_await startupProbeColdStart();

    const QString pushSkipped = QStringLiteral("[MAIN] Firebase skipped (not supported on this platform)");
    startupPrint(pushSkipped);
    FileLogger::log(pushSkipped);

    startupPrint(QStringLiteral("[MAIN] About to initialize ApiHttpClient..."));
    try {
        if (services.initHttpClient)
            co_await services.initHttpClient();
        startupPrint(QStringLiteral("[MAIN] \u2705 ApiHttpClient initialization completed successfully"));
    } catch (...) {
        startupPrint(QStringLiteral("[MAIN] \u274c ApiHttpClient initialization failed: ") + startupErrorText(std::current_exception()));
    }

    startupPrint(QStringLiteral("[MAIN] About to initialize NotificationService (critical only)..."));
    if (services.initNotificationsCritical)
        co_await services.initNotificationsCritical();
    startupPrint(QStringLiteral("[MAIN] \u2705 NotificationService critical initialization complete"));

    startupPrint(QStringLiteral("[MAIN] About to initialize AuthService..."));
    if (services.initAuth)
        co_await services.initAuth();
    const bool authenticated = services.hasCurrentUser && services.hasCurrentUser();
    AuthState::instance().setAuthenticated(authenticated);
    startupPrint(QStringLiteral("[MAIN] \u2705 AuthService initialized, authenticated: ") + startupBool(authenticated));

    FileLogger::log(QStringLiteral("[APP_START] Application started - logging system initialized"));
    startupPrint(QStringLiteral("[MAIN] AppModules and FileLogger will initialize after first frame"));
    startupPrint(QStringLiteral("[MAIN] \U0001f389 Running app..."));
    if (runApp)
        runApp();
    startupPrint(QStringLiteral("[MAIN] \U0001f389 App is now running!"));
}

QCoro::Task<> StartupSequence::runDeferred(const StartupServices& services)
{
    startupPrint(QStringLiteral("[MAIN] \U0001f504 Starting deferred initialization..."));
    try {
        if (services.initNotifications)
            co_await services.initNotifications();
        startupPrint(QStringLiteral("[MAIN] \u2705 NotificationService fully initialized (deferred)"));
    } catch (...) {
        startupPrint(QStringLiteral("[MAIN] \u274c NotificationService full initialization failed: ")
            + startupErrorText(std::current_exception()));
    }
    try {
        ConnectivityService::instance().init();
        startupPrint(QStringLiteral("[MAIN] \u2705 ConnectivityService initialized (deferred)"));
    } catch (...) {
        startupPrint(QStringLiteral("[MAIN] \u274c ConnectivityService initialization failed: ")
            + startupErrorText(std::current_exception()));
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
        startupPrint(QStringLiteral("[MAIN] \u2705 AppModules initialized (deferred)"));
    } catch (...) {
        const QString error = startupErrorText(std::current_exception());
        startupPrint(QStringLiteral("[MAIN] \u274c AppModules initialization failed: ") + error);
        FileLogger::log(QStringLiteral("[MAIN] AppModules initialization failed: ") + error);
    }
    startupPrint(QStringLiteral("[MAIN] \u2705 Deferred initialization complete"));
}

void StartupSequence::scheduleDeferred(QObject* context, const StartupServices& services)
{
    if (startupDeferredState().scheduled)
        return;
    startupDeferredState().scheduled = true;
    Q_UNUSED(context);
    // No context: the flag must be cleared even when the view that asked is gone.
    FrameScheduler::afterFrame(nullptr, [services] {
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
        FileLogger::log(QStringLiteral("[LIFECYCLE_PROBE] resume: access_token=")
            + (access ? QStringLiteral("present") : QStringLiteral("NULL")) + QStringLiteral(" refresh_token=")
            + (refresh ? QStringLiteral("present") : QStringLiteral("NULL")));
    } catch (...) {
        FileLogger::log(QStringLiteral("[LIFECYCLE_PROBE] resume KEYCHAIN_ERROR: ") + startupErrorText(std::current_exception()));
    }
}
