// The drill-down layouts of the home dashboard's areas and a fuller widget catalogue, on the general API host.
//
// - GET "/dashboard/layout/area.<key>": the seeded stream modules of that area as a two-column flow (the first
//   one full width), titled by an intro in capitals; an area without modules answers an empty layout. Other
//   layout ids stay with the dashboard stream's seed. The drill-down's own stream is the seeded
//   "/dashboard/stream" (it serves the modules a request lists, whatever its drill subject).
// - GET "/dashboard/widget-catalog": entries for the seeded arrangement's cards and some to switch on, in
//   several areas, with one entry without a module and one no provider builds (both left out by the drawer).
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace seed_home_drill {

// The layout the stand-in answers for `layoutId` (an "area." id).
QJsonObject areaLayout(const QString& layoutId);
QJsonArray catalog();

} // namespace seed_home_drill
