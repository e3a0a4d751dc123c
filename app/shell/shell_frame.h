// The frame around the signed-in area's pages (the shell route's navigator): the desktop shell, or the
// bare help frame when the help hub is opened from outside the signed-in area on a wide window.
//
// The shell frame (`ShellFrames::build`) calls `restoreFromStorage()` after its first frame.
//
// `ShellFrames::desktopShell()` now builds `DesktopShellV2` around the shell route's navigator.
#pragma once

#include "routes/route_environment.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
struct RouteState;

class ShellFrames {
public:
    ShellFrames() = delete;

    // The frame for the shell's first page `state`, holding `navigator`.
    static QWidget* build(const RouteEnvironment& env, const RouteState& state, QWidget* navigator);

    // Whether the help hub at `path` is framed bare: "/help" or under it, on the expanded layout, when
    // the user is signed out or a takeover location lies underneath in `pageLocations`.
    static bool wantsBareHelpChrome(const QString& path, bool expanded, bool signedIn, const QStringList& pageLocations);
    // Where the bare frame's back control leads: "/login" when signed out, else the first takeover
    // location underneath, else "/login".
    static QString bareHelpBackFallback(bool signedIn, const QStringList& pageLocations);
    // "/login", "/switching", "/onboarding", "/collect-email" or a location under one of them.
    static bool isTakeoverLocation(const QString& location);

    // The frames themselves; the desktop shell and the bare help frame replace these when they are built.
    using DesktopShellFactory = std::function<QWidget*(QWidget* navigator)>;
    using BareHelpFactory = std::function<QWidget*(QWidget* navigator, const QString& backFallback)>;
    static DesktopShellFactory& desktopShell();
    static BareHelpFactory& bareHelpChrome();
};
