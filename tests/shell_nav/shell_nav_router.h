// A small router for the navigation tests: plain pages, a shell with pages of its own, takeover pages,
// and "/a" that can be told to lead elsewhere.
#pragma once

#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

struct ShellNavRouter {
    QWidget window;
    std::shared_ptr<bool> aLeadsToD = std::make_shared<bool>(false);
    Router* router = nullptr;
    RouterView* view = nullptr;

    explicit ShellNavRouter(QSize size = QSize(1000, 700))
    {
        auto label = [](const RouteState& s) -> QWidget* { return new QLabel(s.location); };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        auto flag = aLeadsToD;
        config.routes = {
            Route::page(QStringLiteral("/start"), label),
            Route::page(QStringLiteral("/login"), label),
            Route::page(QStringLiteral("/login/reset"), label),
            Route::page(QStringLiteral("/loginhelp"), label),
            Route::page(QStringLiteral("/onboarding/walker"), label),
            Route::page(QStringLiteral("/switching"), label),
            Route::shell([](const RouteState&, QWidget* navigator) {
                auto* frame = new QWidget;
                (new QVBoxLayout(frame))->addWidget(navigator);
                return frame;
            },
                {
                    Route::page(QStringLiteral("/a"), label).withRedirect([flag](const RouteState&) -> std::optional<QString> {
                        if (*flag)
                            return QStringLiteral("/d");
                        return std::nullopt;
                    }),
                    Route::page(QStringLiteral("/b"), label),
                    Route::page(QStringLiteral("/c"), label),
                    Route::page(QStringLiteral("/d"), label),
                    Route::page(QStringLiteral("/p/:n"), label),
                    Route::page(QStringLiteral("/tasks"), label),
                    Route::page(QStringLiteral("/reports"), label),
                    Route::page(QStringLiteral("/help"), label),
                    Route::page(QStringLiteral("/contact"), label),
                    Route::page(QStringLiteral("/settings/contact"), label),
                }),
        };
        router = new Router(std::move(config), &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        (new QVBoxLayout(&window))->addWidget(view);
        window.resize(size);
    }
};
