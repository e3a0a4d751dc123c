// The application's route table and router settings: the one place where routes and pages are added.
// A location whose screen is not built yet shows a NotAvailablePage naming that screen; adding the
// screen replaces `pending("...")` on its line by the screen's builder.
//
// Route table. `buildRouteTable(AppScope&)` returns the `RouterConfig`: `routes`, `initialLocation`, the global
// `redirect`, `redirectLimit` (5), `refreshListenable` (a `ChangeNotifier`; each `changed()` re-runs the redirects
// for the current location) and `errorBuilder` (the error and not-found page; it gets a `RouteState` whose `error`
// is `NotFound`, `TooManyRedirects`, `RedirectLoop` or `RedirectFailed` and whose `location` is the location's full
// text). The route kinds are described in `toolkit/route.h`.
//
// Adding a page. Every location is already in the table (`app/routes/route_table.cpp`); a screen that is not built
// yet shows `pending("TaskDetailPageV2")`, a plain `NotAvailablePage` naming the screen and the location. Write the
// page widget (`app/pages/<feature>/...`) and replace `pending(...)` on its line, e.g. `page("/notes/:id", [](const
// RouteState& s) { return new NoteDetailPage(s.param("id"), s.query("edit") == "1"); })`. `RouteState` gives
// `location` (path and query, as written), `path`, `queryString`, `query(name)` (decoded, `+` is a space; nullopt
// when absent), `param(name)` (percent-decoded), `fullPath` (the matched pattern, e.g. `/notes/:id`),
// `extraAs<T>()` (the navigation's extra when it is a `T`, else nullptr) and `pageKey`. Builders run once per page:
// a page stays alive (hidden) while pages are stacked above it.
#pragma once

#include "routes/route_environment.h"
#include "toolkit/route.h"

class AppScope;

// Builds the router configuration for a fresh view tree: every location, the first location "/login",
// the sign-in redirect, the refresh source and the not-found page. `scope` holds the root models that
// pages and redirects read. Called once per router (at start and on every restart).
RouterConfig buildRouteTable(AppScope& scope, const RouteEnvironment& env = RouteEnvironment::standard());
