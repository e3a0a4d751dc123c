#include "seed_dashboard_stream.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"
#include "toolkit/clock.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

namespace {

QJsonObject seedDashStreamRow(const char* id, const char* title, const char* subtitle, const char* tone = "neutral")
{
    return QJsonObject {{"id", id}, {"title", title}, {"subtitle", subtitle}, {"tone", tone}};
}

QJsonObject seedDashStreamModule(const char* module, const char* shapeId, const QJsonObject& data)
{
    return QJsonObject {
        {"module", module},
        {"shapeId", shapeId},
        {"data", data},
        {"hash", QStringLiteral("h-%1-1").arg(QLatin1String(module))},
        {"computedAt", "2026-03-02T09:30:00.000Z"},
    };
}

QJsonObject seedDashStreamActionQueue()
{
    const auto item = [](const char* id, const char* node, const char* source, const char* draft, const char* status) {
        return QJsonObject {
            {"id", id}, {"node", node}, {"source", source}, {"sourceTimestamp", "2026-03-02T08:12:00Z"},
            {"context", "Asked about the opening hours on Sunday"}, {"draft", draft}, {"contextStatus", status},
            {"primaryAction", QJsonObject {{"label", "Send"}, {"kind", "send"}, {"bulkEligible", true}}},
            {"recipientName", source}, {"chosenChannel", "email"},
        };
    };
    return QJsonObject {
        {"items", QJsonArray {
            item("dash-aq-1", "sales.leads.web", "Maya Ortiz", "Hi Maya, we are open 10 to 4 on Sundays.", "sufficient"),
            item("dash-aq-2", "customers.support.mail", "Jon Pike", "Thanks Jon, the refund went out today.", "sufficient"),
            item("dash-aq-3", "customers.support.chat", "Ada Brook", "Could you send the order number?", "thin"),
        }},
        {"bulkOperators", QJsonArray {
            QJsonObject {{"id", "send-ready"}, {"label", "Send the 2 ready"}, {"count", 2}, {"appliesTo", "sufficient-context"}},
        }},
        {"synthesisOnEmpty", "Nothing waits for a reply."},
    };
}

} // namespace

