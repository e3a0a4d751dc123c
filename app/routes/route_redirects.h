// The router's redirect rules as plain functions: the global sign-in redirect and the route redirects
// of the route table whose answer depends on the location, the layout or the user's permissions.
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
