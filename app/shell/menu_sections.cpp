#include "shell/menu_sections.h"

#include "config/team_context_seam.h"
#include "services/auth/auth_service.h"
#include "services/file_logger.h"
#include "toolkit/error_hooks.h"
#include "state/dashboard_area_registry.h"
#include "theme/toast.h"
#include "theme/ui/elegant/dialogs/elegant_dialog.h"
#include "utils/permission_utils.h"

#include <QPointer>

namespace {

struct MenuRowEntry {
    const char* label;
    const char* route;
    const char* asset;      // nullptr: `glyph`
    char16_t glyph;
    const char* countKey;
    const char* permission;
};

MenuItem menuItemFrom(const MenuRowEntry& row)
{
    MenuItem item;
    item.label = QString::fromUtf8(row.label);
    item.route = QString::fromUtf8(row.route);
    if (row.asset)
        item.iconAsset = QString::fromLatin1(row.asset);
    else if (row.glyph)
        item.icon = QChar(row.glyph);
    if (row.countKey)
        item.countKey = QString::fromLatin1(row.countKey);
    if (row.permission)
        item.permission = QString::fromLatin1(row.permission);
    return item;
}

MenuSection menuPlainSection(const char* title, std::initializer_list<MenuRowEntry> rows)
{
    MenuSection section;
    section.title = QString::fromUtf8(title);
    for (const MenuRowEntry& row : rows)
        section.items.append(menuItemFrom(row));
    return section;
}

MenuSection menuAreaSection(const char* key, std::initializer_list<MenuRowEntry> rows, bool linked = true)
{
    const QString areaKey = QString::fromLatin1(key);
    MenuSection section;
    section.title = menuAreaSectionTitle(areaKey);
    for (const MenuRowEntry& row : rows)
        section.items.append(menuItemFrom(row));
    if (linked) {
        section.route = QStringLiteral("/insight/area.") + areaKey;
        section.areaKey = areaKey;
    }
    return section;
}

// Glyphs of the line-icon font used where a menu entry has no asset.
constexpr char16_t kMenuOngoingGlyph = 58006;
constexpr char16_t kMenuSpendingGlyph = 58796;
constexpr char16_t kMenuLeadsGlyph = 57762;
constexpr char16_t kMenuDealsGlyph = 58816;
constexpr char16_t kMenuSupportGlyph = 57601;

std::function<void(QWidget*)>& menuUploadLogsOverride()
{
    static std::function<void(QWidget*)> action;
    return action;
}

QCoro::Task<> menuUploadLogs(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    auto* loading = new ElegantLoadingController(context, QStringLiteral("Uploading logs…"));
    loading->show(); // not awaited: the dialog stays up while the upload runs
    const LogUploadOutcome outcome = co_await FileLogger::uploadLogFileToBackend();
    loading->dismiss();
    loading->dispose();
    loading->deleteLater();
    if (!context)
        co_return;
    if (outcome.ok)
        showSuccess(context, QStringLiteral("Logs uploaded"));
    else
        showError(context, QStringLiteral("Failed to upload logs"), outcome.error);
}

bool menuMayUploadLogs()
{
    const auto& user = AuthService::instance().currentUser();
    if (!user || !user->role)
        return false;
    const QString role = user->role->toUpper();
    return role == QLatin1String("ADMIN") || role == QLatin1String("DEBUG");
}

} // namespace

QString menuAreaSectionTitle(const QString& areaKey)
{
    return DashboardAreaRegistry::labelFor(areaKey).value_or(areaKey).toUpper();
}

void setMenuUploadLogsAction(std::function<void(QWidget* context)> action) { menuUploadLogsOverride() = std::move(action); }

QList<MenuSection> notificationsMenuSections()
{
    return {
        menuPlainSection("WHAT NEEDS YOU", {
            { "Notifications", "/notifications", "assets/icons/notification.svg", 0, "notificationsAll", nullptr },
            { "What got done", "/notifications/done", "assets/icons/audit.svg", 0, "doneToday", nullptr },
            { "Awaiting your approval", "/approvals", "assets/icons/post.svg", 0, "broadcastsPending", nullptr },
            { "News & Social Alerts", "/news-alerts", "assets/icons/notification.svg", 0, "feedAlertsUnread", nullptr },
        }),
        menuPlainSection("REPORTS", {
            { "Daily Reports", "/reports/by-subject", "assets/icons/audit.svg", 0, nullptr, nullptr },
            { "Goals we are pursuing", "/reports/by-goal", "assets/icons/target.svg", 0, nullptr, nullptr },
            { "Your digital Mentions", "/reports/mentions", "assets/icons/mentions.svg", 0, nullptr, "analytics_access" },
            { "Your Social Media", "/reports/social", "assets/icons/social-media.svg", 0, nullptr, "analytics_access" },
            { "Campaign Reports", "/analytics/campaigns", "assets/icons/policy.svg", 0, nullptr, "analytics_access" },
        }),
    };
}