QJsonArray seed_dashboard_stream::modules()
{
    return QJsonArray {
        seedDashStreamModule("inbox_queue", "inbox-queue", QJsonObject {
            {"title", "Replies to send"}, {"subtitle", "3 drafted"}, {"areaKey", "customers"},
            {"actionQueue", seedDashStreamActionQueue()},
        }),
        seedDashStreamModule("reviews_queue", "reviews-queue", QJsonObject {
            {"title", "New reviews"}, {"subtitle", "2 to answer"}, {"areaKey", "reputation"},
            {"previewItems", QJsonArray {
                seedDashStreamRow("rev-1", "Lena R. - 2 stars", "Waited too long at the counter", "warning"),
                seedDashStreamRow("rev-2", "Tom W. - 5 stars", "Lovely staff and quick service", "success"),
            }},
        }),
        seedDashStreamModule("vendor_health", "vendor-health", QJsonObject {
            {"title", "Suppliers"}, {"subtitle", "1 late delivery"}, {"areaKey", "ops"},
            {"previewItems", QJsonArray {
                seedDashStreamRow("ven-1", "Northside Dairy", "Delivery 2 days late", "critical"),
                seedDashStreamRow("ven-2", "Green Farm", "On time", "success"),
            }},
        }),
        seedDashStreamModule("analytics", "analytics", QJsonObject {
            {"title", "Visitors"}, {"subtitle", "This week"}, {"areaKey", "marketing"},
            {"previewVisual", QJsonObject {
                {"kind", "bars"}, {"labels", QJsonArray {"Mon", "Tue", "Wed", "Thu", "Fri"}},
                {"series", QJsonArray {120, 180, 95, 210, 160}}, {"tone", "info"},
            }},
            {"sparkline", QJsonObject {{"kind", "sparkline"}, {"series", QJsonArray {3, 5, 4, 8, 6, 9, 12}}}},
        }),
        seedDashStreamModule("tasks", "tasks", QJsonObject {
            {"title", "Tasks"}, {"subtitle", "4 open"}, {"areaKey", "ops"},
            {"previewItems", QJsonArray {
                seedDashStreamRow("task-1", "Order new cups", "Due today", "warning"),
                seedDashStreamRow("task-2", "Call the landlord", "Due Friday"),
            }},
        }),
        seedDashStreamModule("calendar", "calendar", QJsonObject {
            {"title", "Today"}, {"subtitle", "2 meetings"},
            {"previewItems", QJsonArray {seedDashStreamRow("cal-1", "Supplier call", "11:00")}},
        }),
        seedDashStreamModule("conversations", "conversations", QJsonObject {
            {"title", "Conversations"}, {"subtitle", "5 new"}, {"areaKey", "customers"},
        }),
        seedDashStreamModule("team", "team", QJsonObject {{"title", "Team"}, {"subtitle", "3 on shift"}}),
        seedDashStreamModule("deal_stages", "deal-stages", QJsonObject {{"title", "Deals"}, {"subtitle", "23 in motion"}, {"areaKey", "sales"}, {"previewVisual", QJsonObject {{"kind", "bars"}, {"summary", "23 deals in motion"}, {"labels", QJsonArray {"Qualified", "Proposal", "Negotiation", "Closing"}}, {"valueLabels", QJsonArray {"9 \u00B7 $12.4k", "7", "5 \u00B7 $30k", "2"}}, {"multiSeries", QJsonArray {QJsonObject {{"label", "On track"}, {"points", QJsonArray {6, 5, 2, 2}}}, QJsonObject {{"label", "Stalled"}, {"points", QJsonArray {3, 1, 2, 0}}, {"tone", "warning"}}, QJsonObject {{"label", "At risk"}, {"points", QJsonArray {0, 1, 1, 0}}, {"tone", "critical"}}}}, {"stats", QJsonArray {QJsonObject {{"label", "Won this month"}, {"value", "$18.2k"}}, QJsonObject {{"label", "Win rate"}, {"value", "34%"}, {"delta", "+4 pts"}, {"tone", "success"}}}}}}, {"stageBreakdown", QJsonArray {QJsonObject {{"stage", "QUALIFIED"}, {"label", "Qualified"}, {"count", 9}}, QJsonObject {{"stage", "PROPOSAL"}, {"label", "Proposal"}, {"count", 7}}, QJsonObject {{"stage", "WON"}, {"label", "Won"}, {"count", 4}}}}, {"previewItems", QJsonArray {QJsonObject {{"id", "deal-1"}, {"title", "Harbor Cafe catering"}, {"subtitle", "Proposal sent Tuesday"}, {"tone", "warning"}, {"expansion", QJsonObject {{"blocks", QJsonArray {QJsonObject {{"kind", "text"}, {"label", "Why it matters"}, {"value", "Largest open deal this quarter."}}, QJsonObject {{"kind", "meter"}, {"label", "Likelihood"}, {"value", 0.62}, {"tone", "warning"}}}}}}}}}}),
        seedDashStreamModule("market_stream", "market-stream", QJsonObject {{"title", "Live"}, {"subtitle", "Saturday market"}, {"areaKey", "marketing"}, {"previewVisual", QJsonObject {{"kind", "stream"}, {"embedUrl", "https://video.example.com/live/7"}, {"caption", "Saturday market live: the new pastry counter"}, {"overlayMetrics", QJsonArray {QJsonObject {{"label", "Viewers"}, {"value", "120"}}, QJsonObject {{"label", "Drops"}, {"value", "3"}, {"tone", "critical"}}}}}}, {"analysis", QJsonObject {{"headline", "The stream held viewers longer than last week."}, {"bullets", QJsonArray {"Most joined from the post at 10:00", "Two drops during the tasting"}}}}}),
        seedDashStreamModule("documents", "documents", QJsonObject {{"title", "Documents"}, {"subtitle", "1 to sign"}}),
        seedDashStreamModule("digest", "digest", QJsonObject {
            {"title", "Your week"}, {"subtitle", "Sales up 8 %"}, {"areaKey", "money"},
        }),
        seedDashStreamModule("money_overview", "money-overview", QJsonObject {
            {"title", "Money"}, {"subtitle", "EUR 4,210 this week"}, {"areaKey", "money"},
            {"previewVisual", QJsonObject {{"kind", "sparkline"}, {"series", QJsonArray {4.1, 3.8, 4.6, 5.2, 4.9}}}},
        }),
        seedDashStreamModule("sales_pipeline", "sales-pipeline", QJsonObject {
            {"title", "Pipeline"}, {"subtitle", "6 open deals"}, {"areaKey", "sales"},
        }),
        seedDashStreamModule("cloud_health", "cloud-health", QJsonObject {{"title", "Cloud"}, {"subtitle", "1 down"}, {"areaKey", "ops"}, {"previewVisual", QJsonObject {{"kind", "statusStrip"}, {"strip", QJsonObject {{"startDate", "2026-02-23"}, {"endDate", "2026-03-08"}, {"moreCount", 2}, {"rows", QJsonArray {QJsonObject {{"id", "api"}, {"label", "shop-api"}, {"kind", "app"}, {"state", "up"}, {"stateLabel", "Running"}, {"uptimePct", 99.91}, {"historyDays", 14}, {"days", QJsonArray {QJsonObject {{"s", "up"}}, QJsonObject {{"s", "up"}}, QJsonObject {{"s", "slow"}, {"downMinutes", 125}}, QJsonObject {{"s", "up"}}}}}, QJsonObject {{"id", "db"}, {"label", "orders-db"}, {"kind", "database"}, {"state", "down"}, {"stateLabel", "Down"}, {"uptimePct", 97.5}, {"historyDays", 14}, {"days", QJsonArray {QJsonObject {{"s", "up"}}, QJsonObject {{"s", "up"}}, QJsonObject {{"s", "up"}}, QJsonObject {{"s", "down"}, {"downMinutes", 48}, {"note", "Disk full"}}}}}}}}}}}}),
        seedDashStreamModule("social_growth", "social-growth", QJsonObject {{"title", "Followers"}, {"subtitle", "Up 20 % in a month"}, {"areaKey", "marketing"}, {"previewVisual", QJsonObject {{"kind", "multiLine"}, {"xAxisLabels", QJsonArray {"W1", "W2", "W3", "W4"}}, {"multiSeries", QJsonArray {QJsonObject {{"label", "twitter"}, {"points", QJsonArray {0, 0, 50, 60}}}, QJsonObject {{"label", "linkedin"}, {"points", QJsonArray {200, 220, 0, 240}}}}}}}}),
        seedDashStreamModule("weekly_brief", "weekly-brief", QJsonObject {{"title", "This week"}, {"subtitle", "3 things to know"}, {"areaKey", "money"}, {"playbar", QJsonObject {{"digestId", "weekly-1"}, {"title", "Weekly"}, {"audioReady", false}}}, {"previewItems", QJsonArray {seedDashStreamRow("wk-1", "Sales up 8 %", "Best Saturday this year", "success")}}}),
    };
}

