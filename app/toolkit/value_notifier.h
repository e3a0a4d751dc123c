// An observable value: holds one value and emits changed() only when a new value differs from it.
#pragma once

#include "toolkit/change_notifier.h"

#include <utility>

template <typename T>
class ValueNotifier : public ChangeNotifier {
public:
    explicit ValueNotifier(T initial = T {}, QObject* parent = nullptr)
        : ChangeNotifier(parent)
        , value_(std::move(initial))
    {
    }

    const T& value() const { return value_; }

    // Stores `next`; emits changed() when it differs from the current value.
    void setValue(T next)
    {
        if (next == value_)
            return;
        value_ = std::move(next);
        notifyListeners();
    }

private:
    T value_;
};
