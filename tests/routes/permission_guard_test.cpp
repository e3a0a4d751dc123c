#include "config/app_modules.h"
#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "config/team_context_seam.h"
#include "platform/memory_secure_store_backend.h"
#include "root_view.h"
#include "services/secure_storage.h"
#include "startup/startup_services.h"
#include "test_registry.h"
#include "theme/animated_toast.h"
#include "theme/toast.h"
#include "toolkit/fake_clock.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "utils/permission_utils.h"
#include "widget_helpers.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

class PermissionGuardTestFlags : public PermissionFlagSet {
public:
    explicit PermissionGuardTestFlags(QStringList granted)
        : granted_(std::move(granted))
    {
    }
    bool hasPermission(const QString& key) const override { return granted_.contains(key); }
    QStringList grantedKeys() const override { return granted_; }

private:
    QStringList granted_;
};

class PermissionGuardTestOrchestrator : public WidgetOrchestratorPort {
public:
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { }
    int providerCount() const override { return 0; }
};

} // namespace

// The route table's permission guards through the real router, root view and toast layer.
class PermissionGuardTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        TeamContextSeam::resetForTesting();
        SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
        saved_ = StartupServices::current();
        AppModules::resetForTesting();
        AppModules::setOrchestratorFactory([] { return new PermissionGuardTestOrchestrator; });
        clock_ = std::make_unique<FakeClock>();
        ToastQueue::instance().setClock(clock_.get());
    }
    void cleanup()
    {
        window_.reset();
        resetToastQueue();
        ToastQueue::instance().setClock(nullptr);
        clock_.reset();
        StartupServices::current() = saved_;
        AppModules::setOrchestratorFactory(nullptr);
        TeamContextSeam::resetForTesting();
        forgetCachedSession();
        resetSignInState();
    }

    void refusedAreaLeadsHomeWithOneToast_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("member without task_view is sent home")
            << true << QStringList { QStringLiteral("calendar_view") } << QStringLiteral("/tasks?x=1") << QStringLiteral("/dashboard");
        QTest::newRow("member with task_view stays")
            << true << QStringList { QStringLiteral("task_view") } << QStringLiteral("/tasks?x=1") << QStringLiteral("/tasks?x=1");
        QTest::newRow("owner is never sent away") << false << QStringList() << QStringLiteral("/tasks?x=1") << QStringLiteral("/tasks?x=1");
        QTest::newRow("analytics key guards the invoices")
            << true << QStringList { QStringLiteral("task_view") } << QStringLiteral("/invoices") << QStringLiteral("/dashboard");
        QTest::newRow("team selector is not the team area")
            << true << QStringList() << QStringLiteral("/team-selector") << QStringLiteral("/team-selector");
    }
    void refusedAreaLeadsHomeWithOneToast()
    {
        QFETCH(bool, member);
        QFETCH(QStringList, granted);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        if (member) {
            TeamContextSeam::setCurrentTeam(TeamMembershipView { QStringLiteral("leader-1"), QStringLiteral("Lee"),
                std::make_shared<PermissionGuardTestFlags>(granted) });
        }
        signInAsOnboardedOwner();
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 700); // the expanded layout from the first build: home is "/dashboard"
        auto* root = new RootView(window_.get());
        (new QVBoxLayout(window_.get()))->addWidget(root);
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 700)));
        root->routerView()->setTransitionDuration(0);
        Router* router = root->router();
        QTRY_COMPARE(router->location().value(), QStringLiteral("/dashboard"));

        router->go(location);
        QTRY_COMPARE(router->location().value(), landsOn);
        // The toast comes after the redirect frame; let every queued call run before counting.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const auto& items = ToastQueue::instance().items();
        if (landsOn == location) {
            QCOMPARE(items.size(), 0);
            return;
        }
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->title, PermissionUtils::kRefusedToastTitle);
        QCOMPARE(items.first()->message, std::optional<QString>(PermissionUtils::kRefusedToastMessage));
        QCOMPARE(items.first()->variant, ToastVariant::warning);
        QCOMPARE(items.first()->durationMs, 3000);
        // Drawn in the window's toast layer.
        QCOMPARE(ToastQueue::instance().cards().size(), 1);
        QVERIFY(ToastQueue::instance().cards().first()->window() == window_.get());
    }

private:
    StartupServices saved_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<QWidget> window_;
};

QUENBY_TEST(PermissionGuardTest)
#include "permission_guard_test.moc"
