#include "test_registry.h"

#include "api_session_fixture.h"
#include "pages/auth/post_sign_in_navigation.h"
#include "services/auth/auth_service.h"
#include "sign_in_reset.h"
#include "state/return_location.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "widget_helpers.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

// What the team context was asked to do.
struct PostNavTeams {
    std::optional<QString> lastLeaderId;
    QStringList current;
    int availableCount = -1;
};

namespace {

SessionTeamMembership postNavMembership(const QString& leaderId)
{
    SessionTeamMembership membership;
    membership.leaderId = leaderId;
    membership.operatorId = leaderId;
    membership.leaderName = QStringLiteral("Leader ") + leaderId;
    return membership;
}

// Which capacities the session has.
SessionContext postNavSession(bool ownWorkspace, bool onboarded, int memberships, bool supporter)
{
    SessionContext session;
    session.userId = QStringLiteral("u1");
    session.hasOwnWorkspace = ownWorkspace;
    if (ownWorkspace)
        session.ownWorkspace = OwnWorkspace {onboarded, std::nullopt};
    if (memberships >= 0) {
        QList<SessionTeamMembership> list;
        for (int i = 1; i <= memberships; ++i)
            list.append(postNavMembership(QStringLiteral("L%1").arg(i)));
        session.teamMemberships = list;
    }
    if (supporter)
        session.supporterOf.append(SupporterOf {QStringLiteral("op1")});
    return session;
}

// A window whose router knows the landing locations as plain pages; the signed-in page is "/login".
struct PostNavWindow {
    QWidget window;
    Router* router = nullptr;
    RouterView* view = nullptr;

