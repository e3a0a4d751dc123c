// The user's dashboard arrangement on the stand-in service: GET and PATCH "/dashboard/config" over one
// stored configuration, DELETE "/dashboard/config/customizations" (back to the seed arrangement) and GET
// "/dashboard/widget-catalog".
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

class StandInService;

namespace seed_dashboard_config {

struct State {
    QJsonObject config;  // the stored configuration, as GET answers it
    QJsonObject seed;    // what DELETE restores
    QJsonArray catalog;  // the catalogue's entries
};

// Four cards over three sections, one hidden and one pinned.
std::shared_ptr<State> demo();
// Serves the endpoints over `state` (PATCH writes into it).
void serve(StandInService& service, std::shared_ptr<State> state);

} // namespace seed_dashboard_config
