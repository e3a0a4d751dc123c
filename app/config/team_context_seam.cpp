#include "config/team_context_seam.h"

namespace {

CurrentTeam& teamContextSeamCurrent()
{
    static CurrentTeam current;
    return current;
}

} // namespace

CurrentTeam TeamContextSeam::currentTeam()
{
    return teamContextSeamCurrent();
}

void TeamContextSeam::setCurrentTeam(CurrentTeam team)
{
    teamContextSeamCurrent() = std::move(team);
}

void TeamContextSeam::resetForTesting()
{
    teamContextSeamCurrent() = std::nullopt;
}
