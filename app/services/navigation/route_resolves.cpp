#include "services/navigation/route_resolves.h"

#include "toolkit/route_matcher.h"
#include "toolkit/router.h"

bool routeResolves(const Router* router, const QString& location)
{
    if (!router)
        return false;
    try {
        return matchRoutes(router->config().routes, ParsedLocation::parse(location).segments).has_value();
    } catch (...) {
        return true;
    }
}
