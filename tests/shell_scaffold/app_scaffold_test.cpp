#include "routed_app_window.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/surfaces/page_intro_card.h"
#include "widgets/page_intro/page_intro_phone_line.h"
#include "shell/app_scaffold.h"
#include "shell/page_chrome.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "toolkit/preferences.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page's views: body, one action and an intro card.
struct ScaffoldViews {
    QPointer<QLabel> body = new QLabel(QStringLiteral("body"));
    QPointer<QLabel> action = new QLabel(QStringLiteral("act"));
    QPointer<PageIntroCard> intro = new PageIntroCard({ QStringLiteral("scaffold.test"), QStringLiteral("Decisions"),
                                                        QStringLiteral("Rules I follow."), QStringLiteral("  What I may do alone.  "), std::nullopt, std::nullopt });
};

AppScaffoldParams scaffoldParams(const ScaffoldViews& views)
{
    AppScaffoldParams params;
    params.title = QStringLiteral("Decisions");
    params.body = views.body;
    params.introCard = views.intro;
    params.actions = { views.action.data() };
    params.heading = QStringLiteral("Decisions I Make");
    return params;
}

bool scaffoldHasAncestor(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// A router with a page at "/start" and a page holding a scaffold at "/rules".
struct ScaffoldRouterWorld {
    QWidget window;
    Router* router;
    QPointer<AppScaffold> scaffold;
    std::function<void()> onBack;

    explicit ScaffoldRouterWorld(QSize size)
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        config.routes = locationPages({ "/start", "/login" });
        config.routes.push_back(Route::page(QStringLiteral("/rules"), [this](const RouteState&) -> QWidget* {
            AppScaffoldParams params;
            params.title = QStringLiteral("Rules");
            params.body = new QLabel(QStringLiteral("rules"));
            params.onBack = onBack;
            scaffold = new AppScaffold(params);
            return scaffold;
        }));
        router = showRoutes(window, std::move(config), size);
    }
};

} // namespace

class AppScaffoldTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        Preferences::instance().useFile(dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
    }
    void cleanupTestCase() { Preferences::instance().useFile(QString()); }

    // Wide: the chrome goes to the top bar (title, actions, back shown); the page lays out intro card,
    // heading and the banded body; no app bar of its own.
    void wideHandsChromeToTheTopBar()
    {
        ScaffoldViews views;
        AppScaffold page(scaffoldParams(views));
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 700)));
        QVERIFY(page.isWideLayout());
        QVERIFY(page.pageScaffold());
        QVERIFY(!page.appBar());
        const PageChrome chrome = PageChromeRegistry::current().value();
        QCOMPARE(chrome.title, std::optional<QString>(QStringLiteral("Decisions")));
        QCOMPARE(chrome.showBack, std::optional<bool>(true));
        QCOMPARE(chrome.actions.size(), 1);
        QCOMPARE(chrome.actions.first().data(), views.action.data());
        QVERIFY(!chrome.onBack);
        QVERIFY(views.intro->isVisible());
        QVERIFY(page.headingBlock());
        QCOMPARE(page.headingBlock()->params().title, QStringLiteral("Decisions I Make"));
        QVERIFY(page.centeredBody());
        QVERIFY(page.centeredBody()->scrollArea());
        QVERIFY(scaffoldHasAncestor(views.body, page.centeredBody()));
    }

    // A page made and shown wide never makes the narrow line, so its first visit stays unspent.
    void wideLeavesTheFirstVisit()
    {
        ScaffoldViews views;
        {
            AppScaffold page(scaffoldParams(views));
            QVERIFY(testing_kit::showAt(&page, QSize(1100, 700)));
            QVERIFY(!page.introLine());
        }
        ScaffoldViews again;
        AppScaffold narrow(scaffoldParams(again));
        QVERIFY(testing_kit::showAt(&narrow, QSize(500, 700)));
        QVERIFY(narrow.introLine() && narrow.introLine()->isVisible());
    }

    // The heading's gap is 8 under a breadcrumb trail and 16 without one; a full-width body is placed
    // unchanged; without `scrollable` the band sits in scroll gutters.
    void wideBodyVariants()
    {
        ScaffoldViews views;
        AppScaffoldParams params = scaffoldParams(views);
        AppScaffold page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 700)));
        QCOMPARE(page.headingBlock()->params().topPadding, 16);
        QVERIFY(!page.breadcrumbs());

        params.breadcrumbs = { { QStringLiteral("All decisions"), [] { } }, { QStringLiteral("This one"), {} } };
        params.maxWidth = 720;
        page.setParams(params);
        QCOMPARE(page.headingBlock()->params().topPadding, 8);
        QVERIFY(page.breadcrumbs());
        QCOMPARE(page.breadcrumbs()->params().topPadding, 16);
        QCOMPARE(page.breadcrumbs()->params().maxWidth, std::optional<int>(720));
        QCOMPARE(page.headingBlock()->params().maxWidth, std::optional<int>(720));

        params.scrollable = false;
        page.setParams(params);
        QVERIFY(page.centeredBody());
        QVERIFY(!page.centeredBody()->scrollArea());

        params.fullWidthBody = true;
        page.setParams(params);
        QVERIFY(!page.centeredBody());
        QVERIFY(views.body->isVisible());
        QVERIFY(views.body); // handed again: kept
    }

    // Narrow: the page draws its own bar (back, title, actions, help) and the intro's one-line form;
    // the top bar gets nothing.
    void narrowDrawsItsOwnBar()
    {
        ScaffoldViews views;
        AppScaffold page(scaffoldParams(views));
        QVERIFY(testing_kit::showAt(&page, QSize(500, 700)));
        QVERIFY(!page.isWideLayout());
        QVERIFY(!page.pageScaffold());
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
        QVERIFY(page.appBar());
        QCOMPARE(page.appBarTitle()->text(), QStringLiteral("Decisions"));
        QCOMPARE(page.leadingButton()->objectName(), QStringLiteral("AppScaffoldBack"));
        QVERIFY(page.helpAction());
        QVERIFY(scaffoldHasAncestor(views.action, page.appBar()));
        QVERIFY(!page.headingBlock());
        auto* line = qobject_cast<PageIntroPhoneLine*>(page.introLine());
        QVERIFY(line);
        QCOMPARE(line->pageName(), QStringLiteral("Decisions"));
        QCOMPARE(line->card().id, QStringLiteral("scaffold.test"));
        QVERIFY(!views.intro->isVisible());
        QVERIFY(page.narrowScrollArea());

        // A rebuild keeps the line: it is shown on the first visit only and this is still that visit.
        QVERIFY(line->isVisible());
        page.setParams(scaffoldParams(views));
        QCOMPARE(page.introLine(), line);
        QVERIFY(line->isVisible());

        // An intro that is not a PageIntroCard gives no line.
        AppScaffoldParams params = scaffoldParams(views);
        params.introCard = new QLabel(QStringLiteral("not an intro card"));
        page.setParams(params);
        QVERIFY(!page.introLine());
        QTRY_VERIFY(!views.intro); // no longer handed: deleted
    }

    // The narrow bar's rules: cancel-selection only with a handler; no help in selection mode, when
    // hidden, or on the help hub.
    void narrowBarRules_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("hasCancel");
        QTest::addColumn<bool>("hideHelp");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("cancelLeading");
        QTest::addColumn<bool>("help");
        QTest::newRow("plain") << false << false << false << "/decisions" << false << true;
        QTest::newRow("selection with cancel") << true << true << false << "/decisions" << true << false;
        QTest::newRow("selection without cancel") << true << false << false << "/decisions" << false << false;
        QTest::newRow("cancel without selection") << false << true << false << "/decisions" << false << true;
        QTest::newRow("help hidden") << false << false << true << "/decisions" << false << false;
        QTest::newRow("help hub") << false << false << false << "/help" << false << false;
        QTest::newRow("below the hub") << false << false << false << "/help/topic" << false << false;
    }
    void narrowBarRules()
    {
        QFETCH(bool, selection);
        QFETCH(bool, hasCancel);
        QFETCH(bool, hideHelp);
        QFETCH(QString, route);
        QFETCH(bool, cancelLeading);
        QFETCH(bool, help);
        QCOMPARE(AppScaffold::leadingFor(selection, hasCancel) == AppScaffold::Leading::cancelSelection, cancelLeading);
        QCOMPARE(AppScaffold::showsHelpAction(hideHelp, selection, route), help);
    }

    // Selection mode in a real bar: the close glyph runs the handler; without one the back glyph shows
    // and help stays hidden.
    void narrowSelectionMode()
    {
        ScaffoldViews views;
        AppScaffoldParams params = scaffoldParams(views);
        int cancelled = 0;
        params.selectionMode = true;
        params.onCancelSelection = [&cancelled] { ++cancelled; };
        AppScaffold page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(500, 700)));
        QCOMPARE(page.leadingButton()->objectName(), QStringLiteral("AppScaffoldCancelSelection"));
        QCOMPARE(page.leadingButton()->params().tooltip, QStringLiteral("Cancel selection"));
        QVERIFY(!page.helpAction());
        testing_kit::click(page.leadingButton());
        QCOMPARE(cancelled, 1);

        params.onCancelSelection = nullptr;
        page.setParams(params);
        QCOMPARE(page.leadingButton()->objectName(), QStringLiteral("AppScaffoldBack"));
        QVERIFY(!page.helpAction());
    }

    // Resizing switches the layout and keeps the page's views; the chrome leaves the top bar when the
    // window turns narrow and comes back when it widens.
    void resizeSwitchesLayouts()
    {
        ScaffoldViews views;
        AppScaffold page(scaffoldParams(views));
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 700)));
        QVERIFY(page.pageScaffold());
        page.resize(500, 700);
        QTRY_VERIFY(!page.isWideLayout());
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
        QVERIFY(views.body && views.body->isVisible());
        QVERIFY(views.action && scaffoldHasAncestor(views.action, page.appBar()));
        page.resize(1100, 700);
        QTRY_VERIFY(page.isWideLayout());
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>(QStringLiteral("Decisions")));
        QVERIFY(views.intro && views.intro->isVisible());
        QVERIFY(views.body && views.body->isVisible());
    }

    // The narrow back: one page back when there is one, else the home route; a page's own back wins.
    void narrowBack()
    {
        ScaffoldRouterWorld world(QSize(500, 700));
        QVERIFY(testing_kit::drainEvents());

        auto pushed = world.router->push(QStringLiteral("/rules"));
        QTRY_VERIFY(world.scaffold && world.scaffold->isVisible());
        testing_kit::click(world.scaffold->leadingButton());
        QTRY_COMPARE(world.router->location().value(), QStringLiteral("/start"));

        world.router->go(QStringLiteral("/rules"));
        QTRY_VERIFY(world.scaffold && world.scaffold->isVisible());
        QVERIFY(!world.router->canPop());
        testing_kit::click(world.scaffold->leadingButton());
        // Nobody is signed in here, so the home route is the sign-in page.
        QTRY_COMPARE(world.router->location().value(), QStringLiteral("/login"));

        int own = 0;
        world.onBack = [&own] { ++own; };
        world.router->go(QStringLiteral("/rules"));
        QTRY_VERIFY(world.scaffold && world.scaffold->isVisible());
        testing_kit::click(world.scaffold->leadingButton());
        QCOMPARE(own, 1);
        QCOMPARE(world.router->location().value(), QStringLiteral("/rules"));
    }

    // The wide chrome carries the page's own back.
    void wideChromeCarriesOwnBack()
    {
        ScaffoldViews views;
        AppScaffoldParams params = scaffoldParams(views);
        int own = 0;
        params.onBack = [&own] { ++own; };
        AppScaffold page(params);
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 700)));
        const PageChrome chrome = PageChromeRegistry::current().value();
        QVERIFY(chrome.onBack);
        (*chrome.onBack)();
        QCOMPARE(own, 1);
    }

private:
    QTemporaryDir dir_;
    int run_ = 0;
};

QUENBY_TEST(AppScaffoldTest)
#include "app_scaffold_test.moc"
