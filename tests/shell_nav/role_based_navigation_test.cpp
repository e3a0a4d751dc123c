#include "api_session_fixture.h"
#include "config/team_context_seam.h"
#include "models/session/session_context.h"
#include "platform/url_launcher.h"
#include "services/auth/auth_service.h"
#include "shell_nav_router.h"
#include "sign_in_reset.h"
#include "test_registry.h"
#include "theme/toast.h"
#include "shell/role_based_navigation.h"
#include "widget_helpers.h"

#include <QJsonArray>
#include <QtTest>

namespace {

struct RoleNavSessionCase {
    bool hasOwnWorkspace = false;
    std::optional<bool> onboarded; // none: no workspace record
    std::optional<int> memberships; // none: the list is absent
    int supports = 0;
};

SessionContext roleNavSession(const RoleNavSessionCase& c)
{
    QJsonObject data { { "userId", "u1" }, { "hasOwnWorkspace", c.hasOwnWorkspace } };
    if (c.onboarded)
        data.insert("ownWorkspace", QJsonObject { { "onboardingComplete", *c.onboarded } });
    if (c.memberships) {
        QJsonArray list;
        for (int i = 0; i < *c.memberships; ++i)
            list.append(QJsonObject { { "leaderId", QStringLiteral("L%1").arg(i) }, { "leaderName", "Lee" } });
        data.insert("teamMemberships", list);
    }
    QJsonArray supported;
    for (int i = 0; i < c.supports; ++i)
        supported.append(QJsonObject { { "operatorId", QStringLiteral("O%1").arg(i) }, { "name", "Ola" } });
    data.insert("supporterOf", supported);
    QString error;
    auto session = SessionContext::fromJson(data, &error);
    if (!session)
        qFatal("session did not read: %s", qPrintable(error));
    return *session;
}

QJsonObject roleNavMemberJson()
{
    return QJsonObject { { "userId", "u2" }, { "hasOwnWorkspace", false },
        { "teamMemberships", QJsonArray { QJsonObject { { "leaderId", "L1" }, { "leaderName", "Lee" } } } },
        { "supporterOf", QJsonArray {} } };
}

} // namespace

Q_DECLARE_METATYPE(RoleNavSessionCase)

