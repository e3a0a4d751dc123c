#include "seed_home_drill.h"

#include "local_service_seeds.h"
#include "seed_dashboard_stream.h"
#include "stand_in_service.h"

namespace {

QJsonObject seedHomeDrillEntry(const char* shapeId, const char* moduleId, const char* title, const char* area,
                               const char* group, bool hasData = true, QStringList matches = {})
{
    QJsonObject entry {{"shapeId", shapeId}, {"title", title}, {"group", group}, {"hasDataNow", hasData}};
    if (moduleId)
        entry.insert("moduleId", moduleId);
    if (area)
        entry.insert("areaKey", area);
    if (!matches.isEmpty())
        entry.insert("matches", QJsonArray::fromStringList(matches));
    return entry;
}

} // namespace

QJsonObject seed_home_drill::areaLayout(const QString& layoutId)
{
    const QString area = layoutId.mid(5);
    QJsonArray sections;
    for (const QJsonValue& value : seed_dashboard_stream::modules()) {
        const QJsonObject module = value.toObject();
        const QJsonObject data = module.value("data").toObject();
        if (data.value("areaKey").toString() != area)
            continue;
        sections.append(QJsonObject {
            {"module", module.value("module")}, {"shapeId", module.value("shapeId")}, {"title", data.value("title")},
            {"size", "large"}, {"span", sections.isEmpty() ? "full" : "half"}, {"data", data},
        });
    }
    return QJsonObject {
        {"layoutId", layoutId},
        {"presentation", "flow"},
        {"modules", sections},
        {"intro", QJsonObject {{"title", QStringLiteral("%1 THIS WEEK").arg(area.toUpper())},
                               {"body", "Every card of this area, kept current while you read."}}},
    };
}

QJsonArray seed_home_drill::catalog()
{
    return QJsonArray {
        seedHomeDrillEntry("tasks_overview", "tasks", "Tasks", "ops", "operating"),
        seedHomeDrillEntry("calendar_today", "calendar", "Today", nullptr, "operating"),
        seedHomeDrillEntry("inbox_queue", "inbox_queue", "Replies to send", "customers", "operating"),
        seedHomeDrillEntry("reviews_queue", "reviews_queue", "New reviews", "reputation", "watching", true, {"2 to answer"}),
        seedHomeDrillEntry("vendor_health", "vendor_health", "Suppliers", "ops", "watching", false),
        seedHomeDrillEntry("analytics", "analytics", "Visitors", "marketing", "available", true, {"1,240 visits", "up 8 %"}),
        seedHomeDrillEntry("leads", "leads", "Leads", "sales", "available"),
        seedHomeDrillEntry("cash_position", "cash_position", "Cash", "money", "general"),
        seedHomeDrillEntry("conversations", "conversations", "Conversations", "customers", "general", false),
        seedHomeDrillEntry("weather", nullptr, "Weather", nullptr, "general"),
        seedHomeDrillEntry("legacy_board", "legacy_board", "Legacy board", "ops", "general"),
    };
}

void seedHomeDrill(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    service.routeWhen("GET", "/dashboard/layout/:id",
                      [](const QHash<QString, QString>& params) { return params.value("id").startsWith("area."); },
                      [](const StandInRequest& request, StandInReply& reply) {
                          reply.sendJson(seed_home_drill::areaLayout(request.param("id")));
                      });
    service.route("GET", "/dashboard/widget-catalog", [](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject {{"entries", seed_home_drill::catalog()}});
    });
}
