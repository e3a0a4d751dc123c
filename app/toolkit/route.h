// The route table's types: routes, the state a page builder and a redirect read, and the router's
// settings. Matching and redirects live in route_matcher.h, the navigation stack in router.h.
//
// `Route::page("/tasks/:id", builder, PageTransition::Fade, {children})`: the first route in table order whose full
// pattern matches wins, so list literals (`/contacts/new`) before parameters (`/contacts/:id`). Child paths are
// relative (`"edit"` under `/contacts/:id` is `/contacts/:id/edit`); going to a child stacks the parent's page
// under it, and `pop()` from it goes to the parent's location.
//
// `Route::shell(frameBuilder, {absolute child routes})`: `frameBuilder(state, navigator)` returns a frame widget
// that places `navigator` (the shell's own page stack); the frame stays mounted while navigation moves between the
// shell's children. Pages pushed from inside the shell stack inside it.
//
// Redirects are `std::optional<QString>(const RouteState&)`: nullopt (or the location being resolved) stays. The
// global redirect runs first; when it stays, the matched routes' redirects run outermost first and the first answer
// wins. Each new location is matched again; more than `redirectLimit` hops, or a return to a location already
// visited, ends on the error page. A redirect that throws does too.
#pragma once

#include "models/wire_enum.h"
#include "toolkit/change_notifier.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

// How a page enters the screen (and leaves it again when popped).
enum class PageTransition {
    PlatformAware, // the theme decides by platform (a cross-fade on the desktop)
    Fade,
    SlideFromLeft,
    SlideFromRight,
};
QString toWire(PageTransition transition);
template <>
std::optional<PageTransition> fromWire<PageTransition>(const QString& wire);
QString label(PageTransition transition);

// Why a location shows the error page.
enum class RouteErrorKind {
    None,
    NotFound, // no route matches, or the matching route has no page
    TooManyRedirects, // more redirects in one navigation than the limit
    RedirectLoop, // a redirect returned to a location already visited in the same navigation
    RedirectFailed, // a redirect function threw
};
QString toWire(RouteErrorKind kind);
template <>
std::optional<RouteErrorKind> fromWire<RouteErrorKind>(const QString& wire);
QString label(RouteErrorKind kind);

// What a page builder and a redirect see of a location.
struct RouteState {
    QString location; // the full location text: path, and "?" plus the query when there is one
    QString path; // the path part, as written (percent-encoded)
    QString queryString; // the query part without "?", as written
    QList<std::pair<QString, QString>> queryItems; // decoded ("+" is a space), in order
    QString fullPath; // the matched pattern, e.g. "/tasks/:id"; empty when no route matched
    QHash<QString, QString> pathParameters; // decoded
    std::any extra; // the object passed with the navigation, if any
    QString pageKey; // identifies the page built for this state
    RouteErrorKind error = RouteErrorKind::None;
    QString errorMessage;

    // The decoded path parameter `name`; empty when absent.
    QString param(const QString& name) const { return pathParameters.value(name); }
    // The first decoded value of the query parameter `name`; nullopt when absent.
    std::optional<QString> query(const QString& name) const;
    // The extra when it is a T, else nullptr.
    template <typename T>
    const T* extraAs() const
    {
        return std::any_cast<T>(&extra);
    }
};

using PageBuilder = std::function<QWidget*(const RouteState&)>;
// Builds the frame of a shell route around `navigator`, the widget that shows the shell's pages.
using ShellBuilder = std::function<QWidget*(const RouteState&, QWidget* navigator)>;
// Returns the location to go to instead, or nullopt to stay.
using RouteRedirect = std::function<std::optional<QString>(const RouteState&)>;

// One entry of the route table. A page route has a builder; a redirect-only route has only a redirect;
// a shell route has a shell builder and no path, and its children (absolute paths) show inside it.
// Child paths of a page route are relative and are joined to the parent's path with "/".
struct Route {
    QString path;
    PageBuilder builder;
    RouteRedirect redirect;
    std::vector<Route> routes;
    PageTransition transition = PageTransition::PlatformAware;
    ShellBuilder shellBuilder;

    bool isShell() const { return static_cast<bool>(shellBuilder); }

    static Route page(QString path, PageBuilder builder, PageTransition transition = PageTransition::PlatformAware,
        std::vector<Route> children = {});
    static Route redirectOnly(QString path, RouteRedirect redirect);
    static Route shell(ShellBuilder builder, std::vector<Route> children);

    // Returns a copy with `guard` as the route redirect (for chaining in a table).
    Route withRedirect(RouteRedirect guard) const;
};

struct RouterConfig {
    std::vector<Route> routes;
    QString initialLocation = QStringLiteral("/");
    RouteRedirect redirect; // the global redirect; runs before the routes' own redirects
    int redirectLimit = 5;
    QPointer<ChangeNotifier> refreshListenable; // each notification re-runs the redirects
    PageBuilder errorBuilder; // the error and not-found page; a plain one when empty
};
