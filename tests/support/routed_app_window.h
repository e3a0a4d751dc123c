// Routers in windows for the tests: the real route table in a top-level window, built as the app builds
// it (an app scope, the router on the standard route environment expanded by the window's own width, its
// view without transitions), and small routers of the tests' own pages.
//
// Test kit: `RoutedAppWindow` (the real route table in a window; the sign-in test worlds derive from it),
// `locationPages(paths)` and `showRoutes(window, config, size)` for small routers of a test's own pages.
#pragma once

#include "toolkit/route.h"
#include "toolkit/router.h"

#include <QStringList>

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class AppScope;
class RouterView;

// Pages at `paths` that each show their location in a label.
std::vector<Route> locationPages(const QStringList& paths);
// Fills `window` with a view (no transitions) of a router on `config`, sizes it and shows it.
Router* showRoutes(QWidget& window, RouterConfig config, QSize size, RouterView** view = nullptr);

class RoutedAppWindow {
public:
    std::unique_ptr<QWidget> window;
    AppScope* scope = nullptr;
    Router* router = nullptr;
    RouterView* view = nullptr;

    // Builds the window `size` large and shows it at the route table's first location.
    void openRoutedWindow(QSize size);
    QString location() const { return router->location().value(); }
    // The visible page of type T (the top one), or null.
    template <typename T>
    T* visiblePage() const
    {
        const QList<T*> pages = window->findChildren<T*>();
        for (T* candidate : pages)
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
};
