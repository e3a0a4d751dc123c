#include "event_helpers.h"
#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_menu_counts.h"

#include "services/http/api_http_client.h"
#include "services/http/http_client.h"
#include "services/shell/menu_counts_bus.h"
#include "state/entity_refresh_bus.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kMenuCountsPath = QStringLiteral("/dashboard/menu-counts");

QByteArray menuCountsBody(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject { { "status", "ok" }, { "data", data } }).toJson(QJsonDocument::Compact);
}

} // namespace

class MenuCountsBusTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        MenuCountsBus::instance().reset();
    }
    void cleanup()
    {
        MenuCountsBus::instance().reset();
        fx_.reset();
    }

    void readsEveryCountOfTheAnswer()
    {
        QString error;
        const auto counts = MenuCounts::fromJson(seed_menu_counts::data(), &error);
        QVERIFY2(counts, qPrintable(error));
        QCOMPARE(counts->tasks, 12);
        QCOMPARE(counts->decisions, 5);   // from "mandates"
        QCOMPARE(counts->competitors, 0); // missing
        QCOMPARE(counts->inputStreamsByProvider, (QMap<QString, int> { { "gmail", 2 }, { "x", 1 } }));
        QCOMPARE(MenuCounts::fromJson({}), MenuCounts {});
    }

    void byKeyCombinesAndDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::newRow("all notifications") << "notificationsAll" << 8;   // 7 unread + 1 amplify request
        QTest::newRow("mandates is decisions") << "mandates" << 5;
        QTest::newRow("decisions") << "decisions" << 5;
        QTest::newRow("own key") << "contacts" << 120;
        QTest::newRow("provider map is no count") << "inputStreamsByProvider" << 0;
        QTest::newRow("unknown key") << "bananas" << 0;
    }
    void byKeyCombinesAndDefaults()
    {
        QFETCH(QString, key);
        QFETCH(int, count);
        QCOMPARE(MenuCounts::fromJson(seed_menu_counts::data())->byKey(key), count);
    }

    void numbersAreTruncatedAndOtherKindsFailTheRead_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("decisions");
        QTest::newRow("real truncated") << QJsonObject { { "tasks", 2.9 } } << true << 2 << 0;
        QTest::newRow("negative real toward zero") << QJsonObject { { "tasks", -1.5 } } << true << -1 << 0;
        QTest::newRow("null is zero") << QJsonObject { { "tasks", QJsonValue::Null } } << true << 0 << 0;
        QTest::newRow("decisions null reads mandates") << QJsonObject { { "decisions", QJsonValue::Null }, { "mandates", 6 } } << true << 0 << 6;
        QTest::newRow("decisions wins over mandates") << QJsonObject { { "decisions", 4 }, { "mandates", 6 } } << true << 0 << 4;
        QTest::newRow("text fails") << QJsonObject { { "tasks", "3" } } << false << 0 << 0;
        QTest::newRow("list fails") << QJsonObject { { "notes", QJsonArray { 1 } } } << false << 0 << 0;
        QTest::newRow("text mandates fails") << QJsonObject { { "mandates", "6" } } << false << 0 << 0;
        QTest::newRow("provider map of another kind is skipped")
            << QJsonObject { { "inputStreamsByProvider", QJsonArray { 1 } }, { "tasks", 1 } } << true << 1 << 0;
    }
    void numbersAreTruncatedAndOtherKindsFailTheRead()
    {
        QFETCH(QJsonObject, data);
        QFETCH(bool, ok);
        QFETCH(int, tasks);
        QFETCH(int, decisions);
        const auto counts = MenuCounts::fromJson(data);
        QCOMPARE(counts.has_value(), ok);
        if (!ok)
            return;
        QCOMPARE(counts->tasks, tasks);
        QCOMPARE(counts->decisions, decisions);
        // Provider entries that are not numbers are dropped, numbers truncated.
        const auto providers = MenuCounts::fromJson(
            QJsonObject { { "inputStreamsByProvider", QJsonObject { { "a", 1.7 }, { "b", "2" }, { "c", QJsonValue::Null } } } });
        QCOMPARE(providers->inputStreamsByProvider, (QMap<QString, int> { { "a", 1 } }));
    }

    void loadsFromTheServiceWithTheSessionToken()
    {
        seedMenuCounts(fx_->service, LocalHost::General);
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &ChangeNotifier::changed);
        bus.ensureLoaded();
        QVERIFY(bus.isInFlight());
        QTRY_VERIFY(bus.isLoaded());
        QVERIFY(!bus.isInFlight());
        QCOMPARE(bus.counts().byKey(QStringLiteral("tasks")), 12);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(fx_->service.lastRequest("GET", kMenuCountsPath)->header("authorization"), QByteArray("Bearer access"));

        // Loaded: a second ensureLoaded asks nothing.
        bus.ensureLoaded();
        QVERIFY(!bus.isInFlight());
        QCOMPARE(fx_->service.requestsTo("GET", kMenuCountsPath).size(), 1);
    }

    void refreshesDuringARequestCollapseIntoOneRerun()
    {
        int served = 0;
        fx_->service.route("GET", kMenuCountsPath, [&served](const StandInRequest&, StandInReply& reply) {
            const int n = ++served;
            reply.sendLater(60, [n](StandInReply& later) {
                later.sendJson(QJsonObject { { "status", "ok" }, { "data", QJsonObject { { "tasks", n } } } });
            });
        });
        MenuCountsBus& bus = MenuCountsBus::instance();
        bus.refresh();
        bus.refresh();
        bus.refresh();
        QVERIFY(bus.isRerunQueued());
        QTRY_COMPARE(served, 2);
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(bus.counts().tasks, 2);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!bus.isInFlight()); // no third run
        QCOMPARE(served, 2);
    }

    void aFailedFirstLoadIsNotRetriedByEnsureLoaded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"status":"error","message":"boom"})");
        QTest::newRow("count as text") << 200 << menuCountsBody(QJsonObject { { "tasks", "3" } });
    }
    void aFailedFirstLoadIsNotRetriedByEnsureLoaded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        fx_->service.route("GET", kMenuCountsPath, [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        MenuCountsBus& bus = MenuCountsBus::instance();
        QSignalSpy changed(&bus, &ChangeNotifier::changed);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[MenuCountsBus\\] fetch failed: ")));
        bus.ensureLoaded();
        QTRY_VERIFY(bus.isLoaded());
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bus.counts(), MenuCounts {});
        bus.ensureLoaded();
        QVERIFY(!bus.isInFlight());
        QCOMPARE(fx_->service.requestsTo("GET", kMenuCountsPath).size(), 1);
    }

    // A later failure keeps the counts shown and tells nobody; an answer that is not "ok" is ignored.
    void laterFailuresAndOtherStatusesKeepTheCounts()
    {
        QByteArray body = menuCountsBody(QJsonObject { { "tasks", 4 } });
        int status = 200;
        fx_->service.route("GET", kMenuCountsPath, [&](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body, "application/json");
        });
        MenuCountsBus& bus = MenuCountsBus::instance();
        bus.ensureLoaded();
        QTRY_COMPARE(bus.counts().tasks, 4);
        QSignalSpy changed(&bus, &ChangeNotifier::changed);

        body = QByteArray(R"({"status":"success","data":{"tasks":9}})");
        bus.refresh();
        QTRY_VERIFY(!bus.isInFlight());
        status = 503;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[MenuCountsBus\\] fetch failed: ")));
        bus.refresh();
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(bus.counts().tasks, 4);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(fx_->service.requestsTo("GET", kMenuCountsPath).size(), 3);
    }

    void anAnswerFromBeforeAResetIsDropped()
    {
        QList<QPointer<StandInStream>> answers;
        fx_->service.route("GET", kMenuCountsPath, [&answers](const StandInRequest&, StandInReply& reply) {
            answers << reply.startStream(200, "application/json");
        });
        MenuCountsBus& bus = MenuCountsBus::instance();
        bus.ensureLoaded();
        QTRY_COMPARE(answers.size(), 1);

        bus.reset();
        QVERIFY(!bus.isInFlight());
        bus.ensureLoaded(); // starts the new generation's request at once
        QVERIFY(bus.isInFlight());
        QTRY_COMPARE(answers.size(), 2);

        QList<int> seen;
        QObject watcher;
        connect(&bus, &ChangeNotifier::changed, &watcher, [&seen, &bus] { seen << bus.counts().tasks; });
        QSignalSpy answered(ApiHttpClient::http().network(), &QNetworkAccessManager::finished);
        answers.at(0)->write(menuCountsBody(QJsonObject { { "tasks", 99 } }));
        answers.at(0)->finish();
        QVERIFY(answered.wait());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(bus.counts(), MenuCounts {});
        QVERIFY(bus.isInFlight()); // the old request's end leaves the new generation's flags alone
        QVERIFY(!bus.isLoaded());

        answers.at(1)->write(menuCountsBody(QJsonObject { { "tasks", 5 } }));
        answers.at(1)->finish();
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(bus.counts().tasks, 5);
        QCOMPARE(seen, QList<int> { 5 });
    }

    void entityChangesRefreshOnlyWhenTheirSumMoves()
    {
        seedMenuCounts(fx_->service, LocalHost::General);
        MenuCountsBus& bus = MenuCountsBus::instance();
        EntityRefreshBus& entities = EntityRefreshBus::instance();
        entities.notifyGoalsChanged();
        QVERIFY(bus.isInFlight());
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(fx_->service.requestsTo("GET", kMenuCountsPath).size(), 1);

        // A notification that changes no counter (another listener's own signal) does not refresh.
        emit entities.changed();
        QVERIFY(!bus.isInFlight());
        entities.notifySubjectsChanged();
        QVERIFY(bus.isInFlight());
        QTRY_VERIFY(!bus.isInFlight());
        entities.notifySourceAdaptersChanged();
        QTRY_VERIFY(!bus.isInFlight());
        QCOMPARE(fx_->service.requestsTo("GET", kMenuCountsPath).size(), 3);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(MenuCountsBusTest)
#include "menu_counts_bus_test.moc"
