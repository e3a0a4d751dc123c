// Location parsing, route matching and redirect resolution: plain functions over a route table, with
// no widgets, so that they are driven headless from tables of cases.
#pragma once

#include "toolkit/route.h"

#include <QStringList>

// A location split into its parts. The path is kept as written; segments are still percent-encoded.
struct ParsedLocation {
    QString location; // normalised: an empty location is "/"
    QString path;
    QString queryString;
    QList<std::pair<QString, QString>> queryItems; // decoded
    QStringList segments; // the path's segments without the leading empty one; a trailing "/" is dropped

    static ParsedLocation parse(const QString& location);
};

// The routes that matched a location, outermost first (shell routes included).
struct RouteMatch {
    std::vector<const Route*> chain;
    std::vector<QString> subLocations; // for each chain entry, the part of the path it matched so far
    QString fullPath; // the joined patterns
    QHash<QString, QString> pathParameters; // decoded

    // The innermost route (the one whose page is the location's page).
    const Route* leaf() const { return chain.empty() ? nullptr : chain.back(); }
};

// The first route (depth first, in table order) whose full pattern matches all of `segments`.
std::optional<RouteMatch> matchRoutes(const std::vector<Route>& routes, const QStringList& segments);

// The outcome of a navigation after all redirects: the state to show and the routes it matched
// (empty for an error).
struct RouteResolution {
    RouteState state;
    RouteMatch match;

    bool isError() const { return state.error != RouteErrorKind::None; }
};

// Resolves `location`: matches it, runs the global redirect and then the matched routes' redirects
// (outermost first), and follows each new location, at most `config.redirectLimit` times. A redirect
// that returns the location being resolved counts as none. Never throws.
RouteResolution resolveLocation(const RouterConfig& config, const QString& location, std::any extra = {});

// The state for `location` and `match` (no redirects run); `match` may be empty.
RouteState makeRouteState(const ParsedLocation& location, const std::optional<RouteMatch>& match, std::any extra);
