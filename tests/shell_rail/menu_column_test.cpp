#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"

#include "config/team_context_seam.h"
#include "services/dashboard/area_freshness_bus.h"
#include "services/shell/menu_counts_bus.h"
#include "theme/active_theme.h"
#include "shell/menu_columns.h"
#include "shell/menu_count_chip.h"
#include "toolkit/router.h"

#include <QTest>

namespace {

Router* railMenuRouter(const QString& initial, QObject* owner)
{
    RouterConfig config;
    config.initialLocation = initial;
    for (const char* path : { "/notifications", "/notifications/done", "/profile/memory", "/profile/memory/ongoing",
                              "/profile/memory/ongoing/x", "/profile/memory/kept", "/insight/area.money",
                              "/insight/area.money/x", "/invoices", "/ccc", "/tabbed" })
        config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
    auto* router = new Router(config);
    router->setParent(owner);
    return router;
}

MenuSection railMenuTabSection()
{
    MenuSection section;
    section.title = QStringLiteral("TABS");
    section.items = { MenuItem{ QStringLiteral("Plain"), QStringLiteral("/tabbed"), {}, {}, {}, {}, {} },
                      MenuItem{ QStringLiteral("Open"), QStringLiteral("/tabbed?tab=open&x=a%20b"), {}, {}, {}, {}, {} } };
    return section;
}

} // namespace

