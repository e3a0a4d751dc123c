#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "shell/left_rail.h"
#include "toolkit/router.h"

#include <QTest>

namespace {

Router* leftRailRouter(const QString& initial, QObject* owner)
{
    RouterConfig config;
    config.initialLocation = initial;
    for (const char* path : { "/dashboard", "/unified-home", "/notifications", "/profile/research-context", "/ccc",
                              "/settings/sign-in-options", "/settings/accounts", "/analytics/campaigns",
                              "/team-selector", "/chat-home" })
        config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
    return new Router(config, owner);
}

} // namespace

// The left rail: the highlighted mode, navigation from its icons, the environment badge and the
// account avatar's action.
class LeftRailTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ActiveTheme::instance().setDark(false, false); }

    void selectedModeFollowsLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("mode"); // -1: none
        QTest::newRow("dashboard") << "/dashboard" << int(ShellMode::Dashboard);
        QTest::newRow("chat home") << "/chat-home" << int(ShellMode::Conversation);
        QTest::newRow("campaigns") << "/analytics/campaigns" << int(ShellMode::Notifications);
        QTest::newRow("accounts is setup") << "/settings/accounts" << int(ShellMode::Setup);
        QTest::newRow("settings") << "/settings/sign-in-options" << int(ShellMode::Settings);
        QTest::newRow("no mode") << "/team-selector" << -1;
    }
    void selectedModeFollowsLocation()
    {
        QFETCH(QString, location);
        QFETCH(int, mode);
        QWidget owner;
        Router* router = leftRailRouter(QStringLiteral("/ccc"), &owner);
        LeftRail rail({ Environment::Production, {} });
        rail.setRouter(router);
        QCOMPARE(rail.selectedMode(), std::optional<ShellMode>(ShellMode::CommandCenter));
        router->go(location);
        const std::optional<ShellMode> expected = mode < 0 ? std::nullopt : std::optional<ShellMode>(ShellMode(mode));
        QCOMPARE(rail.selectedMode(), expected);
        int selected = 0;
        for (LeftRailIcon* icon : rail.icons())
            selected += icon->isSelected() ? 1 : 0;
        QCOMPARE(selected, expected ? 1 : 0);
    }

    void iconsGoToTheirModeTargets()
    {
        QWidget owner;
        Router* router = leftRailRouter(QStringLiteral("/dashboard"), &owner);
        LeftRail rail({ Environment::Production, {} });
        rail.setRouter(router);
        QVERIFY(testing_kit::showAt(&rail, QSize(LeftRail::kWidth, 720)));
        QCOMPARE(rail.icons().size(), LeftRail::railModes().size());
        for (ShellMode mode : LeftRail::railModes()) {
            QTest::mouseClick(rail.icon(mode), Qt::LeftButton);
            QCOMPARE(router->location().value(), ShellModeRoute::target(mode));
            QCOMPARE(rail.selectedMode(), std::optional<ShellMode>(mode));
        }
        QCOMPARE(rail.icon(ShellMode::Dashboard)->iconSide(), 28);
        QCOMPARE(rail.icon(ShellMode::Settings)->iconSide(), 20);
        QVERIFY(!rail.icon(ShellMode::Scope));
    }

    void environmentBadge()
    {
        LeftRail dev({ Environment::Development, {} });
        QVERIFY(dev.envBadge());
        QCOMPARE(dev.envBadge()->text(), QStringLiteral("DEV"));
        QCOMPARE(dev.envBadge()->tooltip(), QStringLiteral("DEV build"));
        LeftRail local({ Environment::Local, {} });
        QCOMPARE(local.envBadge()->text(), QStringLiteral("LOCAL"));
        LeftRail production({ Environment::Production, {} });
        QVERIFY(!production.envBadge());
    }

    void avatarTapRunsTheGivenAction()
    {
        QWidget* context = nullptr;
        LeftRail rail({ Environment::Production, [&context](QWidget* c) { context = c; } });
        QVERIFY(testing_kit::showAt(&rail, QSize(LeftRail::kWidth, 720)));
        QTest::mouseClick(rail.accountSlot(), Qt::LeftButton);
        QCOMPARE(context, rail.accountSlot());

        // Without one, the process-wide action the account menu installs.
        int runs = 0;
        LeftRail::setAvatarTapAction([&runs](QWidget*) { ++runs; });
        LeftRail other({ Environment::Production, {} });
        QVERIFY(testing_kit::showAt(&other, QSize(LeftRail::kWidth, 720)));
        QTest::mouseClick(other.accountSlot(), Qt::LeftButton);
        LeftRail::setAvatarTapAction({});
        QCOMPARE(runs, 1);
    }

    void shots()
    {
        QWidget owner;
        Router* router = leftRailRouter(QStringLiteral("/notifications"), &owner);
        LeftRail rail({ Environment::Development, {} });
        rail.setRouter(router);
        QVERIFY(testing_kit::showAt(&rail, QSize(LeftRail::kWidth, 640)));
        testing_kit::saveShot(&rail, QStringLiteral("left_rail_light"));
        ActiveTheme::instance().setDark(true, false);
        testing_kit::saveShot(&rail, QStringLiteral("left_rail_dark"));
    }
};

QUENBY_TEST(LeftRailTest)
#include "left_rail_test.moc"
