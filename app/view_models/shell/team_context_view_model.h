// For whom the signed-in user works at this moment: themselves (their own workspace, no current team) or
// a leader whose team they belong to (the current membership). One instance is a root model of every
// view tree; the router's permission guard reads the live one through TeamContextSeam.
//
//     auto* team = AppScope::of(this)->model<TeamContextViewModel>();
//     connect(team, &ChangeNotifier::changed, this, &MyView::refresh);
//     if (team->hasPermission(QStringLiteral("task_view"))) ...
//
// The choice is saved under the preference "lastLeaderId"; the session layer confirms it during its
// session read and restoreFromStorage() brings the team back after a restart. Every change of the active
// team applies the operator time zone of whoever is being worked for and reads the member's
// whole-business access (a generation counter drops late answers).
//
// `TeamContextViewModel` is a root model of every tree (`AppScope::of(this)->model<TeamContextViewModel>()`; the
// root view makes it with the tree). State: `currentLeaderId`, `currentTeam` (`SessionTeamMembership`),
// `currentPermissions`, `availableTeams`, `wholeBusinessAccess` (read from `TeamAccessService::mine()` on every
// team change, guarded by a generation counter); derived `mayGrantAccess`, `isActiveWorkspaceDemo`,
// `activePersonaLayoutId`, `hasPermission(key)`, `permissionView()` (a `CurrentTeam`). Operations (coroutines):
// `setCurrentTeam`, `clearAndNavigateToPersonal`, `holdSavedChoice`, `restoreFromStorage`; `setAvailableTeams`,
// `getLastLeaderId`. Preference "lastLeaderId". Hooks: `onActiveTeamChanged` (for the scope context, not set yet)
// and the static `stopDocumentUploads()` (for the upload queue, not set yet).
#pragma once

#include "models/session/session_context.h"
#include "models/team_membership_view.h"
#include "toolkit/change_notifier.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class TeamContextViewModel : public ChangeNotifier {
    Q_OBJECT
public:
    static constexpr const char* kLastLeaderIdKey = "lastLeaderId";

    explicit TeamContextViewModel(QObject* parent = nullptr);
    ~TeamContextViewModel() override;

    // The team context built last that is still alive (the mounted view tree's); null before any.
    static TeamContextViewModel* live();

    const std::optional<QString>& currentLeaderId() const { return currentLeaderId_; }
    const std::optional<SessionTeamMembership>& currentTeam() const { return currentTeam_; }
    const std::optional<TeamMemberPermissions>& currentPermissions() const { return currentPermissions_; }
    const std::optional<QList<SessionTeamMembership>>& availableTeams() const { return availableTeams_; }
    // None until read and whenever no team is current.
    std::optional<bool> wholeBusinessAccess() const { return wholeBusinessAccess_; }
    int accessGeneration() const { return accessGeneration_; }
    bool isRestoring() const { return restoring_; }

    // With a team: its role is "ADMIN" in any case. Without: the cached session's own-workspace flag.
    bool mayGrantAccess() const;
    bool isActiveWorkspaceDemo() const;
    std::optional<QString> activePersonaLayoutId() const;
    // The current permission set's flag; false without one (also in the own workspace).
    bool hasPermission(const QString& key) const;
    // The current team as permission checks read it (none in the own workspace).
    CurrentTeam permissionView() const;

    // Makes the membership current, saves the choice and confirms it with the session layer.
    QCoro::Task<> setCurrentTeam(QString leaderId, SessionTeamMembership membership);
    // Works for oneself from now on and forgets the saved choice; does not navigate.
    QCoro::Task<> clearAndNavigateToPersonal();
    // Works for oneself but keeps the saved choice (neither confirmed nor applied).
    QCoro::Task<> holdSavedChoice();
    // Brings back the confirmed saved choice from the cached session; nothing while a team is current
    // or another restore runs. A failure clears the restoring flag and is passed on.
    QCoro::Task<> restoreFromStorage();
    void setAvailableTeams(QList<SessionTeamMembership> teams);
    // The raw saved leader id, confirmed or not.
    QCoro::Task<std::optional<QString>> getLastLeaderId() const;

    // Run after every change of the active team (the scope context's hook); not awaited.
    std::function<void()> onActiveTeamChanged;

    // Stops every pending document upload when the team changes (set where the upload queue is wired).
    static std::function<void()>& stopDocumentUploads();

private:
    void leaveCurrentTeamFor(const std::optional<QString>& leaderId);
    void applyWorkspaceZone(const std::optional<SessionTeamMembership>& membership);
    void startAccessRead();
    QCoro::Task<> readAccess(int generation);
    void dropAccess();
    void runActiveTeamChanged();

    std::optional<QString> currentLeaderId_;
    std::optional<SessionTeamMembership> currentTeam_;
    std::optional<TeamMemberPermissions> currentPermissions_;
    std::optional<QList<SessionTeamMembership>> availableTeams_;
    std::optional<bool> wholeBusinessAccess_;
    int accessGeneration_ = 0;
    bool restoring_ = false;
};
