// A small application for screen-context tests: a window with an AppScope holding an
// ActiveScreenContext and a router over "/a", "/b/:id" and "/settings" with its child "accounts".
// Every page is a plain widget that `decorate` may fill (a registrar, a page binder); set it before
// start(), which makes the router and shows the window.
#pragma once

#include "state/active_screen_context.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

struct ScreenRegistrationWorld {
    QWidget window;
    AppScope* scope = nullptr;
    ActiveScreenContext* context = nullptr;
    Router* router = nullptr;
    RouterView* view = nullptr;
    std::function<void(QWidget* page, const RouteState& state)> decorate;
    QHash<QString, QPointer<QWidget>> pages; // by the location of the page's state
    QList<QPointer<QWidget>> built;          // every page, in the order built
    std::vector<QCoro::Task<QVariant>> pushes;

    ScreenRegistrationWorld()
    {
        scope = new AppScope(&window);
        context = new ActiveScreenContext;
        scope->setModel(context);
        window.resize(320, 240);
    }

    void start(const QString& initialLocation = QStringLiteral("/a"))
    {
        const PageBuilder build = [this](const RouteState& state) {
            auto* page = new QWidget;
            pages.insert(state.location, page);
            built.append(page);
            if (decorate)
                decorate(page, state);
            return page;
        };
        RouterConfig config;
        config.initialLocation = initialLocation;
        config.routes = {
            Route::page(QStringLiteral("/a"), build),
            Route::page(QStringLiteral("/b/:id"), build),
            Route::page(QStringLiteral("/settings"), build, PageTransition::Fade,
                        { Route::page(QStringLiteral("accounts"), build) }),
        };
        router = new Router(config, &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        window.show();
    }

    void push(const QString& location) { pushes.push_back(router->push(location)); }
};
