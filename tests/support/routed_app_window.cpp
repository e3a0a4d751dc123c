#include "routed_app_window.h"

#include "config/route_environment.h"
#include "config/route_table.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/router_view.h"
#include "widget_helpers.h"

void RoutedAppWindow::openRoutedWindow(QSize size)
{
    window = std::make_unique<QWidget>();
    window->resize(size);
    scope = new AppScope(window.get());
    RouteEnvironment env = RouteEnvironment::standard();
    QWidget* host = window.get();
    env.isExpanded = [host] { return ResponsiveUtils::isWindowExpanded(host); };
    router = new Router(buildRouteTable(*scope, env), window.get());
    view = new RouterView(router, window.get());
    view->setTransitionDuration(0);
    view->resize(size);
    testing_kit::showAt(window.get(), size);
}
