#include "seed_home_mobile.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonObject>

namespace seed_home_mobile {

void serve(StandInService& service)
{
    service.route("POST", "/dashboard/widgets/:shapeId/resync", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "shapeId", request.param(QStringLiteral("shapeId")) }, { "queued", true } });
    });
}

} // namespace seed_home_mobile

void seedHomeMobile(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seed_home_mobile::serve(service);
}
