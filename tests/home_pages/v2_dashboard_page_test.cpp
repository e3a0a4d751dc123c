#include "test_registry.h"

#include "event_helpers.h"
#include "home_pages_fixture.h"

#include "services/dashboard/home_tile_requests.h"
#include "widgets/home/home_context_bridge.h"

#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "toolkit/widgets/overlay_host.h"

#include <QLabel>
#include <QSignalSpy>

// The desktop home page against the stand-in service and a real orchestrator: which cards it shows and in which
// order, what it tells the assistant, how it words and reports a failed fetch, and which of several racing reads
// wins.
class V2DashboardPageTest : public QObject {
    Q_OBJECT
private slots:
    void permittedCardsFollowTheConfigurationAndFillTheRegistry()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("reviews_queue", "Reviews"), HomePagesFixture::module("money", "Money"),
                      HomePagesFixture::module("tasks_overdue", "Overdue"), HomePagesFixture::module("silent", "Silent") };
        // The configuration lists money before reviews; "silent" is not listed at all.
        h.setCustomizations({ "money-shape", "reviews_queue-shape", "tasks_overdue-shape" });
        // Without an own workspace nor a team, a card that needs a permission ("task_view") is not permitted.
        h.openPage(false);
        QTRY_VERIFY(h.body());
        QTRY_COMPARE(widgetIds(h.body()->widgets()), (QStringList { "money", "reviews_queue" }));
        QTRY_VERIFY(!h.body()->isLoading());
        QCOMPARE(h.body()->bodyState(), DashboardBody::BodyState::briefing);
        QCOMPARE(HomePagesFixture::registryKeys(), (QStringList { "money-shape", "reviews_queue-shape" }));
        const ScreenSnapshotModule first = ScreenContextRegistry::dashboard().snapshot()->modules.first();
        QCOMPARE(first.title, QStringLiteral("Money"));
        QCOMPARE(first.itemCount, 1);

        // Leaving the page clears what it told the assistant.
        delete h.page;
        QVERIFY(ScreenContextRegistry::dashboard().isEmpty());
    }

    void withoutAHomeContextNoCardIsShown()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks"), HomePagesFixture::module("calendar", "Today") };
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 2);
        // The same body without a bridge above it: the filter has nobody's permissions and fails closed.
        auto* lone = new DashboardBody(h.window.get());
        QSignalSpy rebuilt(lone, &DashboardBody::rebuilt);
        QTRY_VERIFY(rebuilt.count() >= 2);
        lone->refreshFromCache();
        QTRY_VERIFY(lone->isLoaded() || rebuilt.count() >= 3);
        QVERIFY(lone->widgets().isEmpty());
        QCOMPARE(h.body()->widgets().size(), 2);
        delete lone;
    }

    void aFailedFetchIsReportedOnceAndClearsWhenHealthy()
    {
        HomePagesFixture h;
        h.failStream = true;
        h.openPage();
        QTRY_VERIFY(h.body());
        QTRY_COMPARE(h.body()->error(), std::optional<QString>(DashboardBody::kDeliveredText));
        QCOMPARE(h.body()->bodyState(), DashboardBody::BodyState::error);
        QCOMPARE(h.fx.service.requestsTo("POST", "/diagnostics/client-failure").size(), 1);

        // More updates while the message stands start no second report.
        h.body()->refreshFromCache();
        h.body()->refreshFromCache();
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(h.fx.service.requestsTo("POST", "/diagnostics/client-failure").size(), 1);

        // The orchestrator fetches again (not the page) and succeeds: the message goes by itself.
        h.failStream = false;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        QCoro::waitFor(h.orchestrator->refetchUnderPick());
        QTRY_COMPARE(h.body()->error(), std::nullopt);
        QTRY_COMPARE(widgetIds(h.body()->widgets()), QStringList { "tasks" });
        QCOMPARE(h.body()->bodyState(), DashboardBody::BodyState::briefing);
        QCOMPARE(h.fx.service.requestsTo("POST", "/diagnostics/client-failure").size(), 1);
    }

    void theReportingWordingShowsWhileTheReportIsOnItsWay()
    {
        HomePagesFixture h;
        h.failStream = true;
        h.fx.service.route("POST", "/diagnostics/client-failure", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(300, [](StandInReply& later) { later.sendError(503, QStringLiteral("busy")); });
        });
        h.openPage();
        QTRY_COMPARE(h.body() ? h.body()->error() : std::nullopt, std::optional<QString>(DashboardBody::kReportingText));
        QVERIFY(h.body()->isReporting());
        QTRY_COMPARE(h.body()->error(), std::optional<QString>(DashboardBody::kQueuedText));
        QVERIFY(!h.body()->isReporting());
    }

    void anOlderReadFinishingLastIsDropped()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        h.openPage();
        QTRY_COMPARE(widgetIds(h.body()->widgets()), QStringList { "tasks" });

        // A read that sees only "tasks" is held at the providers...
        h.gate->closed = true;
        h.body()->refreshFromCache();
        QTRY_VERIFY(h.gate->waiting > 0);
        h.gate->closed = false;
        // ...while a newer read sees "tasks" and "calendar" and finishes first.
        h.modules = { HomePagesFixture::module("tasks", "Tasks"), HomePagesFixture::module("calendar", "Today") };
        QCoro::waitFor(h.orchestrator->refetchUnderPick());
        QTRY_COMPARE(widgetIds(h.body()->widgets()).size(), 2);
        h.openGate();
        QTRY_COMPARE(h.gate->waiting, 0);
        QTest::qWait(20);
        QCOMPARE(widgetIds(h.body()->widgets()).size(), 2);
        QCOMPARE(HomePagesFixture::registryKeys().size(), 2);
    }

    void aCardRefreshResyncsUnderTheVeil()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks", "tasks/weekly") };
        h.setCustomizations({ "tasks/weekly" });
        h.fx.service.route("POST", "/dashboard/widgets/:shapeId/resync", [](const StandInRequest& request, StandInReply& reply) {
            seed_home_desk::resyncs().append(request.param("shapeId"));
            reply.sendLater(200, [](StandInReply& later) { later.sendData(QJsonObject { { "queued", true } }); });
        });
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        const HomeWidget card = h.body()->widgets().first();
        const std::optional<QString> key = h.body()->shapeIdFor(card);
        QCOMPARE(key, std::optional<QString>(QStringLiteral("tasks/weekly")));
        const int refreshesBefore = h.fx.service.requestsTo("GET", "/dashboard/refresh/tasks").size();

        auto run = h.body()->refreshWidget(key, card.id);
        QVERIFY(h.body()->refreshingIds().contains(card.id));
        QTRY_VERIFY(!h.body()->refreshingIds().contains(card.id));
        // The shape id travelled as one encoded segment, and the module was read again afterwards.
        const StandInRequest resync = *h.fx.service.lastRequest("POST");
        QCOMPARE(resync.rawPath, QByteArray("/dashboard/widgets/tasks%2Fweekly/resync"));
        QCOMPARE(seed_home_desk::resyncs(), QStringList { "tasks/weekly" });
        QTRY_COMPARE(h.fx.service.requestsTo("GET", "/dashboard/refresh/tasks").size(), refreshesBefore + 1);
    }

    void aRefusedResyncStillRefreshesTheModule()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        h.fx.service.route("POST", "/dashboard/widgets/:shapeId/resync", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("no"));
        });
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        const HomeWidget card = h.body()->widgets().first();
        auto run = h.body()->refreshWidget(h.body()->shapeIdFor(card), card.id);
        QTRY_COMPARE(h.fx.service.requestsTo("GET", "/dashboard/refresh/tasks").size(), 1);
        QTRY_VERIFY(h.body()->refreshingIds().isEmpty());
        // No toast from the page (nor the client's general one).
        QVERIFY(h.fx.sink.notices.isEmpty());
    }

    void sizesFollowTheConfigurationWithinWhatTheCardSupports_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QStringList>("supported");
        QTest::addColumn<int>("size");
        QTest::newRow("large supported") << "large" << QStringList { "small", "medium", "large" } << int(WidgetTileSize::large);
        QTest::newRow("large unsupported -> medium") << "large" << QStringList { "small", "medium" } << int(WidgetTileSize::medium);
        QTest::newRow("small only") << "large" << QStringList { "small" } << int(WidgetTileSize::small);
        QTest::newRow("no customisation -> medium") << "" << QStringList { "small", "medium" } << int(WidgetTileSize::medium);
    }
    void sizesFollowTheConfigurationWithinWhatTheCardSupports()
    {
        QFETCH(QString, asked);
        QFETCH(QStringList, supported);
        QFETCH(int, size);
        HomePagesFixture h;
        QJsonObject module = HomePagesFixture::module("tasks", "Tasks");
        QJsonObject data = module.value("data").toObject();
        data.insert("supportedSizes", QJsonArray::fromStringList(supported));
        module.insert("data", data);
        h.modules = { module };
        if (!asked.isEmpty()) {
            h.config->seed.insert("customizations", QJsonArray { QJsonObject {
                { "shapeId", "tasks-shape" }, { "size", asked }, { "order", 0 }, { "hidden", false } } });
            h.config->config = h.config->seed;
        }
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        QTRY_VERIFY(h.configModel()->isLoaded());
        const HomeWidget card = h.body()->widgets().first();
        QCOMPARE(int(h.body()->sizeFor(card, h.body()->shapeIdFor(card))), size);
    }

    void dismissingTheLastCardLeavesTheQuietView()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        QTRY_VERIFY(!h.body()->isLoading());
        auto dismiss = h.body()->onTileDismiss(h.body()->widgets().first(), false);
        QCOMPARE(h.body()->bodyState(), DashboardBody::BodyState::empty);
        QVERIFY(HomePagesFixture::registryKeys().isEmpty());
        // Later reads keep it out.
        h.body()->refreshFromCache();
        QTRY_COMPARE(h.orchestrator->dismissedCount(), 1);
        QTest::qWait(20);
        QVERIFY(h.body()->widgets().isEmpty());
    }

    void aRefusedRemovalBringsTheCardBack()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        h.fx.service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(409, QStringLiteral("The arrangement changed elsewhere"));
        });
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        QTRY_VERIFY(h.configModel()->isLoaded());
        auto remove = h.body()->onTileDismiss(h.body()->widgets().first(), true);
        QVERIFY(h.body()->widgets().isEmpty());
        QTRY_COMPARE(h.fx.service.requestsTo("PATCH", "/dashboard/config").size(), 1);
        QTRY_COMPARE(widgetIds(h.body()->widgets()), QStringList { "tasks" });
    }

    void resetAsksThenDeletesTheCustomisationsAndReloads()
    {
        HomePagesFixture h;
        h.modules = { HomePagesFixture::module("tasks", "Tasks") };
        h.openPage();
        QTRY_COMPARE(h.body()->widgets().size(), 1);
        const int streamsBefore = h.streams;

        // Dismissed: nothing is deleted.
        auto first = h.body()->resetDashboard();
        QTRY_VERIFY(h.window->findChild<ElegantConfirmDialog*>());
        OverlayHost::of(h.window.get())->dismissTop();
        QCoro::waitFor(std::move(first));
        QVERIFY(h.fx.service.requestsTo("DELETE", "/dashboard/config/customizations").isEmpty());

        auto second = h.body()->resetDashboard();
        QTRY_VERIFY(h.window->findChild<ElegantConfirmDialog*>());
        auto* dialog = h.window->findChild<ElegantConfirmDialog*>();
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("ElegantConfirmTitle"))->text(), QStringLiteral("Reset dashboard?"));
        QVERIFY(testing_kit::clickChild(dialog, QStringLiteral("ElegantConfirmButton")));
        QTRY_COMPARE(h.fx.service.requestsTo("DELETE", "/dashboard/config/customizations").size(), 1);
        // The page fetched its cards again, a full fetch.
        QTRY_VERIFY(h.streams > streamsBefore);
        QCOMPARE(h.fx.service.lastRequest("GET", "/dashboard/stream")->queryItem("full"), QStringLiteral("true"));
        QCoro::waitFor(std::move(second));
    }
};

QUENBY_TEST(V2DashboardPageTest)

#include "v2_dashboard_page_test.moc"
