#include "toolkit/widgets/route_page.h"

#include "toolkit/router.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr char kRoutePageKeyProperty[] = "quenby.routePageKey";
constexpr char kRoutePageMatchedProperty[] = "quenby.routePageMatchedLocation";
constexpr char kRoutePagePathProperty[] = "quenby.routePagePath";
} // namespace

void RoutePage::mark(QWidget* widget, const RouterPage& page)
{
    if (!widget)
        return;
    widget->setProperty(kRoutePageKeyProperty, page.key);
    widget->setProperty(kRoutePageMatchedProperty, pathOf(page.location));
    widget->setProperty(kRoutePagePathProperty, page.state.path);
}

std::optional<RoutePageInfo> RoutePage::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant key = w->property(kRoutePageKeyProperty);
        if (key.isValid()) {
            return RoutePageInfo { key.toString(), w->property(kRoutePageMatchedProperty).toString(),
                                   w->property(kRoutePagePathProperty).toString() };
        }
    }
    return std::nullopt;
}

bool RoutePage::isActive(const QWidget* widget, const Router* router)
{
    const auto page = of(widget);
    if (!page)
        return true;
    if (!router)
        return false;
    for (const RouterPage& p : router->pages()) {
        if (p.key == page->key)
            return true;
    }
    return false;
}

bool RoutePage::isCurrent(const QWidget* widget, const Router* router)
{
    const auto page = of(widget);
    if (!page)
        return true;
    return router && !router->pages().empty() && router->pages().back().key == page->key;
}

QString RoutePage::pathOf(const QString& location)
{
    qsizetype end = location.size();
    for (const QChar stop : { u'?', u'#' }) {
        const qsizetype at = location.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return location.left(end);
}