QList<MenuSection> setupMenuSections()
{
    return {
        menuPlainSection("WHAT I KNOW ABOUT YOU", {
            { "About You", "/profile/research-context", "assets/icons/personalized.svg", 0, nullptr, "research_view" },
            { "Playbooks", "/profile/playbooks", "assets/icons/notes.svg", 0, "playbooks", "playbook_view" },
            { "Memory", "/profile/memory", "assets/icons/notes.svg", 0, nullptr, "memory_view" },
            { "What's ongoing", "/profile/memory/ongoing", nullptr, kMenuOngoingGlyph, nullptr, "memory_view" },
            { "What you run", "/profile/operates-subjects", "assets/icons/target.svg", 0, "operatesSubjects", nullptr },
        }),
        menuPlainSection("WHAT I AM WATCHING", {
            { "Your Business", "/settings/accounts", "assets/icons/account.svg", 0, nullptr, nullptr },
            { "Rest of the World", "/rest-of-the-world", "assets/icons/website.svg", 0, nullptr, nullptr },
        }),
        menuPlainSection("WHAT MATTERS TO YOU", {
            { "Goals", "/goals", "assets/icons/target.svg", 0, "goals", "goals_view" },
            { "Decisions", "/decisions", "assets/icons/automated.svg", 0, "decisions", "mandates_view" },
        }),
        menuPlainSection("WHAT I AM DOING FOR YOU", {
            { "Scheduled check-ins", "/routines", "assets/icons/calendar.svg", 0, "routines", nullptr },
            { "Flows", "/flows", "assets/icons/automated.svg", 0, "flows", nullptr },
            { "Projects", "/projects", "assets/icons/folder.svg", 0, "projects", nullptr },
        }),
        menuPlainSection("YOUR CONFIGURATIONS", {
            { "Brand Kit", "/profile/brand-kit", "assets/icons/business.svg", 0, nullptr, "brand_kit_view" },
            { "WhatsApp Templates", "/configurations/whatsapp-templates", "assets/icons/messaging.svg", 0, nullptr, "messaging_view" },
            { "Email Templates", "/configurations/email-templates", "assets/icons/email.svg", 0, nullptr, "messaging_view" },
            { "SMS Templates", "/configurations/sms-templates", "assets/icons/messaging.svg", 0, nullptr, "messaging_view" },
        }),
        menuPlainSection("A FEW TIPS FOR YOU", {
            { "Prompts", "/help/prompts", "assets/icons/magic.svg", 0, nullptr, nullptr },
            { "How-tos", "/help/howtos", "assets/icons/faq.svg", 0, nullptr, nullptr },
            { "What I can make", "/profile/what-i-make", "assets/icons/magic.svg", 0, nullptr, "skill_usage" },
        }),
    };
}

