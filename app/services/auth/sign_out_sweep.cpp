#include "services/auth/sign_out_sweep.h"

#include "config/service_locator.h"
#include "services/auth/auth_service.h"
#include "services/chat/conversation_side_services.h"
#include "services/data_cache.h"
#include "services/diagnostics/diagnostics_events_client.h"
#include "services/http/api_http_client.h"
#include "services/secure_storage.h"
#include "state/app_restart.h"
#include "state/return_location.h"
#include "state/screen_context_registry.h"
#include "state/session_context_cache.h"
#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/exception_text.h"
#include "utils/operator_zone.h"

#include <QDebug>
#include <QPixmapCache>

#include <exception>
#include <stdexcept>

namespace {

void sweepStep(const QString& name, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT_SWEEP] ") + name + QStringLiteral(" failed: ") + exceptionText(std::current_exception());
    }
}

QCoro::Task<> sweepAsyncStep(QString name, std::function<QCoro::Task<>()> step)
{
    try {
        co_await step();
    } catch (...) {
        qCWarning(lcAuth).noquote() << QStringLiteral("[SIGNOUT_SWEEP] ") + name + QStringLiteral(" failed: ") + exceptionText(std::current_exception());
    }
}

void sweepRun(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void sweepResetSingletons()
{
    SignOutSweep::Hooks& hooks = SignOutSweep::hooks();
    SessionContextCache::invalidate();
    OperatorZone::instance().reset();
    StarterPromptsStore::instance().clear();
    sweepRun(hooks.resetMenuCountsBus);
    sweepRun(hooks.resetAreaFreshnessBus);
    ScreenContextRegistry::dashboard().clearAll();
    sweepRun(hooks.clearDashboardSectionColours);
    sweepRun(hooks.dropVendorCatalogue);
    sweepRun(hooks.dropContentFeedHasNextPage);
    sweepRun(hooks.dropInboxOriginatingPage);
    sweepRun(hooks.clearPendingSourceOpen);
    sweepRun(hooks.forgetPendingApprovalRuns);
    ReturnLocation::clear();
    ApiHttpClient::resetDeletionRoute();
    DiagnosticsEventsClient::resetForSignOut();
}

QCoro::Task<> sweepResetDashboard()
{
    sweepRun(SignOutSweep::hooks().clearDashboardNeedJudgment);
    // Skipped when the service modules never created the orchestrator.
    if (WidgetOrchestratorPort* orchestrator = ServiceLocator::instance().widgetOrchestrator())
        co_await orchestrator->resetForSignOut();
}

QCoro::Task<> sweepForgetLogIdentity()
{
    const SecureStoreReply removed =
        co_await SerializedSecureStorage::instance().remove(QString::fromLatin1(AuthService::kUserIdKey));
    if (!removed.ok)
        throw std::runtime_error(removed.error.toStdString());
}

QCoro::Task<> sweepClearDesktopContextQueue()
{
    if (const auto& clear = SignOutSweep::hooks().clearDesktopContextQueue)
        co_await clear();
}

void sweepClearImageCache()
{
    QPixmapCache::clear();
    sweepRun(SignOutSweep::hooks().clearImageCache);
}

} // namespace

SignOutSweep::Hooks& SignOutSweep::hooks()
{
    static Hooks installed;
    return installed;
}

void SignOutSweep::wipePreferences()
{
    Preferences& preferences = Preferences::instance();
    const QStringList& kept = Preferences::deviceLevelKeys();
    int removed = 0;
    for (const QString& key : preferences.keys()) {
        if (kept.contains(key))
            continue;
        preferences.remove(key);
        ++removed;
    }
    qCDebug(lcAuth).noquote() << QStringLiteral("[SignOutSweep] removed ") + QString::number(removed)
            + QStringLiteral(" preference(s), kept ") + QString::number(preferences.keys().size());
}

QCoro::Task<> SignOutSweep::run(bool rebuildTree)
{
    // First, so that a cached fetch started before the sign-out stores nothing.
    DataCache::bumpSignOutGeneration();

    sweepStep(QStringLiteral("memory"), sweepResetSingletons);
    co_await sweepAsyncStep(QStringLiteral("dashboard"), sweepResetDashboard);
    co_await sweepAsyncStep(QStringLiteral("desktop-context"), sweepClearDesktopContextQueue);
    sweepStep(QStringLiteral("prefs"), &SignOutSweep::wipePreferences);
    co_await sweepAsyncStep(QStringLiteral("secure"), sweepForgetLogIdentity);
    sweepStep(QStringLiteral("images"), sweepClearImageCache);

    if (!rebuildTree)
        co_return;
    if (!AppRestart::restart())
        co_return;
    FrameScheduler::afterFrame(nullptr, [] {
        // Toasts queued for views that are gone would never be shown.
        sweepRun(SignOutSweep::hooks().dropUnshownToasts);
        // Whatever the old tree wrote while it went away.
        sweepStep(QStringLiteral("prefs-after-rebuild"), &SignOutSweep::wipePreferences);
    });
}
