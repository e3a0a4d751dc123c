#include "routes/route_table.h"
#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "pages/common/not_available_page.h"
#include "pages/common/not_found_page.h"
#include "event_helpers.h"
#include "state/active_screen_context.h"
#include "state/screen_context_registry.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "widget_helpers.h"
#include "shell/composer_handoff.h"
#include "shell/page_chrome.h"
#include "shell/page_top_bar.h"
#include "shell/shell_frame.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A window with a scope, a router over the real table and its view, as the root view has them.
struct ShellTestWindow {
    QWidget window;
    AppScope* scope = new AppScope(&window);
    Router* router = nullptr;
    RouterView* view = nullptr;

    ShellTestWindow(bool expanded, QSize size)
    {
        RouteEnvironment env = RouteEnvironment::standard();
        env.isExpanded = [expanded] { return expanded; };
        env.currentPageLocations = [this] {
            QStringList locations;
            for (const auto& page : router->pages())
                locations.append(page.location);
            return locations;
        };
        router = new Router(buildRouteTable(*scope, env), &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        view->resize(size);
        window.resize(size);
    }
};

} // namespace

class ShellFrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { resetSignInState(); }
    void cleanup()
    {
        resetSignInState();
        forgetCachedSession();
    }

    void helpFrameRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("backTo");
        const QStringList help { QStringLiteral("/help") };
        QTest::newRow("signed out, wide") << "/help" << true << false << help << true << "/login";
        QTest::newRow("signed out, narrow") << "/help" << false << false << help << false << "/login";
        QTest::newRow("signed in over the team switch")
            << "/help/prompts" << true << true << QStringList { "/dashboard", "/switching?target=x", "/help/prompts" }
            << true << "/switching?target=x";
        QTest::newRow("signed in over onboarding")
            << "/help" << true << true << QStringList { "/onboarding/walker", "/help" } << true << "/onboarding/walker";
        QTest::newRow("signed in inside the shell") << "/help" << true << true << QStringList { "/tasks", "/help" } << false
                                                    << "/login";
        QTest::newRow("not a help location") << "/helpdesk" << true << false << help << false << "/login";
    }

    void helpFrameRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, expanded);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, pages);
        QFETCH(bool, bare);
        QFETCH(QString, backTo);
        QCOMPARE(ShellFrames::wantsBareHelpChrome(path, expanded, signedIn, pages), bare);
        QCOMPARE(ShellFrames::bareHelpBackFallback(signedIn, pages), backTo);
    }

    void signedOutHelpOnAWideWindowIsFramedBare()
    {
        ShellTestWindow wide(true, QSize(1000, 700));
        wide.router->go(QStringLiteral("/help"));
        QVERIFY(testing_kit::showAt(&wide.window, QSize(1000, 700)));
        auto* frame = wide.window.findChild<QWidget*>(QStringLiteral("BareHelpFrame"));
        QVERIFY(frame);
        testing_kit::saveShot(&wide.window, QStringLiteral("shell_bare_help_frame"));
        QVERIFY(testing_kit::clickChild(frame, QStringLiteral("BareHelpBack")));
        QCOMPARE(wide.router->location().value(), QStringLiteral("/login"));

        ShellTestWindow narrow(false, QSize(600, 700));
        narrow.router->go(QStringLiteral("/help"));
        QVERIFY(narrow.window.findChild<QWidget*>(QStringLiteral("DesktopShellFrame")));
        QVERIFY(!narrow.window.findChild<QWidget*>(QStringLiteral("BareHelpFrame")));
    }

    void notFoundPageShowsTheLocationAndGoesHome()
    {
        signInAsOnboardedOwner();
        ShellTestWindow shell(true, QSize(1000, 700));
        QVERIFY(testing_kit::showAt(&shell.window, QSize(1000, 700)));
        shell.router->go(QStringLiteral("/no/such/page?from=mail"));
        auto* page = qobject_cast<NotFoundPage*>(shell.view->currentPage());
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("NotFoundTitle"))->text(), QStringLiteral("Page not found"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("NotFoundHeading"))->text(),
            QStringLiteral("We couldn't find that page"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("NotFoundLocation"))->text(),
            QStringLiteral("/no/such/page?from=mail"));
        testing_kit::saveShot(&shell.window, QStringLiteral("not_found_page"));

        QVERIFY(testing_kit::clickChild(page, QStringLiteral("NotFoundGoHome")));
        QCOMPARE(shell.router->location().value(), QStringLiteral("/dashboard"));
        shell.router->go(QStringLiteral("/missing"));
        QVERIFY(testing_kit::clickChild(shell.view->currentPage(), QStringLiteral("NotFoundBack")));
        QCOMPARE(shell.router->location().value(), QStringLiteral("/dashboard"));
    }

    // A screen that is not built yet carries the title its route is given, in its card and, through the
    // page chrome, in the shell's top bar ("<title> | <app name>").
    void notAvailablePagesCarryTheirRouteTitles_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title"); // empty: the top bar shows no title
        QTest::addColumn<QString>("heading");
        QTest::newRow("copy ids") << "/settings/diagnostics/copy" << "Copy IDs" << "Copy IDs";
        QTest::newRow("sign-in options") << "/settings/sign-in-options" << "Sign-in options" << "Sign-in options";
        QTest::newRow("region, as the menu names it") << "/settings/region" << "Time zone & currency" << "Time zone & currency";
        QTest::newRow("accounts, as its page names it") << "/settings/accounts" << "Accounts & Connections" << "Accounts & Connections";
        QTest::newRow("task record, before it loads") << "/tasks/42" << "Tasks" << "Tasks";
        QTest::newRow("team member record") << "/team/member/u1" << "This person" << "This person";
        QTest::newRow("leads") << "/leads" << "Leads" << "Leads";
        QTest::newRow("deals") << "/deals" << "Deals" << "Deals";
        QTest::newRow("news alerts") << "/news-alerts" << "News & Social Alerts" << "News & Social Alerts";
        QTest::newRow("notifications") << "/notifications" << "Notifications" << "Notifications";
        QTest::newRow("daily reports") << "/reports/by-subject" << "Daily Reports" << "Daily Reports";
        QTest::newRow("sales mix") << "/sales-mix" << "What's selling" << "What's selling";
        QTest::newRow("x tracker") << "/profile/track/twitter" << "X Tracker" << "X Tracker";
        QTest::newRow("adding a news tracker") << "/profile/track/news/add" << "Add News Tracker" << "Add News Tracker";
        QTest::newRow("no title given: the screen's name") << "/team-selector" << "Team Selector" << "Team Selector";
    }
    void notAvailablePagesCarryTheirRouteTitles()
    {
        QFETCH(QString, location);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        AuthState::instance().setAuthenticated(true);
        ShellTestWindow shell(true, QSize(1200, 760));
        shell.router->go(location);
        QVERIFY(testing_kit::showAt(&shell.window, QSize(1200, 760)));
        QCOMPARE(shell.router->location().value(), location);
        auto* page = qobject_cast<NotAvailablePage*>(shell.view->currentPage());
        QVERIFY(page);
        QTRY_VERIFY(shell.window.findChild<PageTopBar*>());
        if (location == QLatin1String("/settings/diagnostics/copy") && !qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR")) {
            for (const bool dark : { false, true }) {
                ActiveTheme::instance().setDark(dark, false);
                QVERIFY(testing_kit::drainEvents());
                testing_kit::saveShot(&shell.window, dark ? QStringLiteral("not_available_titled_dark")
                                                          : QStringLiteral("not_available_titled_light"));
            }
            ActiveTheme::instance().setDark(false, false);
        }
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("NotAvailableTitle"))->text(), heading);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("NotAvailableLocation"))->text(), location);
        const std::optional<QString> expected = title.isEmpty() ? std::nullopt : std::optional<QString>(title);
        QTRY_COMPARE(PageChromeRegistry::current().value().title, expected);
        QWidget* window = &shell.window;
        const auto shownTitle = [window] {
            PageTopBar* bar = window->findChild<PageTopBar*>();
            return bar && bar->titleLabel() && bar->titleLabel()->isVisibleTo(bar) ? bar->titleLabel()->text() : QString();
        };
        QTRY_COMPARE(shownTitle(), PageTopBar::titleText(expected));
    }

    void screenTitles_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("version suffix") << "TaskDetailPageV2" << "Task Detail";
        QTest::newRow("version prefix") << "V2DashboardPage" << "Dashboard";
        QTest::newRow("acronym then word") << "FCMDebugPage" << "FCM Debug";
        QTest::newRow("one-letter word") << "WhatIMakePage" << "What I Make";
        QTest::newRow("screen suffix") << "LoginScreen" << "Login";
        QTest::newRow("all capitals") << "CCCPage" << "CCC";
    }

    void screenTitles()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QCOMPARE(NotAvailablePage::titleForScreen(screen), title);
    }

    void composerHandoff_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("withAttachment");
        QTest::addColumn<bool>("withPageInfo");
        QTest::addColumn<bool>("hasExtra");
        QTest::addColumn<bool>("hasSnapshot");
        QTest::newRow("dashboard carries its snapshot") << "/dashboard" << false << false << true << true;
        QTest::newRow("bare page: no extra") << "/tasks" << false << false << false << false;
        QTest::newRow("bare page with an attachment") << "/tasks" << true << false << true << false;
        QTest::newRow("page information alone") << "/tasks" << false << true << true << true;
    }

    void composerHandoff()
    {
        QFETCH(QString, route);
        QFETCH(bool, withAttachment);
        QFETCH(bool, withPageInfo);
        QFETCH(bool, hasExtra);
        QFETCH(bool, hasSnapshot);

        ScreenContextRegistry dashboard(QStringLiteral("dashboard"));
        ScreenSnapshotModule module;
        dashboard.registerModule(QStringLiteral("tile"), module);
        ActiveScreenContext context;
        if (withPageInfo) {
            auto info = std::make_shared<ScreenPageInfo>();
            info->route = route;
            context.setPageInfo(info, nullptr);
        }
        QList<Attachment> attachments;
        if (withAttachment)
            attachments.append(Attachment {});

        const ComposerHandoffNavigation navigation
            = planComposerHandoff(QStringLiteral("what is this?"), attachments, route, &context, dashboard);
        QCOMPARE(navigation.location, QStringLiteral("/conversation/new?query=what+is+this%3F"));
        QCOMPARE(navigation.extra.has_value(), hasExtra);
        if (navigation.extra) {
            QCOMPARE(navigation.extra->snapshot.has_value(), hasSnapshot);
            QCOMPARE(navigation.extra->attachments.size(), withAttachment ? 1 : 0);
        }
    }
};

QUENBY_TEST(ShellFrameTest)

#include "shell_frame_test.moc"
