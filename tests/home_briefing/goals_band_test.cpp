#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_home_reports.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/home/widget_preview.h"
#include "services/dashboard/activity_report_api.h"
#include "utils/briefing_goals.h"
#include "utils/home_widget_ordering.h"
#include "widgets/dashboard/briefing_view.h"
#include "widgets/dashboard/goals_band.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject goalRowJson(const QString& id, QJsonObject meta, const QString& route = {})
{
    QJsonObject row { { "id", id }, { "title", "Goal " + id }, { "meta", meta } };
    if (!route.isEmpty())
        row.insert("route", route);
    return row;
}

HomeWidget goalsCard(QJsonArray rows)
{
    HomeWidget card { .id = "goals", .title = "Goals" };
    card.metadata = QJsonObject { { "shapeId", "owner.goals" }, { "previewItems", rows } };
    return card;
}

} // namespace

// The goals band: status words and horizons, the header's toggle, and what a goal row opens.
class GoalsBandTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;
    QStringList opened_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedHomeReports(fx_->service, LocalHost::General);
        opened_.clear();
    }
    void cleanup() { fx_.reset(); }

    void statusWordsAndTones_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("tone");
        QTest::newRow("absent") << QJsonValue() << "Active" << int(BriefingGoalTone::primary);
        QTest::newRow("not text") << QJsonValue(3) << "Active" << int(BriefingGoalTone::primary);
        QTest::newRow("on pace") << QJsonValue("on_pace") << "On track" << int(BriefingGoalTone::primary);
        QTest::newRow("off pace") << QJsonValue("off_pace") << "Behind pace" << int(BriefingGoalTone::warning);
        QTest::newRow("achieved") << QJsonValue("achieved") << "Achieved" << int(BriefingGoalTone::primary);
        QTest::newRow("pending") << QJsonValue("pending") << "Pending" << int(BriefingGoalTone::tertiary);
        QTest::newRow("abandoned") << QJsonValue("abandoned") << "Abandoned" << int(BriefingGoalTone::tertiary);
        QTest::newRow("paused") << QJsonValue("paused") << "" << int(BriefingGoalTone::tertiary);
    }
    void statusWordsAndTones()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QString, word);
        QFETCH(int, tone);
        QJsonObject meta;
        if (!status.isUndefined() && !status.isNull())
            meta.insert("status", status);
        const QString read = briefingGoalStatus(meta);
        QCOMPARE(briefingGoalStatusWord(read).value_or(QString()), word);
        QCOMPARE(int(briefingGoalTone(read)), tone);
    }

    void horizons_data()
    {
        QTest::addColumn<QString>("horizonEnd");
        QTest::addColumn<QString>("label");
        QTest::newRow("36 h ahead") << "2026-03-11T00:00:00Z" << "1d to go";
        QTest::newRow("47 h ahead") << "2026-03-11T11:00:00Z" << "1d to go";
        QTest::newRow("3 days ahead") << "2026-03-12T12:00:00Z" << "3d to go";
        QTest::newRow("36 h past") << "2026-03-08T00:00:00Z" << "overdue 1d";
        QTest::newRow("20 h ahead") << "2026-03-10T08:00:00Z" << "today";
        QTest::newRow("20 h past") << "2026-03-08T16:00:00Z" << "today";
        QTest::newRow("not a date") << "next spring" << "";
        QTest::newRow("empty") << "" << "";
    }
    void horizons()
    {
        QFETCH(QString, horizonEnd);
        QFETCH(QString, label);
        const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-09T12:00:00Z"), Qt::ISODate);
        const std::optional<QString> got = briefingDaysToHorizonLabel(QJsonObject { { "horizonEnd", horizonEnd } }, now);
        QCOMPARE(got.value_or(QString()), label);
        // A bare date counts from its local midnight: between nine and eleven days here, by the zone.
        const QString day = briefingDaysToHorizonLabel(QJsonObject { { "horizonEnd", "2026-03-20" } }, now).value_or(QString());
        QVERIFY2(QStringList({ "9d to go", "10d to go", "11d to go" }).contains(day), qPrintable(day));
    }

    void headerTogglesAndOpenBandShowsTheTile()
    {
        int toggles = 0;
        GoalsBand closed({ .card = goalsCard({ goalRowJson("a", {}) }), .onToggle = [&toggles] { ++toggles; } });
        QCOMPARE(closed.header()->endText(), QStringLiteral("Open the card"));
        QCOMPARE(closed.rows().size(), 1);
        QVERIFY(!closed.tile());
        closed.header()->click();
        QCOMPARE(toggles, 1);
        GoalsBand open({ .card = goalsCard({ goalRowJson("a", {}) }), .open = true,
                         .tileBuilder = [](const HomeWidget&) { return new QLabel(QStringLiteral("tile")); } });
        QCOMPARE(open.header()->endText(), QStringLiteral("Show less"));
        QVERIFY(open.rows().isEmpty());
        QVERIFY(open.tile());
    }

    void goalRowsOpenTheLatestReportElseTheirRoute()
    {
        const auto openTo = [this](const QString& route) { opened_.append(route); };
        GoalsBand band({ .card = goalsCard({
                             goalRowJson("weekly", { { "anchorSubjectId", seed_home_reports::kWeeklySubject } }, "/goals/1"),
                             goalRowJson("quiet", { { "anchorSubjectId", seed_home_reports::kQuietSubject } }, "/goals/2"),
                             goalRowJson("plain", {}, "/goals/3"),
                             goalRowJson("nothing", { { "anchorSubjectId", seed_home_reports::kQuietSubject } }),
                         }),
                         .onOpenRoute = openTo });
        QVERIFY(testing_kit::showAt(&band, QSize(700, 400)));
        const QList<GoalRow*> rows = band.rows();
        QCOMPARE(rows.size(), 4);

        // The report's id is one encoded segment of the route.
        rows.at(0)->click();
        QTRY_COMPARE(opened_, QStringList { QStringLiteral("/reports/rep%20acme%2Fweek") });
        // No report: the goal's route; no report and no route: nothing.
        rows.at(1)->click();
        QTRY_COMPARE(opened_.size(), 2);
        QCOMPARE(opened_.last(), QStringLiteral("/goals/2"));
        rows.at(2)->click();
        QCOMPARE(opened_.last(), QStringLiteral("/goals/3"));
        const int lookups = int(fx_->service.requestsTo("GET", QStringLiteral("/reports")).size());
        rows.at(3)->click();
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/reports")).size(), lookups + 1);
        QTRY_VERIFY(!rows.at(3)->isResolving());
        QCOMPARE(opened_.size(), 3);

        // A failed lookup falls back to the route.
        fx_->service.route("GET", "/reports", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        rows.at(0)->click();
        QTRY_COMPARE(opened_.size(), 4);
        QCOMPARE(opened_.last(), QStringLiteral("/goals/1"));
    }

    void aDoubleClickLooksUpOnce()
    {
        const auto openTo = [this](const QString& route) { opened_.append(route); };
        GoalsBand band({ .card = goalsCard({ goalRowJson("weekly", { { "anchorSubjectId",
                                                                      seed_home_reports::kWeeklySubject } }) }),
                         .onOpenRoute = openTo });
        QVERIFY(testing_kit::showAt(&band, QSize(700, 200)));
        GoalRow* row = band.rows().first();
        testing_kit::doubleClick(row);
        row->click();
        QVERIFY(row->isResolving());
        QTRY_VERIFY(!row->isResolving());
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/reports")).size(), 1);
        QCOMPARE(opened_.size(), 1);
    }

    void aBriefingThatRendersAgainStillOpensTheAnswer()
    {
        setModuleShapeIdLookup([](const QString&) { return std::nullopt; });
        DashboardBriefingViewParams params;
        params.widgets = { goalsCard({ goalRowJson("weekly", { { "anchorSubjectId", seed_home_reports::kWeeklySubject } },
                                                   "/goals/1") }) };
        params.onOpenRoute = [this](const QString& route) { opened_.append(route); };
        auto view = std::make_unique<DashboardBriefingView>(params);
        QVERIFY(testing_kit::showAt(view.get(), QSize(900, 600)));
        auto* band = static_cast<GoalsBand*>(view->goalsBand());
        band->rows().first()->click();
        view->refresh(); // an orchestrator update while the lookup runs
        QTRY_COMPARE(opened_, QStringList { QStringLiteral("/reports/rep%20acme%2Fweek") });

        // Gone with the briefing: nothing opens.
        static_cast<GoalsBand*>(view->goalsBand())->rows().first()->click();
        view.reset();
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/reports")).size(), 2);
        QVERIFY(fx_->run(latestReportIdForSubject(seed_home_reports::kMonthlySubject)));
        QCOMPARE(opened_.size(), 1);
        setModuleShapeIdLookup({});
    }

    void aRowGoneBeforeTheAnswerOpensNothing()
    {
        const auto openTo = [this](const QString& route) { opened_.append(route); };
        auto band = std::make_unique<GoalsBand>(GoalsBandParams { .card = goalsCard({ goalRowJson(
                                                                      "weekly", { { "anchorSubjectId",
                                                                                    seed_home_reports::kWeeklySubject } },
                                                                      "/goals/1") }),
                                                                  .onOpenRoute = openTo });
        band->rows().first()->click();
        band.reset();
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/reports")).size(), 1);
        // Another lookup's answer comes after the first one's.
        QVERIFY(fx_->run(latestReportIdForSubject(seed_home_reports::kMonthlySubject)));
        QVERIFY(opened_.isEmpty());
    }
};

QUENBY_TEST(GoalsBandTest)
#include "goals_band_test.moc"
