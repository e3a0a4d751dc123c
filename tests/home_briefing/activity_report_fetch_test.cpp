#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_home_reports.h"
#include "test_registry.h"

#include "models/home/briefing_card_readers.h"
#include "services/dashboard/activity_report_api.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

HomeWidget fetchCard(const char* metadataJson, const QString& id = QStringLiteral("card-1"))
{
    HomeWidget card { .id = id, .title = QStringLiteral("Card") };
    card.metadata = QJsonDocument::fromJson(metadataJson).object();
    return card;
}

using ReportResult = ApiResult<PeriodActivityReport>;

// QCoro's waitFor needs a default-constructible result.
QCoro::Task<std::optional<ReportResult>> fetchHeld(HomeWidget card, BriefingTimeWindow window)
{
    co_return co_await fetchModuleActivityReport(std::move(card), window);
}

} // namespace

// The report fetch against the stand-in: what each card sends, and how failures come back.
class ActivityReportFetchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    QString lastQuery() const
    {
        const QList<StandInRequest> sent = fx_->service.requestsTo("GET", QStringLiteral("/memory/activity-report"));
        return sent.isEmpty() ? QString() : QString::fromUtf8(sent.last().rawQuery);
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeReports(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void whatEachCardSends_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("scope");
        QTest::newRow("subject only, even with a module")
            << R"({"module":"inbox","shapeId":"o.inbox","widgetInstance":{"subjectId":"subject acme&x"}})"
            << int(BriefingTimeWindow::yesterday) << "window=yesterday&subjectId=subject+acme%26x"
            << int(PeriodReportScope::subject);
        QTest::newRow("module and shape id")
            << R"({"module":"inbox_queue","shapeId":"owner.inbox-queue"})" << int(BriefingTimeWindow::lastWeek)
            << "window=last_week&module=inbox_queue&shapeId=owner.inbox-queue" << int(PeriodReportScope::module);
        QTest::newRow("derived module, no shape id")
            << R"({})" << int(BriefingTimeWindow::lastMonth) << "window=last_month&module=card-1"
            << int(PeriodReportScope::module);
    }
    void whatEachCardSends()
    {
        QFETCH(QString, metadata);
        QFETCH(int, window);
        QFETCH(QString, query);
        QFETCH(int, scope);
        const ReportResult report
            = *fx_->run(fetchHeld(fetchCard(metadata.toUtf8().constData()), BriefingTimeWindow(window)));
        QVERIFY2(report.ok(), qPrintable(report.ok() ? QString() : report.error().describe()));
        QCOMPARE(lastQuery(), query);
        QCOMPARE(int(report.value().scope), scope);
    }

    void failures()
    {
        // A subject without a report: the empty subject report, not an error.
        const ReportResult quiet = *fx_->run(fetchHeld(
            fetchCard(R"({"widgetInstance":{"subjectId":"subject-quiet"}})"), BriefingTimeWindow::yesterday));
        QVERIFY(quiet.ok());
        QCOMPARE(quiet.value().status, PeriodReportStatus::empty);
        QCOMPARE(quiet.value().scope, PeriodReportScope::subject);

        // A module's 404 and a 500 come back as they are.
        fx_->service.route("GET", "/memory/activity-report", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(404, QStringLiteral("none"));
        });
        const ReportResult missing
            = *fx_->run(fetchHeld(fetchCard(R"({"module":"inbox"})"), BriefingTimeWindow::yesterday));
        QVERIFY(!missing.ok());
        QCOMPARE(missing.error().httpStatus, 404);

        // An answer without a data object is a failure, not an empty report.
        fx_->service.route("GET", "/memory/activity-report", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "data", "nope" } });
        });
        const ReportResult shapeless
            = *fx_->run(fetchHeld(fetchCard(R"({"module":"inbox"})"), BriefingTimeWindow::yesterday));
        QVERIFY(!shapeless.ok());
        QCOMPARE(shapeless.error().detail, QStringLiteral("Activity report missing data field"));

        // Today is never requested.
        const int before = fx_->service.requests().size();
        const ReportResult today
            = *fx_->run(fetchHeld(fetchCard(R"({"module":"inbox"})"), BriefingTimeWindow::today));
        QVERIFY(!today.ok());
        QVERIFY(today.error().detail.contains(QStringLiteral("does not serve BriefingTimeWindow.today")));
        QCOMPARE(fx_->service.requests().size(), before);
    }

    void latestReportOfSubject()
    {
        QCOMPARE(fx_->run(latestReportIdForSubject(seed_home_reports::kWeeklySubject)),
                 std::optional<QString>(seed_home_reports::kWeeklyReportId));
        QCOMPARE(fx_->run(latestReportIdForSubject(seed_home_reports::kMonthlySubject)),
                 std::optional<QString>(seed_home_reports::kMonthlyReportId));
        QCOMPARE(fx_->run(latestReportIdForSubject(seed_home_reports::kQuietSubject)), std::nullopt);
        QCOMPARE(fx_->run(latestReportIdForSubject(QStringLiteral("nobody"))), std::nullopt);
        fx_->service.route("GET", "/reports", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        QCOMPARE(fx_->run(latestReportIdForSubject(seed_home_reports::kWeeklySubject)), std::nullopt);
    }
};

QUENBY_TEST(ActivityReportFetchTest)
#include "activity_report_fetch_test.moc"
