#include "test_registry.h"

#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_dashboard_stream.h"
#include "services/dashboard/dashboard_sse_client.h"
#include "services/http/api_http_client.h"
#include "services/shell/widget_failure_bus.h"
#include "task_outcome.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTest>

#include <memory>

namespace {

struct StreamRun {
    QList<DashboardModuleUpdate> updates;
    bool done = false;
    QString error;
    int status = -1;
    bool refused = false;
    int stopAfter = -1; // stop listening after this many updates
};

QCoro::Task<void> dashboardSseConsume(QCoro::AsyncGenerator<DashboardModuleUpdate> stream, std::shared_ptr<StreamRun> run)
{
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            run->updates.append(*it);
            if (run->stopAfter >= 0 && run->updates.size() >= run->stopAfter)
                break;
            co_await ++it;
        }
    } catch (const DashboardStreamError& error) {
        run->error = error.message();
        run->status = error.status();
        run->refused = error.isScopeRefused();
    } catch (const std::exception& error) {
        run->error = QString::fromUtf8(error.what());
    }
    run->done = true;
}

std::shared_ptr<StreamRun> dashboardSseStart(QCoro::AsyncGenerator<DashboardModuleUpdate> stream, int stopAfter = -1)
{
    auto run = std::make_shared<StreamRun>();
    run->stopAfter = stopAfter;
    dashboardSseConsume(std::move(stream), run);
    return run;
}

