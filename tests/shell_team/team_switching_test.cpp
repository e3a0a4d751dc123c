#include "config/app_modules.h"
#include "root_view.h"
#include "shell_team_support.h"
#include "sign_in_reset.h"
#include "startup/startup_services.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "shell/team_switching.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/signal_background.h"
#include "toolkit/app_scope.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "view_models/shell/team_context_view_model.h"
#include "widget_helpers.h"

#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

class TeamSwitchTestOrchestrator : public WidgetOrchestratorPort {
public:
    int resets = 0;
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { }
    int providerCount() const override { return 0; }
    QCoro::Task<> resetForTeamSwitch() override
    {
        ++resets;
        throw std::runtime_error("dashboard not ready");
        co_return;
    }
};

} // namespace

// The switching page through the real router and root view, against the stand-in back end.
class TeamSwitchingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->service.routeData("GET", QStringLiteral("/teams/access/mine"), QJsonObject {{QStringLiteral("wholeBusiness"), false}});
        saved_ = StartupServices::current();
        AppModules::resetForTesting();
        AppModules::setOrchestratorFactory([] { return new TeamSwitchTestOrchestrator; });
        TeamSwitch::resetForTesting();
        TeamSwitch::setClock(&fx_->clock);
        shellTeamCacheSession(*fx_);
        AuthState::instance().setAuthenticated(true);
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 700); // expanded from the first build: home is "/dashboard"
        root_ = new RootView(window_.get());
        (new QVBoxLayout(window_.get()))->addWidget(root_);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 700)));
        root_->routerView()->setTransitionDuration(0);
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/dashboard"));
    }
    void cleanup()
    {
        window_.reset();
        TeamSwitch::resetForTesting();
        StartupServices::current() = saved_;
        AppModules::setOrchestratorFactory(nullptr);
        fx_.reset();
        resetSignInState();
        ActiveTheme::instance().setDark(false, false);
    }

    // A switch reads the session for the new team, flushes the old team's caches and goes home; a second
    // start within 500 ms is ignored.
    void switchToTeamRunsEveryStepAndGoesHome()
    {
        Preferences::instance().setString(QStringLiteral("inbox_data"), QStringLiteral("{}"));
        Preferences::instance().setString(QStringLiteral("user_data"), QStringLiteral("{}"));
        const qsizetype readsBefore = fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size();
        const SessionTeamMembership mo = shellTeamMembership(QStringLiteral("L2"), QStringLiteral("Mo Ng"));
        TeamSwitch::switchToTeam(root_, mo);
        TeamSwitch::switchToPersonal(root_);
        QCOMPARE(router()->location().value(), QStringLiteral("/switching?target=Mo%20Ng"));
        QVERIFY(TeamSwitch::guardIsSet());
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/dashboard"));
        QCOMPARE(team()->currentLeaderId(), std::optional<QString>(QStringLiteral("L2")));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), readsBefore + 1);
        QVERIFY(!Preferences::instance().contains(QStringLiteral("inbox_data")));
        QVERIFY(Preferences::instance().contains(QStringLiteral("user_data")));
        QCOMPARE(team()->availableTeams()->size(), qsizetype(2));
        fx_->clock.advance(TeamSwitch::kGuardMs);
        QVERIFY(!TeamSwitch::guardIsSet());

        // The same team again runs every step once more.
        TeamSwitch::switchToTeam(root_, mo);
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), readsBefore + 2);
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/dashboard"));
    }

    // A session read that gives nothing (no token) fails with the generic message and puts the own
    // workspace back, forgetting the saved choice; "Stay on your account" goes home, which without a
    // session and without a team is the sign-in page.
    void failedSessionReadRevertsToTheOwnWorkspace()
    {
        fx_->writeSecure(QStringLiteral("access_token"), QString());
        TeamSwitch::switchToTeam(root_, shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee")));
        TeamSwitchingPage* page = switchingPage();
        QVERIFY(page);
        QTRY_COMPARE(page->errorText(), std::optional<QString>(QStringLiteral("Something went wrong while switching. Please try again.")));
        QVERIFY(!team()->currentTeam());
        QVERIFY(!Preferences::instance().contains(QStringLiteral("lastLeaderId")));
        QCOMPARE(page->stayLabel(), QStringLiteral("Stay on your account"));
        shots(QStringLiteral("team-switching-failed"));
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("TeamSwitchingStay")));
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/login"));
    }

    // A switch that takes longer than 15 s reverts to the team of the first attempt; so does a retry that
    // fails again, and the abandoned steps never act after the revert.
    void timeoutRevertsAndRetryKeepsTheFirstSnapshot()
    {
        const SessionTeamMembership lee = shellTeamMembership(QStringLiteral("L1"), QStringLiteral("Lee"));
        QCoro::waitFor(team()->setCurrentTeam(QStringLiteral("L1"), lee));
        const qsizetype readsBefore = fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size();
        fx_->service.route("GET", QStringLiteral("/auth/me"), [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        TeamSwitch::switchToTeam(root_, shellTeamMembership(QStringLiteral("L2"), QStringLiteral("Mo")));
        TeamSwitchingPage* page = switchingPage();
        QVERIFY(page);
        QTRY_COMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), readsBefore + 1);
        QCOMPARE(team()->currentLeaderId(), std::optional<QString>(QStringLiteral("L2")));
        QSignalSpy failed(page, &TeamSwitchingPage::failed);
        fx_->clock.advance(TeamSwitch::kTimeoutMs);
        QVERIFY(failed.size() == 1 || failed.wait(2000));
        QCOMPARE(page->errorText(), std::optional<QString>(QStringLiteral("Couldn't reach the server. Check your connection and try again.")));
        QCOMPARE(team()->currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        QCOMPARE(page->stayLabel(), QStringLiteral("Stay on Lee"));

        fx_->writeSecure(QStringLiteral("access_token"), QString());
        QVERIFY(testing_kit::clickChild(page, QStringLiteral("TeamSwitchingRetry")));
        QTRY_COMPARE(failed.size(), 2);
        QCOMPARE(page->errorText(), std::optional<QString>(QStringLiteral("Something went wrong while switching. Please try again.")));
        QCOMPARE(team()->currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
        // The held reads of the first attempt end later; nothing moves.
        fx_->clock.advance(40000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(router()->location().value().section(QLatin1Char('?'), 0, 0), QStringLiteral("/switching"));
        QCOMPARE(team()->currentLeaderId(), std::optional<QString>(QStringLiteral("L1")));
    }

    // Without a target the page names "account".
    void pageWithoutTargetNamesTheAccount()
    {
        fx_->service.route("GET", QStringLiteral("/auth/me"), [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        router()->go(QStringLiteral("/switching"));
        TeamSwitchingPage* page = switchingPage();
        QVERIFY(page);
        QCOMPARE(page->switchingText(), QStringLiteral("Switching to account..."));
        shots(QStringLiteral("team-switching-running"));
    }

    // The page stands on the application's textured background, edge to edge, with nothing of its own
    // painted over the ground (no glow in a corner).
    void pageStandsOnTheSignalBackground()
    {
        fx_->service.route("GET", QStringLiteral("/auth/me"), [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        router()->go(QStringLiteral("/switching?target=Lee"));
        TeamSwitchingPage* page = switchingPage();
        QVERIFY(page);
        auto* ground = page->findChild<SignalBackground*>();
        QVERIFY(ground);
        QCOMPARE(QRect(ground->mapTo(page, QPoint(0, 0)), ground->size()), page->rect());
        QVERIFY(ground->child() && ground->child()->isAncestorOf(page->findChild<QWidget*>(QStringLiteral("TeamSwitchingText"))));
        const QImage picture = page->grab().toImage();
        const QColor bg = AppTheme::bg(page);
        for (const QPointF at : { QPointF(0.85, 0.1), QPointF(0.7, 0.25), QPointF(0.05, 0.9) }) {
            const QColor pixel = picture.pixelColor(int(at.x() * (picture.width() - 1)), int(at.y() * (picture.height() - 1)));
            QVERIFY2(std::abs(pixel.red() - bg.red()) <= 4 && std::abs(pixel.green() - bg.green()) <= 4
                         && std::abs(pixel.blue() - bg.blue()) <= 4,
                     qPrintable(pixel.name() + QStringLiteral(" over ") + bg.name()));
        }
    }

private:
    Router* router() const { return root_->router(); }
    TeamContextViewModel* team() const { return AppScope::of(root_)->model<TeamContextViewModel>(); }
    TeamSwitchingPage* switchingPage() const
    {
        TeamSwitchingPage* page = nullptr;
        (void)QTest::qWaitFor([&] {
            for (TeamSwitchingPage* candidate : window_->findChildren<TeamSwitchingPage*>()) {
                if (candidate->isVisible())
                    page = candidate;
            }
            return page != nullptr;
        }, 1000);
        return page;

    }
    void shots(const QString& name)
    {
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            QCoreApplication::processEvents();
            testing_kit::saveShot(window_.get(), name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
        ActiveTheme::instance().setDark(false, false);
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    RootView* root_ = nullptr;
    StartupServices saved_;
};

QUENBY_TEST(TeamSwitchingTest)

#include "team_switching_test.moc"
