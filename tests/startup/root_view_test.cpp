#include "config/app_modules.h"
#include "config/service_locator.h"
#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "platform/memory_secure_store_backend.h"
#include "root_models.h"
#include "root_view.h"
#include "services/connectivity_service.h"
#include "services/secure_storage.h"
#include "state/app_restart.h"
#include "startup/startup_services.h"
#include "startup_test_support.h"
#include "state/theme_provider.h"
#include "theme/active_theme.h"
#include "toolkit/preferences.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"
#include "toolkit/app_scope.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"

#include <QVBoxLayout>
#include <QtTest>

namespace {

class RootViewTestOrchestrator : public WidgetOrchestratorPort {
public:
    int registered = 0;
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override { ++registered; }
    int providerCount() const override { return registered; }
};

} // namespace

class RootViewRestartTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
        saved_ = StartupServices::current();
        AppModules::resetForTesting();
        orchestratorsMade_ = 0;
        AppModules::setOrchestratorFactory([this] {
            ++orchestratorsMade_;
            return new RootViewTestOrchestrator;
        });
    }
    void cleanup()
    {
        StartupServices::current() = saved_;
        AppModules::setOrchestratorFactory(nullptr);
        resetSignInState();
    }

    void restartBuildsRouterAndRootModelsAfresh()
    {
        QCOMPARE(AppRestart::restart(), false); // nothing mounted yet
        const int before = AppRestart::notifier().value();
        QCOMPARE(AppRestart::notifier().value(), before);

        AuthState::instance().setAuthenticated(true);
        QWidget window;
        auto* root = new RootView(&window);
        (new QVBoxLayout(&window))->addWidget(root);
        QVERIFY(testing_kit::showAt(&window, QSize(1000, 700)));
        QCOMPARE(RootView::current(), root);
        QTRY_VERIFY(AppModules::isInitialized());
        QPointer<WidgetOrchestratorPort> orchestrator = ServiceLocator::instance().widgetOrchestrator();
        QVERIFY(orchestrator);

        // Every built root model, read once so that it exists.
        QList<QPointer<QObject>> oldModels;
        int built = 0;
        for (const RootModelSlot& slot : rootModelSlots()) {
            if (!slot.type)
                continue;
            ++built;
            oldModels.append(root->scope()->modelOf(*slot.type));
            QVERIFY2(oldModels.last(), qPrintable(slot.name));
        }
        QCOMPARE(rootModelSlots().size(), size_t(12));
        QVERIFY(built >= 3);
        QPointer<Router> oldRouter = root->router();
        root->router()->go(QStringLiteral("/tasks/42"));

        // Signed out, then restarted: a fresh router on the sign-in page and fresh models.
        AuthState::instance().setAuthenticated(false);
        QVERIFY(AppRestart::restart());
        QCOMPARE(root->restartCount(), 1);
        QVERIFY(root->router() != oldRouter.data());
        QCOMPARE(RootView::currentRouter(), root->router());
        QCOMPARE(root->router()->location().value(), QStringLiteral("/login"));
        int index = 0;
        for (const RootModelSlot& slot : rootModelSlots()) {
            if (!slot.type)
                continue;
            QObject* fresh = root->scope()->modelOf(*slot.type);
            QVERIFY2(fresh && fresh != oldModels.at(index).data(), qPrintable(slot.name));
            ++index;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldRouter);
        for (const auto& old : oldModels)
            QVERIFY(!old);

        // Process-wide services live on; the deferred work runs again without a second orchestrator.
        QTRY_VERIFY(ConnectivityService::instance().isStarted());
        QCOMPARE(ServiceLocator::instance().widgetOrchestrator(), orchestrator.data());
        window.resize(1100, 700);
        QVERIFY(testing_kit::drainEvents());

        QCOMPARE(orchestratorsMade_ <= 1, true);
        QCOMPARE(ServiceLocator::instance().widgetOrchestrator(), orchestrator.data());

        delete root;
        QCOMPARE(AppRestart::restart(), false);
    }

    void tokensFollowTheThemeModeAcrossRestarts()
    {
        QTemporaryDir folder;
        Preferences::instance().useFile(folder.filePath(QStringLiteral("prefs.ini")));
        QWidget window;
        auto* root = new RootView(&window);
        (new QVBoxLayout(&window))->addWidget(root);
        QVERIFY(testing_kit::showAt(&window, QSize(800, 600)));
        QVERIFY(!ActiveTheme::instance().isDark()); // nothing stored: system, which is light here

        root->scope()->model<ThemeProvider>()->setThemeMode(ThemeMode::Dark);
        QTRY_VERIFY(ActiveTheme::instance().isDark() && !ActiveTheme::instance().isAnimating());

        // A fresh tree reads the stored mode and shows it at once.
        ActiveTheme::instance().setDark(false, false);
        QPointer<AppScope> before = root->scope();
        QVERIFY(AppRestart::restart());
        QTRY_VERIFY(root->scope() != before);
        QVERIFY(ActiveTheme::instance().isDark());
        root->scope()->model<ThemeProvider>()->setThemeMode(ThemeMode::Light);
        QTRY_VERIFY(!ActiveTheme::instance().isDark() && !ActiveTheme::instance().isAnimating());
    }

    void deferredWorkRunsOnceAfterTheFirstFrame()
    {
        StartupOutputCapture output;
        int notifications = 0;
        StartupServices::current().initNotifications = [&]() -> QCoro::Task<> {
            ++notifications;
            co_return;
        };
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new RootView(&window));
        QCOMPARE(notifications, 0); // not before the first frame
        QVERIFY(testing_kit::showAt(&window, QSize(900, 600)));
        QTRY_VERIFY(output.lines().contains(QStringLiteral("[MAIN] \u2705 Deferred initialization complete")));
        QCOMPARE(notifications, 1);
        QVERIFY(output.lines().contains(QStringLiteral("[MAIN] \u2705 ConnectivityService initialized (deferred)")));
        // Resizing the window is no reason to start the services again.
        window.resize(700, 600);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(notifications, 1);
        QCOMPARE(output.lines().count(QStringLiteral("[MAIN] \U0001f504 Starting deferred initialization...")), 1);
    }

    void resumeIsLoggedAndProbesTheStore()
    {
        StartupFileLog log;
        int updateChecks = 0;
        int deviceRegistrations = 0;
        StartupServices::current().checkForUpdate = [&] { ++updateChecks; };
        StartupServices::current().registerDevice = [&] { ++deviceRegistrations; };
        QCoro::waitFor(SerializedSecureStorage::instance().write(QStringLiteral("refresh_token"), QStringLiteral("r")));
        QWidget window;
        auto* root = new RootView(&window);

        root->handleLifecycleState(Qt::ApplicationInactive);
        root->handleLifecycleState(Qt::ApplicationActive);
        QTRY_COMPARE(log.entries().size(), 3);
        QCOMPARE(log.entries(), (QStringList { "[LIFECYCLE] state=inactive", "[LIFECYCLE] state=resumed",
                                    "[LIFECYCLE_PROBE] resume: access=NULL refresh=present" }));
        QCOMPARE(updateChecks, 1);
        QCOMPARE(deviceRegistrations, 1);
    }

    void savedTeamOpensTheSwitchingPage()
    {
        std::function<void(const QString&, std::any)> restore;
        StartupServices::current().setRestoreSavedDelegation = [&](auto handler) { restore = std::move(handler); };
        AuthState::instance().setAuthenticated(true);
        QWidget window;
        auto* root = new RootView(&window);
        QVERIFY(restore);
        restore(QStringLiteral("Ada & Co"), std::any(QStringLiteral("membership")));
        QCOMPARE(root->router()->location().value(), QStringLiteral("/switching?target=Ada%20%26%20Co"));
        const QString* membership = root->router()->currentState().extraAs<QString>();
        QVERIFY(membership);
        QCOMPARE(root->router()->currentState().query(QStringLiteral("target")), std::optional<QString>("Ada & Co"));
    }

private:
    StartupServices saved_;
    int orchestratorsMade_ = 0;
};

QUENBY_TEST(RootViewRestartTest)

#include "root_view_test.moc"