QByteArray dashboardSseUpdate(const char* module, const QJsonObject& extra = {})
{
    QJsonObject update {{"module", module}, {"shapeId", QStringLiteral("%1-shape").arg(module)},
                        {"data", QJsonObject {{"title", module}}}, {"hash", "h1"},
                        {"computedAt", "2026-03-02T09:30:00Z"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        update.insert(it.key(), it.value());
    return StandInService::sseEvent("module-update", QJsonDocument(update).toJson(QJsonDocument::Compact));
}

QStringList dashboardSseModules(const QList<DashboardModuleUpdate>& updates)
{
    QStringList modules;
    for (const auto& update : updates)
        modules.append(update.module);
    return modules;
}

} // namespace

class DashboardSseClientTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
        seed_dashboard_stream::resetStreamCounts();
        WidgetFailureBus::instance().resetForTests();
    }
    void cleanup()
    {
        testing_kit::drainEvents(200);
        fx_.reset();
    }

    void streamPathPutsItsPartsInOrder_data()
    {
        QTest::addColumn<std::optional<QString>>("scope");
        QTest::addColumn<std::optional<QString>>("drill");
        QTest::addColumn<bool>("full");
        QTest::addColumn<std::optional<QStringList>>("modules");
        QTest::addColumn<QString>("path");
        const std::optional<QString> none;
        const std::optional<QStringList> noModules;
        QTest::newRow("nothing gives no question mark") << none << none << false << noModules << "/dashboard/stream";
        QTest::newRow("empty scope, drill and list add nothing")
            << std::optional<QString>("") << std::optional<QString>("") << false << std::optional<QStringList>(QStringList {})
            << "/dashboard/stream";
        QTest::newRow("two-word scope is sent with a plus")
            << std::optional<QString>("north side") << none << false << noModules << "/dashboard/stream?scope=north+side";
        QTest::newRow("drill replaces the scope")
            << std::optional<QString>("subject:b1") << std::optional<QString>("area:money") << false << noModules
            << "/dashboard/stream?drill=area%3Amoney";
        QTest::newRow("full, scope, then modules; a comma inside an id is encoded")
            << std::optional<QString>("s") << none << true << std::optional<QStringList>(QStringList {"tasks", "a,b", "x y"})
            << "/dashboard/stream?full=true&scope=s&modules=tasks,a%2Cb,x+y";
    }
    void streamPathPutsItsPartsInOrder()
    {
        QFETCH(std::optional<QString>, scope);
        QFETCH(std::optional<QString>, drill);
        QFETCH(bool, full);
        QFETCH(std::optional<QStringList>, modules);
        QFETCH(QString, path);
        QCOMPARE(DashboardSseClient::streamPath(scope, drill, full, modules), path);
    }

    void refreshPathEncodesTheModuleAsOneSegment()
    {
        QCOMPARE(DashboardSseClient::refreshPath(QStringLiteral("a/b"), QStringLiteral("x y")),
                 QStringLiteral("/dashboard/refresh/a%2Fb?scope=x+y"));
        QCOMPARE(DashboardSseClient::refreshPath(QStringLiteral("tasks"), QString()), QStringLiteral("/dashboard/refresh/tasks"));
    }

    void moduleUpdateReadsOrRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("fromCache");
        QTest::newRow("complete") << QByteArray(R"({"module":"m","shapeId":"s","data":{},"hash":"h","computedAt":"2026-01-01T00:00:00Z","fromCache":true})") << true << true;
        QTest::newRow("fromCache as text is false") << QByteArray(R"({"module":"m","data":{},"computedAt":"2026-01-01T00:00:00Z","fromCache":"true"})") << true << false;
        QTest::newRow("null shapeId and hash are fine") << QByteArray(R"({"module":"m","shapeId":null,"hash":null,"data":{},"computedAt":"2026-01-01T00:00:00Z"})") << true << false;
        QTest::newRow("microseconds and an offset") << QByteArray(R"({"module":"m","data":{},"computedAt":"2026-03-02T09:30:00.123456+00:00"})") << true << false;
        QTest::newRow("no zone") << QByteArray(R"({"module":"m","data":{},"computedAt":"2026-03-02T09:30:00"})") << true << false;
        QTest::newRow("no computedAt") << QByteArray(R"({"module":"m","data":{}})") << false << false;
        QTest::newRow("computedAt does not parse") << QByteArray(R"({"module":"m","data":{},"computedAt":"soon"})") << false << false;
        QTest::newRow("data is a list") << QByteArray(R"({"module":"m","data":[],"computedAt":"2026-01-01T00:00:00Z"})") << false << false;
        QTest::newRow("module is a number") << QByteArray(R"({"module":7,"data":{},"computedAt":"2026-01-01T00:00:00Z"})") << false << false;
        QTest::newRow("hash is a number") << QByteArray(R"({"module":"m","data":{},"hash":3,"computedAt":"2026-01-01T00:00:00Z"})") << false << false;
        QTest::newRow("shapeId is an object") << QByteArray(R"({"module":"m","shapeId":{},"data":{},"computedAt":"2026-01-01T00:00:00Z"})") << false << false;
    }
    void moduleUpdateReadsOrRejects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        QFETCH(bool, fromCache);
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        const auto update = DashboardModuleUpdate::tryFromJson(object);
        QCOMPARE(update.has_value(), accepted);
        if (update)
            QCOMPARE(update->fromCache, fromCache);
        else
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DashboardModuleUpdate::fromJson(object));
    }

    void servedListKeepsOnlyTexts_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<std::optional<QStringList>>("served");
        QTest::newRow("texts and a number") << R"({"served":["tasks","calendar",7]})" << std::optional<QStringList>(QStringList {"tasks", "calendar"});
        QTest::newRow("empty array") << R"({"served":[]})" << std::optional<QStringList>(QStringList {});
        QTest::newRow("not JSON") << "done" << std::optional<QStringList>();
        QTest::newRow("served not an array") << R"({"served":"tasks"})" << std::optional<QStringList>();
        QTest::newRow("a list") << R"(["tasks"])" << std::optional<QStringList>();
    }
    void servedListKeepsOnlyTexts()
    {
        QFETCH(QString, data);
        QFETCH(std::optional<QStringList>, served);
        QCOMPARE(servedFromComplete(data), served);
    }

    // The seeded stream: every module in order, its module error on the failure bus, the served list, and
    // the request sent through the shared client with its token and the stream headers.
    void streamDeliversTheSeededDashboard()
    {
        QList<WidgetFailure> failures;
        WidgetFailureBus::instance().listen(this, [&failures](const WidgetFailure& failure) { failures.append(failure); });
        DashboardSseClient client;
        std::optional<QStringList> served;
        DashboardStreamOptions options;
        options.onServed = [&served](const QStringList& list) { served = list; };
        auto run = dashboardSseStart(client.streamAllModules(std::nullopt, options));
        QTRY_VERIFY(run->done);
        QCOMPARE(run->error, QString());
        QCOMPARE(dashboardSseModules(run->updates), seed_dashboard_stream::moduleIds());
        QCOMPARE(served, std::optional<QStringList>(seed_dashboard_stream::moduleIds()));
        QTRY_COMPARE(failures.size(), 1);
        QCOMPARE(failures.first().module, QStringLiteral("weather"));

        const auto request = fx_->service.lastRequest("GET", "/dashboard/stream");
        QVERIFY(request);
        QCOMPARE(request->header("accept"), QByteArray("text/event-stream"));
        QCOMPARE(request->header("accept-encoding"), QByteArray("identity"));
        QCOMPARE(request->header("cache-control"), QByteArray("no-cache"));
        QCOMPARE(request->header("authorization"), QByteArray("Bearer access-1"));
        QTRY_COMPARE(seed_dashboard_stream::streamCounts().open, 0);
        QCOMPARE(seed_dashboard_stream::streamCounts().opened, 1);

        // Two at once are counted as such; a refresh is a stream too.
        auto again = dashboardSseStart(client.streamAllModules(std::nullopt));
        auto refresh = startTaskOutcome(client.refreshModule(QStringLiteral("analytics")));
        QTRY_VERIFY(again->done && refresh->done);
        QVERIFY(refresh->value && refresh->value->module == QLatin1String("analytics"));
        QCOMPARE(seed_dashboard_stream::streamCounts().opened, 3);
        QTRY_COMPARE(seed_dashboard_stream::streamCounts().open, 0);
    }

    // The reader gets the same events wherever the body is cut.
    void streamReadsTheSameEventsAtEveryCut()
    {
        const QByteArray body = dashboardSseUpdate("tasks") + dashboardSseUpdate("calendar")
            + StandInService::sseEvent("complete", R"({"served":["tasks","calendar"]})");
        for (int cut = 1; cut < body.size(); cut += 7) {
            fx_->service.route("GET", "/dashboard/stream", [body, cut](const StandInRequest&, StandInReply& reply) {
                reply.sendChunked(StandInService::splitAt(body, {cut, cut + 1}));
            });
            DashboardSseClient client;
            auto run = dashboardSseStart(client.streamAllModules(std::nullopt));
            QTRY_VERIFY(run->done);
            QCOMPARE(dashboardSseModules(run->updates), (QStringList {"tasks", "calendar"}));
        }
    }

    // A bad update, a server error and unknown events never end the stream; only `complete` does.
    void badEventsAreSkippedAndCompleteEndsTheStream()
    {
        const QByteArray body = StandInService::sseEvent("module-update", R"({"module":"bad","data":{}})")
            + StandInService::sseEvent("module-update", "not json") + StandInService::sseEvent("error", "later")
            + StandInService::sseEvent("ping", "{}") + dashboardSseUpdate("tasks")
            + StandInService::sseEvent("complete", "no list") + dashboardSseUpdate("after");
        fx_->service.route("GET", "/dashboard/stream", [body](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(StandInService::splitEvery(body, 11));
        });
        bool servedCalled = false;
        DashboardStreamOptions options;
        options.onServed = [&servedCalled](const QStringList&) { servedCalled = true; };
        DashboardSseClient client;
        auto run = dashboardSseStart(client.streamAllModules(std::nullopt, options));
        QTRY_VERIFY(run->done);
        QCOMPARE(run->error, QString());
        QCOMPARE(dashboardSseModules(run->updates), QStringList {"tasks"});
        QVERIFY(!servedCalled);
    }

    void streamEndingWithoutCompleteEndsQuietly()
    {
        fx_->service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({{dashboardSseUpdate("tasks")}});
        });
        bool servedCalled = false;
        DashboardStreamOptions options;
        options.onServed = [&servedCalled](const QStringList&) { servedCalled = true; };
        DashboardSseClient client;
        auto run = dashboardSseStart(client.streamAllModules(std::nullopt, options));
        QTRY_VERIFY(run->done);
        QCOMPARE(run->error, QString());
        QCOMPARE(run->updates.size(), 1);
        QVERIFY(!servedCalled);
    }

    // Failures reach the listener with the answer's status and headers, and no general toast shows.
    void failuresKeepTheirStatusAndShowNoToast_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused scope pick") << QString::fromLatin1(seed_dashboard_stream::kRefusedScope) << 403 << true;
        QTest::newRow("server failure") << "broken" << 500 << false;
        QTest::newRow("cut mid-stream") << "cut" << 0 << false;
    }
    void failuresKeepTheirStatusAndShowNoToast()
    {
        QFETCH(QString, scope);
        QFETCH(int, status);
        QFETCH(bool, refused);
        fx_->service.routeWhen("GET", "/dashboard/stream", [](const QHash<QString, QString>&) { return true; },
                               [](const StandInRequest& request, StandInReply& reply) {
            const QString scope = request.queryItem("scope");
            if (scope == QLatin1String("broken"))
                reply.sendError(500, "down");
            else if (scope == QLatin1String("cut"))
                reply.sendChunked({{dashboardSseUpdate("tasks")}, {"event: module-upd"}}, true);
            else if (scope == QLatin1String(seed_dashboard_stream::kRefusedScope)) {
                reply.setHeader("x-quenby-scope-refused", "1");
                reply.sendError(403, "no");
            }
        });
        DashboardSseClient client;
        auto run = dashboardSseStart(client.streamAllModules(scope));
        QTRY_VERIFY(run->done);
        QVERIFY(!run->error.isEmpty());
        QCOMPARE(run->status, status);
        QCOMPARE(run->refused, refused);
        testing_kit::drainEvents(50);
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

    // Nothing is sent before the stream is listened to; leaving it, or cancelling it, closes the connection.
    void streamIsLazyAndClosesWhenLeftOrCancelled()
    {
        QPointer<StandInStream> held;
        fx_->service.route("GET", "/dashboard/stream", [&held](const StandInRequest&, StandInReply& reply) {
            held = reply.startStream();
            held->write(dashboardSseUpdate("tasks"));
        });
        DashboardSseClient client;
        {
            auto unheard = client.streamAllModules(std::nullopt);
            testing_kit::drainEvents(50);
            QVERIFY(fx_->service.requestsTo("GET", "/dashboard/stream").isEmpty());
        }

        auto left = dashboardSseStart(client.streamAllModules(std::nullopt), 1);
        QTRY_VERIFY(left->done);
        QCOMPARE(left->updates.size(), 1);
        QTRY_VERIFY(!held || !held->isOpen());

        held.clear();
        DashboardStreamOptions options;
        options.cancel = std::make_shared<DashboardStreamCancel>();
        auto cancelled = dashboardSseStart(client.streamAllModules(std::nullopt, options));
        QTRY_COMPARE(cancelled->updates.size(), 1);
        QVERIFY(held && held->isOpen());
        options.cancel->cancel();
        QTRY_VERIFY(cancelled->done);
        QCOMPARE(cancelled->error, QString());
        QTRY_VERIFY(!held || !held->isOpen());
    }

    void refreshReturnsTheFirstAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QStringList>("served");
        QTest::newRow("update, even of another module")
            << (StandInService::sseEvent("error", "x") + dashboardSseUpdate("calendar")) << 200 << "calendar" << QStringList();
        QTest::newRow("complete first calls the served callback")
            << (StandInService::sseEvent("complete", R"({"served":["tasks"]})") + dashboardSseUpdate("tasks")) << 200
            << QString() << QStringList {"tasks"};
        QTest::newRow("module error gives none")
            << (StandInService::sseEvent("module-error", R"({"module":"tasks"})") + dashboardSseUpdate("tasks")) << 200
            << QString() << QStringList();
        QTest::newRow("unparsable update gives none") << StandInService::sseEvent("module-update", "{}") << 200 << QString() << QStringList();
        QTest::newRow("server failure gives none") << QByteArray() << 502 << QString() << QStringList();
    }
    void refreshReturnsTheFirstAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, module);
        QFETCH(QStringList, served);
        fx_->service.route("GET", "/dashboard/refresh/:module", [body, status](const StandInRequest&, StandInReply& reply) {
            if (status != 200)
                reply.sendError(status, "down");
            else
                reply.sendChunked(StandInService::splitEvery(body, 5));
        });
        QStringList servedSeen;
        DashboardSseClient client;
        auto outcome = startTaskOutcome(client.refreshModule(
            QStringLiteral("tasks"), [&servedSeen](const QStringList& list) { servedSeen = list; }, QStringLiteral("s 1")));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->error, QString());
        QCOMPARE(outcome->value ? outcome->value->module : QString(), module);
        QCOMPARE(servedSeen, served);
        QCOMPARE(fx_->service.lastRequest("GET", "/dashboard/refresh/tasks")->rawQuery, QByteArray("scope=s+1"));
        testing_kit::drainEvents(50);
        QCOMPARE(fx_->sink.notices.size(), 0);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(DashboardSseClientTest)
#include "dashboard_sse_client_test.moc"
