// The shell's menus: titled sections of page entries for the notifications, setup, command-centre and
// settings columns (and the pages that show the same menus), and the permission filter that hides the
// entries the current team membership may not use. Every call builds the lists anew, so they follow the
// signed-in user and the current dashboard area labels.
//
// Menus: `MenuSection{title, items, route, areaKey}`, `MenuItem{label, route, iconAsset, icon, countKey,
// permission, onTap(QWidget*)}`; `notificationsMenuSections()`, `setupMenuSections()`,
// `commandCenterMenuSections()`, `settingsMenuSections()` build new lists on every call (area headings from
// `DashboardAreaRegistry`, "Upload Logs" only for roles ADMIN/DEBUG). `filterMenuSectionsByPermission(team |
// context, sections)`; the context form reads `TeamContextSeam::currentTeam()`. `setMenuUploadLogsAction` replaces
// the upload entry's action (tests); the default shows the loading dialog "Uploading logs…", uploads through
// `FileLogger` and toasts "Logs uploaded" / "Failed to upload logs".
#pragma once

#include "models/team_membership_view.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct MenuItem {
    QString label;
    QString route;                            // also the key of the selection rule; may carry a query
    std::optional<QString> iconAsset;         // vector icon asset, drawn tinted
    std::optional<QChar> icon;                // icon-font glyph, used when there is no asset
    std::optional<QString> countKey;          // key of the menu count shown beside the entry
    std::optional<QString> permission;        // none: always shown
    std::function<void(QWidget* context)> onTap; // replaces navigation to `route` when set
};

struct MenuSection {
    QString title;
    QList<MenuItem> items;
    std::optional<QString> route;             // where the heading links to; none: a plain heading
    std::optional<QString> areaKey;           // dashboard area whose new-data dot the heading shows
};

QList<MenuSection> notificationsMenuSections();
QList<MenuSection> setupMenuSections();
// Nine sections; the area sections are titled from the dashboard area registry and link to
// "/insight/area.<key>" (customers has neither link nor area).
QList<MenuSection> commandCenterMenuSections();
// "Upload Logs" is listed only for a signed-in user whose role is ADMIN or DEBUG (any case).
QList<MenuSection> settingsMenuSections();

// Keeps, in order, the items without a permission and those `team` grants (everything in the user's own
// workspace); a section left without items is dropped; kept sections keep their title, link and area.
QList<MenuSection> filterMenuSectionsByPermission(const CurrentTeam& team, const QList<MenuSection>& sections);
// The same for the team the view at `context` works for (the router's current team).
QList<MenuSection> filterMenuSectionsByPermission(const QWidget* context, const QList<MenuSection>& sections);

// The heading of an area section: the area's label (the key itself when the registry has none), upper case.
QString menuAreaSectionTitle(const QString& areaKey);

// What "Upload Logs" runs; by default the diagnostics log upload. Tests replace it (an empty action
// restores the default).
void setMenuUploadLogsAction(std::function<void(QWidget* context)> action);
