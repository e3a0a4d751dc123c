// Resolves locations against a route table the size of the application's (about 200 routes, literals
// before parameters, nested children, a shell) with a global redirect, and prints the time per location.
#include "toolkit/route_matcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* benchPage(const RouteState&) { return nullptr; }

RouterConfig benchConfig()
{
    RouterConfig config;
    std::vector<Route> shellRoutes;
    for (int i = 0; i < 60; ++i) {
        const QString base = QStringLiteral("/area%1").arg(i);
        shellRoutes.push_back(Route::page(base, benchPage));
        shellRoutes.push_back(Route::page(base + "/new", benchPage));
        shellRoutes.push_back(Route::page(base + "/:id", benchPage, PageTransition::PlatformAware,
            { Route::page("edit", benchPage), Route::page("activity/:entry", benchPage) }));
    }
    shellRoutes.push_back(Route::redirectOnly("/old/:id", [](const RouteState& s) { return "/area59/" + s.param("id"); }));
    for (int i = 0; i < 20; ++i)
        config.routes.push_back(Route::page(QStringLiteral("/outside%1").arg(i), benchPage));
    config.routes.push_back(Route::shell([](const RouteState&, QWidget* n) { return n; }, std::move(shellRoutes)));
    // A global redirect that always stays, so every resolution pays for one call, as the app's does.
    config.redirect = [](const RouteState&) -> std::optional<QString> { return std::nullopt; };
    return config;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const RouterConfig config = benchConfig();
    const QStringList locations = { "/area0", "/area30/new", "/area59/1234%20x/edit?tab=2", "/area59/7/activity/9",
        "/old/42", "/nowhere/at/all", "/outside19" };
    constexpr int kRounds = 2000;
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString& location : locations)
            found += resolveLocation(config, location).isError() ? 0 : 1;
    }
    const double perLocationUs = timer.nsecsElapsed() / 1000.0 / (kRounds * locations.size());
    std::printf("route_resolve_bench: %d routes, %.2f us per location (%d resolved)\n", 20 + 60 * 5 + 2,
        perLocationUs, found);
    return 0;
}
