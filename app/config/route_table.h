// The application's route table and router settings: the one place where routes and pages are added.
#pragma once

#include "toolkit/route.h"

class AppScope;

// Builds the router configuration for a fresh view tree; `scope` holds the root models that redirects
// and the refresh listenable read. Called once per router (at start and on every restart).
RouterConfig buildRouteTable(AppScope& scope);
