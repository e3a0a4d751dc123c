#include "test_registry.h"

#include "api_session_fixture.h"
#include "async_result.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_home_drill.h"
#include "stand_in_service.h"
#include "widget_helpers.h"

#include "config/service_locator.h"
#include "config/widget_orchestrator_port.h"
#include "models/screen_snapshot.h"
#include "pages/dashboard/layout_detail_page.h"
#include "pages/dashboard/layout_detail_page_parts.h"
#include "services/dashboard/dashboard_sse_client.h"
#include "state/app_lifecycle.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "utils/dashboard_area_colors.h"
#include "widgets/home_v2/widget_tile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTest>

// The scope pick the page reads; a plain port with a token of the test's choosing.
class DrillTestOrchestrator : public WidgetOrchestratorPort {
public:
    std::optional<QString> token;
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { }
    int providerCount() const override { return 0; }
    std::optional<QString> currentScopeToken() const override { return token; }
};

namespace {

QJsonObject drillEntry(const QString& module, const QString& shapeId, const QString& title, const QJsonObject& data = {},
                       bool full = false)
{
    QJsonObject payload = data;
    if (!payload.contains("title"))
        payload.insert("title", title);
    return QJsonObject {{"module", module}, {"shapeId", shapeId}, {"title", title}, {"span", full ? "full" : "half"},
                        {"data", payload}};
}

QJsonObject drillLayout(const QString& id, const QJsonArray& modules, bool accordions = false)
{
    QJsonObject body {{"layoutId", id}, {"modules", modules}};
    if (accordions)
        body.insert("presentation", "accordions");
    return body;
}

QByteArray drillUpdateEvent(const QString& module, const QString& shapeId, const QString& title, const QString& hash,
                            bool fromCache = false)
{
    QJsonObject update {{"module", module}, {"shapeId", shapeId}, {"data", QJsonObject {{"title", title}}},
                        {"hash", hash}, {"computedAt", "2026-03-02T09:30:00.000Z"}};
    if (fromCache)
        update.insert("fromCache", true);
    return QJsonDocument(update).toJson(QJsonDocument::Compact);
}

QString drillDataTitle(const LayoutDetailPage& page, int index)
{
    return page.snapshot()->modules.at(index).data.value("title").toString();
}

} // namespace

class LayoutDetailPageTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        orchestrator_ = std::make_unique<DrillTestOrchestrator>();
        orchestrator_->token = QStringLiteral("pick-1");
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
        stamps_ = QJsonObject {{"reviews", 10}, {"tasks", 10}, {"*", 5}, {"elsewhere", 1}};
        layout_ = drillLayout("area.sales", QJsonArray {
            drillEntry("reviews", "shape-reviews", "Reviews", {}, true),
            drillEntry("tasks", "shape-tasks", "Tasks"),
        });
        fx_->service.route("GET", "/dashboard/layout/:id", [this](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(layout_);
        });
        fx_->service.route("GET", "/dashboard/freshness", [this](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{"changedAt", stamps_}});
        });
        fx_->service.route("GET", "/dashboard/stream", [this](const StandInRequest&, StandInReply& reply) {
            stream_ = reply.startStream();
        });
    }

    void cleanup()
    {
        page_.reset();
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        orchestrator_.reset();
        fx_.reset();
    }

    // The page reads the layout under the dashboard's pick, then opens its own stream for the layout's
    // modules (sorted) and checks the beacon once.
    void loadOpensTheStreamForItsModules()
    {
        openPage("area.sales", std::nullopt);
        QCOMPARE(page_->stateName(), QStringLiteral("flow"));
        QCOMPARE(fx_->service.lastRequest("GET", "/dashboard/layout/area.sales")->rawQuery, QByteArray("scope=pick-1"));
        QVERIFY(fx_->service.waitForRequest("GET", "/dashboard/stream"));
        const QByteArray query = fx_->service.lastRequest("GET", "/dashboard/stream")->rawQuery;
        QCOMPARE(query, QByteArray("scope=pick-1&modules=reviews,tasks"));
        QVERIFY(page_->isLive());
        QTRY_VERIFY(page_->lastStamps().has_value());
        // Only "*" and the watched modules are kept.
        QCOMPARE(page_->lastStamps()->keys(), QStringList({"*", "reviews", "tasks"}));
        // The area's colour paints the tiles.
        auto* tile = page_->findChild<WidgetTile*>("tile:shape-tasks");
        QVERIFY(tile);
        QCOMPARE(tile->params().widget.color, dashboardAreaColor(QStringLiteral("sales")));
        QCOMPARE(tile->params().size, WidgetTileSize::large);
        QCOMPARE(tile->effectiveMaxRows(), 50);
        QVERIFY(!tile->params().bare);
    }

    // With a subject the layout and the stream name it, and no scope is sent.
    void aSubjectReplacesTheScope()
    {
        openPage("customer", QStringLiteral("c 7"));
        QCOMPARE(fx_->service.lastRequest("GET", "/dashboard/layout/customer")->rawQuery, QByteArray("subjectId=c+7"));
        QVERIFY(fx_->service.waitForRequest("GET", "/dashboard/stream"));
        QCOMPARE(fx_->service.lastRequest("GET", "/dashboard/stream")->rawQuery, QByteArray("drill=c+7&modules=reviews,tasks"));
    }

    // Updates replace their entry's data; repeated non-empty hashes, cached updates and updates of no
    // entry change nothing; an empty hash always applies.
    void liveUpdatesApplyOncePerHash()
    {
        openPage("area.sales", std::nullopt);
        QTRY_VERIFY(stream_);
        stream_->writeEvent("module-update", drillUpdateEvent("tasks", "shape-tasks", "Tasks v2", "h2"));
        QTRY_COMPARE(drillDataTitle(*page_, 1), QStringLiteral("Tasks v2"));
        const LayoutSnapshot afterFirst = *page_->snapshot();

        stream_->writeEvent("module-update", drillUpdateEvent("tasks", "shape-tasks", "Tasks v2", "h2"));
        stream_->writeEvent("module-update", drillUpdateEvent("tasks", "shape-tasks", "From cache", "h3", true));
        stream_->writeEvent("module-update", drillUpdateEvent("other", "shape-other", "Other", "h4"));
        stream_->writeEvent("module-update", drillUpdateEvent("reviews", "shape-reviews", "Reviews v2", ""));
        QTRY_COMPARE(drillDataTitle(*page_, 0), QStringLiteral("Reviews v2"));
        QCOMPARE(drillDataTitle(*page_, 1), QStringLiteral("Tasks v2"));
        QCOMPARE(page_->snapshot()->modules.at(1), afterFirst.modules.at(1));
        stream_->writeEvent("module-update", drillUpdateEvent("reviews", "shape-reviews", "Reviews v3", ""));
        QTRY_COMPARE(drillDataTitle(*page_, 0), QStringLiteral("Reviews v3"));
    }

    // The first beacon check only records; a later one whose watched stamp grew reloads quietly once;
    // a check that finds nothing grown does nothing.
    void aGrownStampReloadsQuietlyOnce()
    {
        openPage("area.sales", std::nullopt);
        QTRY_VERIFY(page_->lastStamps().has_value());
        QTRY_VERIFY(!page_->isChecking());
        QCOMPARE(layoutReads(), 1);

        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(freshnessReads(), 2);
        QTRY_VERIFY(!page_->isChecking());
        QCOMPARE(layoutReads(), 1);

        // A module nobody watches grows: still nothing.
        stamps_.insert("elsewhere", 99);
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(freshnessReads(), 3);
        QTRY_VERIFY(!page_->isChecking());
        QCOMPARE(layoutReads(), 1);

        layout_ = drillLayout("area.sales", QJsonArray {
            drillEntry("reviews", "shape-reviews", "Reviews reloaded", {}, true),
            drillEntry("tasks", "shape-tasks", "Tasks"),
            drillEntry("added", "shape-added", "Added"),
        });
        stamps_.insert("tasks", 11);
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(page_->snapshot()->modules.size(), 3);
        QTRY_VERIFY(!page_->isChecking());
        QCOMPARE(layoutReads(), 2);
        QCOMPARE(page_->stateName(), QStringLiteral("flow")); // quiet: no loading view came back
        // The running stream keeps the module list it started with.
        QCOMPARE(page_->streamedModules(), QStringList({"reviews", "tasks"}));
        QCOMPARE(streamReads(), 1);

        // The same stamps again: nothing more.
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(freshnessReads(), 5);
        QCOMPARE(layoutReads(), 2);
    }

    // A "*" stamp that grows reloads even when no watched module changed; coming back to the foreground
    // checks at once.
    void theWholeDashboardStampAndResumeCheckToo()
    {
        openPage("area.sales", std::nullopt);
        QTRY_VERIFY(page_->lastStamps().has_value());
        QTRY_VERIFY(!page_->isChecking());
        stamps_.insert("*", 6);
        AppLifecycle::instance().report(AppLifecycleState::resumed);
        QTRY_COMPARE(layoutReads(), 2);
        QCOMPARE(freshnessReads(), 2);
    }

    // A failed quiet reload keeps the shown layout.
    void aFailedQuietReloadKeepsTheLayout()
    {
        openPage("area.sales", std::nullopt);
        QTRY_VERIFY(page_->lastStamps().has_value());
        QTRY_VERIFY(!page_->isChecking());
        fx_->service.route("GET", "/dashboard/layout/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, "down");
        });
        stamps_.insert("reviews", 20);
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(layoutReads(), 2);
        QTRY_VERIFY(!page_->isChecking());
        // The next tick checks again: the failed reload released the guards.
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QTRY_COMPARE(freshnessReads(), 3);
        QCOMPARE(page_->stateName(), QStringLiteral("flow"));
        QVERIFY(!page_->error());
        QCOMPARE(page_->snapshot()->modules.size(), 2);
    }

    // Two loads overlap: the older one's answer, arriving last, is dropped.
    void anOlderGenerationsAnswerIsDropped()
    {
        int reads = 0;
        fx_->service.route("GET", "/dashboard/layout/:id", [&reads](const StandInRequest& request, StandInReply& reply) {
            const QJsonObject body {{"layoutId", request.param("id")}, {"subject", QJsonObject {{"id", "s"}, {"name", request.param("id")}}},
                                    {"modules", QJsonArray {}}};
            if (++reads == 1)
                reply.sendLater(150, [body](StandInReply& later) { later.sendJson(body); });
            else
                reply.sendJson(body);
        });
        page_ = std::make_unique<LayoutDetailPage>("first", std::nullopt, std::nullopt,
                                                   LayoutDetailPage::Options {.clock = &fx_->clock, .autoLoad = false});
        QVERIFY(testing_kit::showAt(page_.get(), QSize(1000, 800)));
        const auto first = startAsync(page_->load());
        QVERIFY(fx_->service.waitForRequest("GET", "/dashboard/layout/first"));
        page_->setRoute("second", std::nullopt, std::nullopt);
        QTRY_VERIFY(first->done);
        QTRY_COMPARE(page_->title(), QStringLiteral("second"));
        QCOMPARE(page_->generation(), 2);
        QCOMPARE(page_->stateName(), QStringLiteral("empty"));
    }

    // A layout without modules opens no stream and starts no re-check.
    void noModulesNoLiveWork()
    {
        layout_ = drillLayout("plain", QJsonArray {});
        openPage("plain", std::nullopt);
        QCOMPARE(page_->stateName(), QStringLiteral("empty"));
        QVERIFY(!page_->isLive());
        QVERIFY(!page_->isStreaming());
        fx_->clock.advance(LayoutDetailPage::kRecheckMs);
        QCoreApplication::processEvents();
        QCOMPARE(streamReads(), 0);
        QCOMPARE(freshnessReads(), 0);
    }

    // A refused layout, or no orchestrator at all, shows the error card; "Try again" loads again.
    void failuresShowTheErrorCardWithRetry()
    {
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        openPage("area.sales", std::nullopt, false);
        QTRY_COMPARE(page_->stateName(), QStringLiteral("error"));
        QCOMPARE(*page_->error(), QStringLiteral("I couldn't load this right now."));
        QCOMPARE(layoutReads(), 0);
        QVERIFY(!page_->findChildren<QLabel*>().isEmpty());
        auto* card = page_->findChild<LayoutMessageCard*>();
        QVERIFY(card && card->actionButton());

        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
        fx_->service.route("GET", "/dashboard/layout/:id", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{"layoutId", "x"}}, 202);
        });
        card->actionButton()->click();
        QTRY_COMPARE(layoutReads(), 1);
        QTRY_COMPARE(page_->stateName(), QStringLiteral("error"));

        fx_->service.route("GET", "/dashboard/layout/:id", [this](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(layout_);
        });
        page_->findChild<LayoutMessageCard*>()->actionButton()->click();
        QTRY_COMPARE(page_->stateName(), QStringLiteral("flow"));
    }

    // Accordions: the first two sections start open; a closed one shows its summary; the tiles are bare.
    void accordionsOpenTheFirstTwo()
    {
        layout_ = drillLayout("area.ops", QJsonArray {
            drillEntry("a", "sa", "A"),
            drillEntry("b", "sb", "B"),
            drillEntry("c", "sc", "C", QJsonObject {{"previewItems", QJsonArray {QJsonObject {{"title", "  First row  "}}}}}),
        }, true);
        openPage("area.ops", std::nullopt);
        QCOMPARE(page_->stateName(), QStringLiteral("accordions"));
        const QList<LayoutCollapsibleSection*> sections = page_->findChildren<LayoutCollapsibleSection*>();
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0]->key(), QStringLiteral("acc:sa"));
        QVERIFY(sections[0]->isOpen() && sections[1]->isOpen() && !sections[2]->isOpen());
        QVERIFY(sections[2]->showsSummary());
        QCOMPARE(sections[2]->header()->summaryLabel()->text(), QStringLiteral("First row"));
        QVERIFY(qobject_cast<WidgetTile*>(sections[2]->child())->params().bare);
        sections[2]->header()->click();
        QVERIFY(sections[2]->isOpen());
        QVERIFY(!sections[2]->showsSummary());
    }

    void sectionSummaryReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("summary");
        QTest::newRow("visual summary") << QByteArray(R"({"previewVisual":{"summary":" Up 8 % "},"previewItems":[{"title":"Row"}]})") << "Up 8 %";
        QTest::newRow("blank summary falls to the row") << QByteArray(R"({"previewVisual":{"summary":"  "},"previewItems":[{"title":"Row"}]})") << "Row";
        QTest::newRow("row not a map") << QByteArray(R"({"previewItems":["Row"]})") << QString();
        QTest::newRow("nothing") << QByteArray("{}") << QString();
    }
    void sectionSummaryReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, summary);
        QCOMPARE(LayoutDetailPage::sectionSummary(QJsonDocument::fromJson(json).object()).value_or(QString()), summary);
    }

    void sentenceCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("capitals") << "TOP US MARKETS" << "Top US markets";
        QTest::newRow("short later word") << "SALES BY REGION" << "Sales BY region";
        QTest::newRow("mixed stays") << "Top markets" << "Top markets";
        QTest::newRow("short first word") << "US SALES" << "US sales";
    }
    void sentenceCase()
    {
        QFETCH(QString, text);
        QTEST(LayoutDetailPage::sentenceCase(text), "expected");
    }

    // Subject name, then the intro's title (sentence-cased), then the route's title, then "Details".
    void titlePrecedence_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("routeTitle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("subject wins") << QByteArray(R"({"subject":{"id":"1","name":"Harbour Road"},"intro":{"title":"SALES"}})") << "Route" << "Harbour Road";
        QTest::newRow("intro in capitals") << QByteArray(R"({"intro":{"title":" TOP US MARKETS "}})") << "Route" << "Top US markets";
        QTest::newRow("route title") << QByteArray(R"({"intro":{"title":"  "}})") << "Route" << "Route";
        QTest::newRow("details") << QByteArray("{}") << "" << "Details";
    }
    void titlePrecedence()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, routeTitle);
        QJsonObject body = QJsonDocument::fromJson(extra).object();
        body.insert("layoutId", "t");
        body.insert("modules", QJsonArray {});
        layout_ = body;
        openPage("t", std::nullopt, true, routeTitle);
        QTEST(page_->title(), "expected");
    }

    // What the assistant is told: one module per entry with its row count and payload.
    void screenSnapshotListsTheEntries()
    {
        layout_ = drillLayout("area.sales", QJsonArray {
            drillEntry("reviews", "shape-reviews", "Reviews", QJsonObject {{"previewItems", QJsonArray {QJsonObject {}, QJsonObject {}}}}),
            drillEntry("tasks", "shape-tasks", "Tasks", QJsonObject {{"previewItems", "not a list"}}),
        });
        openPage("area.sales", QStringLiteral("sub-1"));
        const ScreenSnapshot snapshot = page_->buildScreenSnapshot();
        QCOMPARE(snapshot.source, QStringLiteral("layout.area.sales"));
        QCOMPARE(snapshot.targetEntityId, std::optional<QString>("sub-1"));
        QCOMPARE(snapshot.modules.size(), 2);
        QCOMPARE(snapshot.modules[0].moduleId, QStringLiteral("reviews"));
        QCOMPARE(snapshot.modules[0].itemCount, 2);
        QCOMPARE(snapshot.modules[1].itemCount, 0);
        QVERIFY(!snapshot.modules[0].summary);
        QVERIFY(snapshot.capturedAt.endsWith(QLatin1Char('Z')));
    }

    // Leaving the page closes its stream.
    void leavingClosesTheStream()
    {
        openPage("area.sales", std::nullopt);
        QTRY_VERIFY(stream_);
        QVERIFY(page_->isStreaming());
        page_.reset();
        QTRY_VERIFY(!stream_ || !stream_->isOpen());
    }

    // Against the local service: an area's drill-down shows that area's cards and its stream brings them in.
    void seededAreaDrillDown()
    {
        seedLocalService(fx_->service, LocalHost::General);
        openPage("area.ops", std::nullopt);
        QCOMPARE(page_->stateName(), QStringLiteral("flow"));
        QCOMPARE(page_->title(), QStringLiteral("Ops this week"));
        const QJsonArray seeded = seed_home_drill::areaLayout("area.ops").value("modules").toArray();
        QVERIFY(seeded.size() >= 2);
        QCOMPARE(page_->snapshot()->modules.size(), seeded.size());
        QVERIFY(page_->streamedModules().contains("tasks") && page_->streamedModules().contains("vendor_health"));
        QVERIFY(fx_->service.waitForRequest("GET", "/dashboard/stream"));
        QTRY_VERIFY(!page_->isStreaming()); // the seeded stream completes after serving both modules
        QCOMPARE(page_->stateName(), QStringLiteral("flow"));
        openPage("area.nowhere", std::nullopt);
        QCOMPARE(page_->stateName(), QStringLiteral("empty"));
    }

