// Puts the process-wide sign-in state back to a fresh start: signed out, no sign-in completing, no
// return location remembered.
#pragma once

#include "services/auth/auth_state.h"
#include "state/return_location.h"

inline void resetSignInState()
{
    AuthState::instance().setAuthenticated(false);
    AuthState::instance().setCompletingSignIn(false);
    ReturnLocation::clear();
}
