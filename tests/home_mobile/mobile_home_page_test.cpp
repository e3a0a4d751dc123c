#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "dashboard_test_fixtures.h"
#include "local_service_seeds.h"
#include "seed_dashboard_config.h"
#include "stand_in_service.h"

#include "config/service_locator.h"
#include "models/home/widget_provider.h"
#include "models/session/user.h"
#include "pages/landing/leader/mobile_home_page.h"
#include "pages/landing/unified_home_page.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/mobile_home_rails.h"
#include "widgets/home_v2/mobile_home_top_bar.h"
#include "widgets/home_v2/mobile_conversation.h"
#include "widgets/home_v2/mobile_widget_carousel.h"
#include "widgets/home_v2/mobile_home_dock.h"
#include "widgets/chat/chat_widget.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

namespace {

// The cards each module offers now; the test changes them between reads.
using PageFeed = QHash<QString, QList<HomeWidget>>;

// Holds the next read of a provider until opened; the read answers what the feed held when it started.
class PageGate : public QObject {
    Q_OBJECT
public:
    bool holdNext = false;
    void open() { emit opened(); }
signals:
    void opened();
};

class PageTestProvider : public WidgetProvider {
public:
    PageTestProvider(QString module, int priority, std::shared_ptr<PageFeed> feed, std::shared_ptr<PageGate> gate)
        : module_(std::move(module))
        , priority_(priority)
        , feed_(std::move(feed))
        , gate_(std::move(gate))
    {
    }
    QString moduleId() const override { return module_; }
    int priority() const override { return priority_; }
    QCoro::Task<bool> hasWidgets() override { co_return feed_->contains(module_); }
    QCoro::Task<QList<HomeWidget>> getWidgets() override
    {
        const QList<HomeWidget> now = feed_->value(module_);
        if (gate_->holdNext) {
            gate_->holdNext = false;
            co_await qCoro(gate_.get(), &PageGate::opened);
        }
        co_return now;
    }

private:
    QString module_;
    int priority_;
    std::shared_ptr<PageFeed> feed_;
    std::shared_ptr<PageGate> gate_;
};

// Grants nothing: a team member without any permission flag.
class PageNoFlags : public PermissionFlagSet {
public:
    bool hasPermission(const QString&) const override { return false; }
    QStringList grantedKeys() const override { return {}; }
};

HomeWidget pageCard(const QString& id, const QString& shapeId)
{
    HomeWidget card;
    card.id = id;
    card.title = id;
    card.metadata = QJsonObject { { "shapeId", shapeId }, { "areaKey", "operations" },
                                  { "previewItems", QJsonArray { QJsonObject { { "id", id + "-row" }, { "title", "A row" } } } } };
    return card;
}

QCoro::Task<> pageDrive(QCoro::Task<> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

} // namespace

class MobileHomePageTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<FakeClock> timers_;
    std::shared_ptr<PageFeed> feed_;
    std::shared_ptr<PageGate> gate_;
    std::unique_ptr<WidgetOrchestrator> orchestrator_;
    std::unique_ptr<DashboardConfigViewModel> config_;
    std::unique_ptr<QWidget> window_;
    QList<QPointer<StandInStream>> streams_;

    void runToEnd(QCoro::Task<> task)
    {
        bool done = false;
        auto driver = pageDrive(std::move(task), &done);
        QTRY_VERIFY(done);
    }

