#include "config/team_context_seam.h"

#include "models/session/session_context.h"
#include "services/auth/auth_service.h"

namespace {

std::optional<CurrentTeam>& teamContextSeamExplicit()
{
    static std::optional<CurrentTeam> current;
    return current;
}

class SessionPermissionFlags : public PermissionFlagSet {
public:
    explicit SessionPermissionFlags(TeamMemberPermissions permissions)
        : permissions_(std::move(permissions))
    {
    }
    bool hasPermission(const QString& key) const override { return permissions_.hasPermission(key); }
    QStringList grantedKeys() const override
    {
        QStringList granted;
        for (const QString& key : TeamMemberPermissions::keys()) {
            if (permissions_.hasPermission(key))
                granted.append(key);
        }
        return granted;
    }

private:
    TeamMemberPermissions permissions_;
};

} // namespace

CurrentTeam TeamContextSeam::currentTeam()
{
    if (teamContextSeamExplicit())
        return *teamContextSeamExplicit();
    const AuthService& auth = AuthService::instance();
    return fromSession(auth.cachedSessionContext(), auth.confirmedLeaderId());
}

void TeamContextSeam::setCurrentTeam(CurrentTeam team)
{
    teamContextSeamExplicit() = std::move(team);
}

CurrentTeam TeamContextSeam::fromSession(const std::optional<SessionContext>& session,
                                         const std::optional<QString>& leaderId)
{
    if (!session || !leaderId)
        return std::nullopt;
    for (const SessionTeamMembership& membership : session->openMemberships()) {
        if (membership.leaderId == *leaderId)
            return TeamMembershipView {membership.leaderId, membership.leaderName,
                                       std::make_shared<SessionPermissionFlags>(membership.permissions)};
    }
    return std::nullopt;
}

void TeamContextSeam::resetForTesting()
{
    teamContextSeamExplicit().reset();
}
