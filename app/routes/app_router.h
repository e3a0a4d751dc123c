// Where the router starts and how the root view makes a router for a fresh view tree.
#pragma once

#include "routes/route_environment.h"

#include <QString>

class AppScope;
class QObject;
class Router;

class AppRouter {
public:
    AppRouter() = delete;

    // The first location: always "/login" (a signed-in user is moved on by the redirect). Makes sure the
    // notification service exists first, so that a tap arriving early is held for the router.
    static QString initialLocation();
    // A router over the route table for `scope`, owned by `parent`.
    static Router* createRouter(AppScope& scope, QObject* parent,
        const RouteEnvironment& env = RouteEnvironment::standard());
};
