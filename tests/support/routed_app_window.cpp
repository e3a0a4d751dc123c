#include "routed_app_window.h"

#include "routes/route_environment.h"
#include "routes/route_table.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/router_view.h"
#include "widget_helpers.h"

#include <QLabel>
#include <QVBoxLayout>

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

std::vector<Route> locationPages(const QStringList& paths)
{
    std::vector<Route> pages;
    for (const QString& path : paths)
        pages.push_back(Route::page(path, [](const RouteState& state) -> QWidget* { return new QLabel(state.location); }));
    return pages;
}

Router* showRoutes(QWidget& window, RouterConfig config, QSize size, RouterView** view)
{
    auto* router = new Router(std::move(config), &window);
    auto* shown = new RouterView(router, &window);
    shown->setTransitionDuration(0);
    (new QVBoxLayout(&window))->addWidget(shown);
    window.resize(size);
    window.show();
    if (view)
        *view = shown;
    return router;
}
