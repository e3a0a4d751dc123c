#include "event_helpers.h"
#include "home_gallery.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "config/service_locator.h"
#include "api_session_fixture.h"
#include "dashboard_test_fixtures.h"
#include "services/chat/conversation_side_services.h"
#include "services/diagnostics/diagnostics_reporter.h"
#include "services/dashboard/widget_orchestrator.h"
#include "pages/landing/leader/mobile_home_page.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"
#include "widgets/home/home_context_bridge.h"
#include "widgets/home_v2/mobile_home_dock.h"
#include "widgets/home_v2/mobile_home_rails.h"
#include "widgets/home_v2/mobile_home_top_bar.h"
#include "widgets/home_v2/mobile_widget_carousel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

class HomeMobileGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::bg(this));
    }
};

HomeWidget homeMobileCard(const QString& id, const QString& title, const QString& area, const QStringList& rows,
                          bool waiting = false)
{
    QJsonArray items;
    int n = 0;
    for (const QString& row : rows)
        items.append(QJsonObject { { "id", id + QString::number(n++) }, { "title", row }, { "subtitle", "Today" } });
    QJsonObject meta { { "shapeId", id + "-shape" }, { "areaKey", area }, { "previewItems", items } };
    if (waiting)
        meta.insert("suggestedActions", QJsonArray { QJsonObject { { "id", "s1" }, { "label", "Reply to the two reviews" },
                                                                   { "tone", "warning" } } });
    HomeWidget card;
    card.id = id;
    card.title = title;
    card.subtitle = QStringLiteral("Updated 9:40");
    card.metadata = meta;
    return card;
}

QList<HomeWidget> homeMobileCards()
{
    return {
        homeMobileCard("reviews", "Reviews", "customers", { "Two new reviews on the high street shop", "A 5-star note from Ana" }, true),
        homeMobileCard("bookings", "Bookings", "customers", { "14 tables for tonight", "A party of 8 at 19:30" }),
        homeMobileCard("stock", "Stock", "operations", { "Flour runs out on Friday", "Milk delivery confirmed" }),
    };
}

// The narrow home as the page lays it out: the dock over the carousel.
QWidget* homeMobileComposition(DashboardConfigViewModel* config, MobileWidgetCarousel** carousel, bool working)
{
    auto* page = new HomeMobileGround;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MobileHomeDock({ .showWorkingFor = true, .working = working }));
    *carousel = new MobileWidgetCarousel({ .widgets = homeMobileCards() }, config);
    column->addWidget(*carousel, 1);
    column->addSpacing(136);
    return page;
}

} // namespace

