#include "config/team_context_seam.h"

#include "view_models/shell/team_context_view_model.h"

namespace {

std::optional<CurrentTeam>& teamContextSeamPinned()
{
    static std::optional<CurrentTeam> pinned;
    return pinned;
}

} // namespace

CurrentTeam TeamContextSeam::currentTeam()
{
    if (teamContextSeamPinned())
        return *teamContextSeamPinned();
    if (const TeamContextViewModel* context = TeamContextViewModel::live())
        return context->permissionView();
    return std::nullopt;
}

void TeamContextSeam::setCurrentTeam(CurrentTeam team)
{
    teamContextSeamPinned() = std::move(team);
}

void TeamContextSeam::resetForTesting()
{
    teamContextSeamPinned().reset();
}