// The home of each kind of user, read from the cached session, from the server, or from nothing; and
// how dashboard links open.
class RoleBasedNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        forgetCachedSession();
        TeamContextSeam::resetForTesting();
        resetToastQueue();
    }
    void cleanup()
    {
        UrlLauncher::setHandler({});
        forgetCachedSession();
        TeamContextSeam::resetForTesting();
        resetSignInState();
        resetToastQueue();
    }

    void homeOfEachSession_data()
    {
        QTest::addColumn<RoleNavSessionCase>("session");
        QTest::addColumn<QString>("wide");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("owner not onboarded") << RoleNavSessionCase { true, false, 1, 0 } << "/onboarding" << "/onboarding";
        QTest::newRow("owner without a workspace record") << RoleNavSessionCase { true, std::nullopt, std::nullopt, 0 }
                                                          << "/onboarding" << "/onboarding";
        QTest::newRow("owner onboarded") << RoleNavSessionCase { true, true, std::nullopt, 0 } << "/dashboard" << "/unified-home";
        QTest::newRow("supporter only") << RoleNavSessionCase { false, std::nullopt, 0, 1 } << "/supporter-home"
                                        << "/supporter-home";
        QTest::newRow("supporter, memberships absent") << RoleNavSessionCase { false, std::nullopt, std::nullopt, 2 }
                                                       << "/supporter-home" << "/supporter-home";
        QTest::newRow("nobody at all") << RoleNavSessionCase { false, std::nullopt, std::nullopt, 0 } << "/onboarding"
                                       << "/onboarding";
        QTest::newRow("team member") << RoleNavSessionCase { false, std::nullopt, 2, 1 } << "/dashboard" << "/unified-home";
    }
    void homeOfEachSession()
    {
        QFETCH(RoleNavSessionCase, session);
        QFETCH(QString, wide);
        QFETCH(QString, narrow);
        const SessionContext context = roleNavSession(session);
        QCOMPARE(RoleBasedNavigation::homeForSession(context, true), wide);
        QCOMPARE(RoleBasedNavigation::homeForSession(context, false), narrow);
    }

    // The route table's home is the same rule: cached session, else a current team, else sign-in again.
    void syncHomeAndTheRouteTablesHome()
    {
        QCOMPARE(RoleBasedNavigation::homeRouteSync(true), QStringLiteral("/login"));
        AuthState::instance().setAuthenticated(true);
        QCOMPARE(RouteEnvironment::signedInHome(true), QStringLiteral("/login"));

        TeamContextSeam::setCurrentTeam(TeamMembershipView { "L1", "Lee", nullptr });
        QCOMPARE(RoleBasedNavigation::homeRouteSync(false), QStringLiteral("/unified-home"));

        AuthService::instance().setCachedSessionContextForTesting(roleNavSession({ true, false, std::nullopt, 0 }));
        QCOMPARE(RouteEnvironment::signedInHome(true), QStringLiteral("/onboarding"));
        AuthState::instance().setAuthenticated(false);
        QCOMPARE(RouteEnvironment::signedInHome(true), QStringLiteral("/login"));
    }

    void asyncHomeReadsTheSessionFromTheServer()
    {
        ApiSessionFixture fx;
        fx.storeTokens("t1", "r1", 3600 * 1000);
        fx.service.routeData("GET", "/auth/me", roleNavMemberJson());
        QWidget wide;
        QVERIFY(testing_kit::showAt(&wide, QSize(1000, 600)));
        QCOMPARE(fx.run(RoleBasedNavigation::getHomeRoute(&wide)), QStringLiteral("/dashboard"));
        QWidget narrow;
        QVERIFY(testing_kit::showAt(&narrow, QSize(800, 600)));
        QCOMPARE(fx.run(RoleBasedNavigation::getHomeRoute(&narrow)), QStringLiteral("/unified-home"));
        // The read session is now the cached one.
        QCOMPARE(RoleBasedNavigation::homeRouteSync(true), QStringLiteral("/dashboard"));
    }

    void asyncHomeWithoutASessionOrAView()
    {
        ApiSessionFixture fx;
        fx.storeTokens("t1", "r1", 3600 * 1000);
        fx.service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        auto view = std::make_unique<QWidget>();
        view->resize(1000, 600);
        QCOMPARE(fx.run(RoleBasedNavigation::getHomeRoute(view.get())), QStringLiteral("/login"));
        TeamContextSeam::setCurrentTeam(TeamMembershipView { "L1", "Lee", nullptr });
        QVERIFY(testing_kit::showAt(view.get(), QSize(1000, 600)));
        QCOMPARE(fx.run(RoleBasedNavigation::getHomeRoute(view.get())), QStringLiteral("/dashboard"));

        // The view goes while the session is on its way: sign-in again, whatever the answer.
        fx.service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(50, [](StandInReply& later) { later.sendData(roleNavMemberJson()); });
        });
        auto task = RoleBasedNavigation::getHomeRoute(view.get());
        view.reset();
        QCOMPARE(fx.run(std::move(task)), QStringLiteral("/login"));
    }

    void dashboardLinks()
    {
        ShellNavRouter nav;
        QVERIFY(testing_kit::showAt(&nav.window, QSize(1000, 700)));
        nav.router->go(QStringLiteral("/a"));
        QList<QUrl> opened;
        UrlLauncher::setHandler([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        QWidget* page = nav.view->currentPage();

        openDashboardRoute(page, QString());
        openDashboardRoute(page, QStringLiteral("https://example.com/report?id=1"));
        QCOMPARE(opened, QList<QUrl> { QUrl("https://example.com/report?id=1") });
        QCOMPARE(nav.router->location().value(), QStringLiteral("/a"));

        int returned = 0;
        openDashboardRoute(page, QStringLiteral("/tasks"), [&returned] { ++returned; });
        QCOMPARE(nav.router->location().value(), QStringLiteral("/tasks"));
        QCOMPARE(nav.router->pages().size(), size_t(2));
        QCOMPARE(returned, 0);
        QVERIFY(nav.router->pop());
        QTRY_COMPARE(returned, 1);
        QCOMPARE(nav.router->location().value(), QStringLiteral("/a"));

        QVERIFY(ToastQueue::instance().items().isEmpty());
        openDashboardRoute(page, QStringLiteral("/no/such/page"));
        QCOMPARE(nav.router->location().value(), QStringLiteral("/a"));
        QCOMPARE(ToastQueue::instance().items().size(), 1);
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("That page couldn't be opened"));
        QCOMPARE(ToastQueue::instance().items().first()->variant, ToastVariant::info);
        QCOMPARE(opened.size(), 1);
    }
};

QUENBY_TEST(RoleBasedNavigationTest)
#include "role_based_navigation_test.moc"
