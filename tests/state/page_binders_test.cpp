#include "test_registry.h"

#include "screen_registration_fixture.h"
#include "state/active_screen_context.h"
#include "shell/page_info_binder.h"
#include "shell/page_scaffold.h"

#include <QSignalSpy>
#include <QTest>

class PageBindersTest : public QObject {
    Q_OBJECT
private slots:
    void binderPublishesAfterFirstFrameAndWithdraws()
    {
        ScreenRegistrationWorld world;
        QPointer<PageInfoBinder> binder;
        world.decorate = [&binder](QWidget* page, const RouteState& state) {
            if (state.path == u"/b/4")
                binder = new PageInfoBinder(new QWidget, "Tasks", QStringLiteral("   "), page);
        };
        world.start(QStringLiteral("/b/4?filter=open"));
        ActiveScreenContext& context = *world.context;
        QVERIFY(binder);
        QVERIFY(!context.pageInfoForRoute("/b/4"));
        QTRY_VERIFY(context.pageInfoForRoute("/b/4")); // under the matched location, without query
        const ScreenPageInfoPtr first = context.pageInfoForRoute("/b/4");
        QCOMPARE(first->toJson().toJson(), QByteArray("{\"route\":\"/b/4\",\"title\":\"Tasks\"}")); // blank help is no help

        binder->setInfo("Tasks", QStringLiteral("  "));
        QCoreApplication::processEvents();
        QCOMPARE(context.pageInfoForRoute("/b/4"), first); // unchanged: nothing new

        binder->setInfo("Open tasks", QStringLiteral(" Yours "));
        QTRY_VERIFY(context.pageInfoForRoute("/b/4") != first);
        QCOMPARE(context.pageInfoForRoute("/b/4")->help, std::optional<QString>("Yours"));

        // A nested binder on the same route is in force until it goes away.
        auto* inner = new PageInfoBinder(new QWidget, "Task", std::nullopt, binder);
        inner->show();
        QTRY_COMPARE(context.pageInfoForRoute("/b/4")->title, QStringLiteral("Task"));
        delete inner;
        QCOMPARE(context.pageInfoForRoute("/b/4")->title, QStringLiteral("Open tasks"));

        // A covered page still publishes.
        world.push("/a");
        binder->setInfo("Covered", std::nullopt);
        QTRY_COMPARE(context.pageInfoForRoute("/b/4")->title, QStringLiteral("Covered"));
        delete binder.data();
        QVERIFY(!context.pageInfoForRoute("/b/4"));
    }

    void binderOutsideThePagesTakesTheTopRoute()
    {
        ScreenRegistrationWorld world;
        world.start(QStringLiteral("/settings/accounts"));
        auto* binder = new PageInfoBinder(new QWidget, "Dialog", std::nullopt, &world.window);
        binder->show();
        QTRY_VERIFY(binder->published());
        QCOMPARE(binder->published()->route, QStringLiteral("/settings/accounts"));
    }

    void binderWithoutRouteOrContextPublishesNothing()
    {
        QWidget root;
        auto* binder = new PageInfoBinder(new QWidget, "Nowhere", std::nullopt, &root);
        root.show();
        QCoreApplication::processEvents();
        QVERIFY(!binder->published());
    }

    void binderOfAPageThatLeftTheStackPublishesNothing()
    {
        ScreenRegistrationWorld world;
        QPointer<PageInfoBinder> binder;
        world.decorate = [&binder](QWidget* page, const RouteState& state) {
            if (state.path == u"/b/5")
                binder = new PageInfoBinder(new QWidget, "Five", std::nullopt, page);
        };
        world.start();
        world.view->setTransitionDuration(10000); // the leaving page stays while it slides out
        world.push("/b/5");
        QTRY_VERIFY(binder && binder->published());
        QVERIFY(world.router->pop());
        QVERIFY(binder); // still sliding out
        binder->setInfo("Gone", std::nullopt);
        QCoreApplication::processEvents();
        QVERIFY(binder);
        QCOMPARE(binder->published()->title, QStringLiteral("Five"));
    }

    void scaffoldPushesWhenShownAndPopsWhenGone()
    {
        QWidget root;
        QList<QPointer<QWidget>> actions;
        auto* scaffold = new PageScaffold(new QWidget, { QStringLiteral("Calendar"), actions, {}, {}, false }, &root);
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
        root.show();
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>("Calendar"));
        QSignalSpy spy(&PageChromeRegistry::current(), &ChangeNotifier::changed);
        scaffold->setChrome({ QStringLiteral("Calendar"), actions, {}, {}, false });
        QCOMPARE(spy.count(), 0);
        scaffold->setChrome({ QStringLiteral("Calendar"), {}, {}, {}, true });
        QCOMPARE(spy.count(), 1);
        delete scaffold;
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
    }
};

QUENBY_TEST(PageBindersTest)

#include "page_binders_test.moc"
