// Which features a team member may use: the permission a route needs, whether the current team grants
// it, and the redirect for a refused route. The owner of a workspace is never refused.
//
// Permissions: `utils/permission_utils.h` over `CurrentTeam` (`models/team_membership_view.h`, the seam the session
// fills); routes match table entries by whole path segments; `PermissionUtils::routeGuard(...)` is a
// `RoutePermissionGuard` taking the route table's fixed route key. `widgets/home/home_context_bridge.h` is the home
// scope (`of`/`maybeOf`, `dependentsChanged()`).
#pragma once

#include "models/team_membership_view.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;

// The router's permission guard: given the fixed route key of a guarded area ("/tasks"), the location to
// go to instead, or none to let navigation proceed.
using RoutePermissionGuard = std::function<std::optional<QString>(const QString& routeKey)>;

// What the router does with a guarded location: go on, or go to `redirectTo` and tell the user once.
struct RoutePermissionDecision {
    std::optional<QString> redirectTo; // none: let navigation proceed
    bool showRefusedToast = false;

    friend bool operator==(const RoutePermissionDecision&, const RoutePermissionDecision&) = default;
};

class PermissionUtils {
public:
    PermissionUtils() = delete;

    // The warning toast shown after a refused navigation.
    static const QString kRefusedToastTitle;   // "Not open to you"
    static const QString kRefusedToastMessage; // "That isn't open to you here. Ask the account owner if you need it."
    static constexpr int kRefusedToastDurationMs = 3000;

    static bool isTeamMember(const CurrentTeam& team) { return team.has_value(); }
    // True in the own workspace; otherwise the current team's flag (false when it carries no flags).
    static bool hasPermission(const CurrentTeam& team, const QString& key);
    // The permission a route needs, or none. The query and fragment are ignored; a table entry covers
    // its own path and every path below it, by whole segments ("/team/x" needs team_view,
    // "/team-selector" does not).
    static std::optional<QString> getRequiredPermission(const QString& route);
    static bool canAccessRoute(const CurrentTeam& team, const QString& route);
    // The router's redirect rule for `route`: a team member lacking the permission is sent to
    // `homeRoute` with the refused toast; anyone else goes on.
    static RoutePermissionDecision decideRoute(const CurrentTeam& team, const QString& route, const QString& homeRoute);
    // The permission guard the route table hands its route keys to: reads the current team and the home
    // route when a navigation is resolved, and on a refusal calls `showRefusedToast` once after the
    // current frame (skipped when `context` is gone by then).
    static RoutePermissionGuard routeGuard(QObject* context, std::function<CurrentTeam()> currentTeam,
                                           std::function<QString()> homeRoute, std::function<void()> showRefusedToast);
    // "ADMIN" -> "Administrator", "MEMBER" -> "Member", "VIEWER" -> "Viewer" (any case); else unchanged.
    static QString getRoleDisplayName(const QString& role);
    // How many of the sixteen flags shown on team cards are granted.
    static int countEnabledPermissions(const PermissionFlagSet& flags);
};