// The menu column: which entry the location selects, counts from the local service, the heading link
// with its new-data dot, and navigation from taps.
class MenuColumnTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        MenuCountsBus::instance().reset();
        AreaFreshnessBus::instance().reset();
    }
    void cleanup()
    {
        MenuCountsBus::instance().reset();
        AreaFreshnessBus::instance().reset();
        ActiveTheme::instance().setDark(false, false);
        fx_.reset();
    }

    void selectionRule_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("deeper entry wins") << "/profile/memory/ongoing" << QStringList{ "What's ongoing" };
        QTest::newRow("below the deeper entry") << "/profile/memory/ongoing/x" << QStringList{ "What's ongoing" };
        QTest::newRow("other memory sub-path") << "/profile/memory/kept" << QStringList{ "Memory" };
        QTest::newRow("memory itself") << "/profile/memory" << QStringList{ "Memory" };
        QTest::newRow("done") << "/notifications/done" << QStringList{ "What got done" };
        QTest::newRow("notifications") << "/notifications" << QStringList{ "Notifications" };
        QTest::newRow("query matches") << "/tabbed?x=a+b&tab=open" << QStringList{ "Open" };
        QTest::newRow("query differs") << "/tabbed?tab=closed&x=a%20b" << QStringList{ "Plain" };
        QTest::newRow("query key missing") << "/tabbed?tab=open" << QStringList{ "Plain" };
        QTest::newRow("no query") << "/tabbed" << QStringList{ "Plain" };
        QTest::newRow("prefix letters only") << "/notificationsx" << QStringList{};
    }
    void selectionRule()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, selected);
        QList<MenuSection> sections = notificationsMenuSections() + setupMenuSections();
        sections.append(railMenuTabSection());
        const QString path = menuLocationPath(location);
        const MenuQuery query = menuLocationQuery(location);
        QStringList got;
        for (const MenuSection& section : sections)
            for (const MenuItem& item : section.items)
                if (isMenuItemSelected(section, item.route, path, query))
                    got << item.label;
        QCOMPARE(got, selected);
    }

    // Entries of different sections do not compete: both may be selected.
    void sectionsDoNotCompete()
    {
        MenuSection a;
        a.items = { MenuItem{ QStringLiteral("A"), QStringLiteral("/notifications"), {}, {}, {}, {}, {} } };
        MenuSection b;
        b.items = { MenuItem{ QStringLiteral("B"), QStringLiteral("/notifications"), {}, {}, {}, {}, {} },
                    MenuItem{ QStringLiteral("C"), QStringLiteral("/notifications/done"), {}, {}, {}, {}, {} } };
        QVERIFY(isMenuItemSelected(a, QStringLiteral("/notifications"), QStringLiteral("/notifications/done"), {}));
        QVERIFY(!isMenuItemSelected(b, QStringLiteral("/notifications"), QStringLiteral("/notifications/done"), {}));
    }

    void columnShowsCountsAndFollowsNavigation()
    {
        seedMenuCounts(fx_->service, LocalHost::General);
        QWidget owner;
        Router* router = railMenuRouter(QStringLiteral("/notifications/done"), &owner);
        MenuListColumn column(notificationsMenuSections());
        column.setRouter(router);
        QVERIFY(testing_kit::showAt(&column, QSize(MenuListColumn::kWidth, 700)));
        QTRY_VERIFY(MenuCountsBus::instance().isLoaded());
        QTRY_VERIFY(column.tile(QStringLiteral("Notifications"))->countChip());

        const MenuCounts& counts = MenuCountsBus::instance().counts();
        QCOMPARE(column.tile(QStringLiteral("Notifications"))->countChip()->count(), counts.byKey(QStringLiteral("notificationsAll")));
        QCOMPARE(column.tile(QStringLiteral("What got done"))->countChip()->count(), counts.byKey(QStringLiteral("doneToday")));
        QVERIFY(!column.tile(QStringLiteral("Daily Reports"))->countChip()); // no count key
        QVERIFY(column.tile(QStringLiteral("What got done"))->isSelected());
        QVERIFY(!column.tile(QStringLiteral("Notifications"))->isSelected());
        testing_kit::saveShot(&column, QStringLiteral("menu_column_notifications_light"));
        ActiveTheme::instance().setDark(true, false);
        testing_kit::saveShot(&column, QStringLiteral("menu_column_notifications_dark"));

        // A tap navigates; the column rebuilds for the new location once the tap has returned.
        QTest::mouseClick(column.tile(QStringLiteral("Notifications")), Qt::LeftButton);
        QCOMPARE(router->location().value(), QStringLiteral("/notifications"));
        QTRY_VERIFY(column.tile(QStringLiteral("Notifications"))->isSelected());
        QVERIFY(!column.tile(QStringLiteral("What got done"))->isSelected());
    }

    void zeroAndUnknownCountsShowNoChip()
    {
        MenuItem unknown{ QStringLiteral("Odd"), QStringLiteral("/x"), {}, {}, QStringLiteral("noSuchKey"), {}, {} };
        MenuCounts empty;
        MenuItemTile tile(unknown, false, empty.byKey(*unknown.countKey));
        QVERIFY(!tile.countChip());
        MenuItemTile negative(unknown, false, -2);
        QVERIFY(!negative.countChip());
    }

    // An area heading links to its page, is highlighted only on that exact path, shows the new-data
    // dot, and a tap marks the area seen before navigating.
    void areaHeadingLinkAndDot()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        bus.setSeenStamp(QStringLiteral("money"), 10);
        bus.setLatestStamp(QStringLiteral("money"), 20);
        QWidget owner;
        Router* router = railMenuRouter(QStringLiteral("/insight/area.money"), &owner);
        MenuListColumn column(commandCenterMenuSections());
        column.setRouter(router);
        QVERIFY(testing_kit::showAt(&column, QSize(MenuListColumn::kWidth, 900)));
        QCOMPARE(bus.listenerCount(), 1);
        QVERIFY(bus.isPolling());

        MenuSectionHeading* money = nullptr;
        MenuSectionHeading* plain = nullptr;
        for (MenuSectionHeading* h : column.headings()) {
            if (h->accessibleName() == menuAreaSectionTitle(QStringLiteral("money")))
                money = h;
            if (h->accessibleName() == QStringLiteral("WHAT I RUN FOR YOU"))
                plain = h;
        }
        QVERIFY(money && plain);
        QVERIFY(money->isLink() && money->isSelected() && money->showsNewDataDot());
        QVERIFY(!plain->isLink() && !plain->isSelected());
        testing_kit::saveShot(&column, QStringLiteral("menu_column_ccc_dot_light"));

        router->go(QStringLiteral("/insight/area.money/x"));
        QTRY_VERIFY(!column.headings().isEmpty() && column.rebuildCount() > 2);
        QTRY_VERIFY([&] {
            for (MenuSectionHeading* h : column.headings())
                if (h->isLink() && h->isSelected())
                    return false;
            return true;
        }());

        for (MenuSectionHeading* h : column.headings())
            if (h->accessibleName() == menuAreaSectionTitle(QStringLiteral("money")))
                money = h;
        QTest::mouseClick(money, Qt::LeftButton);
        QVERIFY(!bus.hasNewData(QStringLiteral("money")));
        QCOMPARE(router->location().value(), QStringLiteral("/insight/area.money"));
        QTRY_VERIFY([&] {
            for (MenuSectionHeading* h : column.headings())
                if (h->isLink() && h->showsNewDataDot())
                    return false;
            return true;
        }());
    }

    void listenerLeavesWithTheColumn()
    {
        AreaFreshnessBus& bus = AreaFreshnessBus::instance();
        {
            SetupMenuColumn column;
            QVERIFY(testing_kit::showAt(&column, QSize(MenuListColumn::kWidth, 600)));
            QCOMPARE(bus.listenerCount(), 1);
        }
        QCOMPARE(bus.listenerCount(), 0);
        QVERIFY(!bus.isPolling());
    }

    void entryOnTapReplacesNavigation()
    {
        QWidget owner;
        Router* router = railMenuRouter(QStringLiteral("/ccc"), &owner);
        QWidget* seen = nullptr;
        MenuSection section;
        section.title = QStringLiteral("S");
        section.items = { MenuItem{ QStringLiteral("Act"), QStringLiteral("/invoices"), {}, {}, {}, {},
                                    [&seen](QWidget* context) { seen = context; } } };
        MenuListColumn column({ section });
        column.setRouter(router);
        QVERIFY(testing_kit::showAt(&column, QSize(MenuListColumn::kWidth, 300)));
        QTest::mouseClick(column.tile(QStringLiteral("Act")), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(router->location().value(), QStringLiteral("/ccc"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(MenuColumnTest)
#include "menu_column_test.moc"
