#include "view_models/shell/team_context_view_model.h"

#include "services/auth/auth_service.h"
#include "services/team_access_service.h"
#include "toolkit/error_hooks.h"
#include "toolkit/log_categories.h"
#include "toolkit/preferences.h"
#include "utils/operator_zone.h"

#include <QDebug>
#include <QPointer>

namespace {

QPointer<TeamContextViewModel>& teamContextLive()
{
    static QPointer<TeamContextViewModel> live;
    return live;
}

QString teamContextLeaderKey()
{
    return QString::fromLatin1(TeamContextViewModel::kLastLeaderIdKey);
}

} // namespace

TeamContextViewModel::TeamContextViewModel(QObject* parent)
    : ChangeNotifier(parent)
{
    teamContextLive() = this;
}

TeamContextViewModel::~TeamContextViewModel() = default;

TeamContextViewModel* TeamContextViewModel::live()
{
    return teamContextLive().data();
}

std::function<void()>& TeamContextViewModel::stopDocumentUploads()
{
    static std::function<void()> stop;
    return stop;
}

bool TeamContextViewModel::mayGrantAccess() const
{
    if (currentTeam_)
        return currentTeam_->role.toUpper() == QLatin1String("ADMIN");
    const auto& session = AuthService::instance().cachedSessionContext();
    return session && session->hasOwnWorkspace;
}

bool TeamContextViewModel::isActiveWorkspaceDemo() const
{
    if (currentTeam_)
        return currentTeam_->leaderIsDemoAccount;
    const auto& session = AuthService::instance().cachedSessionContext();
    return session && session->isDemoAccount;
}

std::optional<QString> TeamContextViewModel::activePersonaLayoutId() const
{
    if (currentTeam_)
        return currentTeam_->leaderPersonaLayoutId;
    const auto& session = AuthService::instance().cachedSessionContext();
    return session ? session->personaLayoutId : std::nullopt;
}

bool TeamContextViewModel::hasPermission(const QString& key) const
{
    return currentPermissions_ && currentPermissions_->hasPermission(key);
}

CurrentTeam TeamContextViewModel::permissionView() const
{
    if (!currentTeam_)
        return std::nullopt;
    return TeamMembershipView {currentLeaderId_.value_or(currentTeam_->leaderId), currentTeam_->leaderName,
                               currentPermissions_.value_or(TeamMemberPermissions {}).asFlagSet()};
}

void TeamContextViewModel::leaveCurrentTeamFor(const std::optional<QString>& leaderId)
{
    if (leaderId == currentLeaderId_)
        return;
    if (const auto& stop = stopDocumentUploads())
        stop();
}

void TeamContextViewModel::applyWorkspaceZone(const std::optional<SessionTeamMembership>& membership)
{
    std::optional<QString> zone;
    std::optional<bool> zoneSet;
    if (membership) {
        zone = membership->timezone;
        zoneSet = membership->timezoneSet;
    } else if (const auto& session = AuthService::instance().cachedSessionContext()) {
        zone = session->timezone;
        zoneSet = session->timezoneSet;
    }
    if (!zoneSet)
        OperatorZone::instance().reset();
    else
        OperatorZone::instance().applySession(zone, *zoneSet);
}

void TeamContextViewModel::startAccessRead()
{
    ++accessGeneration_;
    wholeBusinessAccess_.reset();
    if (!currentTeam_)
        return;
    ErrorHooks::guardDetached(readAccess(accessGeneration_));
}

QCoro::Task<> TeamContextViewModel::readAccess(int generation)
{
    QPointer<TeamContextViewModel> self(this);
    const std::optional<MyAccess> access = co_await TeamAccessService::mine();
    if (!self || self->accessGeneration_ != generation || !self->currentTeam_)
        co_return;
    self->wholeBusinessAccess_ = access ? std::optional<bool>(access->wholeBusiness) : std::nullopt;
    self->notifyListeners();
}

