// The ordered clean-up that ends every sign-out (and a failed start-up restore): it stops late data-cache
// writes, then resets every process-wide cache and bus that could show one user's data to the next, the
// dashboard, the desktop-context capture, the preferences (except the device-level keys), the secure
// user id and the image cache, and finally restarts the view tree on the sign-in page.
//
//     co_await SignOutSweep::run();                      // rebuilds the tree
//     co_await SignOutSweep::run(/*rebuildTree=*/false);
//
// Each step is isolated: a failure is logged and the next step runs. Features that keep per-user state
// outside the services below put their reset in one of the named hooks (one line each, where the
// feature is wired).
//
// `SignOutSweep::run(rebuildTree = true)`: bumps the data cache generation, then the isolated steps "memory",
// "dashboard", "desktop-context", "prefs", "secure", "images", then `AppRestart::restart()` and, after the next
// frame, drops toasts without a stack and wipes the preferences again. State it cannot reach directly is reset
// through `SignOutSweep::hooks()` (one `std::function` per feature: menu counts, area freshness, section colours,
// vendor catalogue, feed flag, inbox origin, pending source open, pending approval runs, dashboard need judgment, desktop-context queue,
// image cache): install yours with one line where your feature is wired. The dashboard orchestrator is reset
// through `WidgetOrchestratorPort::resetForSignOut()` (override it). `Preferences::deviceLevelKeys()` lists the
// eleven keys that survive.
#pragma once

#include <QString>

#include <QCoroTask>

#include <functional>

class SignOutSweep {
public:
    SignOutSweep() = delete;

    // Resets installed by the features that own the state. An empty hook is skipped. A hook may throw.
    struct Hooks {
        std::function<void()> resetMenuCountsBus;
        std::function<void()> resetAreaFreshnessBus;
        std::function<void()> clearDashboardSectionColours;
        std::function<void()> dropVendorCatalogue;
        std::function<void()> dropContentFeedHasNextPage;
        std::function<void()> dropInboxOriginatingPage;
        std::function<void()> clearPendingSourceOpen;
        // Forgets the transcript's runs of pending approvals (their messages included).
        std::function<void()> forgetPendingApprovalRuns;
        // Clears the dashboard's persisted need judgment and signals the signed-out state.
        std::function<void()> clearDashboardNeedJudgment;
        // Disables the desktop-context capture unless it is unavailable or disabled, then clears its
        // event buffer when it is open.
        std::function<QCoro::Task<>()> clearDesktopContextQueue;
        // Empties the application's in-memory image cache, images still in use included.
        std::function<void()> clearImageCache;
        // After the tree restarted: drops queued toasts that no mounted view will ever show.
        std::function<void()> dropUnshownToasts;
    };
    static Hooks& hooks();

    static QCoro::Task<> run(bool rebuildTree = true);

    // Removes every preference but the device-level keys; logs the counts.
    static void wipePreferences();
};
