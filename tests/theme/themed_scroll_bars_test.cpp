#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/theme_scope.h"
#include "theme/themed_scroll_bars.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

QScrollArea* scrollBarsTestArea(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    auto* tall = new QLabel(QStringLiteral("tall"));
    tall->setMinimumSize(100, 2000);
    area->setWidget(tall);
    auto* layout = new QVBoxLayout(parent);
    layout->addWidget(area);
    return area;
}

QColor scrollBarsTestGround(bool dark)
{
    return (dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette().color(QPalette::Window);
}

} // namespace

// Stock scroll bars of the kit's scroll areas take the theme in force, whatever palette their ancestors
// were left with.
class ThemedScrollBarsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    // An ancestor with an explicit palette of its own keeps the application's change from reaching the bars.
    void followsThemeChangesPastAnAncestorsPalette()
    {
        ActiveTheme::instance().setDark(false, false);
        QWidget window;
        window.setPalette(AppTheme::lightTheme().palette());
        QScrollArea* area = scrollBarsTestArea(&window);
        ThemedScrollBars::follow(area);
        ThemedScrollBars::follow(area); // a second call adds nothing
        QCOMPARE(area->findChildren<QObject*>(QStringLiteral("ThemedScrollBarsWatcher")).size(), 1);
        QVERIFY(testing_kit::showAt(&window, QSize(300, 200)));
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window), scrollBarsTestGround(false));

        ActiveTheme::instance().setDark(true, false);
        QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window), scrollBarsTestGround(true));
        QCOMPARE(area->horizontalScrollBar()->palette().color(QPalette::Button),
                 AppTheme::darkTheme().palette().color(QPalette::Button));
        QCOMPARE(window.palette().color(QPalette::Window), scrollBarsTestGround(false)); // the stale ancestor
    }

    // An area inside a dark theme scope gets the scope's record, also when it moves there after follow().
    void takesTheRecordOfItsThemeScope()
    {
        ActiveTheme::instance().setDark(false, false);
        ThemeScope scope(AppTheme::darkTheme());
        QWidget holder;
        QScrollArea* area = scrollBarsTestArea(&holder);
        ThemedScrollBars::follow(area);
        QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window), scrollBarsTestGround(false));
        auto* layout = new QVBoxLayout(&scope);
        layout->addWidget(area);
        QVERIFY(testing_kit::showAt(&scope, QSize(300, 200)));
        QCOMPARE(area->verticalScrollBar()->palette().color(QPalette::Window), scrollBarsTestGround(true));
    }
};

QUENBY_TEST(ThemedScrollBarsTest)

#include "themed_scroll_bars_test.moc"
