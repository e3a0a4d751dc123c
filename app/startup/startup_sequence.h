// The application's start: the ordered start-up steps with their waits and guards, ending by running
// the root view; and the work deferred until after the first frame.
//
// After each build and resize of the root view, `StartupSequence::scheduleDeferred` runs the deferred work once per
// frame: notifications, `ConnectivityService::init`, the flushes, `AppModules::initialize`.
#pragma once

#include "startup/startup_services.h"

#include <QCoroTask>

#include <functional>

class Clock;
class QObject;
class StartupWindow;

class StartupSequence {
public:
    StartupSequence() = delete;

    static constexpr qint64 kWindowFallbackMs = 5000;

    // Runs the steps in order. A failing guarded step (window, token probe, HTTP client) is logged and
    // start-up goes on. `runApp` builds the root view; `clock` drives the 5 s window fallback.
    static QCoro::Task<> run(const StartupServices& services, StartupWindow* window, Clock* clock,
        std::function<void()> runApp);

    // The work after a frame: notification set-up, connectivity monitoring, the diagnostics and crash
    // report flushes, and the service modules. Each failing step is printed and the next one runs; safe
    // to run again.
    static QCoro::Task<> runDeferred(const StartupServices& services);
    // Queues runDeferred after the current frame; calls made before it ran share that run.
    static void scheduleDeferred(QObject* context, const StartupServices& services);

    // Reads the stored tokens and logs which are present ("[LIFECYCLE_PROBE] resume: ...").
    static QCoro::Task<> probeKeychainOnResume();
};
