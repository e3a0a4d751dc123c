// The 61 permission flags of one team membership. Each flag is unset (null), true or false: unset and
// false grant the same (nothing), but a record written back keeps the difference. The session reads every
// membership's flags with it, and every screen asks hasPermission() with a snake_case key.
//
//     TeamMemberPermissions flags {.taskView = true};
//     flags.hasPermission("task_view");   // true; "taskView", "" and unknown keys give false
//
// `TeamMemberPermissions`: 61 `std::optional<bool>` fields (build with designated initializers, `{.taskView =
// true}`); `fromJson` reads the snake_case key, then the camelCase one, and fails on a non-boolean; `toJson` writes
// all 61 snake_case keys, nulls kept; `hasPermission(key)` only for exact snake_case keys. `TeamMember`,
// `TeamMemberAccess`: `models/team_member.h`.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class OrderedJsonObject;
class PermissionFlagSet;

struct TeamMemberPermissions {
    std::optional<bool> aiChat {};
    std::optional<bool> contentManagement {};
    std::optional<bool> contentApproval {};
    std::optional<bool> teamManagement {};
    std::optional<bool> teamView {};
    std::optional<bool> taskManagement {};
    std::optional<bool> taskView {};
    std::optional<bool> calendarManagement {};
    std::optional<bool> calendarView {};
    std::optional<bool> analyticsAccess {};
    std::optional<bool> analyticsExport {};
    std::optional<bool> analyticsView {};
    std::optional<bool> socialMediaManagement {};
    std::optional<bool> socialMediaView {};
    std::optional<bool> socialMediaAccountsManagement {};
    std::optional<bool> notesManagement {};
    std::optional<bool> notesView {};
    std::optional<bool> filesManagement {};
    std::optional<bool> filesView {};
    std::optional<bool> supportersManagement {};
    std::optional<bool> supportersView {};
    std::optional<bool> contactsManagement {};
    std::optional<bool> contactsView {};
    std::optional<bool> contactListsManagement {};
    std::optional<bool> contactListsView {};
    std::optional<bool> mandatesManagement {};
    std::optional<bool> mandatesView {};
    std::optional<bool> goalsManagement {};
    std::optional<bool> goalsView {};
    std::optional<bool> competitorsManagement {};
    std::optional<bool> competitorsView {};
    std::optional<bool> profileView {};
    std::optional<bool> profileManage {};
    std::optional<bool> researchManagement {};
    std::optional<bool> researchView {};
    std::optional<bool> promptsManagement {};
    std::optional<bool> promptsView {};
    std::optional<bool> digestView {};
    std::optional<bool> messagingView {};
    std::optional<bool> messagingManagement {};
    std::optional<bool> reviewsView {};
    std::optional<bool> reviewsManage {};
    std::optional<bool> strategiesView {};
    std::optional<bool> strategiesManagement {};
    std::optional<bool> subjectsView {};
    std::optional<bool> subjectsManagement {};
    std::optional<bool> adsView {};
    std::optional<bool> adsManagement {};
    std::optional<bool> engagementView {};
    std::optional<bool> engagementManagement {};
    std::optional<bool> playbookView {};
    std::optional<bool> playbookManagement {};
    std::optional<bool> memoryView {};
    std::optional<bool> memoryManagement {};
    std::optional<bool> leadersView {};
    std::optional<bool> leaderSupportView {};
    std::optional<bool> leaderSupportManage {};
    std::optional<bool> brandKitView {};
    std::optional<bool> brandKitManagement {};
    std::optional<bool> skillUsage {};
    std::optional<bool> skillManagement {};

    // Reads the `permissions` object of a membership. For each flag the snake_case key is read first;
    // when it is absent or null the camelCase key is read instead. A value that is neither a boolean nor
    // null fails the whole read (nothing, and the reason in `error`).
    static std::optional<TeamMemberPermissions> fromJson(const QJsonObject& object, QString* error = nullptr);
    // All 61 snake_case keys in declaration order, unset flags as null. camelCase keys are never written.
    OrderedJsonObject toJson() const;

    // True only when `key` is exactly one of the 61 snake_case keys and that flag is true.
    bool hasPermission(const QString& key) const;
    // The flag of a snake_case key as it stands; nothing for unset flags and unknown keys.
    std::optional<bool> flag(const QString& key) const;

    // The 61 snake_case keys in declaration order.
    static const QStringList& keys();

    // These flags as the permission checks read them (a copy: later changes to this record do not show).
    std::shared_ptr<const PermissionFlagSet> asFlagSet() const;

    bool operator==(const TeamMemberPermissions&) const = default;
};
