#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "routed_app_window.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/http/api_http_client.h"
#include "services/onboarding/onboarding_walker_api.h"
#include "shell/account_menu.h"
#include "shell/onboarding_chrome.h"
#include "shell/page_top_bar.h"
#include "toolkit/widgets/context_utils.h"
#include "toolkit/preferences.h"
#include "toolkit/route.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QJsonArray>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A router whose "/onboarding/brand-kit" page is an onboarding frame built from `params`.
struct OnboardingWorld {
    QWidget window;
    Router* router;
    QPointer<OnboardingChromeShell> shell;
    OnboardingChromeShellParams params;
    QStringList toasts;

    explicit OnboardingWorld(QSize size = QSize(1000, 700))
    {
        ContextUtils::setToastPresenter([this](QWidget*, const Notice& notice) { toasts.append(notice.title); });
        RouterConfig config;
        config.initialLocation = QStringLiteral("/start");
        config.routes = locationPages({ "/start", "/login", "/dashboard", "/unified-home", "/onboarding/walker",
                                        "/onboarding/footprint" });
        config.routes.push_back(Route::page(QStringLiteral("/onboarding/brand-kit"), [this](const RouteState&) -> QWidget* {
            OnboardingChromeShellParams copy = params;
            copy.child = new QLabel(QStringLiteral("brand kit"));
            shell = new OnboardingChromeShell(copy);
            return shell;
        }));
        router = showRoutes(window, std::move(config), size);
    }
    ~OnboardingWorld() { ContextUtils::setToastPresenter({}); }

    bool open()
    {
        router->go(QStringLiteral("/start"));
        shell = nullptr;
        router->go(QStringLiteral("/onboarding/brand-kit"));
        return QTest::qWaitFor([this] { return shell && shell->isVisible(); });
    }
    QString location() const { return router->location().value(); }
};

void onboardingServeState(StandInService& service, const QStringList& order, const QStringList& revisitable, int delayMs = 0)
{
    service.route("GET", QStringLiteral("/onboarding/state"), [order, revisitable, delayMs](const StandInRequest&, StandInReply& reply) {
        const QJsonObject state { { QStringLiteral("beatOrder"), QJsonArray::fromStringList(order) },
                                  { QStringLiteral("revisitableBeats"), QJsonArray::fromStringList(revisitable) } };
        if (delayMs > 0)
            reply.sendLater(delayMs, [state](StandInReply& later) { later.sendJson(state); });
        else
            reply.sendJson(state);
    });
}

// Runs the walker's skip and tells whether it failed.
QCoro::Task<bool> onboardingSkipFails(OnboardingWalkerApi& api, QString reason)
{
    try {
        co_await api.skip(reason);
    } catch (...) {
        co_return true;
    }
    co_return false;
}

bool onboardingHasBackControl(QWidget* bar)
{
    auto* topBar = qobject_cast<PageTopBar*>(bar);
    return topBar && topBar->backButton();
}

} // namespace

class OnboardingChromeTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        Preferences::instance().useFile(dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++run_)));
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }
    void cleanupTestCase() { Preferences::instance().useFile(QString()); }

    void walkerRules()
    {
        WalkerState state;
        state.beatOrder = { "intro", "research", "footprint", "module-picker" };
        state.revisitableBeats = { "intro", "footprint" };
        QCOMPARE(state.previousBeatBefore("module-picker"), std::optional<QString>("footprint"));
        QCOMPARE(state.previousBeatBefore("footprint"), std::optional<QString>("intro"));
        QCOMPARE(state.previousBeatBefore("research"), std::optional<QString>("intro"));
        QCOMPARE(state.previousBeatBefore("intro"), std::nullopt);
        QCOMPARE(state.previousBeatBefore("goals"), std::nullopt);
        QCOMPARE(routeForBeat("intro"), std::optional<QString>("/onboarding/persona-pick"));
        QCOMPARE(routeForBeat("brand-kit"), std::optional<QString>("/onboarding/brand-kit"));
        QCOMPARE(routeForBeat("team-invites"), std::optional<QString>("/onboarding/team-invites"));
        QCOMPARE(routeForBeat("walker"), std::nullopt);
        const WalkerState read = WalkerState::fromJson(QJsonObject { { "beatOrder", QJsonArray { "a", 3, "b" } } });
        QCOMPARE(read.beatOrder, QStringList({ "a", "b" }));
    }

    // The client against the local service: the state's order and revisitable beats, the reason sent,
    // and a refused completion raised to the caller.
    void walkerClientAgainstLocalService()
    {
        seedLocalService(fx_->service, LocalHost::General);
        OnboardingWalkerApi api(ApiHttpClient::http());
        const WalkerState state = fx_->run(api.getState());
        QCOMPARE(state.beatOrder.size(), 9);
        QCOMPARE(state.previousBeatBefore("brand-kit"), std::optional<QString>("rules"));
        QCOMPARE(state.previousBeatBefore("research"), std::optional<QString>("intro"));
        QVERIFY(!fx_->run(onboardingSkipFails(api, "user_already_done")));
        QCOMPARE(fx_->service.lastRequest("PUT", "/onboarding/complete")->json().toObject().value("reason").toString(),
                 QStringLiteral("user_already_done"));
        QVERIFY(fx_->run(onboardingSkipFails(api, QString())));
    }

    void backRule_data()
    {
        QTest::addColumn<bool>("showBack");
        QTest::addColumn<bool>("hasOnBack");
        QTest::addColumn<bool>("hasBeat");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden by the page") << false << true << true << true << false;
        QTest::newRow("walker, may go back") << true << false << true << true << true;
        QTest::newRow("walker, nothing earlier") << true << false << true << false << false;
        QTest::newRow("own back") << true << true << true << false << true;
        QTest::newRow("no beat") << true << false << false << false << true;
    }
    void backRule()
    {
        QFETCH(bool, showBack);
        QFETCH(bool, hasOnBack);
        QFETCH(bool, hasBeat);
        QFETCH(bool, canGoBack);
        QFETCH(bool, shown);
        QCOMPARE(OnboardingChromeShell::backShown(showBack, hasOnBack, hasBeat, canGoBack), shown);
    }

    // The top bar: back, then the options button, theme, console, contact and page help, in that order.
    void topBarLayout()
    {
        OnboardingWorld world;
        world.params.beat = QStringLiteral("brand-kit");
        QVERIFY(world.open());
        QVERIFY(onboardingHasBackControl(world.shell->topBar()));
        QStringList names;
        for (QWidget* action : world.shell->topBarActions())
            names.append(action->objectName());
        QCOMPARE(names, QStringList({ "OnboardingSkipAction", "ThemeToggleAction", "TerminalToggleAction", "HelpAction",
                                      "PageHelpAction" }));
        QVERIFY(qobject_cast<ThemeToggleAction*>(world.shell->topBarActions().at(1)));
        QVERIFY(qobject_cast<TerminalToggleAction*>(world.shell->topBarActions().at(2)));
        QCOMPARE(world.shell->skipAction()->params().tooltip, QStringLiteral("Onboarding options"));
        // The bar is the shell's own top bar and counts as one on screen.
        auto* bar = qobject_cast<PageTopBar*>(world.shell->topBar());
        QVERIFY(bar);
        QVERIFY(bar->actionsRow()->isAncestorOf(world.shell->skipAction()));
        QTRY_VERIFY(bar->mountSignal()->isCounted());
        QVERIFY(PageTopBar::mountedCount().value() >= 1);

        world.params.showSkip = false;
        world.params.showBack = false;
        QVERIFY(world.open());
        QVERIFY(!world.shell->skipAction());
        QVERIFY(!onboardingHasBackControl(world.shell->topBar()));
    }

    // Without a beat the walker back goes to the walker.
    void backWithoutBeatGoesToTheWalker()
    {
        OnboardingWorld world;
        QVERIFY(world.open());
        world.shell->goBack();
        QTRY_COMPARE(world.location(), QStringLiteral("/onboarding/walker"));
        QVERIFY(fx_->service.requestsTo("GET", "/onboarding/state").isEmpty());
    }

    // With a beat the back goes to the nearest earlier beat that may be revisited.
    void backGoesToTheEarlierBeat()
    {
        onboardingServeState(fx_->service, { "intro", "research", "footprint", "brand-kit" }, { "intro", "footprint" });
        OnboardingWorld world;
        world.params.beat = QStringLiteral("brand-kit");
        QVERIFY(world.open());
        world.shell->goBack();
        QTRY_COMPARE(world.location(), QStringLiteral("/onboarding/footprint"));
    }

    // Nothing earlier to revisit: the first press hides the back and stays; two quick presses make one
    // request.
    void noEarlierBeatHidesBack()
    {
        onboardingServeState(fx_->service, { "brand-kit", "goals" }, { "goals" }, 100);
        OnboardingWorld world;
        world.params.beat = QStringLiteral("brand-kit");
        QVERIFY(world.open());
        world.shell->goBack();
        world.shell->goBack();
        QVERIFY(world.shell->isGoingBack());
        QTRY_VERIFY(!world.shell->canGoBack());
        QVERIFY(!world.shell->isGoingBack());
        QVERIFY(!world.shell->isBackShown());
        QTRY_VERIFY(!onboardingHasBackControl(world.shell->topBar()));
        QCOMPARE(world.location(), QStringLiteral("/onboarding/brand-kit"));
        QCOMPARE(fx_->service.requestsTo("GET", "/onboarding/state").size(), 1);
    }

    // A failed state read keeps the back button for another try.
    void failedStateKeepsBack()
    {
        fx_->service.route("GET", QStringLiteral("/onboarding/state"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("down"));
        });
        OnboardingWorld world;
        world.params.beat = QStringLiteral("brand-kit");
        QVERIFY(world.open());
        world.shell->goBack();
        QVERIFY(fx_->service.waitForRequest("GET", "/onboarding/state"));
        QTRY_VERIFY(!world.shell->isGoingBack());
        QVERIFY(world.shell->canGoBack());
        QVERIFY(onboardingHasBackControl(world.shell->topBar()));
    }

    void menuRows()
    {
        const auto entries = OnboardingSkipAction::menuEntries();
        QStringList values;
        QStringList labels;
        for (const auto& entry : entries)
            values.append(entry.value), labels.append(entry.label);
        QCOMPARE(values, QStringList({ "skip_now", "dont_show", "finished", "sign_out" }));
        QCOMPARE(labels, QStringList({ "Skip for now", "Don't show again", "I finished this already", "Sign out" }));
        QVERIFY(entries.last().separatorAbove && entries.last().destructive);
        QVERIFY(!entries.first().separatorAbove && !entries.first().destructive);
    }

    // "Skip for now" leaves without a request; the two others send their reason and leave.
    void leavingOnboarding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("skip for now") << "skip_now" << "";
        QTest::newRow("don't show again") << "dont_show" << "user_skipped";
        QTest::newRow("finished already") << "finished" << "user_already_done";
    }
    void leavingOnboarding()
    {
        QFETCH(QString, value);
        QFETCH(QString, reason);
        fx_->service.route("PUT", QStringLiteral("/onboarding/complete"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { "completed", true } });
        });
        OnboardingWorld world;
        QVERIFY(world.open());
        world.shell->skipAction()->choose(value);
        QTRY_COMPARE(world.location(), QStringLiteral("/dashboard"));
        const auto puts = fx_->service.requestsTo("PUT", "/onboarding/complete");
        if (reason.isEmpty()) {
            QVERIFY(puts.isEmpty());
        } else {
            QCOMPARE(puts.size(), 1);
            QCOMPARE(puts.first().json().toObject().value("reason").toString(), reason);
        }
    }

    // A refused completion re-enables the button and says so; a second choice while busy does nothing.
    void completionFailure()
    {
        fx_->service.route("PUT", QStringLiteral("/onboarding/complete"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(100, [](StandInReply& later) { later.sendError(500, QStringLiteral("no")); });
        });
        OnboardingWorld world;
        QVERIFY(world.open());
        OnboardingSkipAction* skip = world.shell->skipAction();
        skip->choose("dont_show");
        QVERIFY(skip->isBusy());
        QVERIFY(!skip->params().onPressed);
        skip->choose("finished");
        QTRY_VERIFY(!skip->isBusy());
        QVERIFY(skip->params().onPressed);
        QCOMPARE(world.toasts, QStringList({ "Could not update onboarding. Please try again." }));
        QCOMPARE(fx_->service.requestsTo("PUT", "/onboarding/complete").size(), 1);
        QCOMPARE(world.location(), QStringLiteral("/onboarding/brand-kit"));
        skip->choose("unknown");
        QVERIFY(!skip->isBusy());
    }

private:
    QTemporaryDir dir_;
    int run_ = 0;
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(OnboardingChromeTest)
#include "onboarding_chrome_test.moc"