QStringList seed_dashboard_stream::moduleIds()
{
    QStringList ids;
    for (const QJsonValue& module : modules())
        ids.append(module.toObject().value("module").toString());
    return ids;
}

QByteArray seed_dashboard_stream::streamBody(const QStringList& only)
{
    QByteArray body;
    QStringList served;
    for (const QJsonValue& value : modules()) {
        const QJsonObject module = value.toObject();
        const QString id = module.value("module").toString();
        if (!only.isEmpty() && !only.contains(id))
            continue;
        served.append(id);
        body += StandInService::sseEvent("module-update", QJsonDocument(module).toJson(QJsonDocument::Compact));
        if (served.size() == 2 && only.isEmpty()) {
            body += StandInService::sseEvent("module-error",
                R"({"module":"weather","shapeId":"weather","title":"Weather"})");
            body += StandInService::sseEvent("error", "the weather source did not answer");
        }
    }
    body += StandInService::sseEvent("complete",
        QJsonDocument(QJsonObject {{"served", QJsonArray::fromStringList(served)}}).toJson(QJsonDocument::Compact));
    return body;
}

QJsonObject seed_dashboard_stream::freshnessData(const QDateTime& now)
{
    const qint64 period = now.toSecsSinceEpoch() / 300;
    QJsonObject changedAt;
    QJsonObject areaByModule;
    for (const QJsonValue& value : modules()) {
        const QJsonObject module = value.toObject();
        const QString id = module.value("module").toString();
        changedAt.insert(id, period);
        const QString area = module.value("data").toObject().value("areaKey").toString();
        if (!area.isEmpty())
            areaByModule.insert(id, area);
    }
    return QJsonObject {
        {"changedAt", changedAt},
        {"areaByModule", areaByModule},
        {"need", QJsonObject {
            {"order", QJsonArray {"inbox-queue", "reviews-queue", "vendor-health", "tasks"}},
            {"asks", QJsonArray {"inbox-queue"}},
            {"judgedAt", QStringLiteral("judged-%1").arg(period)},
        }},
    };
}

QJsonArray seed_dashboard_stream::areas()
{
    const auto area = [](const char* key, const char* label, int order, const char* color) {
        return QJsonObject {{"key", key}, {"label", label}, {"order", order}, {"color", color}};
    };
    return QJsonArray {
        area("money", "Money", 0, "#2E9E5B"),
        area("sales", "Sales", 1, "#3C6FD8"),
        area("customers", "Customers", 2, "#C0572B"),
        area("marketing", "Marketing", 3, "#8A4FC7"),
        area("ops", "Operations", 4, "#B08A1E"),
        area("reputation", "Reputation", 5, "#D04A7A"),
    };
}

seed_dashboard_stream::StreamCounts& seed_dashboard_stream::streamCounts()
{
    static StreamCounts counts;
    return counts;
}

void seed_dashboard_stream::resetStreamCounts() { streamCounts() = {}; }

namespace {

const Clock*& seedDashStreamClock()
{
    static const Clock* clock = nullptr;
    return clock;
}

} // namespace

