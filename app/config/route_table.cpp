#include "config/route_table.h"

#include "toolkit/app_scope.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* routeTableHomePage(const RouteState&)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("HomePage"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("quenby"), page), 0, Qt::AlignCenter);
    return page;
}

} // namespace

RouterConfig buildRouteTable(AppScope& scope)
{
    Q_UNUSED(scope);
    RouterConfig config;
    config.initialLocation = QStringLiteral("/");
    config.routes = {
        Route::page(QStringLiteral("/"), routeTableHomePage),
    };
    return config;
}