    explicit PostNavWindow(int width)
    {
        RouterConfig config;
        for (const char* path : {"/login", "/dashboard", "/unified-home", "/onboarding", "/team-selector", "/supporter-home", "/tasks"})
            config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
        config.initialLocation = QStringLiteral("/login");
        router = new Router(config, &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        view->resize(width, 700);
        testing_kit::showAt(&window, QSize(width, 700));
    }
};

QCoro::Task<> postNavRun(QWidget* context, SessionContext session, std::shared_ptr<bool> done)
{
    co_await PostAuthNavigation::handlePostAuth(context, session);
    *done = true;
}

QCoro::Task<> postNavLocation(QWidget* context, std::shared_ptr<QString> out)
{
    const QString location = co_await PostAuthNavigation::onboardingLocation(context);
    *out = location;
}

} // namespace

class PostSignInNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        PostAuthNavigation::resetForTest();
        teams_ = std::make_shared<PostNavTeams>();
        auto teams = teams_;
        PostAuthTeamContext context;
        context.getLastLeaderId = [teams]() -> QCoro::Task<std::optional<QString>> { co_return teams->lastLeaderId; };
        context.setCurrentTeam = [teams](QString leaderId, SessionTeamMembership) -> QCoro::Task<> {
            teams->current.append(leaderId);
            co_return;
        };
        context.setAvailableTeams = [teams](QList<SessionTeamMembership> list) { teams->availableCount = int(list.size()); };
        PostAuthNavigation::setTeamContext(context);
    }
    void cleanup()
    {
        PostAuthNavigation::resetForTest();
        resetSignInState();
    }

    // The first rule that applies wins: own workspace, then memberships, then supported leaders, then
    // onboarding.
    void landing_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<int>("memberships");   // -1: absent
        QTest::addColumn<bool>("supporter");
        QTest::addColumn<QString>("savedLeader");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<QStringList>("teamsSet");
        QTest::newRow("owner onboarding, with teams") << true << false << 2 << true << "L1" << "" << 1200 << "/onboarding" << QStringList {};
        QTest::newRow("owner, wide") << true << true << -1 << false << "" << "" << 1200 << "/dashboard" << QStringList {};
        QTest::newRow("owner, narrow") << true << true << 0 << false << "" << "" << 700 << "/unified-home" << QStringList {};
        QTest::newRow("owner, saved team and return") << true << true << 2 << false << "L2" << "/tasks" << 1200 << "/tasks" << QStringList {"L2"};
        QTest::newRow("owner, saved team gone") << true << true << 2 << false << "L9" << "" << 1200 << "/dashboard" << QStringList {};
        QTest::newRow("one team") << false << false << 1 << false << "" << "" << 1200 << "/dashboard" << QStringList {"L1"};
        QTest::newRow("teams, none saved") << false << false << 2 << false << "" << "" << 1200 << "/team-selector" << QStringList {};
        QTest::newRow("teams, saved unknown") << false << false << 2 << false << "L9" << "" << 1200 << "/team-selector" << QStringList {};
        QTest::newRow("teams, saved known") << false << false << 3 << false << "L3" << "" << 1200 << "/dashboard" << QStringList {"L3"};
        QTest::newRow("supporter keeps the return") << false << false << -1 << true << "" << "/tasks" << 1200 << "/supporter-home" << QStringList {};
        QTest::newRow("nobody yet") << false << false << -1 << false << "" << "" << 1200 << "/onboarding" << QStringList {};
    }
    void landing()
    {
        QFETCH(bool, own);
        QFETCH(bool, onboarded);
        QFETCH(int, memberships);
        QFETCH(bool, supporter);
        QFETCH(QString, savedLeader);
        QFETCH(QString, remembered);
        QFETCH(int, width);
        QFETCH(QString, landing);
        QFETCH(QStringList, teamsSet);
        if (!savedLeader.isEmpty())
            teams_->lastLeaderId = savedLeader;
        if (!remembered.isEmpty())
            ReturnLocation::remember(remembered);
        PostNavWindow window(width);
        auto done = std::make_shared<bool>(false);
        postNavRun(window.view, postNavSession(own, onboarded, memberships, supporter), done);
        QTRY_VERIFY(*done);
        QCOMPARE(window.router->location().value(), landing);
        QCOMPARE(teams_->current, teamsSet);
        // The supporter path leaves the remembered location for later; going home takes it.
        QCOMPARE(ReturnLocation::peek().has_value(), landing == QLatin1String("/supporter-home") && !remembered.isEmpty());
    }

    // An operator with teams hands them all to the team context.
    void operatorHandsOverItsTeams()
    {
        PostNavWindow window(1200);
        auto done = std::make_shared<bool>(false);
        postNavRun(window.view, postNavSession(true, true, 3, false), done);
        QTRY_VERIFY(*done);
        QCOMPARE(teams_->availableCount, 3);
    }

    // A page gone before the navigation leaves the router where it is.
    void goneContextDoesNotNavigate()
    {
        PostNavWindow window(1200);
        auto* context = new QWidget;
        auto done = std::make_shared<bool>(false);
        teams_->lastLeaderId = QStringLiteral("L1");
        postNavRun(context, postNavSession(false, false, 2, false), done);
        delete context;
        QTRY_VERIFY(*done);
        QCOMPARE(window.router->location().value(), QStringLiteral("/login"));
    }

    // Where onboarding resumes, read from GET /onboarding/state on the local service.
    void onboardingLocation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("location");
        QTest::newRow("finished") << 200 << R"({"progress":{"completed":5,"total":5},"personaSet":true})" << "/dashboard";
        QTest::newRow("walker") << 200 << R"({"currentSubstep":{"id":"s"},"progress":{"completed":2,"total":5},"personaSet":true})"
                                << "/onboarding/walker";
        QTest::newRow("persona pick") << 200 << R"({"currentSubstep":{"id":"s"},"progress":{"completed":1,"total":5},"personaSet":false})"
                                      << "/onboarding/persona-pick";
        QTest::newRow("new user") << 200 << R"({"currentSubstep":{"id":"s"},"progress":{"completed":0,"total":5}})" << "/onboarding/welcome";
        QTest::newRow("enveloped") << 200 << R"({"status":"success","data":{"currentSubstep":{},"progress":{"completed":3},"personaSet":true}})"
                                   << "/onboarding/walker";
        QTest::newRow("unreadable") << 500 << R"({"message":"down"})" << "/onboarding/welcome";
        QTest::newRow("not an object") << 200 << R"([1,2])" << "/onboarding/welcome";
    }
    void onboardingLocation()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, location);
        ApiSessionFixture fx;
        fx.storeTokens(QStringLiteral("a"), QStringLiteral("r"), 3600 * 1000);
        fx.service.route("GET", "/onboarding/state", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.send(status, body.toUtf8(), "application/json");
        });
        fx.service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        QVERIFY(fx.run(AuthService::instance().fetchSessionContext()).has_value());
        PostNavWindow window(1200);
        auto out = std::make_shared<QString>();
        postNavLocation(window.view, out);
        QTRY_VERIFY(!out->isEmpty());
        QCOMPARE(*out, location);
        // Finishing onboarding drops the cached session, so the next read sees it.
        QCOMPARE(AuthService::instance().cachedSessionContext().has_value(), location != QLatin1String("/dashboard"));
    }

private:
    std::shared_ptr<PostNavTeams> teams_;
};
QUENBY_TEST(PostSignInNavigationTest)

#include "post_sign_in_navigation_test.moc"
