// Whether a location names a page of a router's table (a page or a redirect route matches its path).
#pragma once

#include <QString>

class Router;

// Matches the path only (no redirects run, so nothing is remembered or announced). No router: false.
// A failure while matching counts as a match.
bool routeResolves(const Router* router, const QString& location);
