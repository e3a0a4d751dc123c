#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "services/auth/sign_out_sweep.h"
#include "services/shell/widget_failure_bus.h"
#include "state/shell_chrome_state.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/toast.h"
#include "shell/artifact_panel_route_scope.h"
#include "shell/widget_failure_toast_observer.h"
#include "toolkit/router.h"

#include <QJsonArray>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

WidgetFailure chromeFailure(const char* module, std::optional<QString> shapeId = std::nullopt)
{
    WidgetFailure failure;
    failure.module = QString::fromLatin1(module);
    failure.shapeId = std::move(shapeId);
    failure.message = QStringLiteral("boom");
    return failure;
}

QStringList chromeToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

} // namespace

class ShellChromeStateTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        WidgetFailureBus::instance().resetForTests();
        ToastQueue::instance().reset();
    }
    void cleanup()
    {
        ToastQueue::instance().reset();
        WidgetFailureBus::instance().resetForTests();
        ShellChromeState::consoleVisible().setValue(false);
        ShellChromeState::consoleHeight().setValue(ShellChromeState::kDefaultConsoleHeight);
        ShellChromeState::middleColumnCollapsed().setValue(false);
    }

    void togglesFlipAndNotify()
    {
        QCOMPARE(ShellChromeState::middleColumnCollapsed().value(), false);
        QSignalSpy column(&ShellChromeState::middleColumnCollapsed(), &ChangeNotifier::changed);
        ShellChromeState::toggleMiddleColumn();
        QCOMPARE(ShellChromeState::middleColumnCollapsed().value(), true);
        ShellChromeState::toggleMiddleColumn();
        QCOMPARE(ShellChromeState::middleColumnCollapsed().value(), false);
        QCOMPARE(column.count(), 2);
        QSignalSpy console(&ShellChromeState::consoleVisible(), &ChangeNotifier::changed);
        ShellChromeState::toggleConsole();
        QCOMPARE(ShellChromeState::consoleVisible().value(), true);
        QCOMPARE(console.count(), 1);
    }

    // The chrome lives in memory for the process: a sign-out leaves the console as it was.
    void theConsoleOutlivesASignOut()
    {
        ApiSessionFixture fx;
        ShellChromeState::consoleVisible().setValue(true);
        ShellChromeState::consoleHeight().setValue(420);
        ShellChromeState::middleColumnCollapsed().setValue(true);
        QCoro::waitFor(SignOutSweep::run(false));
        QCOMPARE(ShellChromeState::consoleVisible().value(), true);
        QCOMPARE(ShellChromeState::consoleHeight().value(), 420.0);
        QCOMPARE(ShellChromeState::middleColumnCollapsed().value(), true);
    }

    void failuresReadFromJson_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::newRow("title trimmed") << QJsonObject { { "module", "rev" }, { "title", "  Revenue " }, { "error", "x" } }
                                       << true << "x" << "Revenue";
        QTest::newRow("module words") << QJsonObject { { "module", "sales_pipeline-main" } } << true
                                      << WidgetFailure::kDefaultMessage << "Sales Pipeline Main";
        QTest::newRow("blank title uses module") << QJsonObject { { "module", "cash" }, { "title", "  " } } << true
                                                 << WidgetFailure::kDefaultMessage << "Cash";
        QTest::newRow("empty module") << QJsonObject { { "module", "" } } << true << WidgetFailure::kDefaultMessage << "A card";
        QTest::newRow("no module") << QJsonObject {} << true << WidgetFailure::kDefaultMessage << "A card";
        QTest::newRow("numeric module") << QJsonObject { { "module", 42 } } << true << WidgetFailure::kDefaultMessage << "42";
        QTest::newRow("blank error, no message") << QJsonObject { { "module", "m" }, { "error", "   " } } << true
                                                 << WidgetFailure::kDefaultMessage << "M";
        QTest::newRow("message when no error") << QJsonObject { { "module", "m" }, { "message", " timed out " } } << true
                                               << " timed out " << "M";
        QTest::newRow("error wins") << QJsonObject { { "module", "m" }, { "error", "a" }, { "message", "b" } } << true << "a" << "M";
        QTest::newRow("numeric title fails") << QJsonObject { { "module", "m" }, { "title", 3 } } << false << "" << "";
        QTest::newRow("list shape fails") << QJsonObject { { "module", "m" }, { "shapeId", QJsonArray {} } } << false << "" << "";
    }
    void failuresReadFromJson()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QString, name);
        const auto failure = WidgetFailure::fromJson(json);
        QCOMPARE(failure.has_value(), ok);
        if (!ok)
            return;
        QCOMPARE(failure->message, message);
        QCOMPARE(failure->displayName(), name);
    }

    void oneToastPerFailureKey()
    {
        testing_kit::FakeMotion motion;
        ToastQueue::instance().setClock(&motion.clock());
        const auto restoreClock = qScopeGuard([] { ToastQueue::instance().setClock(nullptr); });
        QWidget window;
        auto* observer = new WidgetFailureToastObserver(&window);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QVERIFY(observer->isSubscribed());
        WidgetFailureBus& bus = WidgetFailureBus::instance();

        WidgetFailure revenue = chromeFailure("revenue");
        revenue.title = QStringLiteral(" Revenue ");
        bus.publish(revenue);
        bus.publish(chromeFailure("revenue"));                       // same module, no shape: silent
        bus.publish(chromeFailure("sales", QStringLiteral("s1")));
        bus.publish(chromeFailure("sales", QStringLiteral("s2")));    // another shape of the same module
        bus.publish(chromeFailure("other", QStringLiteral("")));      // an empty shape id is its own key
        bus.publish(chromeFailure("again", QStringLiteral("")));
        QTRY_COMPARE(ToastQueue::instance().items().size(), qsizetype(4));
        QCOMPARE(chromeToastTitles(), (QStringList { "Revenue could not load", "Sales could not load", "Sales could not load",
                                                      "Other could not load" }));
        const ToastItem& first = *ToastQueue::instance().items().first();
        QCOMPARE(first.variant, ToastVariant::warning);
        QCOMPARE(first.durationMs, 6000);
        QCOMPARE(first.message, QStringLiteral("boom"));
        motion.settle(); // the cards slide in before the shots
        window.setAutoFillBackground(true);
        window.setPalette(AppTheme::of(&window).palette());
        testing_kit::saveShot(&window, QStringLiteral("widget_failure_toasts_light"));
        ActiveTheme::instance().setDark(true, false);
        window.setPalette(AppTheme::of(&window).palette());
        QCoreApplication::processEvents();
        testing_kit::saveShot(&window, QStringLiteral("widget_failure_toasts_dark"));
        ActiveTheme::instance().setDark(false, false);
    }

    // Failures published while nobody listens are lost for good, and stay reported.
    void failuresWithoutAnObserverAreNeverShown()
    {
        WidgetFailureBus& bus = WidgetFailureBus::instance();
        bus.publish(chromeFailure("early"));
        QVERIFY(bus.wasReported(QStringLiteral("early")));
        QWidget window;
        auto* observer = new WidgetFailureToastObserver(&window);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        bus.publish(chromeFailure("early"));
        bus.publish(chromeFailure("later"));
        QTRY_COMPARE(chromeToastTitles(), QStringList { "Later could not load" });

        // An observer that goes away before its turn shows nothing.
        bus.publish(chromeFailure("gone"));
        delete observer;
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(chromeToastTitles(), QStringList { "Later could not load" });

        // A closed stream only remembers.
        auto* next = new WidgetFailureToastObserver(&window);
        next->show();
        QCoreApplication::processEvents();
        bus.close();
        bus.publish(chromeFailure("closed"));
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(bus.wasReported(QStringLiteral("closed")));
        QCOMPARE(chromeToastTitles(), QStringList { "Later could not load" });
    }

    void artifactPanelScope_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("survives");
        QTest::newRow("scenes editor") << "/documents/video/42/scenes" << true;
        QTest::newRow("document editor") << "/documents/doc-1/editor" << true;
        QTest::newRow("compose") << "/documents/v/compose?x=1" << true;
        QTest::newRow("document page") << "/documents/video/42" << false;
        QTest::newRow("documents list") << "/documents" << false;
        QTest::newRow("chat") << "/chat/abc" << true;
        QTest::newRow("chat lookalike") << "/chatx" << false;
        QTest::newRow("conversation") << "/conversation/c1?from=x" << true;
        QTest::newRow("home with conversation") << "/unified-home?conversationId=c9" << true;
        QTest::newRow("home, empty conversation") << "/unified-home?conversationId=" << false;
        QTest::newRow("home alone") << "/unified-home" << false;
        QTest::newRow("below home") << "/unified-home/ccc" << true;
        QTest::newRow("tasks") << "/tasks" << false;
    }
    void artifactPanelScope()
    {
        QFETCH(QString, location);
        QFETCH(bool, survives);
        QCOMPARE(artifactPanelSurvivesRoute(location), survives);
    }

    void topRouteUriIsThePushedPage()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/tasks?tab=open");
        const auto page = [](const RouteState& state) { return new QLabel(state.location); };
        config.routes.push_back(Route::page(QStringLiteral("/tasks"), page));
        config.routes.push_back(Route::page(QStringLiteral("/notes/:id"), page));
        Router router(config);
        QCOMPARE(topRouteUri(router), QStringLiteral("/tasks?tab=open"));
        auto pushed = router.push(QStringLiteral("/notes/7?edit=1"));
        QCOMPARE(topRouteUri(router), QStringLiteral("/notes/7?edit=1"));
        router.pop();
        QCOMPARE(topRouteUri(router), QStringLiteral("/tasks?tab=open"));
    }
};

QUENBY_TEST(ShellChromeStateTest)
#include "shell_chrome_state_test.moc"
