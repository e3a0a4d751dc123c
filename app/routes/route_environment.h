// What the route table's redirects and special pages read besides the location: the sign-in state,
// the return location, the user's home, the window's layout and the hooks of features that plug into
// the router. RouteEnvironment::standard() wires the process-wide services; tests pass their own.
#pragma once

#include "toolkit/change_notifier.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;
struct RouteState;

struct RouteEnvironment {
    std::function<bool()> isAuthenticated;
    // A sign-in page is running its own navigation after signing in; "/login" is left alone meanwhile.
    std::function<bool()> completingSignIn;
    std::function<void(const QString&)> rememberReturnLocation;
    std::function<std::optional<QString>()> takeReturnLocation;
    // Each notification re-runs the redirects for the current location.
    QPointer<ChangeNotifier> refresh;

    // Whether the window uses the expanded layout.
    std::function<bool()> isExpanded;
    // The signed-in user's home location; "/login" when it cannot be worked out.
    std::function<QString()> homeRoute;
    // The permission guard of a feature area, given its route key: a location to go to instead (the
    // member's home, after telling them), or nothing. Without a guard every area is open.
    std::function<std::optional<QString>(const QString& routeKey)> permissionGuard;
    // Where "/onboarding" leads for the signed-in user; nothing shows the entry page itself.
    std::function<std::optional<QString>()> onboardingLocation;
    // Keeps a source-file link ("/documents?source=..&open=..") for the documents page to open.
    std::function<void(const RouteState&)> storePendingSourceOpen;
    // The locations of the router's current pages, bottom first (for the help hub's frame).
    std::function<QStringList()> currentPageLocations;
    // Logs a routing event (standard: an info message of the "quenby.router" category).
    std::function<void(const QString&)> log;

    // "/dashboard" on the expanded layout, else "/unified-home".
    QString breakpointHome() const;
    // "/login" when signed out, else the home of the user's role (RoleBasedNavigation::homeRouteSync).
    static QString signedInHome(bool expanded);

    // Installs the permission guard over the current team of the team context: a refused member goes
    // to `homeRoute` and sees the "Not open to you" warning toast over `toastContext`'s window once,
    // after the redirect (no toast when that widget is gone by then).
    void guardPermissions(QWidget* toastContext);

    // The process-wide sign-in state, return location and router log; the expanded layout follows the
    // application's main window.
    static RouteEnvironment standard();
};
