// Where "home" is for the signed-in user, and how a server-driven dashboard link opens.
//
//   | session                                                        | home            |
//   | own workspace missing or not onboarded                          | /onboarding     |
//   | own workspace, onboarded                                        | breakpoint home |
//   | no own workspace, no memberships, supports someone              | /supporter-home |
//   | no own workspace, no memberships, supports nobody               | /onboarding     |
//   | no own workspace, at least one membership                       | breakpoint home |
//
// The breakpoint home is "/dashboard" on the expanded layout, else "/unified-home". The route table's
// home (RouteEnvironment::homeRoute) is homeRouteSync.
//
// `shell/role_based_navigation.h`: `RoleBasedNavigation::homeForSession(session, expanded)`,
// `homeRouteSync(expanded)` (cached session, else the breakpoint home when `TeamContextSeam` has a team, else
// "/login") and `getHomeRoute(context)` (reads `/auth/me`). `RouteEnvironment::signedInHome(expanded)` is the route
// table's home rule and uses it. Tests: `signInAsOnboardedOwner()` / `forgetCachedSession()` in
// `tests/support/sign_in_reset.h` (over `AuthService::setCachedSessionContextForTesting`).
// `openDashboardRoute(context, route, onReturn)` opens web links through `UrlLauncher`, pushes locations the table
// matches (`services/navigation/route_resolves.h`), else the "That page couldn't be opened" toast.
#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;
struct SessionContext;

class RoleBasedNavigation {
public:
    RoleBasedNavigation() = delete;

    static QString homeForBreakpoint(bool expanded);
    // By the media width of `context` (expanded from 840).
    static QString homeForBreakpoint(const QWidget* context);
    static QString homeForSession(const SessionContext& session, bool expanded);

    // From the session the authentication service already holds, else the breakpoint home when a team
    // is current, else "/login" (with a console line). Never waits, never throws.
    static QString homeRouteSync(bool expanded);
    static QString getHomeRouteSync(const QWidget* context);
    // Reads the session from the server first. "/login" when it cannot tell, and when `context` is gone
    // by the time the session arrives. Never throws.
    static QCoro::Task<QString> getHomeRoute(QWidget* context);
};

// Opens a dashboard item's link: "http"/"https" addresses in the browser; a location of the router's
// table as a page pushed over the current one (`onReturn` runs once it is popped); anything else shows
// "That page couldn't be opened". An empty route does nothing.
void openDashboardRoute(QWidget* context, const QString& route, std::function<void()> onReturn = {});