class HomeMobileGallery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        BrandConfig::initialize();
        setModuleShapeIdLookup([](const QString&) -> std::optional<QString> { return std::nullopt; });
    }
    void cleanupTestCase() { ActiveTheme::instance().setDark(false, false); }

    void shots_data() { testing_kit::addThemeRows(); }
    void shots()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        testing_kit::FakeMotion motion;
        DashboardConfigViewModel config;

        // The home with its cards: the right-now page, then a summary page and a card page.
        {
            MobileWidgetCarousel* carousel = nullptr;
            std::unique_ptr<QWidget> page(homeMobileComposition(&config, &carousel, false));
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 820)));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_right_now"), dark);
            carousel->goToPage(carousel->deck().firstPageOf(QStringLiteral("customers")));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_summary"), dark);
            carousel->goToPage(carousel->deck().pageOfCard(QStringLiteral("reviews")));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_card"), dark);
            carousel->goToPage(carousel->deck().pageOfCard(QStringLiteral("stock")));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_single_card_tab"), dark);
        }
        // Only cards that need nobody: the all-clear card.
        {
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new MobileWidgetCarousel({ .widgets = { homeMobileCards().at(2) } }, &config), 1);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 640)));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 640), QStringLiteral("home_mobile_all_clear"), dark);
        }
        // The page while it loads (no orchestrator yet): the dock breathes over the loading carousel.
        {
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            HomeContextData owner;
            owner.hasOwnWorkspace = true;
            auto* bridge = new HomeContextBridge(owner);
            bridge->setChild(new MobileHomePage({}, nullptr, &config));
            column->addWidget(bridge);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 820)));
            motion.advance(1200);
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_loading"), dark);

            // The setup rail opened from the dock.
            openMobileSetupRail(page.get(), { .canEditDashboard = true });
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_setup_rail"), dark);
        }
        {
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(new HomeMobileGround, 1);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 820)));
            openMobileInboxRail(page.get());
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_inbox_rail"), dark);
        }
        // The page over a stand-in service whose dashboard fetch fails: the failure card after the report.
        {
            ApiSessionFixture fx(false);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            fx.service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
                reply.send(500, QByteArray("{}"));
            });
            fx.service.route("POST", "/diagnostics/client-failure", [](const StandInRequest&, StandInReply& reply) {
                reply.sendData(QJsonObject { { "notified", true } });
            });
            DiagnosticsReporter::resetForTest();
            WidgetOrchestrator orchestrator(nullptr, memoryBoxedWidgetCache(&motion.clock()));
            ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            HomeContextData owner;
            owner.hasOwnWorkspace = true;
            auto* bridge = new HomeContextBridge(owner);
            auto* home = new MobileHomePage({}, nullptr, &config, &motion.clock());
            bridge->setChild(home);
            column->addWidget(bridge);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 820)));
            QTRY_VERIFY_WITH_TIMEOUT(!home->isLoading(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(home->failureMessage() == MobileHomePage::kDeliveredCopy, 10000);
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_failure"), dark);
            page.reset();
            ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        }
        // A dashboard without cards: the quiet hero and the starter prompts.
        {
            ApiSessionFixture fx(false);
            fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
            fx.service.route("GET", "/dashboard/stream", [](const StandInRequest&, StandInReply& reply) {
                reply.sendChunked({ { StandInService::sseEvent("complete", QByteArray("{\"served\":[]}")) } });
            });
            StarterPromptsStore::instance().prompts().setValue(
                { { QStringLiteral("What needs me today?"), QStringLiteral("What needs me today?") },
                  { QStringLiteral("Draft a follow-up"), QStringLiteral("Draft a follow-up to the last lead") } });
            WidgetOrchestrator orchestrator(nullptr, memoryBoxedWidgetCache(&motion.clock()));
            ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            HomeContextData owner;
            owner.hasOwnWorkspace = true;
            auto* bridge = new HomeContextBridge(owner);
            auto* home = new MobileHomePage({}, nullptr, &config, &motion.clock());
            bridge->setChild(home);
            column->addWidget(bridge);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 820)));
            QTRY_VERIFY_WITH_TIMEOUT(!home->isLoading() && home->emptyState()->isVisible(), 10000);
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 820), QStringLiteral("home_mobile_empty"), dark);
            page.reset();
            ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        }
        // The dock alone, and the conversation's top bar with its details panel open.
        {
            auto page = std::make_unique<HomeMobileGround>();
            auto* column = new QVBoxLayout(page.get());
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(24);
            column->addWidget(new MobileHomeDock({ .showWorkingFor = false, .working = false }));
            column->addWidget(new MobileHomeDock({ .showWorkingFor = true, .working = true, .topInset = 24 }));
            auto* bar = new MobileHomeTopBar({ .title = QStringLiteral("Plan the spring menu launch with the team"),
                                               .created = QDateTime::currentDateTime() });
            column->addWidget(bar);
            bar->toggleExpanded();
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(page.get(), QSize(400, 520)));
            motion.settle();
            home_gallery::save(page.get(), QSize(400, 520), QStringLiteral("home_mobile_dock_top_bar"), dark);
        }
    }
};

QUENBY_TEST(HomeMobileGallery)
#include "home_mobile_gallery.moc"
