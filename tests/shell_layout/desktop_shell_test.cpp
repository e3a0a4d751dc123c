#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_state.h"
#include "state/shell_chrome_state.h"
#include "state/zoom_provider.h"
#include "theme/active_theme.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "shell/app_sidebar.h"
#include "shell/desktop_shell.h"
#include "shell/left_rail.h"
#include "shell/menu_columns.h"
#include "shell/page_top_bar.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "view_models/shell/scope_context_view_model.h"
#include "widgets/console/debug_console.h"
#include "widgets/shell/scope_menus.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

const char* const kShellLayoutPaths[] = { "/dashboard", "/unified-home", "/chat/abc", "/notifications", "/settings",
                                          "/settings/accounts", "/analytics/campaigns", "/analytics", "/tasks",
                                          "/scope", "/team-selector", "/switching", "/onboarding/walker",
                                          "/documents/video/42/editor" };

// A window holding a router whose shell route is the desktop shell, over plain labelled pages.
struct ShellLayoutWindow {
    QWidget window;
    AppScope* scope = new AppScope(&window);
    Router* router = nullptr;
    RouterView* view = nullptr;

    explicit ShellLayoutWindow(const QString& initial)
    {
        RouterConfig config;
        config.initialLocation = initial;
        std::vector<Route> pages;
        for (const char* path : kShellLayoutPaths)
            pages.push_back(Route::page(QString::fromLatin1(path), [](const RouteState& state) -> QWidget* {
                auto* page = new QLabel(state.path);
                page->setAlignment(Qt::AlignCenter);
                return page;
            }));
        config.routes.push_back(Route::shell([](const RouteState&, QWidget* navigator) -> QWidget* {
            return new DesktopShellV2(navigator);
        }, std::move(pages)));
        router = new Router(config, &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }

    DesktopShellV2* shell() const { return window.findChild<DesktopShellV2*>(); }
    bool show(QSize size) { return testing_kit::showAt(&window, size); }
};

// Records what the shell asks of the artifact panel.
struct ShellLayoutPanelProbe {
    bool open = true;
    bool shown = true;
    int closes = 0;
    int toggles = 0;
    int clears = 0;

    ShellLayoutPanelProbe()
    {
        auto& hooks = ArtifactPanelHooks::instance();
        hooks.isShown = [] { return false; };
        hooks.hasOpenArtifact = [this] { return open; };
        hooks.close = [this] { ++closes; };
        hooks.toggleVisibility = [this] { ++toggles; };
        hooks.clearActiveConversation = [this] { ++clears; };
    }
    ~ShellLayoutPanelProbe() { ArtifactPanelHooks::instance() = {}; }
};

void shellLayoutSettle()
{
    QVERIFY(testing_kit::drainEvents());
}

} // namespace

