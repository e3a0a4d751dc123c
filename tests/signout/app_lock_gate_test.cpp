#include "test_registry.h"

#include "api_session_fixture.h"
#include "signout_test_support.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/biometric_lock_service.h"
#include "theme/active_theme.h"
#include "theme/circular_loader.h"
#include "theme/primary_button.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"
#include "widgets/app_lock/biometric_lock_gate.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

namespace {

RouterConfig lockRoutes(const QString& initial)
{
    RouterConfig config;
    for (const char* path : {"/login", "/tasks", "/onboarding/welcome", "/collect-email"})
        config.routes.push_back(Route::page(QString::fromLatin1(path), [](const RouteState&) { return new QWidget; }));
    config.initialLocation = initial;
    return config;
}

// A window with the gate around a plain child, on a router at `location`.
struct LockHarness {
    explicit LockHarness(const QString& location)
        : router(lockRoutes(location))
    {
        child = new QWidget;
        child->setObjectName(QStringLiteral("LockedContent"));
        gate = new BiometricLockGate(child, &router);
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
        window.layout()->addWidget(gate);
    }
    bool show() { return testing_kit::showAt(&window, QSize(900, 640)); }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    void setMinimized(bool minimized)
    {
        window.windowHandle()->setWindowStates(minimized ? Qt::WindowMinimized : Qt::WindowNoState);
        QCoreApplication::processEvents();
    }

    Router router;
    QWidget window;
    QWidget* child = nullptr;
    BiometricLockGate* gate = nullptr;
};

void lockSetEnabled(bool enabled)
{
    Preferences::instance().setBool(QString::fromLatin1(BiometricLockService::kEnabledKey), enabled);
}

} // namespace

class AppLockGateTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        auth_ = std::make_unique<SignoutFakeAuthScope>();
        BiometricLockGate::setClock(&fx_->clock);
        ActiveTheme::instance().setDark(false, false);
        AuthState::instance().setAuthenticated(true);
    }
    void cleanup()
    {
        AuthState::instance().setAuthenticated(false);
        BiometricLockGate::setClock(nullptr);
        ActiveTheme::instance().setDark(false, false);
        auth_.reset();
        fx_.reset();
    }

    void startsLockedAndPromptsWhenSignedIn()
    {
        lockSetEnabled(true);
        LockHarness harness(QStringLiteral("/tasks"));
        QVERIFY(harness.show());
        QTRY_VERIFY(harness.gate->isLocked());
        QVERIFY(harness.gate->isPrompting());
        QCOMPARE(auth_->state->reasons, QStringList {QStringLiteral("Unlock with Windows Hello")});
        AppLockScreen* screen = harness.gate->lockScreen();
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->geometry(), harness.gate->rect());
        QVERIFY(!harness.child->isEnabled());
        QVERIFY(screen->spinner()->isVisible());
        QVERIFY(!screen->unlockButton()->isVisible());
        QVERIFY(!screen->signOutButton()->isEnabledButton());
        QCOMPARE(screen->message(), QStringLiteral("I need to check it's you with Windows Hello before you go on."));
        harness.settle();
        testing_kit::saveShot(&harness.window, QStringLiteral("app_lock_prompting_light"));
        ActiveTheme::instance().setDark(true, false);
        harness.settle();
        testing_kit::saveShot(&harness.window, QStringLiteral("app_lock_prompting_dark"));

        auth_->state->finishPending(true);
        QTRY_VERIFY(!harness.gate->isLocked());
        QVERIFY(!screen->isVisible());
        QVERIFY(harness.child->isEnabled());
    }

    void doesNotLockOnPublicRoutesOrWhenOff_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("sign-in page") << QStringLiteral("/login") << true << true;
        QTest::newRow("onboarding") << QStringLiteral("/onboarding/welcome") << true << true;
        QTest::newRow("collect e-mail") << QStringLiteral("/collect-email") << true << true;
        QTest::newRow("app lock off") << QStringLiteral("/tasks") << false << true;
        QTest::newRow("signed out") << QStringLiteral("/tasks") << true << false;
    }
    void doesNotLockOnPublicRoutesOrWhenOff()
    {
        QFETCH(QString, location);
        QFETCH(bool, enabled);
        QFETCH(bool, signedIn);
        lockSetEnabled(enabled);
        AuthState::instance().setAuthenticated(signedIn);
        LockHarness harness(location);
        QVERIFY(harness.show());
        harness.settle();
        // Even after a long absence.
        harness.setMinimized(true);
        fx_->clock.advance(10 * 60 * 1000);
        harness.setMinimized(false);
        harness.settle();
        QVERIFY(!harness.gate->isLocked());
        QVERIFY(auth_->state->reasons.isEmpty());
    }

    void locksAfterTwoMinutesAway_data()
    {
        QTest::addColumn<qint64>("awayMs");
        QTest::addColumn<bool>("locks");
        QTest::newRow("119 s") << qint64(119000) << false;
        QTest::newRow("120 s") << qint64(120000) << true;
    }
    void locksAfterTwoMinutesAway()
    {
        QFETCH(qint64, awayMs);
        QFETCH(bool, locks);
        LockHarness harness(QStringLiteral("/tasks"));
        QVERIFY(harness.show());
        harness.settle();
        QVERIFY(!harness.gate->isLocked());
        // Turned on while running: nothing locks until the next absence.
        lockSetEnabled(true);

        harness.setMinimized(true);
        QTRY_VERIFY(harness.window.windowHandle()->windowStates().testFlag(Qt::WindowMinimized));
        fx_->clock.advance(awayMs);
        harness.setMinimized(false);
        harness.settle();
        QTRY_COMPARE(harness.gate->isLocked(), locks);
        QCOMPARE(harness.gate->isPrompting(), locks);
        QCOMPARE(auth_->state->reasons.size(), locks ? 1 : 0);
    }

    void cancelledPromptLeavesTheButtonsAndUnlockRetries()
    {
        lockSetEnabled(true);
        LockHarness harness(QStringLiteral("/tasks"));
        QVERIFY(harness.show());
        QTRY_VERIFY(harness.gate->isPrompting());
        auth_->state->finishPending(false);
        QTRY_VERIFY(!harness.gate->isPrompting());
        QVERIFY(harness.gate->isLocked());
        AppLockScreen* screen = harness.gate->lockScreen();
        QVERIFY(screen->unlockButton()->isVisible());
        QCOMPARE(screen->unlockButton()->params().text, QStringLiteral("Unlock with Windows Hello"));
        QVERIFY(screen->signOutButton()->isEnabledButton());
        QVERIFY(!screen->spinner()->isVisible());
        harness.settle();
        testing_kit::saveShot(&harness.window, QStringLiteral("app_lock_light"));
        ActiveTheme::instance().setDark(true, false);
        harness.settle();
        testing_kit::saveShot(&harness.window, QStringLiteral("app_lock_dark"));

        testing_kit::click(screen->unlockButton());
        QTRY_VERIFY(harness.gate->isPrompting());
        // A long absence while the request is open opens no second one.
        harness.gate->onPaused();
        fx_->clock.advance(BiometricLockGate::kLockAfterMs);
        harness.gate->onResumed();
        harness.settle();
        QCOMPARE(auth_->state->reasons.size(), 2);
        auth_->state->finishPending(true);
        QTRY_VERIFY(!harness.gate->isLocked());
    }

    void signOutOnTheLockScreenEscapes()
    {
        lockSetEnabled(true);
        fx_->service.route("POST", "/auth/logout", [](const StandInRequest&, StandInReply& reply) { reply.sendData({}); });
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        LockHarness harness(QStringLiteral("/tasks"));
        QVERIFY(harness.show());
        QTRY_VERIFY(harness.gate->isPrompting());
        auth_->state->finishPending(false);
        QTRY_VERIFY(harness.gate->lockScreen()->signOutButton()->isEnabledButton());

        testing_kit::click(harness.gate->lockScreen()->signOutButton());
        QTRY_COMPARE(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
        QTRY_VERIFY(!AuthService::instance().signOutInProgress());
        QVERIFY(!harness.gate->isLocked());
        QVERIFY(fx_->logText().contains(QStringLiteral("[SIGNOUT] reason=app_lock_escape_hatch")));
        QVERIFY(!AuthState::instance().isAuthenticated());
        // Still on: the next start signs in to a lock again.
        QCOMPARE(Preferences::instance().boolValue(QString::fromLatin1(BiometricLockService::kEnabledKey)), true);
    }

    void signOutElsewhereRemovesTheLockScreen()
    {
        lockSetEnabled(true);
        LockHarness harness(QStringLiteral("/tasks"));
        QVERIFY(harness.show());
        QTRY_VERIFY(harness.gate->isLocked());
        auth_->state->finishPending(false);
        AuthState::instance().setAuthenticated(false);
        QVERIFY(!harness.gate->isLocked());
        QVERIFY(!harness.gate->lockScreen()->isVisible());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<SignoutFakeAuthScope> auth_;
};

QUENBY_TEST(AppLockGateTest)

class BiometricLockServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    void availabilityNeedsSupportBiometricsAndEnrolment_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("canCheck");
        QTest::addColumn<bool>("enrolled");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("available");
        QTest::newRow("all") << true << true << true << false << true;
        QTest::newRow("not supported") << false << true << true << false << false;
        QTest::newRow("cannot check") << true << false << true << false << false;
        QTest::newRow("nothing enrolled") << true << true << false << false << false;
        QTest::newRow("facility error") << true << true << true << true << false;
    }
    void availabilityNeedsSupportBiometricsAndEnrolment()
    {
        QFETCH(bool, supported);
        QFETCH(bool, canCheck);
        QFETCH(bool, enrolled);
        QFETCH(bool, throws);
        QFETCH(bool, available);
        SignoutFakeAuthScope scope;
        scope.state->supported = supported;
        scope.state->canCheck = canCheck;
        scope.state->enrolled = enrolled ? QStringList {QStringLiteral("fingerprint")} : QStringList {};
        scope.state->throwOnQuery = throws;
        BiometricLockService service;
        QCOMPARE(fx_->run(service.isAvailable()), available);
        if (!throws)
            QCOMPARE(scope.state->queries, 3); // both later queries always run
    }

    void enableNeedsVerificationAndDisableDoesNot()
    {
        SignoutFakeAuthScope scope;
        BiometricLockService service;
        QVERIFY(!fx_->run(service.isEnabled()));
        scope.state->answer = false;
        QVERIFY(!fx_->run(service.enable(QStringLiteral("Turn on app lock"))));
        QVERIFY(!Preferences::instance().contains(QString::fromLatin1(BiometricLockService::kEnabledKey)));
        scope.state->answer = true;
        QVERIFY(fx_->run(service.enable(QStringLiteral("Turn on app lock"))));
        QVERIFY(fx_->run(service.isEnabled()));
        fx_->run(service.disable());
        QVERIFY(!fx_->run(service.isEnabled()));
        QCOMPARE(scope.state->reasons.size(), 2);
    }

    // This machine has no verification facility: nothing is available and nothing verifies.
    void systemFacilityHereIsUnavailable()
    {
        BiometricLockService service;
        QVERIFY(!fx_->run(service.isAvailable()));
        QVERIFY(!fx_->run(service.authenticate(QStringLiteral("Unlock with Windows Hello"))));
        QCOMPARE(BiometricLockService::primaryBiometricLabel(), QStringLiteral("Windows Hello"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(BiometricLockServiceTest)

#include "app_lock_gate_test.moc"
