#include "test_registry.h"
#include "widget_helpers.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"

#include "pages/account/command_centre_page.h"
#include "services/shell/menu_counts_bus.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_section_card.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "shell/menu_count_chip.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

// The command centre page shows the shell's menu counts as chips on the rows that have a count.
class MenuCountChipTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        MenuCountsBus::instance().reset();
    }
    void cleanup()
    {
        MenuCountsBus::instance().reset();
        ActiveTheme::instance().setDark(false, false);
        fx_.reset();
    }

    void commandCentreRowsCarryTheirCounts()
    {
        seedMenuCounts(fx_->service, LocalHost::General);
        RouterConfig config;
        config.initialLocation = QStringLiteral("/unified-home/ccc");
        config.routes.push_back(Route::page(QStringLiteral("/unified-home/ccc"), [](const RouteState&) {
            return new CCCPage([] { return QStringLiteral("/unified-home"); });
        }));
        Router router(config);
        RouterView view(&router);
        view.setTransitionDuration(0);
        QVERIFY(testing_kit::showAt(&view, QSize(420, 2200)));
        QTRY_VERIFY(MenuCountsBus::instance().isLoaded());
        QCoreApplication::processEvents();
        auto* page = view.findChild<CCCPage*>();
        QVERIFY(page);

        const auto chipOf = [page](const QString& route) -> MenuCountChip* {
            for (auto* tile : page->findChildren<ElegantInkSurface*>(QStringLiteral("item:") + route))
                if (tile->isVisible())
                    return tile->findChild<MenuCountChip*>();
            return nullptr;
        };
        QTRY_VERIFY(chipOf(QStringLiteral("/tasks")));
        QCOMPARE(chipOf(QStringLiteral("/tasks"))->text(), QStringLiteral("12"));
        QCOMPARE(chipOf(QStringLiteral("/contacts"))->text(), QStringLiteral("120"));
        QVERIFY(!chipOf(QStringLiteral("/my-supporters")));   // a count of 0
        QVERIFY(!chipOf(QStringLiteral("/invoices")));        // no count key
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/dashboard/menu-counts")).size(), 1);

        testing_kit::saveShot(page, QStringLiteral("ccc_counts_light"));
        ActiveTheme::instance().setDark(true, false);
        QCoreApplication::processEvents();
        testing_kit::saveShot(page, QStringLiteral("ccc_counts_dark"));
        ActiveTheme::instance().setDark(false, false);

        // A reset (sign-out) takes the chips away.
        MenuCountsBus::instance().reset();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!chipOf(QStringLiteral("/tasks")));
    }

    void chipDrawsTheCount()
    {
        QWidget strip;
        strip.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&strip);
        for (int count : { 1, 12, 1280 })
            layout->addWidget(new MenuCountChip(count));
        QVERIFY(testing_kit::showAt(&strip, QSize(200, 40)));
        const auto chips = strip.findChildren<MenuCountChip*>();
        QCOMPARE(chips.size(), 3);
        QVERIFY(chips.at(2)->sizeHint().width() > chips.at(0)->sizeHint().width());
        QVERIFY(chips.at(0)->sizeHint().height() >= 14);
        strip.setPalette(AppTheme::of(&strip).palette());
        testing_kit::saveShot(&strip, QStringLiteral("menu_count_chip_light"));
        ActiveTheme::instance().setDark(true, false);
        strip.setPalette(AppTheme::of(&strip).palette());
        QCoreApplication::processEvents();
        testing_kit::saveShot(&strip, QStringLiteral("menu_count_chip_dark"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(MenuCountChipTest)
#include "menu_count_chip_test.moc"