void TeamContextViewModel::dropAccess()
{
    ++accessGeneration_;
    wholeBusinessAccess_.reset();
}

void TeamContextViewModel::runActiveTeamChanged()
{
    if (onActiveTeamChanged)
        onActiveTeamChanged();
}

QCoro::Task<> TeamContextViewModel::setCurrentTeam(QString leaderId, SessionTeamMembership membership)
{
    leaveCurrentTeamFor(leaderId);
    currentLeaderId_ = leaderId;
    currentTeam_ = membership;
    currentPermissions_ = membership.permissions;
    Preferences::instance().setString(teamContextLeaderKey(), leaderId);
    AuthService::instance().markDelegationConfirmed();
    applyWorkspaceZone(membership);
    qCDebug(lcShell).noquote() << QStringLiteral("[TeamContext] Set current team: %1 (%2)").arg(leaderId, membership.leaderName);
    startAccessRead();
    notifyListeners();
    runActiveTeamChanged();
    co_return;
}

QCoro::Task<> TeamContextViewModel::clearAndNavigateToPersonal()
{
    leaveCurrentTeamFor(std::nullopt);
    currentLeaderId_.reset();
    currentTeam_.reset();
    currentPermissions_.reset();
    dropAccess();
    Preferences::instance().remove(teamContextLeaderKey());
    applyWorkspaceZone(std::nullopt);
    qCDebug(lcShell).noquote() << QStringLiteral("[TeamContext] Switched to personal account");
    notifyListeners();
    runActiveTeamChanged();
    co_return;
}

QCoro::Task<> TeamContextViewModel::holdSavedChoice()
{
    leaveCurrentTeamFor(std::nullopt);
    AuthService::instance().holdSavedDelegation();
    currentLeaderId_.reset();
    currentTeam_.reset();
    currentPermissions_.reset();
    dropAccess();
    applyWorkspaceZone(std::nullopt);
    notifyListeners();
    runActiveTeamChanged();
    co_return;
}

QCoro::Task<> TeamContextViewModel::restoreFromStorage()
{
    if (restoring_ || currentLeaderId_)
        co_return;
    restoring_ = true;
    try {
        const std::optional<QString> confirmed = AuthService::instance().confirmedLeaderId();
        const auto& session = AuthService::instance().cachedSessionContext();
        const std::optional<QList<SessionTeamMembership>> memberships =
            session ? session->teamMemberships : std::nullopt;
        if (memberships && !memberships->isEmpty())
            availableTeams_ = *memberships;
        if (confirmed && !confirmed->isEmpty() && memberships) {
            std::optional<SessionTeamMembership> found;
            for (const SessionTeamMembership& membership : *memberships) {
                if (membership.leaderId == *confirmed) {
                    found = membership;
                    break;
                }
            }
            if (!found) {
                Preferences::instance().remove(teamContextLeaderKey());
                qCDebug(lcShell).noquote() << QStringLiteral("[TeamContext] Cleared stale lastLeaderId: ") + *confirmed;
            } else {
                currentLeaderId_ = *confirmed;
                currentTeam_ = *found;
                currentPermissions_ = found->permissions;
                qCDebug(lcShell).noquote() << QStringLiteral("[TeamContext] Restored from storage: %1 (%2)").arg(*confirmed, found->leaderName);
                applyWorkspaceZone(*found);
                startAccessRead();
            }
        }
    } catch (...) {
        restoring_ = false;
        throw;
    }
    notifyListeners();
    restoring_ = false;
}

void TeamContextViewModel::setAvailableTeams(QList<SessionTeamMembership> teams)
{
    qCDebug(lcShell).noquote() << QStringLiteral("[TeamContext] Available teams set: ") + QString::number(teams.size());
    availableTeams_ = std::move(teams);
    notifyListeners();
}

QCoro::Task<std::optional<QString>> TeamContextViewModel::getLastLeaderId() const
{
    co_return Preferences::instance().string(teamContextLeaderKey());
}
