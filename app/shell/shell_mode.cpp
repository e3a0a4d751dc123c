#include "shell/shell_mode.h"

#include <QHash>

namespace {

QStringList shellModePrefixList(ShellMode mode)
{
    switch (mode) {
    case ShellMode::Dashboard:
        return { "/dashboard" };
    case ShellMode::Conversation:
        return { "/unified-home", "/conversation", "/chat", "/chat-home", "/team-member-home", "/supporter-home", "/speech" };
    case ShellMode::Notifications:
        return { "/notifications", "/approvals", "/news-alerts", "/pending-action", "/pending-actions", "/reports",
                 "/analytics/campaigns" };
    case ShellMode::Setup:
        return { "/profile", "/help", "/onboarding", "/decisions", "/goals", "/input-streams", "/subjects", "/routines",
                 "/flows", "/projects", "/settings/accounts", "/rest-of-the-world", "/settings/screen-awareness",
                 "/configurations", "/cameras" };
    case ShellMode::CommandCenter:
        return { "/ccc", "/office", "/tasks", "/team", "/calendar", "/content", "/analytics", "/audit", "/mentions",
                 "/automation", "/notes", "/documents", "/digests", "/digest", "/broadcast", "/your-activity",
                 "/associates", "/my-leaders", "/my-supporters", "/contacts", "/contact-lists", "/leads", "/deals",
                 "/invoices", "/cash-position", "/spending", "/customers", "/bookings", "/tickets", "/messaging",
                 "/emails", "/updates", "/my-orlo-card", "/reviews", "/ads", "/insight" };
    case ShellMode::Settings:
        return { "/settings", "/delete-account" };
    case ShellMode::Scope:
        return { "/scope" };
    }
    return {};
}

} // namespace

const QStringList& ShellModes::prefixesOf(ShellMode mode)
{
    static const QHash<int, QStringList> table = [] {
        QHash<int, QStringList> all;
        for (ShellMode each : allShellModes())
            all.insert(static_cast<int>(each), shellModePrefixList(each));
        return all;
    }();
    static const QStringList none;
    const auto found = table.constFind(static_cast<int>(mode));
    return found == table.constEnd() ? none : *found;
}

bool ShellModes::isUnderPrefix(const QString& path, const QString& prefix)
{
    if (!path.startsWith(prefix))
        return false;
    return path.size() == prefix.size() || path.at(prefix.size()) == QLatin1Char('/');
}

std::optional<ShellMode> ShellModes::modeForPath(const QString& path)
{
    for (ShellMode mode : allShellModes())
        for (const QString& prefix : prefixesOf(mode))
            if (isUnderPrefix(path, prefix))
                return mode;
    return std::nullopt;
}
