// The application library's entry point, called by the quenby program once its window exists.
//
// `startApplication(window, args)` runs `StartupSequence::run`: the ordered steps (console capture, error hooks,
// version, update check, cold-start token probe, HTTP client, notifications, sign-in restore), then builds the
// `RootView` and shows the window when ready (at the latest after 5 s). Steps owned by other features are hooks in
// `StartupServices` (`startup/startup_services.cpp`, one line each); an empty hook is a step this build does not
// have yet. The runner uses `GuardedApplication`.
#pragma once

#include <QStringList>

class QWidget;

// Runs the start-up sequence for `window` (a plain top-level widget the program owns): starts the
// application's services, builds the root view inside the window at its end and shows the window once
// its content is ready (at the latest 5 s after start-up began). `arguments` are the program's
// command-line arguments, unchanged.
void startApplication(QWidget* window, const QStringList& arguments);
