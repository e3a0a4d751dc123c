#include "services/auth/auth_state.h"
#include "sign_in_reset.h"
#include "platform/memory_secure_store_backend.h"
#include "services/secure_storage.h"
#include "startup/startup_sequence.h"
#include "startup/startup_window.h"
#include "startup_test_support.h"
#include "test_registry.h"
#include "toolkit/fake_clock.h"

#include <QCoroTask>
#include <QtTest>

#include <stdexcept>

namespace {

// A window whose facility and readiness the test controls.
class StartupTestWindow : public StartupWindow {
public:
    bool failInitialize = false;
    bool visible = false;
    int focused = 0;
    std::function<void()> pendingShow;

    QString facilityName() const override { return QStringLiteral("TestWindows"); }
    QCoro::Task<> initialize() override
    {
        if (failInitialize)
            throw std::runtime_error("no display");
        co_return;
    }
    void whenReadyToShow(std::function<void()> show) override { pendingShow = std::move(show); }
    bool isVisible() const override { return visible; }
    void show() override { visible = true; }
    void focus() override { ++focused; }
};

QCoro::Task<> startupTestStep(QStringList* order, QString name)
{
    order->append(name);
    co_return;
}

QCoro::Task<> startupTestFailingStep(QStringList* order, QString name)
{
    order->append(name);
    throw std::runtime_error("connection refused");
    co_return;
}

} // namespace

class StartupSequenceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        SerializedSecureStorage::setInstanceBackend(std::make_unique<MemorySecureStoreBackend>());
        // The sequence installs the message handler: its file log goes to a temporary folder.
        FileLogger::setDocumentsFolder(docs_.path());
    }
    void cleanup()
    {
        LogMessageHandler::uninstall();
        FileLogger::setDocumentsFolder(QString());
        resetSignInState();
    }

    void runsTheStepsInOrderWithTheirLines()
    {
        StartupOutputCapture output;
        StartupFileLog log;
        QStringList order;
        StartupServices services;
        services.warmAiConsentMarker = [&] { return startupTestStep(&order, QStringLiteral("consent")); };
        services.checkForUpdate = [&] { order.append(QStringLiteral("update check")); };
        services.checkVideoToolsUpdate = [&] { order.append(QStringLiteral("video tools")); };
        services.initHttpClient = [&] { return startupTestStep(&order, QStringLiteral("http")); };
        services.initNotificationsCritical = [&] { return startupTestStep(&order, QStringLiteral("notifications")); };
        services.initAuth = [&] { return startupTestStep(&order, QStringLiteral("auth")); };
        services.hasCurrentUser = [] { return true; };
        StartupTestWindow window;
        FakeClock clock;

        QCoro::waitFor(StartupSequence::run(services, &window, &clock, [&] { order.append(QStringLiteral("app")); }));

        QCOMPARE(order, (QStringList { "consent", "update check", "video tools", "http", "notifications", "auth", "app" }));
        QVERIFY(AuthState::instance().isAuthenticated());
        const QStringList expected {
            "[MAIN] \U0001f680 App starting...",
            "[MAIN] Firebase skipped (not supported on this platform)",
            "[MAIN] About to initialize ApiHttpClient...",
            "[MAIN] \u2705 ApiHttpClient initialization completed successfully",
            "[MAIN] About to initialize NotificationService (critical only)...",
            "[MAIN] \u2705 NotificationService critical initialization complete",
            "[MAIN] About to initialize AuthService...",
            "[MAIN] \u2705 AuthService initialized, authenticated: true",
            "[MAIN] AppModules and FileLogger will initialize after first frame",
            "[MAIN] \U0001f389 Running app...",
            "[MAIN] \U0001f389 App is now running!",
        };
        int last = -1;
        for (const QString& line : expected) {
            const int at = output.indexOf(line);
            QVERIFY2(at > last, qPrintable(line));
            last = at;
        }
        const QStringList entries = log.entries();
        QCOMPARE(entries, (QStringList {
            "[COLD_START] Keychain probe: access=false refresh=false expiry=null",
            "[MAIN] Firebase skipped (not supported on this platform)",
            "[APP_START] Application started - logging system initialized",
        }));
    }

    void coldStartProbeTellsWhichTokensArePresent()
    {
        StartupFileLog log;
        auto& store = SerializedSecureStorage::instance();
        QCoro::waitFor(store.write(QStringLiteral("access_token"), QStringLiteral("secret-access")));
        QCoro::waitFor(store.write(QStringLiteral("token_expires_at"), QStringLiteral("1717171717000")));
        QCoro::waitFor(StartupSequence::run(StartupServices {}, nullptr, nullptr, {}));
        QCOMPARE(log.entries().value(0), QStringLiteral("[COLD_START] Keychain probe: access=true refresh=false expiry=1717171717000"));
        QVERIFY(!log.text().contains(QLatin1String("secret-access")));
    }

    void failingGuardedStepsAreLoggedAndStartUpGoesOn()
    {
        StartupOutputCapture output;
        StartupFileLog log;
        QStringList order;
        StartupServices services;
        services.initHttpClient = [&] { return startupTestFailingStep(&order, QStringLiteral("http")); };
        services.initAuth = [&] { return startupTestStep(&order, QStringLiteral("auth")); };
        StartupTestWindow window;
        window.failInitialize = true;
        FakeClock clock;

        QCoro::waitFor(StartupSequence::run(services, &window, &clock, [&] { order.append(QStringLiteral("app")); }));

        QCOMPARE(order, (QStringList { "http", "auth", "app" }));
        QVERIFY(output.lines().contains("[MAIN] \u274c ApiHttpClient initialization failed: connection refused"));
        QVERIFY(!output.lines().contains("[MAIN] \u2705 ApiHttpClient initialization completed successfully"));
        QVERIFY(output.lines().contains("[MAIN] TestWindows init failed: no display"));
        QVERIFY(log.entries().contains("[MAIN] TestWindows init failed: no display"));
        QVERIFY(output.lines().contains("[MAIN] \u2705 AuthService initialized, authenticated: false"));
    }

    void windowIsShownWhenReadyOrAfterFiveSeconds()
    {
        StartupTestWindow ready;
        FakeClock clock;
        QCoro::waitFor(StartupSequence::run(StartupServices {}, &ready, &clock, {}));
        QVERIFY(ready.pendingShow);
        ready.pendingShow();
        QVERIFY(ready.visible);
        QCOMPARE(ready.focused, 1);
        clock.advance(StartupSequence::kWindowFallbackMs);
        QCOMPARE(ready.focused, 1); // already visible: the fallback leaves it alone

        StartupTestWindow never;
        QCoro::waitFor(StartupSequence::run(StartupServices {}, &never, &clock, {}));
        clock.advance(StartupSequence::kWindowFallbackMs - 1);
        QVERIFY(!never.visible);
        clock.advance(1);
        QVERIFY(never.visible);
        QCOMPARE(never.focused, 1);
    }

private:
    QTemporaryDir docs_;
};

QUENBY_TEST(StartupSequenceTest)

#include "startup_sequence_test.moc"