    // The page inside a bridge built from `context` (none: no bridge at all).
    MobileHomePage* showPage(std::optional<HomeContextData> context)
    {
        window_ = std::make_unique<QWidget>();
        auto* page = new MobileHomePage({}, nullptr, config_.get(), timers_.get());
        QWidget* top = page;
        if (context) {
            auto* bridge = new HomeContextBridge(*context);
            bridge->setChild(page);
            top = bridge;
        }
        top->setParent(window_.get());
        top->setGeometry(0, 0, 400, 800);
        [&] { QVERIFY(testing_kit::showAt(window_.get(), QSize(400, 800))); }();
        return page;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        timers_ = std::make_unique<FakeClock>();
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedDashboardStream(fx_->service, LocalHost::General);
        // The background fetch stays open: the page sees the cards the providers hold.
        fx_->service.route("GET", "/dashboard/stream", [this](const StandInRequest&, StandInReply& reply) {
            streams_.append(reply.startStream());
        });
        seed_dashboard_config::serve(fx_->service, seed_dashboard_config::demo());
        User user;
        user.id = QStringLiteral("user-m");
        user.name = QStringLiteral("Mara Quinn");
        AuthService::instance().setCurrentUser(user);
        WidgetOrchestrator::resetProcessStateForTesting();

        feed_ = std::make_shared<PageFeed>();
        gate_ = std::make_shared<PageGate>();
        feed_->insert("tasks", { pageCard("tasks_card", "tasks_overview") });
        feed_->insert("inbox", { pageCard("inbox_card", "inbox_queue") });
        feed_->insert("calendar", { pageCard("calendar_card", "calendar_today") });
        orchestrator_ = std::make_unique<WidgetOrchestrator>(nullptr, memoryBoxedWidgetCache(timers_.get()));
        orchestrator_->setClock(timers_.get());
        int priority = 30;
        for (const QString& module : { "tasks", "inbox", "calendar" })
            orchestrator_->registerProvider(std::make_shared<PageTestProvider>(module, priority--, feed_, gate_));
        WidgetOrchestrator* orchestrator = orchestrator_.get();
        setModuleShapeIdLookup([orchestrator](const QString& module) { return orchestrator->getShapeIdForModule(module); });
        ServiceLocator::instance().setWidgetOrchestrator(orchestrator_.get());
        config_ = std::make_unique<DashboardConfigViewModel>();
    }
    void cleanup()
    {
        window_.reset();
        for (const QPointer<StandInStream>& stream : streams_)
            if (stream)
                stream->abort();
        streams_.clear();
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        orchestrator_.reset();
        config_.reset();
        timers_.reset();
        AuthService::instance().setCurrentUser(std::nullopt);
        fx_.reset();
    }

    // Without a home context the page shows no card; under a member's context only what the member may see.
    void failsClosedUntilTheHomeContextIsKnown()
    {
        MobileHomePage* page = showPage(std::nullopt);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(page->widgets().isEmpty());
        QVERIFY(!page->carousel()->isVisible());

        HomeContextData member;
        member.hasTeamMemberships = true;
        member.currentTeam = TeamMembershipView { QStringLiteral("leader-1"), QStringLiteral("Quinn Bakery"),
                                                  std::make_shared<PageNoFlags>() };
        member.permissions = member.currentTeam->permissions;
        auto* bridge = new HomeContextBridge(member, window_.get());
        bridge->setGeometry(0, 0, 400, 800);
        bridge->setChild(page);
        bridge->show();
        QTRY_COMPARE(widgetIds(page->widgets()), QStringList { "inbox_card" });

        // The owner sees every card.
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        bridge->setData(owner);
        QTRY_COMPARE(page->widgets().size(), 3);
        QTRY_VERIFY(page->carousel()->isVisible());
    }

    // A persistent dismiss of a card with a shape id hides it through the configuration once the 300 ms fade is
    // over; a dismiss for now goes to the orchestrator.
    void dismissesLeaveAfter300Ms()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        MobileHomePage* page = showPage(owner);
        QTRY_VERIFY(config_->isLoaded());
        QTRY_COMPARE(page->widgets().size(), 3);

