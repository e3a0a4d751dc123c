#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "sign_in_reset.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "routes/route_table.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QTest>

// "/pending-action/:id" opens the detail page with the id as the route gives it.
class PendingDetailRouteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        resetSignInState();
        forgetCachedSession();
        clearPendingDetailRows();
    }

    void routeOpensThePageWithTheDecodedId()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedPendingDetail(fx.service, LocalHost::General);
        addPendingDetailRows({ QJsonObject { { "id", "a/b" }, { "actionType", "SENDER_CHECK" }, { "status", "PENDING" } } });
        signInAsOnboardedOwner();

        QWidget window;
        auto* scope = new AppScope(&window);
        RouteEnvironment env = RouteEnvironment::standard();
        env.isExpanded = [] { return true; };
        auto* router = new Router(buildRouteTable(*scope, env), &window);
        auto* view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        view->resize(1100, 760);
        router->go(QStringLiteral("/pending-action/a%2Fb"));
        QVERIFY(testing_kit::showAt(&window, QSize(1100, 760)));
        PendingActionDetailPage* page = nullptr;
        QTRY_VERIFY((page = window.findChild<PendingActionDetailPage*>()));
        QCOMPARE(page->pageId(), QStringLiteral("a/b"));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(fx.service.lastRequest("GET", QStringLiteral("/pending-actions/a/b")));
        QCOMPARE(fx.service.lastRequest("GET", QStringLiteral("/pending-actions/a/b"))->rawPath, QByteArray("/pending-actions/a%2Fb"));
        QVERIFY(!page->loadError());
    }
};

QUENBY_TEST(PendingDetailRouteTest)
#include "pending_detail_route_test.moc"
