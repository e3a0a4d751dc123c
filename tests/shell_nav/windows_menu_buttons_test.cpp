#include "api_session_fixture.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "state/zoom_provider.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "shell/windows_menu_buttons.h"
#include "toolkit/app_scope.h"
#include "widget_helpers.h"

#include <QVBoxLayout>
#include <QtTest>

// A window with the root models the View menu reads.
struct WindowsMenuWindow {
    QWidget window;
    AppScope* scope = new AppScope(&window);
    WindowsMenuButtons* bar = nullptr;

    WindowsMenuWindow()
    {
        scope->setModel(new ThemeProvider);
        scope->setModel(new ZoomProvider);
        auto* layout = new QVBoxLayout(&window);
        bar = new WindowsMenuButtons;
        layout->addWidget(bar, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
    }

    ElegantPopupMenu* menu() const { return window.findChild<ElegantPopupMenu*>(); }
};

// The File and View labels of the window's own menu bar and what their commands do.
class WindowsMenuButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup()
    {
        if (ShellChromeState::consoleVisible().value())
            ShellChromeState::toggleConsole();
        WindowsMenuButtons::documentPanelToggle() = nullptr;
        ActiveTheme::instance().setDark(false, false);
        fx_.reset();
    }

    void fileMenuAndExit()
    {
        WindowsMenuWindow w;
        QVERIFY(testing_kit::showAt(&w.window, QSize(600, 400)));
        QCOMPARE(w.bar->width(), WindowsMenuButtons::kWidth);
        QCOMPARE(w.bar->fileLabel()->text(), QStringLiteral("File"));
        QCOMPARE(w.bar->viewLabel()->text(), QStringLiteral("View"));
        testing_kit::click(w.bar->fileLabel());
        QTRY_VERIFY(w.menu());
        QCOMPARE(w.menu()->shownIndices().size(), 3);
        QCOMPARE(w.menu()->width(), WindowsMenuButtons::kFileMenuWidth);
        w.menu()->choose(2); // "Exit"
        QTRY_VERIFY(!w.window.isVisible());
    }

    void viewMenuCommands()
    {
        WindowsMenuWindow w;
        QVERIFY(testing_kit::showAt(&w.window, QSize(600, 400)));
        auto* theme = w.scope->model<ThemeProvider>();
        auto* zoom = w.scope->model<ZoomProvider>();
        theme->setThemeMode(ThemeMode::System);
        zoom->reset();

        auto choose = [&w](int index) {
            testing_kit::click(w.bar->viewLabel());
            QTRY_VERIFY(w.menu());
            QCOMPARE(w.menu()->shownIndices().size(), 6);
            w.menu()->choose(index);
            QTRY_VERIFY(!w.menu());
        };
        choose(0); // "Toggle Dark Mode": system goes to light first
        QCOMPARE(theme->themeMode(), ThemeMode::Light);
        choose(0);
        QCOMPARE(theme->themeMode(), ThemeMode::Dark);

        int toggled = 0;
        WindowsMenuButtons::documentPanelToggle() = [&toggled](QWidget*) { ++toggled; };
        choose(1);
        QCOMPARE(toggled, 1);

        const bool console = ShellChromeState::consoleVisible().value();
        choose(2);
        QCOMPARE(ShellChromeState::consoleVisible().value(), !console);

        choose(3);
        QCOMPARE(zoom->factor(), 1.1);
        choose(4);
        choose(4);
        QCOMPARE(zoom->factor(), 0.9);
        choose(5);
        QCOMPARE(zoom->factor(), 1.0);

        // Dismissed without a choice: nothing runs.
        testing_kit::click(w.bar->viewLabel());
        QTRY_VERIFY(w.menu());
        QTest::keyClick(w.menu(), Qt::Key_Escape);
        QTRY_VERIFY(!w.menu());
        QCOMPARE(theme->themeMode(), ThemeMode::Dark);
        QCOMPARE(toggled, 1);
        w.bar->runViewCommand(QStringLiteral("no-such-command"));
        w.bar->runFileCommand(QStringLiteral("no-such-command"));
        QVERIFY(w.window.isVisible());
    }

    void shots()
    {
        testing_kit::FakeMotion motion;
        for (bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            WindowsMenuWindow w;
            QVERIFY(testing_kit::showAt(&w.window, QSize(420, 300)));
            w.window.setPalette(AppTheme::of(&w.window).palette());
            w.window.setAutoFillBackground(true);
            testing_kit::click(w.bar->viewLabel());
            QTRY_VERIFY(w.menu());
            motion.settle();
            testing_kit::saveShot(&w.window, dark ? QStringLiteral("window_menu_view_dark") : QStringLiteral("window_menu_view_light"));
            QTest::keyClick(w.menu(), Qt::Key_Escape);
            motion.settle();
            QVERIFY(!w.menu());
            testing_kit::click(w.bar->fileLabel());
            QTRY_VERIFY(w.menu());
            motion.settle();

            testing_kit::saveShot(&w.window, dark ? QStringLiteral("window_menu_file_dark") : QStringLiteral("window_menu_file_light"));
        }
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(WindowsMenuButtonsTest)
#include "windows_menu_buttons_test.moc"
