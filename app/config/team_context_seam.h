// What the router's permission guard and the pages that only check permissions read of the team context:
// the team the user currently works for, none in their own workspace. It reads the live team context
// (TeamContextViewModel::live(), the mounted view tree's); before any view tree is built there is none.
//
// `TeamContextSeam::currentTeam()` (router guard, account pages) is a thin reader of `TeamContextViewModel::live()`
// (the tree's model); `setCurrentTeam` pins a team for tests only.
#pragma once

#include "models/team_membership_view.h"

class TeamContextSeam {
public:
    TeamContextSeam() = delete;

    static CurrentTeam currentTeam();
    // Pins a team that wins over the team context (tests of pages and guards).
    static void setCurrentTeam(CurrentTeam team);
    // Drops the pinned team: back to reading the team context (tests).
    static void resetForTesting();
};
