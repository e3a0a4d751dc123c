#include "shell/page_route.h"

#include "toolkit/widgets/route_page.h"
#include "toolkit/router.h"

QString topPageRoute(const Router& router)
{
    // The top page holds the last match; an error page holds the location that matched nothing, which
    // is the router's current location.
    const auto& pages = router.pages();
    return pages.empty() ? QString() : RoutePage::pathOf(pages.back().location);
}

QString ownPageRoute(const QWidget* context, const Router& router)
{
    if (const auto page = RoutePage::of(context))
        return page->matchedLocation;
    return topPageRoute(router);
}

QString currentRoutePath(const QWidget* context)
{
    if (const auto page = RoutePage::of(context))
        return page->path;
    if (Router* router = Router::of(context))
        return RoutePage::pathOf(router->location().value());
    return {};
}
