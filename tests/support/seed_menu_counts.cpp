#include "seed_menu_counts.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

QJsonObject seed_menu_counts::data()
{
    return QJsonObject {
        { "playbooks", 2 }, { "operatesSubjects", 3 }, { "goals", 4 }, { "mandates", 5 }, { "routines", 1 },
        { "flows", 2 }, { "projects", 6 }, { "notificationsUnread", 7 }, { "amplifyRequests", 1 },
        { "feedAlertsUnread", 3 }, { "broadcastsPending", 2 }, { "doneToday", 9 }, { "tasks", 12 }, { "notes", 8 },
        { "documents", 31 }, { "team", 4 }, { "contacts", 120 }, { "supporters", 0 }, { "leaders", 1 },
        { "inputStreamsByProvider", QJsonObject { { "gmail", 2 }, { "x", 1 } } },
    };
}

void seedMenuCounts(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.route("GET", "/dashboard/menu-counts", [](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject { { "status", "ok" }, { "data", seed_menu_counts::data() } });
    });
}
