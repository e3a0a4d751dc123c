// What a page built by the router knows of its route. RouterView marks every page it builds; pages and
// the helpers inside them read the mark from the nearest marked ancestor.
#pragma once

#include <QString>

#include <optional>

class QWidget;
class Router;
struct RouterPage;

struct RoutePageInfo {
    QString key;             // the router page's key: the same while the page stays in the stack
    QString matchedLocation; // the path as matched by the route table, without query
    QString path;            // the path of the page's router state's address
};

class RoutePage {
public:
    // Marks `widget` as the page built for `page`.
    static void mark(QWidget* widget, const RouterPage& page);
    // The mark of the page that holds `widget` (the widget itself or an ancestor); none when no router
    // page holds it (a dialog, a widget outside the router's view).
    static std::optional<RoutePageInfo> of(const QWidget* widget);

    // False when `widget` sits in a router page that has left the stack of `router` (popped or
    // replaced). A widget in no router page counts as active.
    static bool isActive(const QWidget* widget, const Router* router);
    // False when `widget` sits in a router page that is not the top page of `router`. A widget in no
    // router page counts as current.
    static bool isCurrent(const QWidget* widget, const Router* router);

    // The path of a location: everything before "?" or "#".
    static QString pathOf(const QString& location);
};
