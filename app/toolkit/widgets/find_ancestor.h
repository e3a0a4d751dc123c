// Finds the nearest ancestor widget of a given type: how a subtree reads a value that an enclosing
// holder widget provides.
#pragma once

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

// The widget that holds `widget`: its parent, or, for the top widget of a zoomed pane (one shown through
// a graphics proxy), the view that shows it, so that lookups pass through the zoom.
inline QWidget* holderWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (QWidget* parent = widget->parentWidget())
        return parent;
    if (QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget()) {
        if (QGraphicsScene* scene = proxy->scene(); scene && !scene->views().isEmpty())
            return scene->views().first();
    }
    return nullptr;
}

// The window `widget` is shown in, through any zoomed pane.
inline QWidget* hostWindowOf(const QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    while (window && window->graphicsProxyWidget()) {
        QWidget* view = holderWidget(window);
        if (!view)
            break;
        window = view->window();
    }
    return window;
}

// The nearest ancestor of `widget` (not `widget` itself) that is a `T`, or nullptr.
template <typename T>
T* findAncestor(const QWidget* widget)
{
    for (QWidget* current = holderWidget(widget); current; current = holderWidget(current)) {
        if (auto* found = dynamic_cast<T*>(current))
            return found;
    }
    return nullptr;
}
