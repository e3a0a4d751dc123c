// The router's redirect rules as plain functions: the global sign-in redirect and the route redirects
// of the route table whose answer depends on the location, the layout or the user's permissions.
//
// Redirect rules (`routes/route_redirects.h`, `routes/route_environment.h`). `buildRouteTable(scope, env)` reads
// everything besides the location through a `RouteEnvironment` (sign-in state, return location, `isExpanded`
// (window at least 840 wide), `homeRoute`, `permissionGuard(routeKey)`, `onboardingLocation`,
// `storePendingSourceOpen`, `currentPageLocations`, `log`); `RouteEnvironment::standard()` wires the process-wide
// ones and tests pass their own. Signed out, only "/login", "/onboarding…", "/collect-email…", "/contact",
// "/reset-password", "/help…" and "/profile/help…" stay; any other location is logged ("[ROUTER] Redirecting to
// /login: …"), remembered and sent to "/login". Signed in, "/login" leads to the remembered location or home unless
// `completingSignIn`. Errors and loops end on `NotFoundPage`. The router reads the sign-in state from
// `AuthState::instance()` (`services/auth/auth_state.h`; it is also the router's refresh source) and the return
// location from `ReturnLocation` (`state/return_location.h`). `config/team_context_seam.h` (`TeamContextSeam`)
// gives the current team: one set explicitly with `setCurrentTeam` (the team context, when the user picks a team),
// else the session's (the membership of `AuthService::confirmedLeaderId()` in the cached session, with its
// permission flags). The root view calls `env.guardPermissions(rootView)`: the route table's guards then run
// `PermissionUtils::routeGuard` over that team and show the "Not open to you" warning toast (3 s) once. The shell
// route's frame comes from `ShellFrames` (`shell/shell_frame.h`): a plain desktop frame, or the bare help frame for
// help opened from outside the signed-in area on a wide window; the desktop shell replaces
// `ShellFrames::desktopShell()`. `planComposerHandoff` decides what submitting the floating composer opens
// ("/conversation/new?query=…" with a `ComposerHandoff` extra when there is one).
#pragma once

#include "routes/route_environment.h"

#include <QString>

#include <optional>

struct RouteState;

class RouteRedirects {
public:
    RouteRedirects() = delete;

    // The global redirect. Signed in: "/login" (unless a sign-in is completing) leads to the remembered
    // return location, else home. Signed out: the public locations stay; every other location (one that
    // matches no route included) is logged, remembered and leads to "/login".
    static std::optional<QString> global(const RouteEnvironment& env, const RouteState& state);
    // Whether a signed-out user may stay on a location with this matched full path.
    static bool isPublicForSignedOut(const QString& fullPath);

    // `target` followed by "?" and the location's query when it has one (moved help locations).
    static QString movedHelpLocation(const RouteState& state, const QString& target);
    // "/pipeline[/:id]?kind=..": "/deals" for kind "deal", else "/leads"; the id appended encoded as a
    // path segment; the other query parameters kept as written.
    static QString legacyPipelineLocation(const RouteState& state);
    // "/notifications?tab=approval": "/notifications?view=amplify" with filter=amplify, else "/approvals".
    static std::optional<QString> notifications(const RouteState& state);
    // "/broadcast/notifications" and "/pending-actions".
    static QString broadcastNotifications(const RouteState& state);
    // "/dashboard" and "/scope" on a narrow window lead to the breakpoint home.
    static std::optional<QString> breakpoint(const RouteEnvironment& env, const RouteState& state, const QString& ownPath);
    // "/settings" itself leads to "/settings/accounts" on the expanded layout.
    static std::optional<QString> settings(const RouteEnvironment& env, const RouteState& state);
    // "/documents": the permission guard first, then a source-file link is kept for the page and the
    // location cleaned up to "/documents" or "/documents?filter=recent".
    static std::optional<QString> documents(const RouteEnvironment& env, const RouteState& state);
    // The permission guard of `routeKey`, or nothing when none is installed.
    static std::optional<QString> guard(const RouteEnvironment& env, const QString& routeKey);
};
