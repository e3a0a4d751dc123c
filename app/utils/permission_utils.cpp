#include "utils/permission_utils.h"

#include "toolkit/frame_scheduler.h"
#include "toolkit/log_categories.h"

#include <QDebug>
#include <QPointer>

const QString PermissionUtils::kRefusedToastTitle = QStringLiteral("Not open to you");
const QString PermissionUtils::kRefusedToastMessage =
    QStringLiteral("That isn't open to you here. Ask the account owner if you need it.");

namespace {

struct RoutePermission {
    const char* prefix;
    const char* permission;
};

// Order matters: the first entry whose prefix covers a path decides.
constexpr RoutePermission kRoutePermissions[] = {
    { "/tasks", "task_view" },
    { "/calendar", "calendar_view" },
    { "/analytics", "analytics_access" },
    { "/audit", "analytics_access" },
    { "/team", "team_view" },
    { "/notes", "notes_management" },
    { "/contacts", "contacts_view" },
    { "/content", "content_management" },
    { "/updates", "social_media_view" },
    { "/digests", "content_management" },
    { "/digest", "content_management" },
    { "/decisions", "mandates_view" },
    { "/documents", "files_management" },
    { "/conversation", "ai_chat" },
    { "/chat", "ai_chat" },
    { "/my-leaders", "leader_support_view" },
    { "/goals", "goals_view" },
    { "/profile/brand-kit", "brand_kit_view" },
    { "/profile/what-i-make", "skill_usage" },
    { "/configurations/whatsapp-templates", "messaging_view" },
    { "/configurations/email-templates", "messaging_view" },
    { "/configurations/sms-templates", "messaging_view" },
};

constexpr const char* kCountedPermissions[] = {
    "content_management", "content_approval",   "team_management",     "team_view",
    "task_management",    "task_view",          "calendar_management", "calendar_view",
    "analytics_export",   "analytics_view",     "social_media_management", "social_media_view",
    "notes_management",   "files_management",   "goals_management",    "goals_view",
};

} // namespace

bool PermissionUtils::hasPermission(const CurrentTeam& team, const QString& key)
{
    qCDebug(lcService).noquote() << QStringLiteral("[PermissionUtils] hasPermission(%1): teamContext=%2, currentTeam=%3")
                              .arg(key, team ? QStringLiteral("team") : QStringLiteral("none"),
                                   team ? team->leaderName : QStringLiteral("null"));
    if (!team) {
        qCDebug(lcService).noquote() << "[PermissionUtils] No team context, returning true";
        return true;
    }
    const bool granted = team->permissions && team->permissions->hasPermission(key);
    qCDebug(lcService).noquote() << QStringLiteral("[PermissionUtils] teamContext.hasPermission(%1) = %2")
                              .arg(key, granted ? QStringLiteral("true") : QStringLiteral("false"));
    qCDebug(lcService).noquote() << QStringLiteral("[PermissionUtils] Available permissions: ")
            + (team->permissions ? team->permissions->grantedKeys().join(QStringLiteral(", ")) : QString());
    return granted;
}

std::optional<QString> PermissionUtils::getRequiredPermission(const QString& route)
{
    qsizetype cut = route.size();
    for (QChar stop : { QLatin1Char('?'), QLatin1Char('#') }) {
        const qsizetype at = route.indexOf(stop);
        if (at >= 0 && at < cut)
            cut = at;
    }
    const QStringView path = QStringView(route).left(cut);

    for (const RoutePermission& entry : kRoutePermissions) {
        if (path == QLatin1StringView(entry.prefix))
            return QString::fromLatin1(entry.permission);
    }
    for (const RoutePermission& entry : kRoutePermissions) {
        const QLatin1StringView prefix(entry.prefix);
        if (path.startsWith(prefix) && path.size() > prefix.size() && path.at(prefix.size()) == QLatin1Char('/'))
            return QString::fromLatin1(entry.permission);
    }
    return std::nullopt;
}

bool PermissionUtils::canAccessRoute(const CurrentTeam& team, const QString& route)
{
    const std::optional<QString> required = getRequiredPermission(route);
    return !required || hasPermission(team, *required);
}

RoutePermissionDecision PermissionUtils::decideRoute(const CurrentTeam& team, const QString& route,
                                                     const QString& homeRoute)
{
    if (!isTeamMember(team))
        return {};
    const std::optional<QString> required = getRequiredPermission(route);
    if (!required || hasPermission(team, *required))
        return {};
    return RoutePermissionDecision { homeRoute, true };
}

RoutePermissionGuard PermissionUtils::routeGuard(QObject* context, std::function<CurrentTeam()> currentTeam,
                                          std::function<QString()> homeRoute, std::function<void()> showRefusedToast)
{
    return [context = QPointer<QObject>(context), currentTeam = std::move(currentTeam), homeRoute = std::move(homeRoute),
            showRefusedToast = std::move(showRefusedToast)](const QString& routeKey) -> std::optional<QString> {
        const CurrentTeam team = currentTeam ? currentTeam() : std::nullopt;
        if (!isTeamMember(team))
            return std::nullopt;
        const RoutePermissionDecision decision = decideRoute(team, routeKey, homeRoute ? homeRoute() : QStringLiteral("/login"));
        if (decision.showRefusedToast && context && showRefusedToast)
            FrameScheduler::afterFrame(context, showRefusedToast);
        return decision.redirectTo;
    };
}

QString PermissionUtils::getRoleDisplayName(const QString& role)
{
    const QString upper = role.toUpper();
    if (upper == u"ADMIN")
        return QStringLiteral("Administrator");
    if (upper == u"MEMBER")
        return QStringLiteral("Member");
    if (upper == u"VIEWER")
        return QStringLiteral("Viewer");
    return role;
}

int PermissionUtils::countEnabledPermissions(const PermissionFlagSet& flags)
{
    int count = 0;
    for (const char* key : kCountedPermissions) {
        if (flags.hasPermission(QString::fromLatin1(key)))
            ++count;
    }
    return count;
}
