#include "test_registry.h"

#include "api_session_fixture.h"
#include "dashboard_test_fixtures.h"
#include "local_service_seeds.h"
#include "seed_dashboard_stream.h"
#include "widget_helpers.h"

#include "config/app_modules.h"
#include "config/service_locator.h"
#include "models/session/session_context.h"
#include "models/session/user.h"
#include "pages/dashboard/v2_dashboard_page.h"
#include "services/auth/auth_service.h"
#include "services/dashboard/widget_orchestrator.h"
#include "state/screen_context_registry.h"
#include "toolkit/app_scope.h"
#include "utils/home_widget_ordering.h"
#include "view_models/home/dashboard_config_view_model.h"

#include <QPointer>
#include <QTest>

// The demo account of the local service, as `scripts/run` serves it: its home page shows the briefing of every card
// the seeded stream sends, through the real providers.
class DemoBriefingTest : public QObject {
    Q_OBJECT
private slots:
    void theDemoAccountSeesItsBriefing()
    {
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedLocalService(fx.service, LocalHost::General);
        signInOwnWorkspace(QStringLiteral("demo-user"), QStringLiteral("demo@example.com"));

        FakeClock timers;
        WidgetOrchestrator orchestrator(nullptr, memoryBoxedWidgetCache(&timers));
        orchestrator.setClock(&timers);
        ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
        setModuleShapeIdLookup([&orchestrator](const QString& module) { return orchestrator.getShapeIdForModule(module); });
        AppModules::resetForTesting();
        bool started = false;
        [](bool* done) -> QCoro::Task<> {
            co_await AppModules::initialize();
            *done = true;
        }(&started);
        QTRY_VERIFY(started);

        {
            QWidget window;
            auto* scope = new AppScope(&window);
            scope->setModel<DashboardConfigViewModel>(new DashboardConfigViewModel);
            QPointer<V2DashboardPage> page = new V2DashboardPage(&window);
            QVERIFY(testing_kit::showAt(&window, QSize(1280, 800)));
            page->setGeometry(window.rect());
            QTRY_VERIFY(page->body());
            QTRY_VERIFY_WITH_TIMEOUT(page->body()->bodyState() == DashboardBody::BodyState::briefing
                                         && page->body()->widgets().size() == 7 && !page->body()->isLoading(),
                                     10000);
            // Every card with something to show is on the page and known to the assistant.
            QCOMPARE(page->body()->visibleWidgets().size(), 5);
            QCOMPARE(ScreenContextRegistry::dashboard().snapshot()->modules.size(), 5);
        }

        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        setModuleShapeIdLookup({});
        AppModules::resetForTesting();
        AuthService::instance().setCachedSessionContextForTesting(std::nullopt);
        AuthService::instance().setCurrentUser(std::nullopt);
        ScreenContextRegistry::dashboard().clearAll();
    }
};

QUENBY_TEST(DemoBriefingTest)

#include "demo_briefing_test.moc"
