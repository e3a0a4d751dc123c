#include "seed_home_reports.h"

#include "local_service_seeds.h"
#include "stand_in_service.h"

#include <QJsonArray>

namespace seed_home_reports {

namespace {

QJsonObject homeReportsDay(const char* day, const char* headline, QJsonArray bullets)
{
    return QJsonObject { { "day", day }, { "headline", headline }, { "bullets", bullets } };
}

QJsonArray homeReportsDays(const QString& window)
{
    if (window == QLatin1StringView("yesterday"))
        return { homeReportsDay("2026-03-05T00:00:00Z", "Three replies went out before noon",
                                { "Two reviews answered", "One complaint escalated to you" }) };
    return {
        homeReportsDay("2026-03-05T00:00:00Z", "A quiet start: two replies, no escalations", { "Both under an hour" }),
        homeReportsDay("2026-03-04T00:00:00Z", "Busiest day of the week", { "Nine messages handled", "One refund offered" }),
        homeReportsDay("2026-03-03T00:00:00Z", "Nothing waited longer than a day", {}),
    };
}

} // namespace

QJsonObject reportFor(const QString& window, const QString& module, const QString& subjectId)
{
    if (!subjectId.isEmpty()) {
        return QJsonObject {
            { "window", window },
            { "status", "ready" },
            { "scope", "subject" },
            { "generatedAt", "2026-03-06T06:30:00Z" },
            { "subjectName", subjectId == kWeeklySubject ? "Acme Bakery" : "" },
            { "content", "• Mentioned twice in local news\n• Review score held at 4.6\n• One new competitor nearby" },
            { "days", QJsonArray {} },
        };
    }
    if (!module.isEmpty()) {
        return QJsonObject {
            { "window", window },
            { "status", "ready" },
            { "scope", "module" },
            { "generatedAt", "2026-03-06T06:30:00Z" },
            { "content", "• Three replies went out before noon\n• Two reviews answered" },
            { "days", homeReportsDays(window) },
        };
    }
    return QJsonObject {
        { "window", window },
        { "status", "ready" },
        { "scope", "global" },
        { "title", "Everything" },
        { "content", "A steady stretch: most of what came in was handled the same day." },
    };
}

QJsonObject reportsList()
{
    return QJsonObject {
        { "subjects",
          QJsonArray {
              QJsonObject { { "subjectId", kWeeklySubject },
                            { "yesterday", QJsonObject { { "id", "rep-acme-y" }, { "generatedAt", "2026-03-06T06:00:00Z" } } },
                            { "lastWeek", QJsonObject { { "id", kWeeklyReportId }, { "generatedAt", "2026-03-02T06:00:00Z" } } } },
              QJsonObject { { "subjectId", kMonthlySubject },
                            { "yesterday", QJsonObject { { "id", "rep-river-y" }, { "generatedAt", "2026-02-20T06:00:00Z" } } },
                            { "lastMonth", QJsonObject { { "id", kMonthlyReportId }, { "generatedAt", "2026-03-01T06:00:00Z" } } } },
              QJsonObject { { "subjectId", kQuietSubject } },
          } },
        { "goals", QJsonArray {} },
    };
}

void serve(StandInService& service)
{
    service.route("GET", "/memory/activity-report", [](const StandInRequest& request, StandInReply& reply) {
        const QString subject = request.queryItem(QStringLiteral("subjectId"));
        const QString module = request.queryItem(QStringLiteral("module"));
        if (subject == kQuietSubject)
            return reply.sendError(404, QStringLiteral("No report for this subject"));
        if (module == kBrokenModule)
            return reply.sendError(500, QStringLiteral("Report store unavailable"));
        reply.sendData(reportFor(request.queryItem(QStringLiteral("window")), module, subject));
    });
    service.route("GET", "/reports", [](const StandInRequest&, StandInReply& reply) { reply.sendData(reportsList()); });
    service.route("GET", "/reports/:id", [](const StandInRequest& request, StandInReply& reply) {
        reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Weekly report" } });
    });
}

} // namespace seed_home_reports

void seedHomeReports(StandInService& service, LocalHost host)
{
    if (host != LocalHost::General)
        return;
    seed_home_reports::serve(service);
}
