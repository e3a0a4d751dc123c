#include "test_registry.h"
#include "widget_helpers.h"

#include "routes/route_environment.h"
#include "routes/route_redirects.h"
#include "pages/settings/settings_page.h"
#include "shell/app_scaffold.h"
#include "theme/active_theme.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QTest>

namespace {

Router* settingsIndexRouter(std::shared_ptr<RouteEnvironment> env, QObject* owner)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/settings");
    const auto blank = [](const RouteState&) { return new QWidget; };
    config.routes.push_back(
        Route::page(QStringLiteral("/settings"), [](const RouteState&) { return new SettingsPage; }, PageTransition::Fade,
                    { Route::page(QStringLiteral("accounts"), blank), Route::page(QStringLiteral("privacy"), blank),
                      Route::page(QStringLiteral("diagnostics"), blank) })
            .withRedirect([env](const RouteState& s) { return RouteRedirects::settings(*env, s); }));
    return new Router(config, owner);
}

} // namespace

// The settings index: its entries push their pages on top of it; wide windows never show it.
class SettingsPageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void entriesPushOnTopOfTheIndex()
    {
        auto env = std::make_shared<RouteEnvironment>();
        env->isExpanded = [] { return false; };
        QWidget owner;
        Router* router = settingsIndexRouter(env, &owner);
        RouterView view(router);
        view.setTransitionDuration(0);
        QVERIFY(testing_kit::showAt(&view, QSize(420, 800)));
        auto* page = view.findChild<SettingsPage*>();
        QVERIFY(page);
        QCOMPARE(page->rows().size(), 2);
        QCOMPARE(page->rows()[0]->entry().title, QStringLiteral("Privacy & Settings"));
        QCOMPARE(page->rows()[1]->entry().subtitle, QStringLiteral("Upload logs, copy IDs, help"));
        QVERIFY(!page->rows()[0]->isExpandedLayout());
        QCOMPARE(page->rows()[0]->iconBoxSide(), 44);
        auto* scaffold = page->findChild<AppScaffold*>();
        QVERIFY(scaffold);
        QCOMPARE(scaffold->appBarTitle()->text(), QStringLiteral("Settings"));
        QVERIFY(scaffold->helpAction());
        testing_kit::saveShot(&view, QStringLiteral("settings_index_light"));
        ActiveTheme::instance().setDark(true, false);
        testing_kit::saveShot(&view, QStringLiteral("settings_index_dark"));

        const struct { int row; const char* location; } cases[] = { { 0, "/settings/privacy" }, { 1, "/settings/diagnostics" } };
        for (const auto& c : cases) {
            QTest::mouseClick(page->rows()[c.row], Qt::LeftButton);
            QTRY_COMPARE(router->location().value(), QString::fromLatin1(c.location));
            QVERIFY(router->canPop());
            router->pop();
            QTRY_COMPARE(router->location().value(), QStringLiteral("/settings"));
            QCOMPARE(view.findChild<SettingsPage*>(), page);
        }
    }

    void wideWindowGoesToAccounts()
    {
        auto env = std::make_shared<RouteEnvironment>();
        env->isExpanded = [] { return true; };
        QWidget owner;
        Router* router = settingsIndexRouter(env, &owner);
        RouterView view(router);
        view.setTransitionDuration(0);
        QVERIFY(testing_kit::showAt(&view, QSize(1200, 800)));
        QCOMPARE(router->location().value(), QStringLiteral("/settings/accounts"));
        router->go(QStringLiteral("/settings"));
        QCOMPARE(router->location().value(), QStringLiteral("/settings/accounts"));
        QVERIFY(!view.findChild<SettingsPage*>() || !view.findChild<SettingsPage*>()->isVisible());
    }

    void wideLayoutUsesTheSmallerRow()
    {
        SettingsPage page;
        QVERIFY(testing_kit::showAt(&page, QSize(1100, 600)));
        QTRY_VERIFY(page.rows()[0]->isExpandedLayout());
        QCOMPARE(page.rows()[0]->iconBoxSide(), 36);
        QVERIFY(page.content()->width() <= SettingsPage::kMaxContentWidth);
    }
};

QUENBY_TEST(SettingsPageTest)
#include "settings_page_test.moc"
