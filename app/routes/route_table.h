// The application's route table and router settings: the one place where routes and pages are added.
// A location whose screen is not built yet shows a NotAvailablePage naming that screen; adding the
// screen replaces `pending("...")` on its line by the screen's builder.
#pragma once

#include "routes/route_environment.h"
#include "toolkit/route.h"

class AppScope;

// Builds the router configuration for a fresh view tree: every location, the first location "/login",
// the sign-in redirect, the refresh source and the not-found page. `scope` holds the root models that
// pages and redirects read. Called once per router (at start and on every restart).
RouterConfig buildRouteTable(AppScope& scope, const RouteEnvironment& env = RouteEnvironment::standard());
