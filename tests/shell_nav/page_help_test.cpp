#include "services/auth/auth_service.h"
#include "shell_nav_router.h"
#include "sign_in_reset.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "shell/page_help.h"
#include "shell/shell_frame.h"
#include "widget_helpers.h"

#include <QHBoxLayout>
#include <QtTest>

// Which help topic each page opens, the hub's address, the two help buttons and the hub's frame.
class PageHelpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetSignInState(); }
    void cleanup()
    {
        AuthService::instance().setCurrentUser(std::nullopt);
        resetSignInState();
    }

    void topicOfARoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("topic"); // empty: none
        QTest::newRow("goal") << "/goals/g-1" << "goalsPlans";
        QTest::newRow("goals with a query") << "/goals?tab=done" << "goalsPlans";
        QTest::newRow("goals followed by letters") << "/goalsx" << "";
        QTest::newRow("one digest") << "/digest/d-7" << "checkIns";
        QTest::newRow("digests") << "/digests" << "checkIns";
        QTest::newRow("onboarding connections before anything else") << "/onboarding/connections" << "accounts";
        QTest::newRow("onboarding otherwise") << "/onboarding/walker" << "";
        QTest::newRow("profile") << "/profile" << "";
        QTest::newRow("profile memory") << "/profile/memory/ongoing" << "personalizing";
        QTest::newRow("settings") << "/settings" << "";
        QTest::newRow("beneath settings accounts") << "/settings/accounts/locations/c1" << "accounts";
        QTest::newRow("team member") << "/team/member/u1" << "teamSupporters";
        QTest::newRow("team selector") << "/team-selector" << "";
        QTest::newRow("reports") << "/reports" << "analytics";
        QTest::newRow("deals") << "/deals/9" << "money";
        QTest::newRow("inbox") << "/inbox" << "";
    }
    void topicOfARoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, topic);
        const auto found = routeToHelpTopic(route);
        QCOMPARE(found ? toWire(*found) : QString(), topic);
        QCOMPARE(helpHubLocationFor(route), topic.isEmpty() ? QStringLiteral("/help") : QStringLiteral("/help?topic=") + topic);
    }

    void helpHubPaths()
    {
        QVERIFY(isHelpHubPath("/help"));
        QVERIFY(isHelpHubPath("/help/prompts"));
        QVERIFY(!isHelpHubPath("/help?topic=ads"));
        QVERIFY(!isHelpHubPath("/helpdesk"));
        QVERIFY(!isHelpHubPath("/profile/help"));
    }

    void frameOfTheHub_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("underneath");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("backTo");
        QTest::newRow("signed in, from a page of the shell")
            << "/help" << true << true << QStringList { "/tasks", "/help?topic=office" } << false << "/login";
        QTest::newRow("signed in, over onboarding")
            << "/help" << true << true << QStringList { "/onboarding/walker", "/help" } << true << "/onboarding/walker";
        QTest::newRow("signed in, over e-mail collection with a query")
            << "/help" << true << true << QStringList { "/collect-email?state=s1", "/help" } << true
            << "/collect-email?state=s1";
        QTest::newRow("signed out, wide") << "/help" << true << false << QStringList { "/help" } << true << "/login";
        QTest::newRow("signed out, narrow") << "/help" << false << false << QStringList { "/help" } << false << "/login";
        QTest::newRow("not the hub") << "/tasks" << true << false << QStringList { "/tasks" } << false << "/login";
    }
    void frameOfTheHub()
    {
        QFETCH(QString, path);
        QFETCH(bool, expanded);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, underneath);
        QFETCH(bool, bare);
        QFETCH(QString, backTo);
        QCOMPARE(wantsBareHelpChrome(path, expanded, signedIn, underneath), bare);
        QCOMPARE(bareHelpBackFallback(signedIn, underneath), backTo);
        // The router's shell frame asks the same rule.
        QCOMPARE(ShellFrames::wantsBareHelpChrome(path, expanded, signedIn, underneath), bare);
    }

    void pageHelpOpensTheHubOnThePagesTopic()
    {
        ShellNavRouter nav;
        QVERIFY(testing_kit::showAt(&nav.window, QSize(1000, 700)));
        nav.router->go(QStringLiteral("/reports"));
        auto* action = new PageHelpAction(false, nav.view->currentPage());
        QCOMPARE(action->params().tooltip, QStringLiteral("Help"));
        QCOMPARE(action->params().svgAsset.value_or(QString()), QStringLiteral("assets/icons/help.svg"));
        QVERIFY(!action->params().filled);
        QVERIFY(!action->params().active && !action->params().dot && !action->params().compact && !action->params().accent);
        action->activate();
        QCOMPARE(nav.router->location().value(), QStringLiteral("/help?topic=analytics"));
        QCOMPARE(helpChromeFor(nav.view->currentPage(), true), HelpChrome::Shell);
        QVERIFY(nav.router->pop());
        QCOMPARE(nav.router->location().value(), QStringLiteral("/reports"));
        QVERIFY(PageHelpAction(true).params().filled);
    }

    void contactUsGoesWhereTheUserCanReachIt()
    {
        QCOMPARE(HelpAction::contactLocation(false, "/tasks"), QStringLiteral("/contact"));
        QCOMPARE(HelpAction::contactLocation(true, "/login"), QStringLiteral("/contact"));
        QCOMPARE(HelpAction::contactLocation(true, "/onboarding/walker"), QStringLiteral("/contact"));
        QCOMPARE(HelpAction::contactLocation(true, "/tasks"), QStringLiteral("/settings/contact"));

        ShellNavRouter nav;
        QVERIFY(testing_kit::showAt(&nav.window, QSize(1000, 700)));
        nav.router->go(QStringLiteral("/login"));
        auto* onSignIn = new HelpAction({}, nav.view->currentPage());
        QCOMPARE(onSignIn->params().icon.value_or(0), char16_t(57615));
        QCOMPARE(onSignIn->params().tooltip, QStringLiteral("Contact us"));
        QVERIFY(onSignIn->params().filled);
        onSignIn->activate();
        QCOMPARE(nav.router->location().value(), QStringLiteral("/contact"));

        AuthService::instance().setCurrentUser(User::fromJson(QJsonObject { { "id", "u1" }, { "email", "u1@example.com" } }));
        nav.router->go(QStringLiteral("/tasks"));
        (new HelpAction({}, nav.view->currentPage()))->activate();
        QCOMPARE(nav.router->location().value(), QStringLiteral("/settings/contact"));

        int pressed = 0;
        HelpAction own([&pressed] { ++pressed; });
        own.activate();
        QCOMPARE(pressed, 1);
    }

    void shots()
    {
        for (bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            QWidget row;
            auto* layout = new QHBoxLayout(&row);
            layout->addWidget(new PageHelpAction(false));
            layout->addWidget(new PageHelpAction(true));
            layout->addWidget(new HelpAction([] { }));
            QVERIFY(testing_kit::showAt(&row, QSize(200, 60)));
            testing_kit::saveShot(&row, dark ? QStringLiteral("help_actions_dark") : QStringLiteral("help_actions_light"));
        }
        ActiveTheme::instance().setDark(false, false);
    }
};

QUENBY_TEST(PageHelpTest)
#include "page_help_test.moc"