private:
    void openPage(const QString& layoutId, std::optional<QString> subjectId, bool waitShown = true,
                  const QString& title = {})
    {
        page_ = std::make_unique<LayoutDetailPage>(layoutId, subjectId,
                                                   title.isEmpty() ? std::nullopt : std::optional<QString>(title),
                                                   LayoutDetailPage::Options {.clock = &fx_->clock});
        QVERIFY(testing_kit::showAt(page_.get(), QSize(1000, 800)));
        if (waitShown)
            QTRY_VERIFY(!page_->isLoading());
    }
    int layoutReads() const
    {
        int count = 0;
        for (const StandInRequest& request : fx_->service.requests())
            count += request.method == "GET" && request.path.startsWith("/dashboard/layout/");
        return count;
    }
    int freshnessReads() const { return int(fx_->service.requestsTo("GET", "/dashboard/freshness").size()); }
    int streamReads() const { return int(fx_->service.requestsTo("GET", "/dashboard/stream").size()); }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<DrillTestOrchestrator> orchestrator_;
    std::unique_ptr<LayoutDetailPage> page_;
    QJsonObject layout_;
    QJsonObject stamps_;
    QPointer<StandInStream> stream_;
};

QUENBY_TEST(LayoutDetailPageTest)

#include "layout_detail_page_test.moc"
