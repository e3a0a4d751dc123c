// What the router's permission guard reads of the team context: the team the user currently works for,
// none in their own workspace. Process-wide; the session sets it when a team is picked or left.
#pragma once

#include "models/team_membership_view.h"

class TeamContextSeam {
public:
    TeamContextSeam() = delete;

    static CurrentTeam currentTeam();
    static void setCurrentTeam(CurrentTeam team);
    // Back to the own workspace (tests).
    static void resetForTesting();
};
