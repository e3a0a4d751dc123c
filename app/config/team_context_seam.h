// What the router's permission guard reads of the team context: the team the user currently works for,
// none in their own workspace. Process-wide. Until a team is set explicitly (the team context, when the
// user picks a team), it is the session's: the membership of the confirmed saved leader in the
// authentication service's cached session.
#pragma once

#include "models/team_membership_view.h"

#include <QString>

#include <optional>

struct SessionContext;

class TeamContextSeam {
public:
    TeamContextSeam() = delete;

    static CurrentTeam currentTeam();
    static void setCurrentTeam(CurrentTeam team);
    // The membership of `leaderId` in `session`, with its permission flags; none without either.
    static CurrentTeam fromSession(const std::optional<SessionContext>& session, const std::optional<QString>& leaderId);
    // Back to following the session (tests).
    static void resetForTesting();
};
