// Puts the process-wide sign-in state back to a fresh start: signed out, no sign-in completing, no
// return location remembered.
//
// Tests: `tests/profile/` (profile cache, quiet reads, the operator zone through the real client, leads),
// `tests/startup/startup_wiring_test.cpp` (start signed in at home, signed out at "/login", the team from the
// session guarding routes, the secure-store notice, the log upload). `tests/support/sign_in_reset.h`
// `resetSignInState()` puts `AuthState` and `ReturnLocation` back to a fresh start.
#pragma once

#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "state/return_location.h"

inline void resetSignInState()
{
    AuthState::instance().setAuthenticated(false);
    AuthState::instance().setCompletingSignIn(false);
    ReturnLocation::clear();
}

// Signed in as the owner of an onboarded workspace (home: "/dashboard" on a wide window), with that
// session cached as if it had been read from the server. Undo with forgetCachedSession().
inline void signInAsOnboardedOwner()
{
    SessionContext session;
    session.userId = QStringLiteral("owner-1");
    session.hasOwnWorkspace = true;
    session.ownWorkspace = OwnWorkspace { true, std::nullopt };
    AuthService::instance().setCachedSessionContextForTesting(session);
    AuthState::instance().setAuthenticated(true);
}

inline void forgetCachedSession()
{
    AuthService::instance().setCachedSessionContextForTesting(std::nullopt);
}
