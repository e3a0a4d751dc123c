// The services the start-up sequence, the root view and the deferred start-up work call that come with
// other parts of the application. Each is a hook: the owning service installs itself here (one line in
// startup_services.cpp), and a hook left empty is a step this build does not have yet. Tests replace
// them. Process-wide.
//
// `StartupServices::standard()` (`startup/startup_services.cpp`) installs: `installProcessHooks` (right after
// `ErrorHooks::install`: crash events to `DiagnosticsEventsClient::reportCrash`, application errors to
// `CrashReportService::reportAppError`, and the secure-store watch), `initHttpClient` (`ApiHttpClient::init`, the
// notice sink `StartupNotices::rootSink()`, the file log's upload sender `sendLogUploadOverApi` and the operator
// zone's profile reader `UserService::readProfileForZone`), notifications (`initCritical`, `init`,
// `setGlobalRouter`, `registerDevice`), `initAuth` (`AuthService::initialize`) and `hasCurrentUser`,
// `setRestoreSavedDelegation` (the authentication service's `onRestoreSavedDelegation` opens
// "/switching?target=..." with the membership as extra), the two flushes, and `rootViewBuilt` (after each build of
// the root view, once it is mounted). Still empty: `warmAiConsentMarker` (that service is not in this build).
#pragma once

#include <QCoroTask>
#include <QString>

#include <any>
#include <functional>

class Router;

struct StartupServices {
    // Start-up sequence.
    // Right after the error hooks are installed: where errors are reported, process-wide listeners.
    std::function<void()> installProcessHooks;
    std::function<QCoro::Task<>()> warmAiConsentMarker;
    std::function<void()> checkForUpdate; // the updater's full check (also on every resume)
    std::function<void()> checkVideoToolsUpdate;
    std::function<QCoro::Task<>()> initHttpClient; // may throw; start-up goes on
    std::function<QCoro::Task<>()> initNotificationsCritical;
    std::function<QCoro::Task<>()> initAuth; // restores the signed-in user; never fails
    std::function<bool()> hasCurrentUser;

    // Root view.
    std::function<void(Router*)> setNotificationRouter;
    // Installs the authentication service's "restore the saved team" callback.
    std::function<void(std::function<void(const QString& leaderName, std::any membership)>)> setRestoreSavedDelegation;
    std::function<void()> registerDevice; // on every resume
    // After each build of the root view (it is mounted): notices that waited for it.
    std::function<void()> rootViewBuilt;

    // Deferred work after the first frame.
    std::function<QCoro::Task<>()> initNotifications;
    std::function<void()> flushQueuedDiagnostics;
    std::function<void()> flushPendingCrashReports;

    static StartupServices& current();
    // The services of this build.
    static StartupServices standard();
};