        page->dismissWidget(QStringLiteral("tasks_card"), true);
        QVERIFY(page->dismissingIds().contains("tasks_card"));
        timers_->advance(MobileHomePage::kDismissDelayMs - 1);
        QVERIFY(widgetIds(page->widgets()).contains("tasks_card"));
        QVERIFY(fx_->service.requestsTo("PATCH", "/dashboard/config").isEmpty());
        timers_->advance(1);
        QVERIFY(!widgetIds(page->widgets()).contains("tasks_card"));
        QVERIFY(page->dismissingIds().isEmpty());
        QTRY_VERIFY(!fx_->service.requestsTo("PATCH", "/dashboard/config").isEmpty());
        QCOMPARE(orchestrator_->dismissedCount(), 0);
        QTRY_VERIFY(config_->findByShapeId("tasks_overview") && config_->findByShapeId("tasks_overview")->hidden);

        page->dismissWidget(QStringLiteral("inbox_card"), false);
        timers_->advance(MobileHomePage::kDismissDelayMs);
        QTRY_COMPARE(orchestrator_->dismissedCount(), 1);
        QTRY_COMPARE(widgetIds(page->widgets()), QStringList { "calendar_card" });
    }

    // The server refuses the hide: the card comes back after a full refresh.
    void aRefusedHideBringsTheCardBack()
    {
        fx_->service.route("PATCH", "/dashboard/config", [](const StandInRequest&, StandInReply& reply) {
            reply.send(500, QByteArray("{\"message\":\"no\"}"), "application/json");
        });
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        MobileHomePage* page = showPage(owner);
        QTRY_VERIFY(config_->isLoaded());
        QTRY_COMPARE(page->widgets().size(), 3);

        page->dismissWidget(QStringLiteral("tasks_card"), true);
        timers_->advance(MobileHomePage::kDismissDelayMs);
        QTRY_VERIFY(!fx_->service.requestsTo("PATCH", "/dashboard/config").isEmpty());
        QTRY_VERIFY(widgetIds(page->widgets()).contains("tasks_card"));
        QVERIFY(!config_->findByShapeId("tasks_overview")->hidden);
    }

    // A card's refresh posts its resync with the shape id as one encoded segment; a failure ends in the handler.
    void cardRefreshEncodesTheShapeIdAndCatchesFailures()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        MobileHomePage* page = showPage(owner);
        QTRY_VERIFY(!page->isLoading());

        runToEnd(page->refreshWidget(pageCard("tasks_card", "ops/2026 q1?x=1")));
        bool posted = false;
        for (const StandInRequest& request : fx_->service.requests())
            posted = posted || (request.method == "POST" && request.rawPath.endsWith("/dashboard/widgets/ops%2F2026%20q1%3Fx%3D1/resync"));
        QVERIFY(posted);
        QVERIFY(page->refreshingIds().isEmpty());

        // No orchestrator: the module refresh fails; the page logs it and stops showing the card as refreshing.
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        runToEnd(page->refreshWidget(pageCard("inbox_card", "inbox_queue")));
        QVERIFY(page->refreshingIds().isEmpty());
    }

    // Loads race: a refresh that answers after a newer update re-read has its (older) answer dropped.
    void anOlderAnswerIsDropped()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        MobileHomePage* page = showPage(owner);
        QTRY_COMPARE(page->widgets().size(), 3);

        gate_->holdNext = true; // the refresh's first provider read waits, holding the three cards
        bool refreshed = false;
        auto refresh = pageDrive(page->onRefresh(), &refreshed);
        QVERIFY(!refreshed);
        feed_->remove("calendar");
        runToEnd(orchestrator_->refreshModule(QStringLiteral("inbox"))); // an update: the page re-reads
        QTRY_COMPARE(widgetIds(page->widgets()), (QStringList { "tasks_card", "inbox_card" }));

        gate_->open();
        QTRY_VERIFY(refreshed);
        QCOMPARE(widgetIds(page->widgets()), (QStringList { "tasks_card", "inbox_card" }));
    }

    // A failed fetch shows the telling copy, then the report's outcome; a healthy fetch takes the card away.
    void aFailedFetchIsReportedOnceAndClearsWhenHealthy()
    {
        DiagnosticsReporter::resetForTest();
        int reports = 0;
        fx_->service.route("POST", "/diagnostics/client-failure", [&](const StandInRequest&, StandInReply& reply) {
            ++reports;
            reply.sendData(QJsonObject { { "notified", true } });
        });
        fx_->service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.send(500, QByteArray("{\"message\":\"down\"}"));
        });
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        MobileHomePage* page = showPage(owner);
        QTRY_COMPARE(page->failureMessage(), std::optional<QString>(MobileHomePage::kDeliveredCopy));
        QVERIFY(page->failureCard()->isVisible());
        QVERIFY(!page->carousel()->isVisible());
        QCOMPARE(reports, 1);

        // The next fetch completes: the failure card goes and the cards come back.
        fx_->service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { StandInService::sseEvent("complete", QByteArray("{\"served\":[]}")) } });
        });
        runToEnd(page->onRefresh());
        QTRY_VERIFY(!page->failureMessage());
        QTRY_VERIFY(page->carousel()->isVisible());
        QCOMPARE(reports, 1);
    }

    // No card at all: the carousel goes, the empty state shows and the dock stops breathing; dismissing the
    // last card leads there too.
    void withoutCardsTheHomeIsQuiet()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        feed_->remove("tasks");
        feed_->remove("calendar");
        MobileHomePage* page = showPage(owner);
        QTRY_COMPARE(widgetIds(page->widgets()), QStringList { "inbox_card" });
        QTRY_VERIFY(page->carousel()->isVisible());
        QVERIFY(!page->emptyState()->isVisible());

        page->dismissWidget(QStringLiteral("inbox_card"), false);
        timers_->advance(MobileHomePage::kDismissDelayMs);
        QTRY_VERIFY(page->widgets().isEmpty());
        QVERIFY(!page->carousel()->isVisible());
        QVERIFY(page->emptyState()->isVisible());
        QVERIFY(page->shouldShowPrompts());
        QVERIFY(!page->dock()->params().working);
    }

    // With a conversation id the page is the conversation: its bar and the chat, no dock.
    void aConversationIdOpensConversationMode()
    {
        window_ = std::make_unique<QWidget>();
        auto* page = new MobileHomePage({ .conversationId = QStringLiteral("conv-1"), .from = QStringLiteral("notifications") },
                                        window_.get(), config_.get(), timers_.get());
        page->setGeometry(0, 0, 400, 800);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(400, 800)));
        QVERIFY(page->conversation());
        QVERIFY(!page->dock());
        QCOMPARE(page->conversation()->topBar()->shownTitle(), QStringLiteral("Chat"));
        QCOMPARE(page->conversation()->chat()->config().hintText, MobileConversation::kHint);
        testing_kit::click(page->conversation()->topBar()->titleRow());
        QVERIFY(page->conversation()->topBar()->detailsExpanded());
        QCOMPARE(page->conversation()->topBar()->sourceLine(), QStringLiteral("Source: Direct message"));
    }

    // While shown the page keeps one freshness watch and one update listener; closing it lets both go.
    void theFreshnessWatchLastsAsLongAsThePage()
    {
        HomeContextData owner;
        owner.hasOwnWorkspace = true;
        showPage(owner);
        QTRY_COMPARE(orchestrator_->freshnessWatchCount(), 1);
        window_.reset();
        QCOMPARE(orchestrator_->freshnessWatchCount(), 0);
    }

    // Under 840 px the unified home hosts the mobile home inside a home context; wider, the placeholder.
    void unifiedHomeHostsTheMobileHomeWhenNarrow()
    {
        window_ = std::make_unique<QWidget>();
        auto* home = new UnifiedHomePage(std::nullopt, std::nullopt, window_.get());
        window_->resize(400, 800);
        home->setGeometry(0, 0, 400, 800);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(400, 800)));
        QTRY_VERIFY(home->mobileHome());
        QVERIFY(HomeContextBridge::maybeOf(home->mobileHome()));
        QVERIFY(home->mobileHome()->dock());
        QVERIFY(!home->showsWide());

        window_->resize(1000, 800);
        home->resize(1000, 800);
        QTRY_VERIFY(home->showsWide());
        QTRY_VERIFY(!home->mobileHome());
    }

    void swipesNeedMoreThan500PxPerSecond_data()
    {
        QTest::addColumn<qreal>("velocity");
        QTest::addColumn<int>("swipe");
        QTest::newRow("right fast") << 501.0 << int(MobileHomeSwipe::setupHub);
        QTest::newRow("right exactly 500") << 500.0 << int(MobileHomeSwipe::none);
        QTest::newRow("left fast") << -800.0 << int(MobileHomeSwipe::commandCentre);
        QTest::newRow("left exactly 500") << -500.0 << int(MobileHomeSwipe::none);
    }
    void swipesNeedMoreThan500PxPerSecond()
    {
        QFETCH(qreal, velocity);
        QFETCH(int, swipe);
        QCOMPARE(int(mobileHomeSwipeFor(velocity)), swipe);
    }

    // The setup rail starts with "Customize dashboard" only for members who may edit the dashboard.
    void setupRailFollowsTheEditRight()
    {
        const auto labels = [](bool canEdit) {
            QStringList out;
            for (const MobileRailItem& item : mobileSetupRailItems({ .canEditDashboard = canEdit }, [](const QString&) { }))
                out << item.label;
            return out;
        };
        QCOMPARE(labels(false), (QStringList { "+ widget", "Decisions", "Goals", "Accounts" }));
        QCOMPARE(labels(true).first(), QStringLiteral("Customize dashboard"));
        QStringList pushed;
        for (const MobileRailItem& item : mobileInboxRailItems([&](const QString& route) { pushed << route; }))
            item.onTap();
        QCOMPARE(pushed, (QStringList { "/notifications", "/approvals", "/news-alerts", "/notifications?view=amplify",
                                        "/notifications?view=system" }));
    }

    // Conversation titles: the first line, cut at 25 characters in the bar; creation times in words.
    void conversationBarWording()
    {
        const QString first = QStringLiteral("Plan the spring menu launch with the team\nand the rest");
        const QString title = mobileConversationTitle(first);
        QCOMPARE(title, QStringLiteral("Plan the spring menu launch with the team"));
        QCOMPARE(mobileTopBarTitle(title), QStringLiteral("Plan the spring menu laun..."));
        QCOMPARE(mobileTopBarTitle(QStringLiteral("Exactly twenty-five chars")), QStringLiteral("Exactly twenty-five chars"));
        QCOMPARE(mobileTopBarTitle(std::nullopt), QStringLiteral("Chat"));

        const QDateTime now(QDate(2026, 3, 12), QTime(15, 0));
        QCOMPARE(mobileCreatedText(std::nullopt, now), QStringLiteral("Unknown"));
        QCOMPARE(mobileCreatedText(QDateTime(QDate(2026, 3, 12), QTime(9, 5)), now), QStringLiteral("Today at 9:05"));
        QCOMPARE(mobileCreatedText(QDateTime(QDate(2026, 3, 11), QTime(14, 30)), now), QStringLiteral("Yesterday at 14:30"));
        QCOMPARE(mobileCreatedText(QDateTime(QDate(2026, 3, 9), QTime(15, 0)), now), QStringLiteral("3 days ago"));
        QCOMPARE(mobileCreatedText(QDateTime(QDate(2026, 3, 4), QTime(12, 0)), now), QStringLiteral("4/3/2026"));

        QCOMPARE(mobileConversationBackRoute(QStringLiteral("notifications")), QStringLiteral("/notifications"));
        QCOMPARE(mobileConversationBackRoute(std::nullopt), QStringLiteral("/content"));
    }
};

QUENBY_TEST(MobileHomePageTest)
#include "mobile_home_page_test.moc"
