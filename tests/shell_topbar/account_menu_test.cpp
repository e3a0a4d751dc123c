#include "test_registry.h"
#include "widget_helpers.h"

#include "../shell_team/shell_team_support.h"
#include "widgets/auth/confirm_sign_out.h"
#include "state/shell_chrome_state.h"
#include "state/theme_provider.h"
#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "shell/account_menu.h"
#include "shell/team_pickers.h"
#include "shell/team_switching.h"
#include "toolkit/app_scope.h"
#include "toolkit/widgets/overlay_host.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "view_models/shell/team_context_view_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

QList<SessionTeamMembership> accountMenuTeams()
{
    return {shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee Park Holdings"), QStringLiteral("lee@north.example")),
            shellTeamMembership(QStringLiteral("L2"), QStringLiteral("Mo"), QStringLiteral("mo@south.example"))};
}

std::optional<User> accountMenuUser(const QString& name, const QString& email)
{
    User user;
    user.id = QStringLiteral("u1");
    user.email = email;
    if (!name.isNull())
        user.name = name;
    return user;
}

} // namespace

// The account avatar's identity rules, the menu's rows for each kind of user, the switcher and sign-out.
class AccountMenuTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        TeamSwitch::resetForTesting();
        TeamSwitch::setClock(&fx_->clock);
        savedFlow_ = UserAvatarSlot::signOutFlow();
        window_ = std::make_unique<QWidget>();
        scope_ = new AppScope(window_.get());
        team_ = new TeamContextViewModel;
        scope_->setModel(team_);
        scope_->setModel(new ThemeProvider);
        RouterConfig config;
        config.initialLocation = QStringLiteral("/tasks");
        auto label = [](const RouteState& s) -> QWidget* { return new QLabel(s.location); };
        config.routes = {Route::page(QStringLiteral("/tasks"), label), Route::page(QStringLiteral("/login"), label),
                         Route::page(QStringLiteral("/switching"), label)};
        router_ = new Router(std::move(config), window_.get());
        auto* view = new RouterView(router_, window_.get());
        view->setTransitionDuration(0);
        column_ = new QVBoxLayout(window_.get());
        column_->addWidget(view);
        AuthService::instance().setCurrentUser(accountMenuUser(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com")));
    }
    void cleanup()
    {
        UserAvatarSlot::signOutFlow() = savedFlow_;
        window_.reset();
        AuthService::instance().setCurrentUser(std::nullopt);
        AuthService::instance().setCachedSessionContextForTesting(std::nullopt);
        TeamSwitch::resetForTesting();
        fx_.reset();
        ShellChromeState::consoleVisible().setValue(false);
        ActiveTheme::instance().setDark(false, false);
    }

    void identityRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("initials");
        QTest::newRow("name") << "  Ada Lovelace " << "ada@example.com" << "Ada Lovelace" << "AL";
        QTest::newRow("blank name") << "   " << "zed@example.com" << "zed@example.com" << "Z";
        QTest::newRow("no name") << QString() << "bo@example.com" << "bo@example.com" << "B";
        QTest::newRow("nothing") << QString() << "" << "Account" << "?";
    }
    void identityRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, display);
        QFETCH(QString, initials);
        const auto user = accountMenuUser(name, email);
        QCOMPARE(AccountIdentity::displayName(user), display);
        QCOMPARE(AccountIdentity::initials(user), initials);
        QCOMPARE(AccountIdentity::email(user), email);
        QCOMPARE(AccountIdentity::displayName(std::nullopt), QStringLiteral("Account"));
        QCOMPARE(AccountIdentity::initials(std::nullopt), QStringLiteral("?"));
    }

    void menuRowsForEachKindOfUser()
    {
        // No memberships, no team: identity, one divider, sign out.
        AccountMenuParams alone {QStringLiteral("Ada"), QStringLiteral("ada@example.com"), {}, true, {}};
        auto* solo = new AccountMenu(alone, window_.get());
        QCOMPARE(solo->rowLabels(), QStringList {QStringLiteral("Sign out")});
        QCOMPARE(solo->dividerCount(), 1);
        QVERIFY(!solo->workingForRow());

        // Memberships, working for themselves: "Yourself", no way back.
        AccountMenuParams member {QStringLiteral("Ada"), QString(), accountMenuTeams(), true, {}};
        auto* own = new AccountMenu(member, window_.get());
        QCOMPARE(own->workingForRow()->name(), QStringLiteral("Yourself"));
        QVERIFY(!own->workingForRow()->avatar()->isFilled());
        QCOMPARE(own->rowLabels(), QStringList {QStringLiteral("Sign out")});
        QCOMPARE(own->dividerCount(), 2);
        QVERIFY(!own->findChild<QLabel*>(QStringLiteral("AccountMenuEmail")));

        // Acting for a team with an own workspace: the way back.
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L1"), accountMenuTeams().at(0)));
        auto* acting = new AccountMenu(member, window_.get());
        QCOMPARE(acting->workingForRow()->name(), QStringLiteral("Lee Park Holdings"));
        QVERIFY(acting->workingForRow()->avatar()->isFilled());
        QCOMPARE(acting->rowLabels(), (QStringList {QStringLiteral("Switch back to yourself"), QStringLiteral("Sign out")}));

        // Acting without an own workspace: no way back, and the switcher lists no own row.
        AccountMenuParams noOwn = member;
        noOwn.hasOwnWorkspace = false;
        auto* bound = new AccountMenu(noOwn, window_.get());
        QCOMPARE(bound->rowLabels(), QStringList {QStringLiteral("Sign out")});
        bound->toggleSwitcher();
        QVERIFY(bound->switcher());
        QCOMPARE(bound->switcher()->rows().size(), 2);
    }

    void switcherTakesFocusOnlyFromTheKeyboard()
    {
        AccountMenuParams member {QStringLiteral("Ada"), QString(), accountMenuTeams(), true, {}};
        auto* menu = new AccountMenu(member, window_.get());
        // A click: pointer down, then activation.
        menu->pointerDown();
        menu->toggleSwitcher();
        QVERIFY(menu->isSwitcherOpen());
        QVERIFY(!menu->autofocus());
        menu->toggleSwitcher();
        QVERIFY(!menu->isSwitcherOpen() && !menu->switcher());
        // The keyboard: activation alone.
        menu->toggleSwitcher();
        QVERIFY(menu->isSwitcherOpen());
        QVERIFY(menu->autofocus());
        // A real click on the row opens it unfocused.
        menu->toggleSwitcher();
        window_->resize(900, 600);
        menu->setGeometry(0, 0, 300, 300);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 600)));
        QTRY_VERIFY(menu->workingForRow() && menu->workingForRow()->isVisible());
        QTest::mouseClick(menu->workingForRow(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(menu->isSwitcherOpen());
        QVERIFY(!menu->autofocus());
    }

    void slotShowsForWhomTheUserActs()
    {
        auto* slot = new UserAvatarSlot;
        column_->addWidget(slot);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(600, 400)));
        QVERIFY(!slot->isActing());
        QCOMPARE(slot->accessibleLabel(), QStringLiteral("Open your account menu"));
        QCOMPARE(slot->caption(), QString());

        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L1"), accountMenuTeams().at(0)));
        QTRY_VERIFY(slot->isActing());
        QCOMPARE(slot->caption(), QStringLiteral("For\nLee"));
        QCOMPARE(slot->accessibleLabel(), QStringLiteral("Acting for Lee Park Holdings. Open your account menu"));
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L2"), accountMenuTeams().at(1)));
        QTRY_COMPARE(slot->caption(), QStringLiteral("For\nMo"));
    }

    void signOutOutcomes()
    {
        auto* slot = new UserAvatarSlot;
        column_->addWidget(slot);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 600)));
        auto outcome = std::make_shared<std::optional<SignOutOutcome>>(SignOutOutcome::cancelled);
        int runs = 0;
        UserAvatarSlot::signOutFlow() = [outcome, &runs](QWidget*) -> QCoro::Task<SignOutOutcome> {
            ++runs;
            if (!*outcome)
                throw std::runtime_error("keychain locked");
            co_return **outcome;
        };
        // Opened menu; sign out cancelled: the menu is closed and nothing moves.
        startAccountMenu(slot);
        QTRY_VERIFY(slot->openMenuWidget() && slot->openMenuWidget()->isVisible());
        QCOMPARE(slot->openMenuWidget()->rowLabels().last(), QStringLiteral("Sign out"));
        slot->openMenuWidget()->rows().last()->activate();
        QTRY_COMPARE(runs, 1);
        QTRY_VERIFY(!slot->openMenuWidget());
        QCOMPARE(router_->location().value(), QStringLiteral("/tasks"));

        // A failing flow is logged and still ends on the sign-in page.
        *outcome = std::nullopt;
        QTest::ignoreMessage(QtWarningMsg, "[UserAvatarSlot] signOut failed: keychain locked");
        runAccountSignOut(slot);
        QTRY_COMPARE(router_->location().value(), QStringLiteral("/login"));
    }

    void toolbarToggles()
    {
        auto* theme = new ThemeToggleAction;
        auto* console = new TerminalToggleAction;
        column_->addWidget(theme);
        column_->addWidget(console);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(300, 200)));
        auto* provider = scope_->model<ThemeProvider>();
        provider->setThemeMode(ThemeMode::System);
        QTRY_COMPARE(theme->params().tooltip, QStringLiteral("Theme: System"));
        theme->activate();
        QCOMPARE(provider->themeMode(), ThemeMode::Light);
        QCOMPARE(theme->params().tooltip, QStringLiteral("Theme: Light"));
        theme->activate();
        QCOMPARE(theme->params().tooltip, QStringLiteral("Theme: Dark"));
        theme->activate();
        QCOMPARE(provider->themeMode(), ThemeMode::System);

        QCOMPARE(console->params().tooltip, QStringLiteral("Show console"));
        QVERIFY(!console->params().active);
        console->activate();
        QVERIFY(ShellChromeState::consoleVisible().value());
        QCOMPARE(console->params().tooltip, QStringLiteral("Hide console"));
        QVERIFY(console->params().active);
        QCOMPARE(console->params().svgAsset.value_or(QString()), QStringLiteral("assets/icons/terminal.svg"));
    }

    void shots()
    {
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L1"), accountMenuTeams().at(0)));
        for (bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            auto* host = new QWidget;
            host->setAutoFillBackground(true);
            QPalette palette = host->palette();
            palette.setColor(QPalette::Window, AppTheme::sidebarBackground(window_.get()));
            host->setPalette(palette);
            auto* row = new QHBoxLayout(host);
            row->addWidget(new UserAvatarSlot, 0, Qt::AlignBottom);
            AccountMenuParams params {QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), accountMenuTeams(), true, {}};
            auto* menu = new AccountMenu(params);
            menu->toggleSwitcher();
            menu->setFixedSize(menu->sizeHint());
            row->addWidget(menu, 0, Qt::AlignBottom);
            row->addStretch(1);
            column_->addWidget(host, 1);
            QVERIFY(testing_kit::showAt(window_.get(), QSize(900, 640)));
            QCoreApplication::processEvents();
            testing_kit::saveShot(host, dark ? QStringLiteral("account_menu_dark") : QStringLiteral("account_menu_light"));
            delete host;
        }
    }

private:
    void startAccountMenu(UserAvatarSlot* slot)
    {
        [](QPointer<UserAvatarSlot> s) -> QCoro::Task<> {
            if (s)
                co_await s->openMenu();
        }(slot);
    }
    void runAccountSignOut(UserAvatarSlot* slot)
    {
        [](QPointer<UserAvatarSlot> s) -> QCoro::Task<> {
            if (s)
                co_await s->handleSignOut();
        }(slot);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    AppScope* scope_ = nullptr;
    TeamContextViewModel* team_ = nullptr;
    Router* router_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    UserAvatarSlot::SignOutFlow savedFlow_;
};

QUENBY_TEST(AccountMenuTest)
#include "account_menu_test.moc"