void seed_dashboard_stream::setClock(const Clock* clock) { seedDashStreamClock() = clock; }

namespace {

// Writes `body` on a stream the service keeps, cut at random offsets, and counts it while it is open.
void seedDashStreamWrite(StandInReply& reply, const QByteArray& body, quint32 seed)
{
    StandInStream* stream = reply.startStream();
    auto& counts = seed_dashboard_stream::streamCounts();
    ++counts.open;
    ++counts.opened;
    counts.peak = std::max(counts.peak, counts.open);
    QObject::connect(stream, &StandInStream::closed, [] { --seed_dashboard_stream::streamCounts().open; });
    QRandomGenerator random(seed);
    QList<int> offsets;
    for (int at = 0; at < body.size();) {
        at += 1 + random.bounded(400);
        if (at < body.size())
            offsets.append(at);
    }
    stream->writeScripted(StandInService::splitAt(body, offsets, 2));
    stream->finish();
}

bool seedDashStreamRefused(const StandInRequest& request, StandInReply& reply)
{
    if (request.queryItem("scope") != QLatin1String(seed_dashboard_stream::kRefusedScope))
        return false;
    reply.setHeader("x-quenby-scope-refused", "1");
    reply.sendError(403, "That view is not yours to pick.");
    return true;
}

} // namespace

void seedDashboardStream(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    auto streamNumber = std::make_shared<quint32>(0);
    service.route("GET", "/dashboard/stream", [streamNumber](const StandInRequest& request, StandInReply& reply) {
        if (seedDashStreamRefused(request, reply))
            return;
        // The comma-separated list: each id arrives encoded on its own.
        QStringList only;
        const QByteArray raw = request.rawQuery;
        for (const QByteArray& part : raw.split('&')) {
            if (!part.startsWith("modules="))
                continue;
            for (const QByteArray& id : part.mid(8).split(','))
                only.append(QUrl::fromPercentEncoding(QByteArray(id).replace('+', ' ')));
        }
        seedDashStreamWrite(reply, seed_dashboard_stream::streamBody(only), ++*streamNumber);
    });
    service.route("GET", "/dashboard/refresh/:module", [streamNumber](const StandInRequest& request, StandInReply& reply) {
        if (seedDashStreamRefused(request, reply))
            return;
        const QString module = request.param("module");
        QByteArray body;
        for (const QJsonValue& value : seed_dashboard_stream::modules()) {
            if (value.toObject().value("module").toString() == module)
                body += StandInService::sseEvent("module-update", QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        }
        body += StandInService::sseEvent("complete",
            QJsonDocument(QJsonObject {{"served", QJsonArray {module}}}).toJson(QJsonDocument::Compact));
        seedDashStreamWrite(reply, body, ++*streamNumber);
    });
    service.route("GET", "/dashboard/freshness", [](const StandInRequest&, StandInReply& reply) {
        const Clock* clock = seedDashStreamClock();
        reply.sendData(seed_dashboard_stream::freshnessData(clock ? clock->now() : QDateTime::currentDateTimeUtc()));
    });
    service.route("GET", "/dashboard/layout/:id", [](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        QJsonArray sections;
        for (const QJsonValue& value : seed_dashboard_stream::modules()) {
            const QJsonObject module = value.toObject();
            if (sections.size() >= 3)
                break;
            sections.append(QJsonObject {
                {"module", module.value("module")}, {"shapeId", module.value("shapeId")},
                {"title", module.value("data").toObject().value("title")},
                {"size", sections.isEmpty() ? "large" : "medium"}, {"span", sections.isEmpty() ? "full" : "half"},
                {"data", module.value("data")},
            });
        }
        QJsonObject subject;
        if (!request.queryItem("subjectId").isEmpty())
            subject = QJsonObject {{"id", request.queryItem("subjectId")}, {"name", "Harbour Road"}};
        QJsonObject body {
            {"layoutId", id}, {"presentation", "accordions"}, {"modules", sections},
            {"intro", QJsonObject {{"title", "How this area is doing"}, {"body", "The cards that matter here."}}},
        };
        if (!subject.isEmpty())
            body.insert("subject", subject);
        reply.sendJson(body);
    });
    service.route("POST", "/dashboard/widgets/:shapeId/suggestions/dismiss", [](const StandInRequest& request, StandInReply& reply) {
        if (request.json().toObject().value("id").toString().isEmpty()) {
            reply.sendError(400, "The suggestion id is missing.");
            return;
        }
        reply.sendData(QJsonObject {{"dismissed", true}});
    });
    service.route("GET", "/dashboard/areas", [](const StandInRequest&, StandInReply& reply) {
        reply.sendJson(QJsonObject {{"areas", seed_dashboard_stream::areas()}});
    });
}
