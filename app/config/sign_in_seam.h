// What the router and the start-up read of the sign-in state: whether someone is signed in, whether a
// sign-in page is completing its own navigation, and the one return location of a signed-out user.
// Process-wide. The authentication service sets it; the router listens to notifier().
#pragma once

#include "toolkit/change_notifier.h"

#include <QString>

#include <optional>

class SignInSeam {
public:
    SignInSeam() = delete;

    // Notifies when isAuthenticated changes (the router's refresh source).
    static ChangeNotifier& notifier();
    static bool isAuthenticated();
    // Notifies only when the value changes.
    static void setAuthenticated(bool value);
    // Set and cleared without a notification.
    static bool completingSignIn();
    static void setCompletingSignIn(bool value);

    // The return location: keeps `location` unless it is "/", does not start with "/", starts with
    // "//", or is "/compact" (with or without a query); a kept location replaces the previous one.
    static void rememberReturnLocation(const QString& location);
    // The pending location, emptying the slot.
    static std::optional<QString> takeReturnLocation();
    static std::optional<QString> peekReturnLocation();

    // Back to signed out, nothing completing, nothing remembered (tests).
    static void resetForTesting();
};
