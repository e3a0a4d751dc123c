#include "test_registry.h"
#include "widget_helpers.h"

#include "config/brand_config.h"
#include "services/navigation/navigation_history.h"
#include "state/shell_chrome_state.h"
#include "theme/active_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "shell/account_menu.h"
#include "shell/page_chrome.h"
#include "shell/page_top_bar.h"
#include "shell/window_management.h"
#include "shell/windows_caption_overlay.h"
#include "shell/windows_menu_buttons.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Records what the bar asks of the window.
class TopBarRecordingWindow : public WindowManagement {
public:
    using WindowManagement::WindowManagement;
    void minimize() override { calls.append(QStringLiteral("minimize")); }
    void maximize() override { calls.append(QStringLiteral("maximize")); }
    void restore() override { calls.append(QStringLiteral("restore")); }
    void close() override { calls.append(QStringLiteral("close")); }
    QCoro::Task<bool> isMaximized() override { co_return maximizedNow; }
    bool isFullScreen() const override { return false; }
    void startDragging() override { calls.append(QStringLiteral("drag")); }
    QStringList calls;
    bool maximizedNow = false;
};

namespace {

// A window with a router whose shell pages sit under the desktop frame's main-pane bar.
struct TopBarShellWindow {
    QWidget window;
    Router* router = nullptr;
    RouterView* view = nullptr;

    TopBarShellWindow()
    {
        auto label = [](const RouteState& s) -> QWidget* { return new QLabel(s.location); };
        RouterConfig config;
        config.initialLocation = QStringLiteral("/reports");
        config.routes = {
            Route::shell([](const RouteState&, QWidget* navigator) {
                auto* frame = new QWidget;
                auto* column = new QVBoxLayout(frame);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(0);
                column->addWidget(new DesktopMainPaneTopBar);
                column->addWidget(navigator, 1);
                return frame;
            },
                {Route::page(QStringLiteral("/reports"), label), Route::page(QStringLiteral("/dashboard"), label),
                 Route::page(QStringLiteral("/help"), label), Route::page(QStringLiteral("/tasks"), label,
                                                                          PageTransition::Fade,
                                                                          {Route::page(QStringLiteral("detail"), label)})}),
        };
        router = new Router(std::move(config), &window);
        view = new RouterView(router, &window);
        view->setTransitionDuration(0);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view);
    }
    DesktopMainPaneTopBar* mainBar() const { return window.findChild<DesktopMainPaneTopBar*>(); }
    PageTopBar* bar() const { return mainBar() ? mainBar()->bar() : nullptr; }
    QStringList actionNames() const
    {
        QStringList names;
        if (!bar() || !bar()->actionsRow())
            return names;
        for (QWidget* child : bar()->actionsRow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden())
                names.append(child->objectName());
        return names;
    }
    template <typename T>
    T* action(const QString& name) const
    {
        return bar() && bar()->actionsRow() ? bar()->actionsRow()->findChild<T*>(name) : nullptr;
    }
};

