#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_demo.h"
#include "seed_sign_in.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "signin_test_helpers.h"
#include "toolkit/preferences.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

QString emailTestKey(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

class EmailSignInTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::Auth);
    }
    void cleanup() { fx_.reset(); }

    // The main path against the seeded login: the user becomes current and is saved, the token set is
    // stored with the answer's lifetime, the saved leader choice and a stale temporary state are dropped.
    void signsInAndStoresTheSession()
    {
        AuthService& auth = AuthService::instance();
        auth.temporaryUserState = QStringLiteral("stale-state");
        Preferences::instance().setString(emailTestKey(AuthService::kLastLeaderIdKey), QStringLiteral("leader-1"));

        const auto end = fx_->run(signInCapture(auth.signInWithEmail(QLatin1String(kSignInDemoEmail),
                                                                     QLatin1String(kSignInDemoPassword))));
        QVERIFY2(end.value, qPrintable(end.thrown + end.description));
        QCOMPARE(end.value->id, QLatin1String(kDemoUserId));
        QCOMPARE(auth.currentUser()->id, QLatin1String(kDemoUserId));
        QVERIFY(!auth.temporaryUserState);
        QVERIFY(!Preferences::instance().contains(emailTestKey(AuthService::kLastLeaderIdKey)));
        QVERIFY(Preferences::instance().string(emailTestKey(AuthService::kUserDataKey))->contains(kDemoUserId));
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kUserIdKey)), QLatin1String(kDemoUserId));
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kAccessTokenKey)), QLatin1String(kSignInDemoAccessToken));
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kRefreshTokenKey)), QLatin1String(kSignInDemoRefreshToken));
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kTokenExpiresAtKey)),
                 QString::number(fx_->nowMs() + kSignInDemoExpiresIn * 1000));

        const auto request = fx_->service.lastRequest("POST", "/auth/login");
        QVERIFY(request);
        QCOMPARE(request->json().toObject().value(QLatin1String("origin")).toString(), QStringLiteral("mobile"));
        QVERIFY(!request->header("X-Brand").isEmpty());
    }

    // What the login answer carries decides what is written. An access token alone still gets its own
    // expiry, and a refresh token of an earlier session is deleted rather than left to refresh the new one.
    void writesTheTokensOfTheAnswer_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");    // "" : none stored
        QTest::addColumn<qint64>("lifetimeMs");  // -1: the older expiry stays

        const QJsonObject user {{QStringLiteral("id"), QStringLiteral("u7")}, {QStringLiteral("email"), QStringLiteral("u7@x.io")}};
        QTest::newRow("pair with lifetime")
            << QJsonObject {{QStringLiteral("user"), user}, {QStringLiteral("access_token"), QStringLiteral("a2")},
                            {QStringLiteral("refresh_token"), QStringLiteral("r2")}, {QStringLiteral("expires_in"), 120.9}}
            << true << "a2" << "r2" << qint64(120 * 1000);
        QTest::newRow("pair without lifetime")
            << QJsonObject {{QStringLiteral("user"), user}, {QStringLiteral("access_token"), QStringLiteral("a2")},
                            {QStringLiteral("refresh_token"), QStringLiteral("r2")}}
            << true << "a2" << "r2" << qint64(86400) * 1000;
        QTest::newRow("access token alone")
            << QJsonObject {{QStringLiteral("user"), user}, {QStringLiteral("access_token"), QStringLiteral("a2")},
                            {QStringLiteral("expires_in"), 600}}
            << true << "a2" << "" << qint64(600 * 1000);
        QTest::newRow("no user: nothing written")
            << QJsonObject {{QStringLiteral("access_token"), QStringLiteral("a2")}, {QStringLiteral("refresh_token"), QStringLiteral("r2")}}
            << false << "old-access" << "old-refresh" << qint64(-1);
    }
    void writesTheTokensOfTheAnswer()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, signedIn);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(qint64, lifetimeMs);
        fx_->storeTokens(QStringLiteral("old-access"), QStringLiteral("old-refresh"), 5 * 1000);
        const QString olderExpiry = *fx_->stored(emailTestKey(AuthService::kTokenExpiresAtKey));
        fx_->service.route("POST", "/auth/login", [answer](const StandInRequest&, StandInReply& reply) { reply.sendJson(answer); });

        const auto end = fx_->run(signInCapture(AuthService::instance().signInWithEmail(QStringLiteral("a@b.c"), QStringLiteral("pw"))));
        QCOMPARE(end.value.has_value(), signedIn);
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kAccessTokenKey)), access);
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kRefreshTokenKey)).value_or(QString()), refresh);
        const QString expiry = *fx_->stored(emailTestKey(AuthService::kTokenExpiresAtKey));
        QCOMPARE(expiry, lifetimeMs < 0 ? olderExpiry : QString::number(fx_->nowMs() + lifetimeMs));
        if (!signedIn)
            QVERIFY(!AuthService::instance().currentUser());
    }

    // A refusal reaches the page with its status and the server's words; an unreachable host is told
    // apart as a network error. Neither shows the general toast: the page words it.
    void passesRefusalsAndNetworkFailuresOn()
    {
        AuthService& auth = AuthService::instance();
        const auto refused = fx_->run(signInCapture(auth.signInWithEmail(QLatin1String(kSignInDemoEmail), QStringLiteral("wrong"))));
        QCOMPARE(refused.thrown, QStringLiteral("HttpFailure"));
        const AuthOutcome words = AuthOutcome::fromHttpException(*refused.failure);
        QCOMPARE(words.statusCode, 401);
        QCOMPARE(words.message, QStringLiteral("Invalid email or password"));
        QVERIFY(!words.networkError);
        QVERIFY(!auth.currentUser());
        QVERIFY(!fx_->stored(emailTestKey(AuthService::kAccessTokenKey)));

        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, ApiSessionFixture::deadAddress());
        const auto offline = fx_->run(signInCapture(auth.signInWithEmail(QLatin1String(kSignInDemoEmail), QLatin1String(kSignInDemoPassword))));
        QCOMPARE(offline.thrown, QStringLiteral("HttpFailure"));
        const AuthOutcome unreachable = AuthOutcome::fromHttpException(*offline.failure);
        QVERIFY(unreachable.networkError);
        QCOMPARE(unreachable.statusCode, 0);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    // The outcome of the password calls: success with the body, or the status and the server's message
    // read from `message`, else `error`, trimmed; a blank `message` hides `error`.
    void wordsPasswordResetOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message"); // "-": none

        QTest::newRow("accepted") << 200 << QJsonObject {{QStringLiteral("sent"), true}} << true << "-";
        QTest::newRow("message trimmed") << 404 << QJsonObject {{QStringLiteral("message"), QStringLiteral("  No such account ")}} << false
                                         << "No such account";
        QTest::newRow("error alone") << 429 << QJsonObject {{QStringLiteral("error"), QStringLiteral(" Too many tries ")}} << false
                                     << "Too many tries";
        QTest::newRow("blank message hides error")
            << 400 << QJsonObject {{QStringLiteral("message"), QStringLiteral("  ")}, {QStringLiteral("error"), QStringLiteral("bad")}} << false << "-";
        QTest::newRow("message not a text") << 400 << QJsonObject {{QStringLiteral("message"), 5}} << false << "-";
    }
    void wordsPasswordResetOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        fx_->service.route("POST", "/auth/reset-password/request", [status, body](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(body, status);
        });
        const AuthOutcome outcome = fx_->run(AuthService::instance().requestPasswordReset(QStringLiteral("a@b.c")));
        QCOMPARE(outcome.success, success);
        QCOMPARE(outcome.statusCode, success ? 200 : status);
        QCOMPARE(outcome.message.value_or(QStringLiteral("-")), message);
        QVERIFY(!outcome.networkError);
        if (success)
            QCOMPARE(*outcome.data, body);
    }

    void resetRequestWithoutAnAnswerIsANetworkError()
    {
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, ApiSessionFixture::deadAddress());
        const AuthOutcome outcome = fx_->run(AuthService::instance().requestPasswordReset(QStringLiteral("a@b.c")));
        QVERIFY(!outcome.success);
        QVERIFY(outcome.networkError);
        QCOMPARE(outcome.statusCode, 0);
    }

    // The e-mail code of a temporary account: tokens stored, the temporary state dropped; an answer
    // whose user has no e-mail leaves the current user alone.
    void completesATemporaryAccountWithTheEmailCode()
    {
        AuthService& auth = AuthService::instance();
        auth.temporaryUserState = QStringLiteral("state-1");
        fx_->service.route("POST", "/oauth/verify-email", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("verificationKey"), QStringLiteral("vk")}, {QStringLiteral("message"), QStringLiteral("sent")}});
        });
        fx_->service.route("POST", "/oauth/verify-otp", [](const StandInRequest& request, StandInReply& reply) {
            if (request.json().toObject().value(QLatin1String("otp")).toString() != QLatin1String("123456")) {
                reply.sendError(400, QStringLiteral("Wrong code"));
                return;
            }
            reply.sendJson(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("a3")},
                                        {QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), QStringLiteral("u3")}}}});
        });

        const AuthOutcome started = fx_->run(auth.initiateEmailVerification(QStringLiteral("a@b.c"), *auth.temporaryUserState));
        QVERIFY(started.success);
        QCOMPARE(started.data->value(QLatin1String("verificationKey")).toString(), QStringLiteral("vk"));
        QCOMPARE(fx_->service.lastRequest("POST", "/oauth/verify-email")->json().toObject().value(QLatin1String("stateKey")).toString(),
                 QStringLiteral("state-1"));

        QVERIFY(!fx_->run(auth.verifyOTPAndCreateAccount(QStringLiteral("000000"), QStringLiteral("state-1"), QStringLiteral("vk"))));
        QCOMPARE(auth.temporaryUserState, QStringLiteral("state-1"));

        QVERIFY(fx_->run(auth.verifyOTPAndCreateAccount(QStringLiteral("123456"), QStringLiteral("state-1"), QStringLiteral("vk"))));
        QVERIFY(!auth.temporaryUserState);
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kAccessTokenKey)), QStringLiteral("a3"));
        QCOMPARE(fx_->stored(emailTestKey(AuthService::kTokenExpiresAtKey)), QString::number(fx_->nowMs() + 86400LL * 1000));
        QVERIFY(!auth.currentUser());
    }

    // The deletion calls read the status record under `data`, pass refusals on and show no toast.
    void accountDeletionCallsReadTheRecordAndPassErrorsOn()
    {
        fx_->service.route("POST", "/auth/delete-account/confirm", [](const StandInRequest& request, StandInReply& reply) {
            if (request.json().toObject().value(QLatin1String("token")).toString() != QLatin1String("111111")) {
                reply.sendError(400, QStringLiteral("Invalid code"));
                return;
            }
            reply.sendData(QJsonObject {{QStringLiteral("status"), QStringLiteral("REQUESTED")},
                                        {QStringLiteral("skipExport"), request.json().toObject().value(QLatin1String("skipExport"))},
                                        {QStringLiteral("eraseAfter"), QStringLiteral("2030-01-02T03:04:05Z")},
                                        {QStringLiteral("canCancel"), true},
                                        {QStringLiteral("canDownload"), QStringLiteral("true")}});
        });
        AuthService& auth = AuthService::instance();
        const auto record = fx_->run(auth.confirmAccountDeletion(QStringLiteral("111111"), false));
        QVERIFY(record);
        QCOMPARE(record->status, QStringLiteral("REQUESTED"));
        QVERIFY(record->isBuilding());
        QVERIFY(record->canCancel);
        QVERIFY(!record->canDownload);
        QCOMPARE(record->eraseAfter, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), Qt::UTC));
        QCOMPARE(fx_->service.lastRequest("POST", "/auth/delete-account/confirm")->header("Content-Type"),
                 QByteArray("application/json"));

        const auto refused = fx_->run(signInCapture(auth.confirmAccountDeletion(QStringLiteral("999999"), true)));
        QCOMPARE(refused.thrown, QStringLiteral("HttpFailure"));
        QCOMPARE(refused.failure->status(), 400);
        QVERIFY(fx_->sink.notices.isEmpty());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(EmailSignInTest)
#include "email_sign_in_test.moc"