QList<MenuSection> commandCenterMenuSections()
{
    return {
        menuPlainSection("WHAT I RUN FOR YOU", {
            { "Notes", "/notes", "assets/icons/notes.svg", 0, "notes", "notes_management" },
            { "Documents", "/documents", "assets/icons/documents.svg", 0, "documents", "files_management" },
        }),
        menuAreaSection("money", {
            { "Invoices", "/invoices", "assets/icons/invoice.svg", 0, nullptr, "analytics_access" },
            { "Spending", "/spending", nullptr, kMenuSpendingGlyph, nullptr, "analytics_access" },
            { "Cash Position", "/cash-position", "assets/icons/wallet.svg", 0, nullptr, "analytics_access" },
            { "Your Cloud", "/insight/cloud.detail", "assets/icons/cloud.svg", 0, nullptr, "analytics_access" },
        }),
        menuAreaSection("sales", {
            { "Leads", "/leads", nullptr, kMenuLeadsGlyph, nullptr, "contacts_view" },
            { "Deals", "/deals", nullptr, kMenuDealsGlyph, nullptr, "contacts_view" },
        }),
        menuAreaSection("customers", {
            { "Customers", "/customers", "assets/icons/contact.svg", 0, nullptr, "contacts_view" },
            { "Contacts", "/contacts", "assets/icons/contacts.svg", 0, "contacts", "contacts_view" },
            { "Support", "/tickets", nullptr, kMenuSupportGlyph, nullptr, "contacts_view" },
        }, false),
        menuAreaSection("messaging", {
            { "Messaging", "/messaging", "assets/icons/messaging.svg", 0, nullptr, nullptr },
            { "Emails", "/emails", "assets/icons/email.svg", 0, nullptr, "messaging_view" },
        }),
        menuAreaSection("reputation", {
            { "Reviews", "/reviews", "assets/icons/star.svg", 0, nullptr, "reviews_view" },
            { "Mentions", "/mentions/current", "assets/icons/mentions.svg", 0, nullptr, "analytics_access" },
        }),
        menuAreaSection("marketing", {
            { "Social Accounts", "/your-activity", "assets/icons/activity.svg", 0, nullptr, nullptr },
            { "Social Analytics", "/analytics", "assets/icons/analytics.svg", 0, nullptr, "analytics_access" },
            { "My Broadcasts", "/broadcast/activity", "assets/icons/post.svg", 0, nullptr, nullptr },
            { "Ads", "/ads", "assets/icons/campaign.svg", 0, nullptr, "ads_view" },
        }),
        menuAreaSection("ops", {
            { "Tasks", "/tasks", "assets/icons/tasks.svg", 0, "tasks", "task_view" },
            { "Calendar", "/calendar", "assets/icons/calendar.svg", 0, nullptr, "calendar_view" },
            { "People", "/team", "assets/icons/team.svg", 0, "team", "team_view" },
            { "Supporters", "/my-supporters", "assets/icons/supporter.svg", 0, "supporters", "supporters_view" },
        }),
        menuAreaSection("market", {
            { "News & Social Media", "/updates", "assets/icons/updates.svg", 0, nullptr, nullptr },
            { "Leaders", "/my-leaders", "assets/icons/crown.svg", 0, "leaders", "leader_support_view" },
            { "Competitors", "/profile/competitors", "assets/icons/target.svg", 0, nullptr, nullptr },
        }),
    };
}

QList<MenuSection> settingsMenuSections()
{
    MenuSection diagnostics;
    diagnostics.title = QStringLiteral("DIAGNOSTICS");
    if (menuMayUploadLogs()) {
        MenuItem upload = menuItemFrom({ "Upload Logs", "/settings/diagnostics/upload-logs", "assets/icons/export.svg", 0, nullptr, nullptr });
        upload.onTap = [](QWidget* context) {
            if (const auto& action = menuUploadLogsOverride()) {
                action(context);
                return;
            }
            ErrorHooks::guardDetached(menuUploadLogs(QPointer<QWidget>(context)));
        };
        diagnostics.items.append(upload);
    }
    diagnostics.items.append(menuItemFrom({ "Copy IDs", "/settings/diagnostics/copy", "assets/icons/version.svg", 0, nullptr, nullptr }));
    return {
        menuPlainSection("ACCOUNT", {
            { "Sign-in options", "/settings/sign-in-options", "assets/icons/password.svg", 0, nullptr, nullptr },
            { "Notification settings", "/settings/notifications", "assets/icons/notification.svg", 0, nullptr, nullptr },
            { "AI and your data", "/settings/ai-and-your-data", "assets/icons/privacy.svg", 0, nullptr, nullptr },
            { "Time zone & currency", "/settings/region", "assets/icons/settings.svg", 0, nullptr, "profile_view" },
            { "Defaults", "/settings/defaults", "assets/icons/settings.svg", 0, nullptr, nullptr },
        }),
        diagnostics,
        menuPlainSection("SYSTEM", {
            { "Theme", "/settings/theme", "assets/icons/settings.svg", 0, nullptr, nullptr },
        }),
        menuPlainSection("SUPPORT", {
            { "Contact us", "/settings/contact", "assets/icons/help.svg", 0, nullptr, nullptr },
        }),
    };
}

QList<MenuSection> filterMenuSectionsByPermission(const CurrentTeam& team, const QList<MenuSection>& sections)
{
    QList<MenuSection> kept;
    for (const MenuSection& section : sections) {
        MenuSection copy = section;
        copy.items.clear();
        for (const MenuItem& item : section.items)
            if (!item.permission || PermissionUtils::hasPermission(team, *item.permission))
                copy.items.append(item);
        if (!copy.items.isEmpty())
            kept.append(std::move(copy));
    }
    return kept;
}

QList<MenuSection> filterMenuSectionsByPermission(const QWidget* context, const QList<MenuSection>& sections)
{
    Q_UNUSED(context);
    return filterMenuSectionsByPermission(TeamContextSeam::currentTeam(), sections);
}