void topBarSettle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The bar's layout rules, its mount count, its back button and drag area, the main pane's bar over the
// page chrome, and the bare help frame.
class PageTopBarTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        NavigationHistory::instance().resetForTesting();
        TopBarArtifactPanel::resetForTesting();
        ShellChromeState::middleColumnCollapsed().setValue(false);
        topBarSettle();
        PageTopBar::mountedCount().setValue(0);
    }
    void cleanup()
    {
        for (const PageChromeRegistry::Handle& handle : std::as_const(handles_))
            PageChromeRegistry::pop(handle);
        handles_.clear();
        WindowManagement::setFactory({});
        ActiveTheme::instance().setDark(false, false);
        topBarSettle();
    }

    void titleWidthAndText_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<int>("limit");
        QTest::newRow("wide with labels: capped") << 1000 << true << 320;
        QTest::newRow("600 with labels") << 600 << true << 270;
        QTest::newRow("600 without labels") << 600 << false << 320;
        QTest::newRow("too narrow: none") << 200 << true << 0;
    }
    void titleWidthAndText()
    {
        QFETCH(int, barWidth);
        QFETCH(bool, labels);
        QFETCH(int, limit);
        QCOMPARE(PageTopBar::titleMaxWidth(barWidth, labels, labels ? 120 : 0), limit);
    }

    void barWithAndWithoutTitle()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        PageTopBarParams titled;
        titled.title = QStringLiteral("Reports");
        titled.showBack = true;
        auto* withTitle = new PageTopBar(titled);
        auto* bare = new PageTopBar(PageTopBarParams {});
        column->addWidget(withTitle);
        column->addWidget(bare);
        QVERIFY(testing_kit::showAt(&host, QSize(900, 200)));
        QCOMPARE(withTitle->height(), 52);
        QCOMPARE(withTitle->titleLabel()->text(), QStringLiteral("Reports | ") + BrandConfig::appName());
        QVERIFY(withTitle->titleLabel()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(withTitle->backButton());
        QCOMPARE(withTitle->backButton()->x(), 16);
        QCOMPARE(withTitle->titleLabel()->x(), 16 + 32 + 12);
        QVERIFY(!bare->titleLabel() && !bare->backButton());
        QVERIFY(PageTopBar::titleText(std::nullopt).isEmpty());
    }

    void longTitleIsCutWithAnEllipsis()
    {
        QWidget host;
        PageTopBarParams params;
        params.title = QString(200, QLatin1Char('W'));
        params.menuButtons = new WindowsMenuButtons;
        params.menuButtonsWidth = 120;
        auto* bar = new PageTopBar(params);
        (new QVBoxLayout(&host))->addWidget(bar);
        QVERIFY(testing_kit::showAt(&host, QSize(600, 80)));
        QVERIFY(bar->titleLabel()->text().endsWith(QChar(0x2026)));
        QVERIFY(bar->titleLabel()->width() <= PageTopBar::titleMaxWidth(bar->width(), true, 120));
        QCOMPARE(bar->titleLabel()->x(), 16 + 120 + 12 + 32 + 12);
    }

    void mountCountFollowsBarsOnScreen()
    {
        QWidget host;
        auto* column = new QVBoxLayout(&host);
        auto* first = new PageTopBar(PageTopBarParams {});
        column->addWidget(first);
        QVERIFY(testing_kit::showAt(&host, QSize(400, 200)));
        QTRY_COMPARE(PageTopBar::mountedCount().value(), 1);
        auto* second = new PageTopBar(PageTopBarParams {});
        column->addWidget(second);
        second->show();
        QTRY_COMPARE(PageTopBar::mountedCount().value(), 2);
        // The caption reads the same count.
        QCOMPARE(&PageTopBarMountSeam::mountedCount(), &PageTopBar::mountedCount());
        delete first;
        QCOMPARE(PageTopBar::mountedCount().value(), 2); // falls only after the frame
        topBarSettle();
        QCOMPARE(PageTopBar::mountedCount().value(), 1);
        delete new PageTopBar(PageTopBarParams {}); // never shown: never counted
        topBarSettle();
        QCOMPARE(PageTopBar::mountedCount().value(), 1);
        delete second;
        topBarSettle();
        QCOMPARE(PageTopBar::mountedCount().value(), 0);
    }

    void dragAreaMovesAndMaximizes()
    {
        TopBarRecordingWindow* wm = nullptr;
        WindowManagement::setFactory([&wm](QWidget*, QObject* owner) { return wm = new TopBarRecordingWindow(owner); });
        QWidget host;
        PageTopBarParams params;
        params.title = QStringLiteral("Tasks");
        auto* bar = new PageTopBar(params);
        (new QVBoxLayout(&host))->addWidget(bar);
        QVERIFY(testing_kit::showAt(&host, QSize(800, 80)));
        // Over the title (it lets the pointer through).
        const QPoint start = bar->titleLabel()->geometry().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(40, 0)), bar->mapToGlobal(QPointF(start + QPoint(40, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(40, 0));
        QVERIFY(wm);
        QCOMPARE(wm->calls, QStringList {QStringLiteral("drag")});
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(400, 26));
        QTRY_COMPARE(wm->calls.last(), QStringLiteral("maximize"));
        wm->maximizedNow = true;
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(400, 26));
        QTRY_COMPARE(wm->calls.last(), QStringLiteral("restore"));
    }

    void backButtonRules()
    {
        TopBarShellWindow shell;
        QVERIFY(testing_kit::showAt(&shell.window, QSize(1000, 600)));
        // Its own action first.
        int pressed = 0;
        PageTopBarBackButton own([&pressed] { ++pressed; }, QStringLiteral("/dashboard"), shell.view->currentPage());
        own.activate();
        QCOMPARE(pressed, 1);
        // Nothing in the history and nothing to pop: the fallback.
        QVERIFY(!shell.router->canPop());
        PageTopBarBackButton::goBack(shell.view->currentPage(), QStringLiteral("/dashboard"));
        QCOMPARE(shell.router->location().value(), QStringLiteral("/dashboard"));
        // A page stacked over its parent pops.
        shell.router->go(QStringLiteral("/tasks/detail"));
        QVERIFY(shell.router->canPop());
        PageTopBarBackButton::goBack(shell.view->currentPage(), QStringLiteral("/dashboard"));
        QCOMPARE(shell.router->location().value(), QStringLiteral("/tasks"));
    }

    void mainPaneBarShowsTheChromeAndTheShellActions()
    {
        TopBarShellWindow shell;
        QVERIFY(testing_kit::showAt(&shell.window, QSize(1000, 600)));
        topBarSettle();
        // No chrome back setting, no handler, nothing to pop: the 32 gap.
        QVERIFY(shell.bar());
        QVERIFY(!shell.bar()->backButton());
        QCOMPARE(shell.bar()->params().menuButtonsWidth, 120);
        QVERIFY(qobject_cast<WindowsMenuButtons*>(shell.bar()->params().menuButtons.data()));
        QCOMPARE(shell.actionNames(), (QStringList {"MiddleColumnToggle", "TopBarHelpAction"}));

        // A page's chrome: title, its action, a back handler.
        auto* pageAction = new QPushButton(QStringLiteral("New"));
        pageAction->setObjectName(QStringLiteral("PageNew"));
        int backs = 0;
        PageChrome chrome;
        chrome.title = QStringLiteral("Reports");
        chrome.actions = {pageAction};
        chrome.onBack = std::make_shared<const std::function<void()>>([&backs] { ++backs; });
        handles_.append(PageChromeRegistry::push(chrome));
        QCOMPARE(shell.bar()->params().title, std::nullopt); // rebuilt after the frame
        QTRY_COMPARE(shell.bar()->params().title.value_or(QString()), QStringLiteral("Reports"));
        QVERIFY(shell.bar()->backButton());
        shell.bar()->backButton()->activate();
        QCOMPARE(backs, 1);
        QCOMPARE(shell.actionNames(), (QStringList {"PageNew", "MiddleColumnToggle", "TopBarHelpAction"}));

        // The middle column toggle follows the chrome state.
        auto* toggle = shell.action<ElegantIconButton>(QStringLiteral("MiddleColumnToggle"));
        QCOMPARE(toggle->params().tooltip, QStringLiteral("Hide conversation list"));
        QCOMPARE(toggle->params().icon.value_or(0), char16_t(57884));
        toggle->activate();
        QVERIFY(ShellChromeState::middleColumnCollapsed().value());
        QTRY_COMPARE(shell.action<ElegantIconButton>(QStringLiteral("MiddleColumnToggle"))->params().tooltip,
                     QStringLiteral("Show conversation list"));

        // An active conversation with an open artifact.
        TopBarArtifactPanel::activeConversationId().setValue(QStringLiteral("c7"));
        TopBarArtifactPanel::artifactOpen().setValue(true);
        QTRY_COMPARE(shell.actionNames(),
                     (QStringList {"PageNew", "files-icon-c7", "MiddleColumnToggle", "OpenArtifactAction", "TopBarHelpAction"}));
        auto* panel = shell.action<ElegantIconButton>(QStringLiteral("OpenArtifactAction"));
        QCOMPARE(panel->params().tooltip, QStringLiteral("Hide document panel"));
        panel->activate();
        QVERIFY(!TopBarArtifactPanel::panelVisible().value());
        QTRY_COMPARE(shell.action<ElegantIconButton>(QStringLiteral("OpenArtifactAction"))->params().icon.value_or(0), char16_t(58420));
        testing_kit::saveShot(&shell.window, QStringLiteral("main_pane_top_bar_light"));
        ActiveTheme::instance().setDark(true, false);
        topBarSettle();
        testing_kit::saveShot(&shell.window, QStringLiteral("main_pane_top_bar_dark"));

        // A page that hides the pane toggles (the home dashboard): its actions, the files button, help.
        PageChrome home;
        home.title = QStringLiteral("Home");
        home.actions = {pageAction};
        home.hidePaneToggles = true;
        handles_.append(PageChromeRegistry::push(home));
        QTRY_COMPARE(shell.actionNames(), (QStringList {"PageNew", "files-icon-c7", "TopBarHelpAction"}));
        // The page's own action survives the bar's rebuilds.
        QVERIFY(!pageAction->isHidden());

        // The dashboard has no middle column: no conversation-list toggle there, whatever the chrome says.
        PageChromeRegistry::pop(handles_.takeLast());
        QTRY_VERIFY(shell.actionNames().contains(QStringLiteral("MiddleColumnToggle")));
        shell.router->go(QStringLiteral("/dashboard"));
        QTRY_COMPARE(shell.actionNames(), (QStringList {"PageNew", "files-icon-c7", "OpenArtifactAction", "TopBarHelpAction"}));
        shell.router->go(QStringLiteral("/reports"));
        QTRY_VERIFY(shell.actionNames().contains(QStringLiteral("MiddleColumnToggle")));

        // Help replaces the location with the hub on the page's topic.
        shell.action<ElegantIconButton>(QStringLiteral("TopBarHelpAction"))->activate();
        QCOMPARE(shell.router->location().value(), QStringLiteral("/help?topic=analytics"));
        QVERIFY(!shell.router->canPop());
    }

    void bareHelpFrame()
    {
        for (bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            QWidget host;
            auto* page = new QLabel(QStringLiteral("Help topics"));
            page->setAlignment(Qt::AlignCenter);
            auto* frame = new BareHelpChrome(page, QStringLiteral("/onboarding/walker"));
            auto* column = new QVBoxLayout(&host);
            column->setContentsMargins(0, 0, 0, 0);
            column->addWidget(frame);
            QVERIFY(testing_kit::showAt(&host, QSize(900, 400)));
            QCOMPARE(frame->bar()->params().title.value_or(QString()), QStringLiteral("Help"));
            QVERIFY(frame->bar()->backButton());
            QCOMPARE(frame->bar()->params().backFallback, QStringLiteral("/onboarding/walker"));
            QVERIFY(!frame->bar()->params().menuButtons);
            QStringList names;
            for (QWidget* action : frame->bar()->actionsRow()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                names.append(action->objectName());
            QCOMPARE(names, (QStringList {"ThemeToggleAction", "TerminalToggleAction"}));
            testing_kit::saveShot(&host, dark ? QStringLiteral("bare_help_frame_dark") : QStringLiteral("bare_help_frame_light"));
        }
    }

private:
    QList<PageChromeRegistry::Handle> handles_;
};

QUENBY_TEST(PageTopBarTest)
#include "page_top_bar_test.moc"
