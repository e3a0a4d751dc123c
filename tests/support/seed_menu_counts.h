// The menu counts the local service answers on "/dashboard/menu-counts".
#pragma once

#include <QJsonObject>

namespace seed_menu_counts {

// The `data` object: a few counts, a provider map and the decisions count under its older key.
QJsonObject data();

} // namespace seed_menu_counts
