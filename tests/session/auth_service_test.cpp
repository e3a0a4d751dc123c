#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "toolkit/preferences.h"
#include "utils/operator_zone.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

const QString kAuthTestUserJson = QStringLiteral("{\"id\":\"u1\",\"email\":\"u1@example.com\"}");

QJsonObject authTestSession(const QString& leader = {})
{
    QJsonObject session {{QStringLiteral("userId"), QStringLiteral("u1")}};
    if (!leader.isEmpty())
        session.insert(QStringLiteral("teamMemberships"),
                       QJsonArray {QJsonObject {{QStringLiteral("leaderId"), leader},
                                                {QStringLiteral("leaderName"), QStringLiteral("Lee")}}});
    return session;
}

} // namespace

class AuthServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    // The start-up restore reads the session; two failed attempts are retried after 300 ms and 600 ms.
    void restoresAfterRetryingTheSessionReadAt300And600Ms()
    {
        int calls = 0;
        fx_->service.route("GET", "/auth/me", [&calls](const StandInRequest&, StandInReply& reply) {
            if (++calls < 3)
                reply.sendError(500, QStringLiteral("boom"));
            else
                reply.sendData(authTestSession());
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        Preferences::instance().setBool(QString::fromLatin1(AuthService::kSecureStoreMigrationKey), true);
        Preferences::instance().setString(QStringLiteral("user_data"), kAuthTestUserJson);
        AuthService& auth = AuthService::instance();
        auto start = auth.initialize();

        int answered = 0;
        for (const qint64 wait : {300, 600}) {
            ++answered;
            // Each failed answer shows its toast just before the pause starts.
            QTRY_COMPARE(int(fx_->sink.notices.size()), answered);
            fx_->clock.advance(wait - 1);
            QCoreApplication::processEvents();
            QCOMPARE(calls, answered);
            fx_->clock.advance(1);
            QTRY_COMPARE(calls, answered + 1);
        }
        QCoro::waitFor(start);
        QCOMPARE(auth.currentUser()->id, QStringLiteral("u1"));
        QVERIFY(!auth.sessionDeferredAtStartup());
        QCOMPARE(auth.sessionUserId(), QStringLiteral("u1"));
        QCOMPARE(auth.cachedSessionContext()->userId, QStringLiteral("u1"));
    }

    void makesOneAttemptWithoutWaitingWhenAskedOnce()
    {
        fx_->service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("boom"));
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        QVERIFY(!fx_->run(AuthService::instance().fetchSessionContext()));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), 1);
        QCOMPARE(fx_->clock.pendingTimerCount(), 0);
    }

    void dropsTheStoredSessionOn403()
    {
        int stops = 0;
        AuthService::instance().setStopDocumentUploads([&stops] { ++stops; });
        fx_->service.route("GET", "/auth/me", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(403, QStringLiteral("Forbidden"));
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        Preferences::instance().setString(QStringLiteral("user_data"), kAuthTestUserJson);
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));

        QVERIFY(!fx_->run(AuthService::instance().fetchSessionContextWithRetry(3)));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), 1);
        QVERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("lastLeaderId")));
        QCOMPARE(stops, 1);
        QCOMPARE(fx_->stored(QStringLiteral("access_token")), QStringLiteral("t1"));
    }

    // Restores that cannot succeed leave nobody signed in and no stored user behind.
    void startsSignedOutWhenTheRestoreCannotWork_data()
    {
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<QString>("userData");
        QTest::newRow("first start of this version wipes the store") << false << kAuthTestUserJson;
        QTest::newRow("user_data that is no JSON") << true << QStringLiteral("{oops");
        QTest::newRow("user_data without an e-mail") << true << QStringLiteral("{\"id\":\"u1\"}");
    }
    void startsSignedOutWhenTheRestoreCannotWork()
    {
        QFETCH(bool, migrated);
        QFETCH(QString, userData);
        fx_->service.routeData("GET", "/auth/me", authTestSession());
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        if (migrated)
            Preferences::instance().setBool(QString::fromLatin1(AuthService::kSecureStoreMigrationKey), true);
        Preferences::instance().setString(QStringLiteral("user_data"), userData);

        fx_->run(AuthService::instance().initialize());
        AuthService& auth = AuthService::instance();
        QVERIFY(auth.isInitialized());
        QVERIFY(!auth.currentUser());
        QVERIFY(!Preferences::instance().contains(QStringLiteral("user_data")));
        QVERIFY(Preferences::instance().contains(QString::fromLatin1(AuthService::kSecureStoreMigrationKey)));
        QVERIFY(!fx_->stored(QStringLiteral("access_token")));
        QVERIFY(fx_->logText().contains(QStringLiteral("[AUTH_INIT] Complete — authenticated=false")));
    }

    void keepsAStoredUserOfflineAndSwitchesToTheSavedTeamOnce()
    {
        bool offline = true;
        fx_->service.route("GET", "/auth/me", [&offline](const StandInRequest&, StandInReply& reply) {
            if (offline)
                reply.sendError(503, QStringLiteral("unavailable"));
            else
                reply.sendData(authTestSession(QStringLiteral("L1")));
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        Preferences::instance().setBool(QString::fromLatin1(AuthService::kSecureStoreMigrationKey), true);
        Preferences::instance().setString(QStringLiteral("user_data"), kAuthTestUserJson);
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        QStringList switches;
        AuthService& auth = AuthService::instance();
        auth.onRestoreSavedDelegation = [&switches](const SessionTeamMembership& membership) {
            switches.append(membership.leaderName);
        };

        auto start = auth.initialize();
        QTRY_VERIFY((fx_->clock.advance(100), start.isReady()));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).size(), 3);
        QCOMPARE(auth.currentUser()->id, QStringLiteral("u1"));
        QVERIFY(auth.sessionDeferredAtStartup());
        QCOMPARE(fx_->stored(QStringLiteral("user_id")), QStringLiteral("u1"));

        offline = false;
        QVERIFY(fx_->run(auth.fetchSessionContext()));
        QVERIFY(fx_->run(auth.fetchSessionContext()));
        QCOMPARE(switches, QStringList {QStringLiteral("Lee")});
        QVERIFY(auth.restoringSavedDelegation());
        QVERIFY(!auth.confirmedLeaderId());
        auth.markDelegationConfirmed();
        QCOMPARE(auth.confirmedLeaderId(), QStringLiteral("L1"));
    }

    void confirmsTheSavedTeamSilentlyWhenTheStartUpReadWorks()
    {
        fx_->service.routeData("GET", "/auth/me", authTestSession(QStringLiteral("L1")));
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        Preferences::instance().setBool(QString::fromLatin1(AuthService::kSecureStoreMigrationKey), true);
        Preferences::instance().setString(QStringLiteral("user_data"), kAuthTestUserJson);
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        int switches = 0;
        AuthService::instance().onRestoreSavedDelegation = [&switches](const SessionTeamMembership&) { ++switches; };

        fx_->run(AuthService::instance().initialize());
        QCOMPARE(switches, 0);
        QCOMPARE(AuthService::instance().confirmedLeaderId(), QStringLiteral("L1"));
        QCOMPARE(ApiHttpClient::delegationHeaders().size(), 2);

        // A saved leader the session does not know is forgotten.
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("gone"));
        AuthService::instance().holdSavedDelegation();
        fx_->run(AuthService::instance().fetchSessionContext());
        QVERIFY(!Preferences::instance().contains(QStringLiteral("lastLeaderId")));
    }

    void stampsTheDeviceZoneOncePerSessionUnlessTheServerDeclined()
    {
        QList<QJsonObject> answers = {
            QJsonObject {{QStringLiteral("stamped"), false}, {QStringLiteral("chosen"), false}},
            QJsonObject {{QStringLiteral("stamped"), true}, {QStringLiteral("chosen"), true},
                         {QStringLiteral("timezone"), QStringLiteral("Asia/Dubai")}},
        };
        QStringList sent;
        fx_->service.route("POST", "/user/profile/device-timezone",
                           [&answers, &sent](const StandInRequest& request, StandInReply& reply) {
                               sent.append(request.json().toObject().value(QStringLiteral("timezone")).toString());
                               reply.sendData(answers.takeFirst());
                           });
        fx_->service.routeData("GET", "/auth/me", authTestSession());
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        AuthService& auth = AuthService::instance();
        auth.setDeviceZoneSource([] { return std::optional<QString>(QStringLiteral("Asia/Dubai")); });

        fx_->run(auth.fetchSessionContext());
        QTRY_COMPARE(sent.size(), 1);
        QTRY_VERIFY(!auth.deviceZoneStamped());  // declined: the next read tries again
        fx_->run(auth.fetchSessionContext());
        QTRY_COMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Asia/Dubai"));
        fx_->run(auth.fetchSessionContext());
        QCOMPARE(sent, (QStringList {QStringLiteral("Asia/Dubai"), QStringLiteral("Asia/Dubai")}));
        QVERIFY(auth.deviceZoneStamped());
        OperatorZone::instance().reset();
    }

    void autoLoginRefusedWith401ClearsTheTokens()
    {
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(401, QStringLiteral("Token expired"));
        });
        fx_->service.route("POST", "/auth/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(401, QStringLiteral("invalid refresh token"));
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        AuthService& auth = AuthService::instance();
        QVERIFY(!fx_->run(auth.tryAutoLogin()));
        QCOMPARE(auth.lastAutoLoginError(), QStringLiteral("profile_badResponse"));
        QCOMPARE(auth.lastAutoLoginStatus(), 401);
        for (const char* key : {"access_token", "refresh_token", "token_expires_at"})
            QVERIFY2(!fx_->stored(QString::fromLatin1(key)), key);
        QVERIFY(!auth.currentUser());
    }

    void autoLoginRestoresTheProfileUser()
    {
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), QStringLiteral("u9")},
                                                                             {QStringLiteral("email"), QStringLiteral("x@y")}}}});
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        QVERIFY(fx_->run(AuthService::instance().tryAutoLogin()));
        QCOMPARE(AuthService::instance().currentUser()->id, QStringLiteral("u9"));
        QVERIFY(Preferences::instance().string(QStringLiteral("user_data"))->contains(QStringLiteral("\"u9\"")));
        QCOMPARE(fx_->stored(QStringLiteral("user_id")), QStringLiteral("u9"));
        QVERIFY(!Preferences::instance().contains(QStringLiteral("lastLeaderId")));

        fx_->run(AuthService::instance().clearTokens());
        QVERIFY(!fx_->run(AuthService::instance().tryAutoLogin()));
        QCOMPARE(AuthService::instance().lastAutoLoginError(), QStringLiteral("no_stored_token"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(AuthServiceTest)

#include "auth_service_test.moc"
