#include "shell_team_support.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "theme/ui/elegant/fields/search_field.h"
#include "shell/team_pickers.h"
#include "shell/team_switching.h"
#include "toolkit/app_scope.h"
#include "view_models/shell/team_context_view_model.h"
#include "widget_helpers.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

QList<SessionTeamMembership> teamPickersTestTeams()
{
    return {shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee Park"), QStringLiteral("lee@north.example"), QStringLiteral("ADMIN")),
            shellTeamMembership(QStringLiteral("L2"), QStringLiteral("Mo Ng"), QStringLiteral("MO@south.example")),
            shellTeamMembership(QStringLiteral("L3"), QString(), QStringLiteral("  ana @east.example"), QStringLiteral("VIEWER"))};
}

} // namespace

// The panel, the modal and the pill over a real team context; choices go through TeamSwitch.
class TeamPickersTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        TeamSwitch::resetForTesting();
        TeamSwitch::setClock(&fx_->clock);
        host_ = std::make_unique<QWidget>();
        scope_ = new AppScope(host_.get());
        team_ = new TeamContextViewModel;
        scope_->setModel(team_);
        layout_ = new QVBoxLayout(host_.get());
        layout_->setContentsMargins(16, 16, 16, 16);
    }
    void cleanup()
    {
        host_.reset();
        TeamSwitch::resetForTesting();
        fx_.reset();
        ActiveTheme::instance().setDark(false, false);
    }

    void leaderDisplayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("shown");
        QTest::newRow("trimmed name") << "  Lee  " << "x@y" << "Lee";
        QTest::newRow("e-mail local part") << " " << " ana @east" << "ana";
        QTest::newRow("nothing") << "" << "" << "someone";
        QTest::newRow("at sign first") << "" << "@east" << "someone";
    }
    void leaderDisplayName()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, shown);
        SessionTeamMembership membership;
        membership.leaderName = name;
        membership.leaderEmail = email;
        QCOMPARE(TeamSwitcherPanel::leaderDisplayName(membership), shown);
    }

    void filterAndHints()
    {
        const auto teams = teamPickersTestTeams();
        QCOMPARE(filterTeamMemberships(teams, QStringLiteral("   ")).size(), qsizetype(3));
        const auto byMail = filterTeamMemberships(teams, QStringLiteral(" South "));
        QCOMPARE(byMail.size(), qsizetype(1));
        QCOMPARE(byMail.first().leaderId, QStringLiteral("L2"));
        QCOMPARE(TeamSwitcherPanel::searchHint(0), QStringLiteral("Search workspaces"));
        QCOMPARE(TeamSwitcherPanel::searchHint(1), QStringLiteral("Search 1 workspace"));
        QCOMPARE(TeamSwitcherPanel::searchHint(3), QStringLiteral("Search 3 workspaces"));
        QCOMPARE(AccountInitialsAvatar::fontSizeFor(28), 10.92);
        QCOMPARE(AccountInitialsAvatar::fontSizeFor(16), 8.0);
        QCOMPARE(AccountInitialsAvatar::fontSizeFor(60), 14.0);
    }

    // A user without memberships but with an own workspace sees the hint, "Yourself" and the empty text.
    void panelWithoutMemberships()
    {
        auto* panel = new TeamSwitcherPanel({{}, QStringLiteral("Ada Lovelace"), true, false});
        show(panel);
        QCOMPARE(panel->searchField()->lineEdit()->placeholderText(), QStringLiteral("Search workspaces"));
        QCOMPARE(panel->rows().size(), qsizetype(1));
        QCOMPARE(panel->rows().first()->params().title, QStringLiteral("Yourself"));
        QCOMPARE(panel->rows().first()->params().initials, QStringLiteral("AL"));
        QVERIFY(!panel->rows().first()->isTappable()); // the own workspace is current
        QCOMPARE(panel->emptyText(), QStringLiteral("No workspaces to show yet"));
    }

    // The current row is marked and cannot be tapped; a query keeps the own row; a change of the team
    // re-marks at once; choosing a membership starts the switch.
    void panelMarksFiltersAndChooses()
    {
        auto* panel = new TeamSwitcherPanel({teamPickersTestTeams(), QStringLiteral("Ada"), true, true});
        show(panel);
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L2"), teamPickersTestTeams().at(1)));
        auto rows = panel->rows();
        QCOMPARE(rows.size(), qsizetype(4));
        QVERIFY(rows.at(0)->isTappable());
        QVERIFY(rows.at(2)->params().selected);
        QVERIFY(!rows.at(2)->isTappable());
        QCOMPARE(rows.at(3)->params().title, QStringLiteral("ana"));
        QTRY_VERIFY(panel->searchField()->lineEdit()->hasFocus());
        shots(QStringLiteral("team-switcher-panel"));

        panel->query().setValue(QStringLiteral("zzz"));
        QCOMPARE(panel->rows().size(), qsizetype(1));
        QCOMPARE(panel->emptyText(), QStringLiteral("No workspaces match your search"));
        panel->query().setValue(QString());

        rows = panel->rows();
        QTest::mouseClick(rows.at(2), Qt::LeftButton);
        QVERIFY(!TeamSwitch::guardIsSet());
        // No router here: the switch cannot navigate, but the guard shows it started.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QVERIFY(TeamSwitch::guardIsSet());
    }

    void modalCardsAndOwnWorkspace()
    {
        auto* modal = new TeamSwitchModal(teamPickersTestTeams());
        modal->setMinimumSize(420, 560);
        show(modal);
        QCOMPARE(modal->cards().size(), qsizetype(3));
        QCOMPARE(modal->searchField()->lineEdit()->placeholderText(), QStringLiteral("Search workspaces"));
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L1"), teamPickersTestTeams().at(0)));
        shots(QStringLiteral("team-switch-modal"));
        modal->query().setValue(QStringLiteral("nobody"));
        QCOMPARE(modal->cards().size(), qsizetype(0));
        QCOMPARE(modal->emptyText(), QStringLiteral("No workspaces match your search"));
        QVERIFY(modal->ownWorkspaceCard());
    }

    // The current card does nothing; the own-workspace card starts a switch even while it is current.
    void modalTapRules()
    {
        auto* modal = new TeamSwitchModal(teamPickersTestTeams());
        show(modal);
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L1"), teamPickersTestTeams().at(0)));
        QTest::mouseClick(modal->cards().first(), Qt::LeftButton);
        QVERIFY(!TeamSwitch::guardIsSet());
        QCoro::waitFor(team_->clearAndNavigateToPersonal());
        QTest::mouseClick(modal->ownWorkspaceCard(), Qt::LeftButton);
        QVERIFY(TeamSwitch::guardIsSet());
    }

    void pillShowsTheWorkspace()
    {
        int taps = 0;
        auto* pill = new TeamPill([&taps] { ++taps; });
        layout_->addWidget(pill, 0, Qt::AlignLeft);
        layout_->addStretch(1);
        QVERIFY(testing_kit::showAt(host_.get(), QSize(360, 120)));
        QVERIFY(pill->isEmpty());
        QCOMPARE(pill->size(), QSize(0, 0));

        team_->setAvailableTeams({teamPickersTestTeams().at(0)});
        QVERIFY(!pill->isEmpty());
        QCOMPARE(pill->label(), QStringLiteral("yourself"));
        QVERIFY(!pill->showsChevron());
        team_->setAvailableTeams(teamPickersTestTeams());
        QCoro::waitFor(team_->setCurrentTeam(QStringLiteral("L2"), teamPickersTestTeams().at(1)));
        QCOMPARE(pill->label(), QStringLiteral("Mo Ng"));
        QVERIFY(pill->showsChevron());
        QTest::mouseClick(pill, Qt::LeftButton);
        QCOMPARE(taps, 1);
        shots(QStringLiteral("team-pill"));
    }

private:
    void show(QWidget* picker)
    {
        layout_->addWidget(picker, 0, Qt::AlignLeft | Qt::AlignTop);
        layout_->addStretch(1);
        QVERIFY(testing_kit::showAt(host_.get(), QSize(480, 620)));
    }
    void shots(const QString& name)
    {
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            QPalette palette = host_->palette();
            palette.setColor(QPalette::Window, dark ? QColor(0x1a, 0x18, 0x16) : QColor(0xf4, 0xf1, 0xec));
            host_->setPalette(palette);
            host_->setAutoFillBackground(true);
            QCoreApplication::processEvents();
            testing_kit::saveShot(host_.get(), name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
        ActiveTheme::instance().setDark(false, false);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> host_;
    AppScope* scope_ = nullptr;
    TeamContextViewModel* team_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
};

QUENBY_TEST(TeamPickersTest)

#include "team_pickers_test.moc"
