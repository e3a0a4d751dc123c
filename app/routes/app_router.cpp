#include "routes/app_router.h"

#include "config/service_locator.h"
#include "routes/route_table.h"
#include "services/navigation/navigation_history.h"
#include "toolkit/log_categories.h"
#include "toolkit/router.h"

#include <QDebug>

#include <exception>

QString AppRouter::initialLocation()
{
    try {
        ServiceLocator::instance().ensureNotificationService();
    } catch (const std::exception& error) {
        qCDebug(lcRouter).noquote() << "[AppRouter] \u26a0\ufe0f Error checking for pending notification: " + QString::fromUtf8(error.what());
    } catch (...) {
        qCDebug(lcRouter).noquote() << "[AppRouter] \u26a0\ufe0f Error checking for pending notification: unknown error";
    }
    qCDebug(lcRouter).noquote() << "[AppRouter] \U0001f680 Normal app launch, initial route: /login";
    return QStringLiteral("/login");
}

Router* AppRouter::createRouter(AppScope& scope, QObject* parent, const RouteEnvironment& env)
{
    auto* router = new Router(buildRouteTable(scope, env), parent);
    NavigationHistory::instance().attach(router);
    return router;
}
