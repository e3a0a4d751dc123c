#include "test_registry.h"

#include "state/active_screen_context.h"
#include "state/screen_context_registry.h"
#include "shell/page_chrome.h"
#include "root_view.h"
#include "toolkit/widgets/router_view.h"
#include "toolkit/app_scope.h"
#include "toolkit/fake_clock.h"
#include "toolkit/frame_scheduler.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QWidget>

namespace {

ScreenSnapshotBuilder contextBuilder(const void* owner, const QString& source)
{
    return { owner, [source](std::optional<ScreenIntent>, std::optional<QString>) {
                return std::optional<ScreenSnapshot>(ScreenSnapshot { source, "t", {}, {}, {}, {} });
            } };
}

ScreenPageInfoPtr contextPage(const QString& route, const QString& title)
{
    return std::make_shared<const ScreenPageInfo>(ScreenPageInfo { route, title, std::nullopt });
}

} // namespace

class ActiveScreenContextTest : public QObject {
    Q_OBJECT
private slots:
    void builderNotifiesOnlyOnChange()
    {
        ActiveScreenContext context;
        QSignalSpy spy(&context, &ChangeNotifier::changed);
        int pageA = 0;
        context.setBuilder(contextBuilder(&pageA, "a"), QStringLiteral("/tasks"));
        context.setBuilder(contextBuilder(&pageA, "a"), QStringLiteral("/tasks"));
        QCOMPARE(spy.count(), 1);
        context.setBuilder(contextBuilder(&pageA, "a"), QStringLiteral("/goals"));
        QCOMPARE(spy.count(), 2);
        context.setBuilder(std::nullopt, QStringLiteral("/goals"));
        QCOMPARE(context.builderRoute(), std::nullopt);
        QCOMPARE(spy.count(), 3);
    }

    void snapshotOnlyForTheRegisteredRoute()
    {
        ActiveScreenContext context;
        QVERIFY(!context.snapshotForRoute("/tasks"));
        int page = 0;
        context.setBuilder(contextBuilder(&page, "tasks.list"), QStringLiteral("/tasks"));
        QCOMPARE(context.snapshotForRoute("/tasks")->source, QStringLiteral("tasks.list"));
        QVERIFY(!context.snapshotForRoute("/goals"));
        context.setBuilder(contextBuilder(&page, "tasks.list"), std::nullopt); // no route: any route
        QVERIFY(context.snapshotForRoute("/goals"));
    }

    void pagesAThenBAndDisposingAKeepsB()
    {
        ActiveScreenContext context;
        int pageA = 0;
        int pageB = 0;
        context.setBuilder(contextBuilder(&pageA, "a"), QStringLiteral("/a"));
        context.setBuilder(contextBuilder(&pageB, "b"), QStringLiteral("/b"));
        context.releaseBuilder(contextBuilder(&pageA, "a"));
        QCOMPARE(context.snapshotForRoute("/b")->source, QStringLiteral("b"));
        context.releaseBuilder(contextBuilder(&pageB, "b"));
        QVERIFY(!context.hasBuilder());
    }

    void notificationsDuringAFrameAreDeferredAndMerged()
    {
        ActiveScreenContext context;
        QSignalSpy spy(&context, &ChangeNotifier::changed);
        int a = 0;
        int b = 0;
        {
            FrameScheduler::BuildScope building;
            context.setBuilder(contextBuilder(&a, "a"), QStringLiteral("/a"));
            context.setBuilder(contextBuilder(&b, "b"), QStringLiteral("/b"));
            context.setBuilder(std::nullopt);
            QCOMPARE(spy.count(), 0);
        }
        QTRY_COMPARE(spy.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);

        {
            FrameScheduler::BuildScope building;
            context.setBuilder(contextBuilder(&a, "a"), QStringLiteral("/a"));
        }
        context.dispose();
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 1);
    }

    void pageInfoIsAStackPerRoute()
    {
        ActiveScreenContext context;
        const auto first = contextPage("/tasks", "Tasks");
        const auto second = contextPage("/tasks", "Tasks"); // equal contents, another entry
        context.setPageInfo(first, nullptr);
        context.setPageInfo(second, nullptr);
        context.setPageInfo(second, nullptr); // the same entry again is not added twice
        QCOMPARE(context.pageInfoForRoute("/tasks"), second);
        context.clearPageInfo(second);
        QCOMPARE(context.pageInfoForRoute("/tasks"), first);

        // An update takes the old entry's place in the list, so a newer entry stays in force.
        const auto top = contextPage("/tasks", "Top");
        context.setPageInfo(top, nullptr);
        const auto firstRenamed = contextPage("/tasks", "Tasks renamed");
        context.setPageInfo(firstRenamed, first);
        QCOMPARE(context.pageInfoForRoute("/tasks"), top);
        context.clearPageInfo(top);
        QCOMPARE(context.pageInfoForRoute("/tasks"), firstRenamed);

        // A previous entry under another route leaves it; an emptied route is dropped.
        const auto moved = contextPage("/goals", "Goals");
        context.setPageInfo(moved, firstRenamed);
        QVERIFY(!context.pageInfoForRoute("/tasks"));
        QCOMPARE(context.pageInfoForRoute("/goals"), moved);
        context.clearPageInfo(moved);
        QVERIFY(!context.pageInfoForRoute("/goals"));
    }

    void foundThroughTheAppScope()
    {
        QWidget root;
        auto* scope = new AppScope(&root);
        QWidget* leaf = new QWidget(new QWidget(&root));
        QCOMPARE(ActiveScreenContext::of(leaf), nullptr);
        auto* context = new ActiveScreenContext;
        scope->setModel(context);
        QCOMPARE(ActiveScreenContext::of(leaf), context);
    }

    void theRootViewMakesOneForEveryTree()
    {
        RootView root;
        QPointer<ActiveScreenContext> first = ActiveScreenContext::of(root.routerView());
        QVERIFY(first);
        root.restart();
        ActiveScreenContext* second = ActiveScreenContext::of(root.routerView());
        QVERIFY(second && second != first);
        QTRY_VERIFY(!first);
    }
};

class ScreenContextRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void keepsInsertionOrderAndReplacesInPlace()
    {
        ScreenContextRegistry registry("test");
        QVERIFY(!registry.snapshot());
        registry.clearAll();
        registry.registerModule("", { "x", "X", 0, {}, {} });
        QVERIFY(registry.isEmpty());
        registry.registerModule("sales", { "sales", "Sales", 1, {}, {} });
        registry.registerModule("cash", { "cash", "Cash", 2, {}, {} });
        registry.registerModule("sales", { "sales", "Sales mix", 3, {}, {} });
        const ScreenSnapshot snapshot = *registry.snapshot();
        QCOMPARE(snapshot.source, QStringLiteral("dashboard"));
        QCOMPARE(snapshot.modules.size(), 2);
        QCOMPARE(snapshot.modules[0].title, QStringLiteral("Sales mix"));
        QCOMPARE(snapshot.modules[1].moduleId, QStringLiteral("cash"));
        registry.unregisterModule("sales");
        QCOMPARE(registry.snapshot()->modules.size(), 1);
        QCOMPARE(ScreenContextRegistry::dashboard().name(), QStringLiteral("dashboard"));
    }

    void snapshotIsCapturedOnItsClock()
    {
        FakeClock clock(QDateTime(QDate(2024, 5, 1), QTime(8, 0), QTimeZone::utc()));
        ScreenContextRegistry registry("test");
        registry.setClock(&clock);
        registry.registerModule("sales", { "sales", "Sales", 1, {}, {} });
        clock.advance(1500);
        QCOMPARE(registry.snapshot()->capturedAt, QStringLiteral("2024-05-01T08:00:01.500Z"));
    }
};

class PageChromeRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void stackOfScaffolds()
    {
        QSignalSpy spy(&PageChromeRegistry::current(), &ChangeNotifier::changed);
        const auto lower = PageChromeRegistry::push({ QStringLiteral("Tasks"), {}, {}, {}, false });
        const auto upper = PageChromeRegistry::push({ QStringLiteral("Task"), {}, true, {}, true });
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>("Task"));
        PageChromeRegistry::replace(lower, { QStringLiteral("Tasks (3)"), {}, {}, {}, false });
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>("Task"));
        PageChromeRegistry::pop(upper);
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>("Tasks (3)"));
        PageChromeRegistry::pop(lower);
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
        QCOMPARE(PageChromeRegistry::current().value().hidePaneToggles, false);
        QCOMPARE(spy.count(), 4);
    }

    void poppingTheFirstLeavesTheSecond()
    {
        const auto first = PageChromeRegistry::push({ QStringLiteral("One"), {}, {}, {}, false });
        const auto second = PageChromeRegistry::push({ QStringLiteral("Two"), {}, {}, {}, false });
        PageChromeRegistry::pop(first);
        QCOMPARE(PageChromeRegistry::current().value().title, std::optional<QString>("Two"));
        PageChromeRegistry::pop(second);
        QCOMPARE(PageChromeRegistry::current().value().title, std::nullopt);
    }

    void actionsCompareByIdentity()
    {
        QWidget button;
        const QList<QPointer<QWidget>> actions { &button };
        const PageChrome a { QStringLiteral("T"), actions, {}, {}, false };
        PageChrome same = a;
        QVERIFY(a == same);
        same.actions = QList<QPointer<QWidget>> { &button }; // equal list, built anew
        QVERIFY(!(a == same));
    }
};

QUENBY_TEST(ActiveScreenContextTest)
QUENBY_TEST(ScreenContextRegistryTest)
QUENBY_TEST(PageChromeRegistryTest)

#include "active_screen_context_test.moc"
