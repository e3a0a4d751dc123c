// The real route table in a top-level window, built as the app builds it: an app scope, the router on
// the standard route environment (expanded by the window's own width) and its view without transitions.
#pragma once

#include "toolkit/router.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

class AppScope;
class RouterView;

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
