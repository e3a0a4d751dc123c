// The one location a signed-out user was sent away from, to return to after sign-in.
#pragma once

#include <QString>

#include <optional>

class ReturnLocation {
public:
    ReturnLocation() = delete;

    // Keeps `location` unless it is "/", does not start with "/", starts with "//", or is the compact
    // window ("/compact", "/compact?..."); a kept location replaces the previous one.
    static void remember(const QString& location);
    // The pending location, emptying the slot.
    static std::optional<QString> take();
    static std::optional<QString> peek();
    // Empties the slot (sign-out).
    static void clear();
};