// The desktop shell: the column of each mode, the rail following navigation, the forms by width and
// location, the collapsible column, the console slot, the shortcuts and the session guard.
class DesktopShellTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ShellChromeState::middleColumnCollapsed().setValue(false);
        ShellChromeState::consoleVisible().setValue(false);
        ShellChromeState::consoleHeight().setValue(ShellChromeState::kDefaultConsoleHeight);
        AuthState::instance().setAuthenticated(true);
    }
    void cleanup()
    {
        init();
        AuthState::instance().setAuthenticated(false);
        ActiveTheme::instance().setDark(false, false);
    }

    void middleColumnAndRailFollowTheLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("column"); // empty: no column
        QTest::addColumn<int>("mode");       // -1: none
        QTest::newRow("dashboard") << "/dashboard" << "" << int(ShellMode::Dashboard);
        QTest::newRow("conversation") << "/chat/abc" << "AppSidebar" << int(ShellMode::Conversation);
        QTest::newRow("notifications") << "/notifications" << "MenuListColumn" << int(ShellMode::Notifications);
        QTest::newRow("campaigns") << "/analytics/campaigns" << "MenuListColumn" << int(ShellMode::Notifications);
        QTest::newRow("accounts") << "/settings/accounts" << "SetupMenuColumn" << int(ShellMode::Setup);
        QTest::newRow("analytics") << "/analytics" << "MenuListColumn" << int(ShellMode::CommandCenter);
        QTest::newRow("settings") << "/settings" << "MenuListColumn" << int(ShellMode::Settings);
        QTest::newRow("scope") << "/scope" << "ScopeMenuColumn" << int(ShellMode::Scope);
        QTest::newRow("outside every mode") << "/team-selector" << "" << -1;
    }
    void middleColumnAndRailFollowTheLocation()
    {
        QFETCH(QString, location);
        QFETCH(QString, column);
        QFETCH(int, mode);
        ShellLayoutWindow w(QStringLiteral("/dashboard"));
        QVERIFY(w.show(QSize(1280, 800)));
        DesktopShellV2* shell = w.shell();
        QVERIFY(shell);
        QCOMPARE(shell->form(), DesktopShellV2::Form::Wide);
        QVERIFY(!shell->middleColumn());
        w.router->go(location);
        shellLayoutSettle();
        QCOMPARE(w.shell(), shell); // navigation keeps the shell
        const std::optional<ShellMode> expected = mode < 0 ? std::nullopt : std::optional<ShellMode>(ShellMode(mode));
        QCOMPARE(shell->mode(), expected);
        QCOMPARE(shell->rail()->selectedMode(), expected == ShellMode::Scope ? std::nullopt : expected);
        if (column.isEmpty()) {
            QVERIFY(!shell->middleColumn());
            QCOMPARE(shell->middleColumnBox()->width(), 0);
        } else {
            QVERIFY(shell->middleColumn());
            QCOMPARE(QString::fromLatin1(shell->middleColumn()->metaObject()->className()), column);
            QCOMPARE(shell->middleColumnBox()->width(), DesktopShellV2::kMiddleColumnWidth);
            QCOMPARE(shell->middleColumn()->width(), DesktopShellV2::kMiddleColumnWidth);
        }
        // The page sits in the main pane, right of the rail and the column, under the top bar.
        auto* page = shell->mainPane()->findChild<QLabel*>();
        QVERIFY(page && page->isVisible());
        QCOMPARE(shell->mainPane()->mapTo(shell, QPoint(0, 0)),
                 QPoint(LeftRail::kWidth + shell->middleColumnBox()->width(), shell->topBar()->height()));
        QVERIFY(shell->topBar()->isVisible());
        QCOMPARE(shell->rail()->width(), LeftRail::kWidth);
    }

    void formsByWidthAndLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("composer");
        QTest::newRow("wide") << "/tasks" << 1000 << int(DesktopShellV2::Form::Wide) << true;
        QTest::newRow("switching, wide") << "/switching" << 1000 << int(DesktopShellV2::Form::PageOnly) << false;
        QTest::newRow("onboarding, wide") << "/onboarding/walker" << 1000 << int(DesktopShellV2::Form::PageOnly) << false;
        QTest::newRow("switching, narrow: no composer route") << "/switching" << 700 << int(DesktopShellV2::Form::Narrow) << false;
        QTest::newRow("narrow") << "/tasks" << 839 << int(DesktopShellV2::Form::Narrow) << true;
    }
    void formsByWidthAndLocation()
    {
        QFETCH(QString, location);
        QFETCH(int, width);
        QFETCH(int, form);
        QFETCH(bool, composer);
        FloatingComposerHooks::instance().hostFactory = [](QWidget* parent) {
            auto* host = new QWidget(parent);
            host->setObjectName(QStringLiteral("composerHost"));
            host->setFixedHeight(60);
            return host;
        };
        DesktopContextShellHooks::instance().statusPillFactory = [](QWidget* parent) { return new QLabel(QStringLiteral("Watching"), parent); };
        ShellLayoutWindow w(location);
        QVERIFY(w.show(QSize(width, 700)));
        FloatingComposerHooks::instance() = {};
        DesktopContextShellHooks::instance().statusPillFactory = {};
        DesktopShellV2* shell = w.shell();
        QCOMPARE(int(shell->form()), form);
        const bool wide = form == int(DesktopShellV2::Form::Wide);
        const bool narrow = form == int(DesktopShellV2::Form::Narrow);
        QCOMPARE(shell->rail()->isVisible(), wide);
        QCOMPARE(shell->topBar()->isVisible(), wide);
        QCOMPARE(shell->sessionGuard() != nullptr, wide);
        QVERIFY(!shell->middleColumn() || wide);
        QCOMPARE(shell->composerHost() && shell->composerHost()->isVisible(), composer);
        QCOMPARE(shell->statusPill() && shell->statusPill()->isVisible(), narrow);
        if (narrow) {
            QCOMPARE(shell->statusPill()->geometry().right() + 1, width - 12);
            QCOMPARE(shell->statusPill()->y(), 8);
        }
        if (narrow && composer)
            QCOMPARE(shell->composerHost()->geometry().bottom() + 1, shell->mainPane()->height());
        // Widening the window brings the wide form back (unless the location keeps the page alone).
        w.window.resize(1200, 700);
        shellLayoutSettle();
        QCOMPARE(shell->form() == DesktopShellV2::Form::Wide, location == QLatin1String("/tasks"));
    }

    void collapsingTheColumnAnimatesItsBox()
    {
        testing_kit::FakeMotion motion;
        ShellLayoutWindow w(QStringLiteral("/notifications"));
        QVERIFY(w.show(QSize(1280, 800)));
        DesktopShellV2* shell = w.shell();
        QWidget* column = shell->middleColumn();
        QVERIFY(column);
        ShellChromeState::toggleMiddleColumn();
        motion.advance(4 * ClockAnimationDriver::kFrameMs);
        const int midway = shell->middleColumnBox()->width();
        QVERIFY(midway > 0 && midway < DesktopShellV2::kMiddleColumnWidth);
        QCOMPARE(column->width(), DesktopShellV2::kMiddleColumnWidth); // laid out whole, clipped by the box
        motion.settle();
        QCOMPARE(shell->middleColumnBox()->width(), 0);
        QCOMPARE(shell->middleColumn(), column);
        ShellChromeState::toggleMiddleColumn();
        motion.settle();
        QCOMPARE(shell->middleColumnBox()->width(), DesktopShellV2::kMiddleColumnWidth);
    }

    void consoleSlotFollowsTheChromeState()
    {
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        QVERIFY(w.show(QSize(1280, 800)));
        DesktopShellV2* shell = w.shell();
        QVERIFY(!shell->console());
        ShellChromeState::toggleConsole();
        QVERIFY(shell->console() && shell->console()->isVisible());
        QCOMPARE(shell->console()->params().height, 240.0);
        QTRY_COMPARE(shell->console()->height(), 240);
        // The console's height changes go back into the chrome state, which sizes the slot.
        shell->console()->params().onHeightChanged(320);
        QCOMPARE(ShellChromeState::consoleHeight().value(), 320.0);
        QTRY_COMPARE(shell->console()->height(), 320);
        shell->console()->params().onClose();
        QVERIFY(!ShellChromeState::consoleVisible().value());
        QVERIFY(!shell->console());
    }

    void shortcuts()
    {
        ShellLayoutPanelProbe probe;
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        QVERIFY(w.show(QSize(1280, 800)));
        DesktopShellV2* shell = w.shell();
        w.window.activateWindow();
        shell->setFocus();
        QTRY_VERIFY(shell->hasFocus());
        QTest::keyClick(shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
        QVERIFY(ShellChromeState::consoleVisible().value());
        QTest::keyClick(shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
        QVERIFY(!ShellChromeState::consoleVisible().value());
        QTest::keyClick(shell, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(probe.toggles, 1);
        QTest::keyClick(shell, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // consumed, does nothing
        QCOMPARE(w.router->location().value(), QStringLiteral("/tasks"));
        QTest::keyClick(shell, Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(w.router->location().value(), QStringLiteral("/settings/accounts"));
        QVERIFY(shell->shortcuts().size() == 5);

        // Not in the narrow form.
        w.window.resize(700, 800);
        shellLayoutSettle();
        shell->setFocus();
        QTest::keyClick(shell, Qt::Key_QuoteLeft, Qt::ControlModifier);
        QVERIFY(!ShellChromeState::consoleVisible().value());
    }

    void panelWidths_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("defaultWidth");
        QTest::addColumn<double>("widest");
        QTest::newRow("1200") << 1200.0 << 430.0 << 678.0;
        QTest::newRow("1920") << 1920.0 << 730.8 << 1218.0;
        QTest::newRow("narrower than the minimum") << 700.0 << 430.0 << 430.0;
    }
    void panelWidths()
    {
        QFETCH(double, window);
        QFETCH(double, defaultWidth);
        QFETCH(double, widest);
        QCOMPARE(ArtifactPanelWidths::defaultWidth(window), defaultWidth);
        QCOMPARE(ArtifactPanelWidths::widest(window), widest);
        QCOMPARE(ArtifactPanelWidths::displayWidth(window, 5000.0), widest);
        QCOMPARE(ArtifactPanelWidths::displayWidth(window, 100.0), 430.0);
    }

    void composerPaddingOfThePage()
    {
        QCOMPARE(DesktopShellV2::composerPagePadding(0), 88);
        QCOMPARE(DesktopShellV2::composerPagePadding(20), 8);
        QCOMPARE(DesktopShellV2::composerPagePadding(100), 80);

        bool modal = false;
        FloatingComposerHooks::instance().hostFactory = [](QWidget* parent) {
            auto* host = new QWidget(parent);
            host->setFixedHeight(100);
            return host;
        };
        FloatingComposerHooks::instance().modalOpen = [&modal] { return modal; };
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        QVERIFY(w.show(QSize(1280, 800)));
        DesktopShellV2* shell = w.shell();
        auto* page = shell->mainPane()->findChild<QLabel*>();
        QWidget* navigator = page->parentWidget();
        // The page's navigator sits in the zoomed content of the main pane, as tall as the pane.
        while (navigator->parentWidget()->objectName() != QLatin1String("shellMainPaneContent"))
            navigator = navigator->parentWidget();
        QCOMPARE(navigator->height(), shell->mainPane()->height() - 80);
        // While a dialog is open the page keeps the whole pane.
        modal = true;
        shell->rebuild();
        QCOMPARE(navigator->height(), shell->mainPane()->height());
        FloatingComposerHooks::instance() = {};
    }

    // Navigating shows and hides the composer by the route's policy; a page without it keeps the whole pane.
    void composerFollowsTheRoutePolicy()
    {
        FloatingComposerHooks::instance().hostFactory = [](QWidget* parent) {
            auto* host = new QWidget(parent);
            host->setFixedHeight(100);
            return host;
        };
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        QVERIFY(w.show(QSize(1280, 800)));
        FloatingComposerHooks::instance() = {};
        DesktopShellV2* shell = w.shell();
        QWidget* composer = shell->composerHost();
        QVERIFY(composer && composer->isVisible());
        const struct {
            const char* location;
            bool shown;
        } steps[] = { { "/settings/accounts", false }, { "/analytics/campaigns", true },
                      { "/documents/video/42/editor", false }, { "/unified-home", true }, { "/switching", false } };
        for (const auto& step : steps) {
            w.router->go(QString::fromLatin1(step.location));
            shellLayoutSettle();
            QVERIFY2(composer->isVisible() == step.shown, step.location);
            if (shell->form() != DesktopShellV2::Form::Wide)
                continue;
            auto* page = shell->mainPane()->findChild<QLabel*>();
            QWidget* navigator = page->parentWidget();
            while (navigator->parentWidget()->objectName() != QLatin1String("shellMainPaneContent"))
                navigator = navigator->parentWidget();
            QCOMPARE(navigator->height(), shell->mainPane()->height() - (step.shown ? 80 : 0));
        }
    }

    void guardClearsTheConversationOnLeavingIt_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("clears");
        QTest::newRow("document editor keeps it") << "/documents/video/42/editor" << 0;
        QTest::newRow("tasks") << "/tasks" << 1;
        QTest::newRow("home without a conversation") << "/unified-home" << 1;
        QTest::newRow("home with a conversation") << "/unified-home?conversationId=c1" << 0;
    }
    void guardClearsTheConversationOnLeavingIt()
    {
        QFETCH(QString, location);
        QFETCH(int, clears);
        ShellLayoutPanelProbe probe;
        ShellLayoutWindow w(QStringLiteral("/chat/abc"));
        QVERIFY(w.show(QSize(1280, 800)));
        shellLayoutSettle();
        w.router->go(location);
        shellLayoutSettle();
        QCOMPARE(probe.clears, clears);
    }

    void guardClosesAnOpenArtifactOnSignOut_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("closes");
        QTest::newRow("open artifact") << true << 1280 << 1;
        QTest::newRow("only loading") << false << 1280 << 0;
        QTest::newRow("narrow window") << true << 700 << 0;
    }
    void guardClosesAnOpenArtifactOnSignOut()
    {
        QFETCH(bool, open);
        QFETCH(int, width);
        QFETCH(int, closes);
        ShellLayoutPanelProbe probe;
        probe.open = open;
        int signIns = 0;
        DesktopContextShellHooks::instance().onSignedIn = [&signIns] { ++signIns; };
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        QVERIFY(w.show(QSize(width, 800)));
        shellLayoutSettle();
        QCOMPARE(signIns, width >= 840 ? 1 : 0); // the wide form's first frame, signed in
        if (width >= 840)
            QVERIFY(DesktopContextShellHooks::compactHotkeyRegistered());
        AuthState::instance().setAuthenticated(false);
        shellLayoutSettle();
        QCOMPARE(probe.closes, closes);
        // Widening later closes nothing either.
        w.window.resize(1280, 800);
        shellLayoutSettle();
        QCOMPARE(probe.closes, closes);
        AuthState::instance().setAuthenticated(true);
        QCOMPARE(signIns, width >= 840 ? 2 : 1);
        DesktopContextShellHooks::instance().onSignedIn = {};
    }

    void shots_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("name");
        QTest::newRow("conversation light") << "/chat/abc" << false << "shell_conversation_light";
        QTest::newRow("conversation dark") << "/chat/abc" << true << "shell_conversation_dark";
        QTest::newRow("menu light") << "/notifications" << false << "shell_menu_light";
        QTest::newRow("menu dark") << "/notifications" << true << "shell_menu_dark";
        QTest::newRow("settings light") << "/settings" << false << "shell_settings_light";
        QTest::newRow("settings dark") << "/settings" << true << "shell_settings_dark";
    }
    // The window menu's zoom steps scale the main pane only: the page is laid out in the pane's size
    // divided by the factor (and sorts its width class by that), while the rail and the top bar keep
    // their size; the page still reaches its scope and router through the zoom.
    void zoomStepsScaleTheMainPaneOnly()
    {
        ShellLayoutWindow w(QStringLiteral("/tasks"));
        auto* zoom = new ZoomProvider;
        zoom->reset();
        w.scope->setModel(zoom);
        QVERIFY(w.show(QSize(1400, 900)));
        shellLayoutSettle();
        DesktopShellV2* shell = w.shell();
        QVERIFY(shell);
        QLabel* page = nullptr;
        for (QLabel* label : w.window.findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("/tasks"))
                page = label;
        }
        QVERIFY(page);
        const QSize pane = shell->mainPane()->size();
        QCOMPARE(page->size(), pane);
        const QRect rail = shell->rail()->geometry();
        const QRect bar = shell->topBar()->geometry();
        QFont big = page->font();
        big.setPixelSize(48);
        page->setFont(big);
        QWidget* window = &w.window;
        auto zoomShots = [window](const QString& name) {
            if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
                return;
            window->setAutoFillBackground(true);
            for (const bool dark : { false, true }) {
                ActiveTheme::instance().setDark(dark, false);
                shellLayoutSettle();
                testing_kit::saveShot(window, name + (dark ? QStringLiteral("_dark") : QStringLiteral("_light")));
            }
            ActiveTheme::instance().setDark(false, false);
        };

        zoom->zoomIn();
        zoom->zoomIn();
        zoom->zoomIn();
        zoom->zoomIn();
        zoom->zoomIn();
        QCOMPARE(zoom->factor(), 1.5);
        shellLayoutSettle();
        zoomShots(QStringLiteral("shell_zoom_150"));
        QCOMPARE(page->size(), QSize(qRound(pane.width() / 1.5), qRound(pane.height() / 1.5)));
        QCOMPARE(ResponsiveUtils::mediaWidth(page), double(qRound(pane.width() / 1.5)));
        QCOMPARE(ResponsiveUtils::windowWidth(page), 1400.0);
        QCOMPARE(shell->mainPane()->size(), pane);
        QCOMPARE(shell->rail()->geometry(), rail);
        QCOMPARE(shell->topBar()->geometry(), bar);
        QCOMPARE(AppScope::of(page), w.scope);
        QCOMPARE(Router::of(page), w.router);

        // One step out, then back to the actual size.
        zoom->zoomOut();
        shellLayoutSettle();
        QCOMPARE(page->size(), QSize(qRound(pane.width() / 1.4), qRound(pane.height() / 1.4)));
        zoom->reset();
        shellLayoutSettle();
        QCOMPARE(page->size(), pane);
        QCOMPARE(page->parentWidget() != nullptr, true);
    }

    void shots()
    {
        QFETCH(QString, location);
        QFETCH(bool, dark);
        QFETCH(QString, name);
        ActiveTheme::instance().setDark(dark, false);
        testing_kit::FakeMotion motion;
        ShellLayoutWindow w(location);
        w.window.setAutoFillBackground(true);
        QVERIFY(w.show(QSize(1440, 900)));
        motion.settle();
        testing_kit::saveShot(&w.window, name);
    }
};

QUENBY_TEST(DesktopShellTest)

#include "desktop_shell_test.moc"
