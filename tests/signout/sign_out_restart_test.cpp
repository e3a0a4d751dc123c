#include "test_registry.h"

#include "api_session_fixture.h"
#include "widget_helpers.h"

#include "config/app_modules.h"
#include "sign_in_reset.h"
#include "root_view.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "state/app_restart.h"
#include "startup/startup_services.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

class RestartTestOrchestrator : public WidgetOrchestratorPort {
public:
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override {}
    int providerCount() const override { return 0; }
};

} // namespace

// The whole tree starts over on the sign-in page after a sign-out.
class SignOutRestartTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->service.route("POST", "/auth/logout", [](const StandInRequest&, StandInReply& reply) { reply.sendData({}); });
        resetSignInState();
        saved_ = StartupServices::current();
        StartupServices::current() = StartupServices {};
        AppModules::resetForTesting();
        AppModules::setOrchestratorFactory([] { return new RestartTestOrchestrator; });
    }
    void cleanup()
    {
        StartupServices::current() = saved_;
        AppModules::setOrchestratorFactory(nullptr);
        resetSignInState();
        AuthState::instance().setAuthenticated(false);
        fx_.reset();
    }

    void signOutRestartsTheTreeOnTheSignInPage()
    {
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        AuthService::instance().setCurrentUser(
            User::fromJson(QJsonObject {{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), QStringLiteral("u1@example.com")}}));
        signInAsOnboardedOwner();
        QWidget window;
        auto* root = new RootView(&window);
        (new QVBoxLayout(&window))->addWidget(root);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 700)));
        QVERIFY(root->router()->location().value() != QStringLiteral("/login"));

        QVERIFY(fx_->run(AuthService::instance().signOut(QStringLiteral("user_initiated_rail_menu"))));
        QCOMPARE(root->restartCount(), 1);
        QCOMPARE(root->router()->location().value(), QStringLiteral("/login"));
        QVERIFY(!AuthState::instance().isAuthenticated());

        // What the old tree writes on its way out is wiped after the first new frame.
        Preferences::instance().setString(QStringLiteral("user_data"), QStringLiteral("{}"));
        QTRY_VERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));

        // Nothing left to sign out of: everything is cleared again, the tree stays.
        QVERIFY(fx_->run(AuthService::instance().signOut(QStringLiteral("user_initiated_rail_menu"))));
        QCOMPARE(root->restartCount(), 1);
        delete root;
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    StartupServices saved_;
};

QUENBY_TEST(SignOutRestartTest)

#include "sign_out_restart_test.moc"
