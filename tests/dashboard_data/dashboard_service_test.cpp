#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_dashboard_stream.h"
#include "services/dashboard/dashboard_service.h"
#include "task_outcome.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

class DashboardServiceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        testing_kit::drainEvents(100);
        fx_.reset();
    }

    void beaconReadsStampsAreasAndNeed()
    {
        fx_->service.route("GET", "/dashboard/freshness", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonDocument::fromJson(R"({
                "changedAt": {"tasks": 17, "calendar": "18", "team": "soon", "*": 20.9},
                "areaByModule": {"tasks": "operations", "calendar": "", "team": 4},
                "need": {"order": ["a", "b"], "asks": ["b"], "judgedAt": "j1"}})").object());
        });
        DashboardService service;
        auto outcome = startTaskOutcome(service.getFreshnessBeacon());
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->value);
        const FreshnessBeacon& beacon = *outcome->value;
        QCOMPARE(beacon.changedAt, (QMap<QString, qint64> {{"tasks", 17}, {"calendar", 18}, {"*", 20}}));
        QCOMPARE(beacon.areaByModule, (QMap<QString, QString> {{"tasks", "operations"}}));
        QVERIFY(beacon.need);
        QCOMPARE(beacon.need->judgedAt, QStringLiteral("j1"));
        QCOMPARE(fx_->service.lastRequest("GET", "/dashboard/freshness")->header("accept"), QByteArray("application/json"));
    }

    // The seeded beacon stamps every module with the five-minute period of the stand-in's clock.
    void seededBeaconAdvancesWithItsClock()
    {
        seed_dashboard_stream::setClock(&fx_->clock);
        DashboardService service;
        auto first = startTaskOutcome(service.getFreshnessBeacon());
        QTRY_VERIFY(first->done);
        fx_->clock.advance(5 * 60 * 1000);
        auto second = startTaskOutcome(service.getFreshnessBeacon());
        QTRY_VERIFY(second->done);
        seed_dashboard_stream::setClock(nullptr);
        QVERIFY(first->value && second->value);
        QCOMPARE(first->value->changedAt.keys(), [] { auto ids = seed_dashboard_stream::moduleIds(); ids.sort(); return ids; }());
        QCOMPARE(second->value->changedAt.value("tasks"), first->value->changedAt.value("tasks") + 1);
        QCOMPARE(first->value->areaByModule.value("tasks"), QStringLiteral("ops"));
        QVERIFY(first->value->need && second->value->need);
        QVERIFY(first->value->need->judgedAt != second->value->need->judgedAt);
    }

    // Every unusable answer gives none, quietly: the beacon is polled in the background.
    void beaconGivesNoneForAnythingElse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("changedAt missing, areas and need present")
            << 200 << QByteArray(R"({"data":{"areaByModule":{"a":"b"},"need":{"order":["a"],"judgedAt":"j"}}})");
        QTest::newRow("changedAt a list") << 200 << QByteArray(R"({"data":{"changedAt":[]}})");
        QTest::newRow("data missing") << 200 << QByteArray(R"({"status":"success"})");
        QTest::newRow("body a list") << 200 << QByteArray("[]");
        QTest::newRow("server failure") << 500 << QByteArray(R"({"message":"down"})");
    }
    void beaconGivesNoneForAnythingElse()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fx_->service.route("GET", "/dashboard/freshness", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        DashboardService service;
        auto outcome = startTaskOutcome(service.getFreshness());
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->error, QString());
        QVERIFY(!outcome->value);
        testing_kit::drainEvents(50);
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

    void layoutReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<bool>("accordions");
        QTest::addColumn<QString>("firstSize");
        QTest::addColumn<bool>("firstFull");
        QTest::newRow("defaults and a full span")
            << QByteArray(R"({"layoutId":"l","presentation":"accordions","modules":[7,{"module":"m","span":"full"}]})")
            << true << true << "medium" << true;
        QTest::newRow("capital A is not accordions")
            << QByteArray(R"({"presentation":"Accordions","modules":[{"size":"large","span":"half"}]})") << true << false
            << "large" << false;
        QTest::newRow("a numeric title fails") << QByteArray(R"({"modules":[{"title":3}]})") << false << false << "" << false;
        QTest::newRow("a numeric subject name fails") << QByteArray(R"({"subject":{"name":1}})") << false << false << "" << false;
        QTest::newRow("a numeric intro example fails") << QByteArray(R"({"intro":{"example":[]}})") << false << false << "" << false;
    }
    void layoutReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, reads);
        QFETCH(bool, accordions);
        QFETCH(QString, firstSize);
        QFETCH(bool, firstFull);
        const auto snapshot = LayoutSnapshot::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(snapshot.has_value(), reads);
        if (!snapshot)
            return;
        QCOMPARE(snapshot->isAccordions, accordions);
        QCOMPARE(snapshot->modules.size(), 1);
        QCOMPARE(snapshot->modules.first().size, firstSize);
        QCOMPARE(snapshot->modules.first().isFullSpan, firstFull);
    }

    void layoutRequestSendsSubjectThenScope()
    {
        QCOMPARE(DashboardService::layoutPath(QStringLiteral("area/money"), QStringLiteral("a b"), QStringLiteral("s&1")),
                 QStringLiteral("/dashboard/layout/area%2Fmoney?subjectId=s%261&scope=a+b"));
        QCOMPARE(DashboardService::layoutPath(QStringLiteral("money"), QStringLiteral("s"), QString()),
                 QStringLiteral("/dashboard/layout/money?scope=s"));

        DashboardService service;
        auto outcome = startTaskOutcome(service.getLayout(QStringLiteral("money"), QStringLiteral("s"), QStringLiteral("b1")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->error, QString());
        QCOMPARE(outcome->value.layoutId, QStringLiteral("money"));
        QCOMPARE(outcome->value.subjectId, std::optional<QString>(QStringLiteral("b1")));
        QVERIFY(outcome->value.isAccordions);
        QVERIFY(!outcome->value.modules.isEmpty());
    }

    void layoutFailsLoudly_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("a list with 200") << 200 << QByteArray("[1]") << "Layout money returned 200";
        QTest::newRow("204 without a body") << 204 << QByteArray() << "Layout money returned 204";
        QTest::newRow("a server failure") << 404 << QByteArray(R"({"message":"gone"})") << "HTTP 404";
    }
    void layoutFailsLoudly()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        fx_->service.route("GET", "/dashboard/layout/:id", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        DashboardService service;
        auto outcome = startTaskOutcome(service.getLayout(QStringLiteral("money")));
        QTRY_VERIFY(outcome->done);
        QVERIFY2(outcome->error.startsWith(error), qPrintable(outcome->error));
    }

    // Any 2xx is an accepted dismissal; the shape id is one path segment with %20 for a space.
    void dismissalSucceedsOnAny2xx_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << true;
        QTest::newRow("204") << 204 << true;
        QTest::newRow("409") << 409 << false;
        QTest::newRow("500") << 500 << false;
    }
    void dismissalSucceedsOnAny2xx()
    {
        QFETCH(int, status);
        QFETCH(bool, accepted);
        fx_->service.route("POST", "/dashboard/widgets/:shapeId/suggestions/dismiss",
                           [status](const StandInRequest&, StandInReply& reply) { reply.send(status, status == 204 ? "" : "{}", "application/json"); });
        DashboardService service;
        auto outcome = startTaskOutcome(service.dismissSuggestion(QStringLiteral("sg-1"), QStringLiteral("inbox queue/a")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, accepted);
        const auto request = fx_->service.lastRequest("POST");
        QVERIFY(request);
        QCOMPARE(request->rawPath, QByteArray("/dashboard/widgets/inbox%20queue%2Fa/suggestions/dismiss"));
        QCOMPARE(request->json().toObject().value("id").toString(), QStringLiteral("sg-1"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DashboardServiceTest)
#include "dashboard_service_test.moc"
