#include "seed_dashboard_config.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

namespace seed_dashboard_config {

namespace {

QJsonObject dashboardConfigCard(const char* shapeId, const char* size, int order, bool hidden, bool sticky)
{
    QJsonObject card { { "shapeId", shapeId }, { "size", size }, { "order", order }, { "hidden", hidden } };
    if (sticky)
        card.insert("sticky", true);
    return card;
}

} // namespace

std::shared_ptr<State> demo()
{
    auto state = std::make_shared<State>();
    state->seed = QJsonObject {
        { "seedLayoutId", "owner-default" },
        { "canEdit", true },
        { "customizations",
          QJsonArray {
              dashboardConfigCard("tasks_overview", "medium", 0, false, false),
              dashboardConfigCard("calendar_today", "large", 1, false, true),
              dashboardConfigCard("inbox_queue", "medium", 2, false, false),
              dashboardConfigCard("reviews_queue", "small", 3, true, false),
          } },
        { "sectionOrder", QJsonArray { "operations", "customers", "system" } },
        { "sectionLabels", QJsonObject { { "customers", "Guests" } } },
        { "sectionColors", QJsonObject { { "operations", "#2E9E5B" } } },
    };
    state->config = state->seed;
    state->catalog = QJsonArray {
        QJsonObject { { "shapeId", "tasks_overview" }, { "moduleId", "tasks" }, { "title", "Tasks" },
                      { "group", "operating" }, { "alreadyOnDashboard", true } },
        QJsonObject { { "shapeId", "vendor_health" }, { "group", "available" }, { "hasDataNow", false } },
    };
    return state;
}

void serve(StandInService& service, std::shared_ptr<State> state)
{
    service.route("GET", "/dashboard/config", [state](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(state->config);
    });
    service.route("PATCH", "/dashboard/config", [state](const StandInRequest& request, StandInReply& reply) {
        const QJsonObject changes = request.json().toObject();
        for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
            state->config.insert(it.key(), it.value());
        reply.sendJson(state->config);
    });
    service.route("DELETE", "/dashboard/config/customizations", [state](const StandInRequest&, StandInReply& reply) {
        state->config = state->seed;
        reply.send(204, QByteArray());
    });
    service.route("GET", "/dashboard/widget-catalog", [state](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject { { "entries", state->catalog } });
    });
}

} // namespace seed_dashboard_config

void seedDashboardConfig(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seed_dashboard_config::serve(service, seed_dashboard_config::demo());
}
