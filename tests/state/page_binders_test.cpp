#include "test_registry.h"

#include "state/active_screen_context.h"
#include "theme/ui/shell/page_info_binder.h"
#include "theme/ui/shell/page_scaffold.h"

#include <QSignalSpy>
#include <QTest>

class PageBindersTest : public QObject {
    Q_OBJECT
private slots:
    void binderPublishesAfterFirstFrameAndWithdraws()
    {
        ActiveScreenContext context;
        QWidget root;
        ActiveScreenContext::provide(&root, &context);
        auto* page = new QWidget(&root);
        PageInfoBinder::setMatchedLocation(page, "/tasks");
        auto* binder = new PageInfoBinder(new QWidget, "Tasks", QStringLiteral("   "), page);
        root.show();
        QVERIFY(!context.pageInfoForRoute("/tasks"));
        QTRY_VERIFY(context.pageInfoForRoute("/tasks"));
        const ScreenPageInfoPtr first = context.pageInfoForRoute("/tasks");
        QCOMPARE(first->toJson().keys(), (QStringList { "route", "title" })); // blank help is no help

        binder->setInfo("Tasks", QStringLiteral("  "));
        QCoreApplication::processEvents();
        QCOMPARE(context.pageInfoForRoute("/tasks"), first); // unchanged: nothing new

        binder->setInfo("Open tasks", QStringLiteral(" Yours "));
        QTRY_VERIFY(context.pageInfoForRoute("/tasks") != first);
        QCOMPARE(context.pageInfoForRoute("/tasks")->help, std::optional<QString>("Yours"));

        // A nested binder on the same route is in force until it goes away.
        auto* inner = new PageInfoBinder(new QWidget, "Task", std::nullopt, binder);
        inner->show();
        QTRY_COMPARE(context.pageInfoForRoute("/tasks")->title, QStringLiteral("Task"));
        delete inner;
        QCOMPARE(context.pageInfoForRoute("/tasks")->title, QStringLiteral("Open tasks"));
        delete binder;
        QVERIFY(!context.pageInfoForRoute("/tasks"));
    }

    void binderWithoutRoutePublishesNothing()
    {
        ActiveScreenContext context;
        QWidget root;
        ActiveScreenContext::provide(&root, &context);
        auto* binder = new PageInfoBinder(new QWidget, "Nowhere", std::nullopt, &root);
        root.show();
        QCoreApplication::processEvents();
        QVERIFY(!binder->published());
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
