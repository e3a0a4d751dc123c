// The client of the team-member endpoints: the paged member list, one member's details, access summaries
// in batches, the members as users for assignee pickers (cached for 300 s), and the member edits.
//
//     const PaginatedResponse<TeamMember> page = co_await TeamService::getTeamMembers({.page = 1, .limit = 100});
//     const auto users = co_await TeamService::getTeamMembersAsUsers();   // nothing on failure
//
// Every request goes through the shared HTTP client, so its own failure handling (token refresh, the
// general error toast) runs as well. Answers are the {"status", "data"} envelope; only "success" counts.
#pragma once

#include "models/pagination.h"
#include "models/session/user.h"
#include "models/team_member.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class TeamService {
public:
    TeamService() = delete;

    // The data-cache key of the members-as-users list, and its maximum age.
    static const QString kMembersCacheKey;  // "team_members_raw"
    static constexpr qint64 kMembersCacheMaxAgeSeconds = 300;
    // The most ids one batch request carries.
    static constexpr int kBatchSize = 50;

    // GET /teams/members?page=..&limit=... Throws on failure (HttpFailure; ServiceStateError "Failed to
    // fetch team members: unexpected response", or the reason a member or the paging did not read).
    static QCoro::Task<PaginatedResponse<TeamMember>> getTeamMembers(PaginationParams request);
    // GET /teams/members/<user id>: the `data` object, or nothing on any failure.
    static QCoro::Task<std::optional<QJsonObject>> getTeamMemberDetails(QString userId);
    // POST /teams/members/batch {"ids": [...]} in slices of 50, one after another; the summaries in
    // request order. Throws ServiceStateError "Failed to fetch team member details" for a slice whose
    // answer is not a success (what earlier slices gave is dropped), and HttpFailure as it comes.
    static QCoro::Task<QList<TeamMemberAccess>> getTeamMemberDetailsBatch(QStringList userIds);
    // The members as users (id = userId), from the data cache when it holds a list younger than 300 s
    // (refreshed in the background), else fetched and stored. Nothing on failure; a failed read is never
    // stored.
    static QCoro::Task<std::optional<QList<User>>> getTeamMembersAsUsers();

    // PATCH /teams/members/<user id> {"role"[, "introduction"][, "responsibilities"]}; true on success.
    static QCoro::Task<bool> updateMemberProfile(QString userId, QString role, std::optional<QString> introduction = std::nullopt,
                                                 std::optional<QString> responsibilities = std::nullopt);
    // PATCH /teams/members/<user id>/permissions {"permissions": {key: bool}}; true on success.
    static QCoro::Task<bool> updateMemberPermissions(QString userId, QList<std::pair<QString, bool>> permissions);
    // DELETE /teams/members/<user id>; true on success.
    static QCoro::Task<bool> removeTeamMember(QString userId);
};
