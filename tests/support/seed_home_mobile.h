// What the narrow home asks of the stand-in service (general API host) beyond the dashboard's own seeds:
// POST "/dashboard/widgets/:shapeId/resync" (a card's own refresh) answers success; the module refresh that
// follows it is the dashboard stream seed's.
#pragma once

class StandInService;

namespace seed_home_mobile {

void serve(StandInService& service);

} // namespace seed_home_mobile
