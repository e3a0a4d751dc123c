// Finds the nearest ancestor widget of a given type: how a subtree reads a value that an enclosing
// holder widget provides.
#pragma once

#include <QWidget>

// The nearest ancestor of `widget` (not `widget` itself) that is a `T`, or nullptr.
template <typename T>
T* findAncestor(const QWidget* widget)
{
    for (QWidget* current = widget ? widget->parentWidget() : nullptr; current; current = current->parentWidget()) {
        if (auto* found = dynamic_cast<T*>(current))
            return found;
    }
    return nullptr;
}
