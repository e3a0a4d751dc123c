#include "test_registry.h"

#include "api_session_fixture.h"
#include "config/service_locator.h"
#include "platform/memory_secure_store_backend.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/auth/sign_out_sweep.h"
#include "services/data_cache.h"
#include "services/secure_storage.h"
#include "state/return_location.h"
#include "state/screen_context_registry.h"
#include "toolkit/preferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

const QStringList kSignoutDeviceKeys {
    QStringLiteral("theme_mode"),
    QStringLiteral("desktop_zoom_v1"),
    QStringLiteral("envOverride"),
    QStringLiteral("desktopContextCompactRestoreBounds"),
    QStringLiteral("aiConsentScreenShown"),
    QStringLiteral("appLockEnabled"),
    QStringLiteral("deviceId"),
    QStringLiteral("ios_apns_environment"),
    QStringLiteral("ffmpeg_custom_dir"),
    QStringLiteral("document_panel_width"),
    QString::fromLatin1(AuthService::kSecureStoreMigrationKey),
};

User signoutUser(const QString& json)
{
    return *User::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
}

// Signs in "u1" with tokens a1/r1 as a sign-in page would leave it.
void signoutSignIn(ApiSessionFixture& fx, const QString& userJson = QStringLiteral("{\"id\":\"u1\",\"email\":\"u1@example.com\"}"))
{
    fx.storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
    fx.writeSecure(QString::fromLatin1(AuthService::kUserIdKey), QStringLiteral("u1"));
    AuthService::instance().setCurrentUser(signoutUser(userJson));
    AuthState::instance().setAuthenticated(true);
}

void signoutAnswerLogout(StandInService& service, int delayMs = 0)
{
    service.route("POST", "/auth/logout", [delayMs](const StandInRequest&, StandInReply& reply) {
        if (delayMs <= 0)
            reply.sendData(QJsonObject {});
        else
            reply.sendLater(delayMs, [](StandInReply& later) { later.sendData(QJsonObject {}); });
    });
}

class SignoutOrchestrator : public WidgetOrchestratorPort {
public:
    int resets = 0;
    QCoro::Task<> initialize() override { co_return; }
    void registerProvider(const HomeWidgetProviderEntry&) override {}
    int providerCount() const override { return 0; }
    QCoro::Task<> resetForSignOut() override
    {
        ++resets;
        co_return;
    }
};

// Fails every write of one key; everything else works.
class SignoutFailingWriteBackend : public MemorySecureStoreBackend {
public:
    explicit SignoutFailingWriteBackend(QString failingKey)
        : failingKey_(std::move(failingKey))
    {
    }
    QCoro::Task<SecureStoreReply> write(QString key, QString value) override
    {
        if (key == failingKey_)
            co_return SecureStoreReply::failure(QStringLiteral("disk full"));
        const SecureStoreReply written = co_await MemorySecureStoreBackend::write(key, value);
        co_return written;
    }

private:
    QString failingKey_;
};

int signoutCount(const QString& text, const QString& needle)
{
    return static_cast<int>(text.count(needle));
}

} // namespace

class SignOutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup()
    {
        SignOutSweep::hooks() = {};
        ServiceLocator::instance().setWidgetOrchestrator(nullptr);
        fx_.reset();
    }

    void fullSignOutKeepsOnlyTheDeviceKeysAndTellsTheServer()
    {
        signoutAnswerLogout(fx_->service);
        signoutSignIn(*fx_);
        AuthService& auth = AuthService::instance();
        auth.temporaryUserState = QStringLiteral("temp-state");
        Preferences& preferences = Preferences::instance();
        for (const QString& key : kSignoutDeviceKeys)
            preferences.setString(key, QStringLiteral("kept"));
        preferences.setString(QStringLiteral("user_data"), QStringLiteral("{}"));
        preferences.setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        preferences.setString(QStringLiteral("tasks_data"), QStringLiteral("[]"));
        preferences.setInt(QStringLiteral("tasks_data_time"), 1);
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey), QStringLiteral("old"));
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kDisplayKey), QStringLiteral("Ada"));
        const qint64 generation = DataCache::signOutGeneration();

        QVERIFY(fx_->run(auth.signOut(QStringLiteral("user_manual_settings"))));

        QStringList remaining = preferences.keys();
        remaining.sort();
        QStringList expected = kSignoutDeviceKeys;
        expected.sort();
        QCOMPARE(remaining, expected);
        const auto logouts = fx_->service.requestsTo("POST", QStringLiteral("/auth/logout"));
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts[0].body, QByteArray("{\"refresh_token\":\"r1\",\"logout_all\":false}"));
        QCOMPARE(logouts[0].header("authorization"), QByteArray("Bearer a1"));
        for (const char* key : {AuthService::kAccessTokenKey, AuthService::kRefreshTokenKey, AuthService::kTokenExpiresAtKey,
                                AuthService::kUserIdKey, QuickSignInStore::kRefreshTokenKey, QuickSignInStore::kDisplayKey})
            QVERIFY2(!fx_->stored(QString::fromLatin1(key)), key);
        QVERIFY(!auth.currentUser());
        QVERIFY(!auth.temporaryUserState);
        QVERIFY(!AuthState::instance().isAuthenticated());
        QVERIFY(!auth.signOutInProgress());
        QVERIFY(DataCache::signOutGeneration() > generation);
        QVERIFY(fx_->logText().contains(QStringLiteral("[SIGNOUT] reason=user_manual_settings logoutAll=false")));
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // A user's sign-out and a session end at the same moment: one logout request, one sweep.
    void concurrentSignOutsShareOneRun()
    {
        signoutAnswerLogout(fx_->service, 200);
        signoutSignIn(*fx_);
        AuthService& auth = AuthService::instance();
        auto first = auth.signOut(QStringLiteral("user_initiated_rail_menu"));
        QVERIFY(auth.signOutInProgress());
        auto second = auth.signOut(QStringLiteral("http_client:refresh_failed_after_401"));
        auto keeping = auth.signOutKeepingQuickSignIn(QStringLiteral("user_onboarding_menu"));
        QVERIFY(fx_->run(std::move(first)));
        QVERIFY(fx_->run(std::move(second)));
        QVERIFY(fx_->run(std::move(keeping)));
        QCOMPARE(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
        const QString log = fx_->logText();
        QCOMPARE(signoutCount(log, QStringLiteral("[SIGNOUT] reason=")), 1);
        QVERIFY(log.contains(QStringLiteral("[SIGNOUT] reason=user_initiated_rail_menu")));
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)));
        QVERIFY(!auth.signOutInProgress());
    }

    void keepingQuickSignInStoresTheTokenAndTellsNobody_data()
    {
        QTest::addColumn<QString>("userJson");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("trimmed name") << QStringLiteral("{\"id\":\"u1\",\"email\":\"ada@example.com\",\"name\":\"  Ada  \"}")
                                      << QStringLiteral("Ada");
        QTest::newRow("blank name") << QStringLiteral("{\"id\":\"u1\",\"email\":\"ada@example.com\",\"name\":\"  \"}")
                                    << QStringLiteral("ada@example.com");
        QTest::newRow("no user") << QString() << QStringLiteral("your account");
    }
    void keepingQuickSignInStoresTheTokenAndTellsNobody()
    {
        QFETCH(QString, userJson);
        QFETCH(QString, displayName);
        signoutAnswerLogout(fx_->service);
        fx_->storeTokens(QStringLiteral("a1"), QStringLiteral("r1"), 3600 * 1000);
        if (!userJson.isEmpty())
            AuthService::instance().setCurrentUser(signoutUser(userJson));
        Preferences::instance().setString(QStringLiteral("user_data"), QStringLiteral("{}"));

        QVERIFY(fx_->run(AuthService::instance().signOutKeepingQuickSignIn(QStringLiteral("user_manual_settings"))));

        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)), QStringLiteral("r1"));
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)), displayName);
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kUserIdKey)),
                 userJson.isEmpty() ? std::optional<QString>() : std::optional<QString>(QStringLiteral("u1")));
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kRefreshTokenKey)));
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).isEmpty());
        QVERIFY(fx_->logText().contains(QStringLiteral("[SIGNOUT] reason=user_manual_settings keepQuickSignIn=true")));
        QVERIFY(!AuthService::instance().currentUser());
    }

    void keepingWithoutRefreshTokenIsAFullSignOut()
    {
        signoutAnswerLogout(fx_->service);
        fx_->writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), QStringLiteral("a1"));
        AuthService::instance().setCurrentUser(signoutUser(QStringLiteral("{\"id\":\"u1\",\"email\":\"u1@example.com\"}")));
        QVERIFY(fx_->run(AuthService::instance().signOutKeepingQuickSignIn(QStringLiteral("user_manual_settings"))));
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)));
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)));
        const auto logouts = fx_->service.requestsTo("POST", QStringLiteral("/auth/logout"));
        QCOMPARE(logouts.size(), 1);
        QCOMPARE(logouts[0].body, QByteArray("{\"logout_all\":false}"));
        QVERIFY(fx_->logText().contains(QStringLiteral("logoutAll=false")));
    }

    void keepingFallsBackToAFullSignOutWhenTheEntryCannotBeWritten()
    {
        signoutAnswerLogout(fx_->service);
        SerializedSecureStorage::setInstanceBackend(
            std::make_unique<SignoutFailingWriteBackend>(QString::fromLatin1(QuickSignInStore::kDisplayKey)));
        signoutSignIn(*fx_);
        QVERIFY(fx_->run(AuthService::instance().signOutKeepingQuickSignIn(QStringLiteral("user_manual_settings"))));
        const QString log = fx_->logText();
        QVERIFY(log.contains(QStringLiteral("[AUTH_DIAG] signOutKeepingQuickSignIn write FAILED: disk full — falling back to full sign-out")));
        QVERIFY(log.contains(QStringLiteral("[SIGNOUT] reason=user_manual_settings logoutAll=false")));
        // The token written before the failure is gone with the rest of the entry, and revoked.
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)));
        QCOMPARE(fx_->service.requestsTo("POST", QStringLiteral("/auth/logout")).size(), 1);
    }

    // Each step stands alone: a failing dashboard reset does not keep the preferences.
    void aFailingStepDoesNotStopTheSweep()
    {
        SignoutOrchestrator orchestrator;
        ServiceLocator::instance().setWidgetOrchestrator(&orchestrator);
        int imageCacheCleared = 0;
        SignOutSweep::hooks().clearDashboardNeedJudgment = [] { throw std::runtime_error("no dashboard"); };
        SignOutSweep::hooks().clearImageCache = [&imageCacheCleared] { ++imageCacheCleared; };
        Preferences::instance().setString(QStringLiteral("user_data"), QStringLiteral("{}"));
        fx_->writeSecure(QString::fromLatin1(AuthService::kUserIdKey), QStringLiteral("u1"));
        ReturnLocation::remember(QStringLiteral("/tasks"));
        ScreenContextRegistry::dashboard().registerModule(QStringLiteral("tile"), ScreenSnapshotModule {});

        fx_->run(SignOutSweep::run(false));

        QVERIFY(fx_->logText().contains(QStringLiteral("[SIGNOUT_SWEEP] dashboard failed: no dashboard")));
        QCOMPARE(orchestrator.resets, 0); // the failing part came first in the same step
        QVERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kUserIdKey)));
        QCOMPARE(imageCacheCleared, 1);
        QVERIFY(!ReturnLocation::peek());
        QVERIFY(ScreenContextRegistry::dashboard().isEmpty());

        SignOutSweep::hooks().clearDashboardNeedJudgment = {};
        fx_->run(SignOutSweep::run(false));
        QCOMPARE(orchestrator.resets, 1);
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(SignOutTest)

#include "sign_out_test.moc"
