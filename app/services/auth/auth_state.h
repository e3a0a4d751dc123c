// The global sign-in state that the router and the sign-in pages watch.
//
// The sign-in page (not built yet) ends every way the same: read the session, set `completingSignIn` and
// `isAuthenticated` of `AuthState`, then hand over to the post-sign-in navigation.
#pragma once

#include "toolkit/change_notifier.h"

class AuthState : public ChangeNotifier {
    Q_OBJECT
public:
    using ChangeNotifier::ChangeNotifier;

    // The process-wide state (`authState`).
    static AuthState& instance();

    bool isAuthenticated() const { return isAuthenticated_; }
    // Stores the value; notifies only when it changed.
    void setAuthenticated(bool value)
    {
        if (value == isAuthenticated_)
            return;
        isAuthenticated_ = value;
        notifyListeners();
    }

    // A sign-in page is running its own navigation; the router leaves "/login" alone meanwhile.
    // Setting it notifies nobody.
    bool completingSignIn() const { return completingSignIn_; }
    void setCompletingSignIn(bool value) { completingSignIn_ = value; }

private:
    bool isAuthenticated_ = false;
    bool completingSignIn_ = false;
};
