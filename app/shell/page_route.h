// Which route a page lives on, as the page binder, the screen-context registrar and the composer see it.
// Every route string here is a matched location: the path as matched by the route table, without query.
#pragma once

#include <QString>

class QWidget;
class Router;

// The matched location of the router's top page; when the top page matched no route (the error page),
// the path of the router's current location.
QString topPageRoute(const Router& router);
// For a widget in a page built by the router, that page's matched location; otherwise (a dialog, a
// widget pushed outside the router) topPageRoute(router).
QString ownPageRoute(const QWidget* context, const Router& router);
// For a widget in a page built by the router, the path of that page's router state; otherwise the path
// of the current location of the router that shows the widget, or "" when there is none.
QString currentRoutePath(const QWidget* context);
