// The business areas of the command centre as menu sections, and the copy of them a user may see.
#pragma once

#include "models/team_membership_view.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

struct MenuItem {
    QString label;
    QString route;
    QChar glyph;
    std::optional<QString> countKey;
    std::optional<QString> permission;   // none: everyone sees the item
    bool operator==(const MenuItem&) const = default;
};

struct MenuSection {
    QString title;
    QList<MenuItem> items;
    std::optional<QString> link;          // the section title opens it
    std::optional<QString> areaId;
    bool operator==(const MenuSection&) const = default;
};

// The nine sections in order. Area sections take their titles from the dashboard area registry, upper
// case (the area id when it has no label) and link to "/insight/area.<id>" (customers has neither link
// nor area id).
QList<MenuSection> commandCenterMenuSections();

// Keeps the items without a required permission and those the current team grants (everything in the
// user's own workspace); sections left without items are dropped.
QList<MenuSection> filterMenuSectionsByPermission(const CurrentTeam& team, const QList<MenuSection>& sections);
