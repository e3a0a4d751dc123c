#include "models/session/team_member_permissions.h"

#include "models/model_field_rules.h"
#include "models/team_membership_view.h"
#include "utils/json_writer.h"

#include <QJsonValue>

#include <array>

namespace {

struct TeamPermissionFlagField {
    QLatin1StringView key;       // snake_case: the primary JSON key and the key hasPermission takes
    QLatin1StringView fallback;  // camelCase: the field's name, read when the primary key is absent or null
    std::optional<bool> TeamMemberPermissions::*field;
};

constexpr std::size_t kTeamPermissionFlagCount = 61;

// The camelCase key is the field's own name, so the two cannot drift apart.
#define TEAM_PERMISSION_FLAG(snake, camel) \
    TeamPermissionFlagField { QLatin1StringView(snake), QLatin1StringView(#camel), &TeamMemberPermissions::camel }

const std::array<TeamPermissionFlagField, kTeamPermissionFlagCount>& teamPermissionFlagFields()
{
    static const std::array<TeamPermissionFlagField, kTeamPermissionFlagCount> fields {{
        TEAM_PERMISSION_FLAG("ai_chat", aiChat),
        TEAM_PERMISSION_FLAG("content_management", contentManagement),
        TEAM_PERMISSION_FLAG("content_approval", contentApproval),
        TEAM_PERMISSION_FLAG("team_management", teamManagement),
        TEAM_PERMISSION_FLAG("team_view", teamView),
        TEAM_PERMISSION_FLAG("task_management", taskManagement),
        TEAM_PERMISSION_FLAG("task_view", taskView),
        TEAM_PERMISSION_FLAG("calendar_management", calendarManagement),
        TEAM_PERMISSION_FLAG("calendar_view", calendarView),
        TEAM_PERMISSION_FLAG("analytics_access", analyticsAccess),
        TEAM_PERMISSION_FLAG("analytics_export", analyticsExport),
        TEAM_PERMISSION_FLAG("analytics_view", analyticsView),
        TEAM_PERMISSION_FLAG("social_media_management", socialMediaManagement),
        TEAM_PERMISSION_FLAG("social_media_view", socialMediaView),
        TEAM_PERMISSION_FLAG("social_media_accounts_management", socialMediaAccountsManagement),
        TEAM_PERMISSION_FLAG("notes_management", notesManagement),
        TEAM_PERMISSION_FLAG("notes_view", notesView),
        TEAM_PERMISSION_FLAG("files_management", filesManagement),
        TEAM_PERMISSION_FLAG("files_view", filesView),
        TEAM_PERMISSION_FLAG("supporters_management", supportersManagement),
        TEAM_PERMISSION_FLAG("supporters_view", supportersView),
        TEAM_PERMISSION_FLAG("contacts_management", contactsManagement),
        TEAM_PERMISSION_FLAG("contacts_view", contactsView),
        TEAM_PERMISSION_FLAG("contact_lists_management", contactListsManagement),
        TEAM_PERMISSION_FLAG("contact_lists_view", contactListsView),
        TEAM_PERMISSION_FLAG("mandates_management", mandatesManagement),
        TEAM_PERMISSION_FLAG("mandates_view", mandatesView),
        TEAM_PERMISSION_FLAG("goals_management", goalsManagement),
        TEAM_PERMISSION_FLAG("goals_view", goalsView),
        TEAM_PERMISSION_FLAG("competitors_management", competitorsManagement),
        TEAM_PERMISSION_FLAG("competitors_view", competitorsView),
        TEAM_PERMISSION_FLAG("profile_view", profileView),
        TEAM_PERMISSION_FLAG("profile_manage", profileManage),
        TEAM_PERMISSION_FLAG("research_management", researchManagement),
        TEAM_PERMISSION_FLAG("research_view", researchView),
        TEAM_PERMISSION_FLAG("prompts_management", promptsManagement),
        TEAM_PERMISSION_FLAG("prompts_view", promptsView),
        TEAM_PERMISSION_FLAG("digest_view", digestView),
        TEAM_PERMISSION_FLAG("messaging_view", messagingView),
        TEAM_PERMISSION_FLAG("messaging_management", messagingManagement),
        TEAM_PERMISSION_FLAG("reviews_view", reviewsView),
        TEAM_PERMISSION_FLAG("reviews_manage", reviewsManage),
        TEAM_PERMISSION_FLAG("strategies_view", strategiesView),
        TEAM_PERMISSION_FLAG("strategies_management", strategiesManagement),
        TEAM_PERMISSION_FLAG("subjects_view", subjectsView),
        TEAM_PERMISSION_FLAG("subjects_management", subjectsManagement),
        TEAM_PERMISSION_FLAG("ads_view", adsView),
        TEAM_PERMISSION_FLAG("ads_management", adsManagement),
        TEAM_PERMISSION_FLAG("engagement_view", engagementView),
        TEAM_PERMISSION_FLAG("engagement_management", engagementManagement),
        TEAM_PERMISSION_FLAG("playbook_view", playbookView),
        TEAM_PERMISSION_FLAG("playbook_management", playbookManagement),
        TEAM_PERMISSION_FLAG("memory_view", memoryView),
        TEAM_PERMISSION_FLAG("memory_management", memoryManagement),
        TEAM_PERMISSION_FLAG("leaders_view", leadersView),
        TEAM_PERMISSION_FLAG("leader_support_view", leaderSupportView),
        TEAM_PERMISSION_FLAG("leader_support_manage", leaderSupportManage),
        TEAM_PERMISSION_FLAG("brand_kit_view", brandKitView),
        TEAM_PERMISSION_FLAG("brand_kit_management", brandKitManagement),
        TEAM_PERMISSION_FLAG("skill_usage", skillUsage),
        TEAM_PERMISSION_FLAG("skill_management", skillManagement),
    }};
    return fields;
}

#undef TEAM_PERMISSION_FLAG

static_assert(sizeof(TeamMemberPermissions) == kTeamPermissionFlagCount * sizeof(std::optional<bool>),
              "every flag needs its row in the key table");

const TeamPermissionFlagField* teamPermissionFlagFieldOf(const QString& key)
{
    for (const TeamPermissionFlagField& flag : teamPermissionFlagFields()) {
        if (key == flag.key)
            return &flag;
    }
    return nullptr;
}

} // namespace

std::optional<TeamMemberPermissions> TeamMemberPermissions::fromJson(const QJsonObject& object, QString* error)
{
    return modelFieldsRead([&object] {
        TeamMemberPermissions permissions;
        for (const TeamPermissionFlagField& flag : teamPermissionFlagFields()) {
            const bool primaryAbsent = ModelFieldRules::isAbsent(object.value(flag.key));
            permissions.*flag.field = ModelFieldRules::optBool(object, primaryAbsent ? flag.fallback : flag.key);
        }
        return permissions;
    }, error);
}

OrderedJsonObject TeamMemberPermissions::toJson() const
{
    OrderedJsonObject object;
    for (const TeamPermissionFlagField& flag : teamPermissionFlagFields()) {
        const std::optional<bool>& value = this->*flag.field;
        object.insert(QString(flag.key), value ? OrderedJsonValue(*value) : OrderedJsonValue());
    }
    return object;
}

std::optional<bool> TeamMemberPermissions::flag(const QString& key) const
{
    const TeamPermissionFlagField* flag = teamPermissionFlagFieldOf(key);
    return flag ? this->*flag->field : std::nullopt;
}

bool TeamMemberPermissions::hasPermission(const QString& key) const
{
    return flag(key).value_or(false);
}

const QStringList& TeamMemberPermissions::keys()
{
    static const QStringList all = [] {
        QStringList list;
        for (const TeamPermissionFlagField& flag : teamPermissionFlagFields())
            list.append(QString(flag.key));
        return list;
    }();
    return all;
}

namespace {

// A copy of one membership's flags behind the interface the permission checks read.
class TeamMemberFlagSet : public PermissionFlagSet {
public:
    explicit TeamMemberFlagSet(TeamMemberPermissions permissions)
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

std::shared_ptr<const PermissionFlagSet> TeamMemberPermissions::asFlagSet() const
{
    return std::make_shared<TeamMemberFlagSet>(*this);
}
