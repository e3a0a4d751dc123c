#include "pages/account/command_centre_menu.h"

#include "state/dashboard_area_registry.h"
#include "utils/permission_utils.h"

namespace {

// Icon-font glyphs of the menu rows.
constexpr char16_t kMenuNotesGlyph = 0xE31F;
constexpr char16_t kMenuFilesGlyph = 0xE041;
constexpr char16_t kMenuMoneyGlyph = 0xE417;
constexpr char16_t kMenuPeopleGlyph = 0xE469;
constexpr char16_t kMenuMessageGlyph = 0xE116;
constexpr char16_t kMenuMailGlyph = 0xE10F;
constexpr char16_t kMenuStarGlyph = 0xE0F2;
constexpr char16_t kMenuBroadcastGlyph = 0xE235;
constexpr char16_t kMenuTaskGlyph = 0xE06C;
constexpr char16_t kMenuCalendarGlyph = 0xE304;
constexpr char16_t kMenuWatchGlyph = 0xE0BA;
constexpr char16_t kMenuSearchGlyph = 0xE151;

MenuItem menuItem(const char* label, const char* route, char16_t glyph, const char* countKey, const char* permission)
{
    MenuItem item;
    item.label = QString::fromUtf8(label);
    item.route = QString::fromLatin1(route);
    item.glyph = QChar(glyph);
    if (countKey)
        item.countKey = QString::fromLatin1(countKey);
    if (permission)
        item.permission = QString::fromLatin1(permission);
    return item;
}

MenuSection areaSection(const char* id, QList<MenuItem> items, bool linked = true)
{
    const QString areaId = QString::fromLatin1(id);
    MenuSection section;
    section.title = DashboardAreaRegistry::labelFor(areaId).value_or(areaId).toUpper();
    section.items = std::move(items);
    if (linked) {
        section.areaId = areaId;
        section.link = QStringLiteral("/insight/area.") + areaId;
    }
    return section;
}

} // namespace

QList<MenuSection> commandCenterMenuSections()
{
    MenuSection run;
    run.title = QStringLiteral("WHAT I RUN FOR YOU");
    run.items = {
        menuItem("Notes", "/notes", kMenuNotesGlyph, "notes", "notes_management"),
        menuItem("Documents", "/documents", kMenuFilesGlyph, "documents", "files_management"),
    };
    return {
        run,
        areaSection("money", {
            menuItem("Invoices", "/invoices", kMenuMoneyGlyph, nullptr, "analytics_access"),
            menuItem("Spending", "/spending", kMenuMoneyGlyph, nullptr, "analytics_access"),
            menuItem("Cash Position", "/cash-position", kMenuMoneyGlyph, nullptr, "analytics_access"),
            menuItem("Your Cloud", "/insight/cloud.detail", kMenuFilesGlyph, nullptr, "analytics_access"),
        }),
        areaSection("sales", {
            menuItem("Leads", "/leads", kMenuPeopleGlyph, nullptr, "contacts_view"),
            menuItem("Deals", "/deals", kMenuMoneyGlyph, nullptr, "contacts_view"),
        }),
        areaSection("customers", {
            menuItem("Customers", "/customers", kMenuPeopleGlyph, nullptr, "contacts_view"),
            menuItem("Contacts", "/contacts", kMenuPeopleGlyph, "contacts", "contacts_view"),
            menuItem("Support", "/tickets", kMenuMessageGlyph, nullptr, "contacts_view"),
        }, false),
        areaSection("messaging", {
            menuItem("Messaging", "/messaging", kMenuMessageGlyph, nullptr, nullptr),
            menuItem("Emails", "/emails", kMenuMailGlyph, nullptr, "messaging_view"),
        }),
        areaSection("reputation", {
            menuItem("Reviews", "/reviews", kMenuStarGlyph, nullptr, "reviews_view"),
            menuItem("Mentions", "/mentions/current", kMenuWatchGlyph, nullptr, "analytics_access"),
        }),
        areaSection("marketing", {
            menuItem("Social Accounts", "/your-activity", kMenuBroadcastGlyph, nullptr, nullptr),
            menuItem("Social Analytics", "/analytics", kMenuWatchGlyph, nullptr, "analytics_access"),
            menuItem("My Broadcasts", "/broadcast/activity", kMenuBroadcastGlyph, nullptr, nullptr),
            menuItem("Ads", "/ads", kMenuBroadcastGlyph, nullptr, "ads_view"),
        }),
        areaSection("ops", {
            menuItem("Tasks", "/tasks", kMenuTaskGlyph, "tasks", "task_view"),
            menuItem("Calendar", "/calendar", kMenuCalendarGlyph, nullptr, "calendar_view"),
            menuItem("People", "/team", kMenuPeopleGlyph, "team", "team_view"),
            menuItem("Supporters", "/my-supporters", kMenuPeopleGlyph, "supporters", "supporters_view"),
        }),
        areaSection("market", {
            menuItem("News & Social Media", "/updates", kMenuSearchGlyph, nullptr, nullptr),
            menuItem("Leaders", "/my-leaders", kMenuPeopleGlyph, "leaders", "leader_support_view"),
            menuItem("Competitors", "/profile/competitors", kMenuWatchGlyph, nullptr, nullptr),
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
            kept.append(copy);
    }
    return kept;
}
