#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

void quickAnswerRefresh(StandInService& service, const QString& rotated)
{
    service.route("POST", "/auth/refresh", [rotated](const StandInRequest&, StandInReply& reply) {
        QJsonObject tokens {{QStringLiteral("access_token"), QStringLiteral("a2")}, {QStringLiteral("expires_in"), 3600}};
        if (!rotated.isEmpty())
            tokens.insert(QStringLiteral("refresh_token"), rotated);
        reply.sendJson(tokens);
    });
}

void quickAnswerProfile(StandInService& service, bool ok)
{
    service.route("GET", "/user/profile", [ok](const StandInRequest&, StandInReply& reply) {
        if (ok)
            reply.sendJson(QJsonObject {{QStringLiteral("user"),
                                         QJsonObject {{QStringLiteral("id"), QStringLiteral("u1")},
                                                      {QStringLiteral("email"), QStringLiteral("u1@example.com")}}}});
        else
            reply.sendError(500, QStringLiteral("profile down"));
    });
}

} // namespace

class QuickSignInTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    void storeWritesReadsAndDeletesTheEntry()
    {
        QuickSignInStore& store = AuthService::instance().quickSignInStore();
        QCOMPARE(fx_->run(store.read()).result, QuickSignInReadResult::absent);
        QVERIFY(!fx_->run(store.hasEntry()));

        fx_->run(store.write(QStringLiteral("Ada"), QStringLiteral("r1"), QStringLiteral("u1")));
        const QuickSignInReadOutcome read = fx_->run(store.read());
        QCOMPARE(read.result, QuickSignInReadResult::success);
        QCOMPARE(read.refreshToken, QStringLiteral("r1"));
        QVERIFY(fx_->run(AuthService::instance().hasQuickSignInEntry()));
        QCOMPARE(fx_->run(AuthService::instance().quickSignInDisplayName()), QStringLiteral("Ada"));
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kUserIdKey)), QStringLiteral("u1"));

        QVERIFY(fx_->run(store.writeRotatedToken(QStringLiteral("r2"))));
        QCOMPARE(fx_->run(store.read()).refreshToken, QStringLiteral("r2"));

        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kTokenCipherKey), QStringLiteral("legacy"));
        fx_->run(AuthService::instance().deleteQuickSignInEntry());
        for (const char* key : {QuickSignInStore::kRefreshTokenKey, QuickSignInStore::kDisplayKey,
                                QuickSignInStore::kUserIdKey, QuickSignInStore::kTokenCipherKey})
            QVERIFY2(!fx_->stored(QString::fromLatin1(key)), key);
        QVERIFY(!fx_->run(store.hasEntry()));
    }

    void restoreTurnsTheTokenIntoASession()
    {
        quickAnswerRefresh(fx_->service, QStringLiteral("r2"));
        quickAnswerProfile(fx_->service, true);
        fx_->run(AuthService::instance().quickSignInStore().write(QStringLiteral("Ada"), QStringLiteral("r1")));

        QCOMPARE(fx_->run(AuthService::instance().restoreQuickSignIn()), QuickSignInRestoreResult::success);

        QCOMPARE(fx_->service.lastRequest("POST", QStringLiteral("/auth/refresh"))->json().toObject().value(QStringLiteral("refresh_token")).toString(),
                 QStringLiteral("r1"));
        QCOMPARE(AuthService::instance().currentUser()->id, QStringLiteral("u1"));
        QCOMPARE(fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)), QStringLiteral("a2"));
        // The rotated token replaces the kept one, so the entry stays usable.
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)), QStringLiteral("r2"));
    }

    void restoreWhoseProfileFailsKeepsTheRotatedEntry()
    {
        quickAnswerRefresh(fx_->service, QStringLiteral("r2"));
        quickAnswerProfile(fx_->service, false);
        fx_->run(AuthService::instance().quickSignInStore().write(QStringLiteral("Ada"), QStringLiteral("r1")));
        QCOMPARE(fx_->run(AuthService::instance().restoreQuickSignIn()), QuickSignInRestoreResult::expired);
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)), QStringLiteral("r2"));
        QVERIFY(!AuthService::instance().currentUser());
    }

    void restoreRejectedByTheServerExpiresAndDeletes()
    {
        fx_->service.route("POST", "/auth/refresh", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(401, QStringLiteral("invalid refresh token"));
        });
        fx_->run(AuthService::instance().quickSignInStore().write(QStringLiteral("Ada"), QStringLiteral("r1")));
        QCOMPARE(fx_->run(AuthService::instance().restoreQuickSignIn()), QuickSignInRestoreResult::expired);
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)));
        QVERIFY(!fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)));
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kRefreshTokenKey)));
    }

    // No answer at all says nothing about the token: the entry stays for the next try.
    void restoreWithoutConnectionKeepsTheEntry()
    {
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, ApiSessionFixture::deadAddress());
        fx_->run(AuthService::instance().quickSignInStore().write(QStringLiteral("Ada"), QStringLiteral("r1")));
        QCOMPARE(fx_->run(AuthService::instance().restoreQuickSignIn()), QuickSignInRestoreResult::noConnection);
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey)), QStringLiteral("r1"));
        QCOMPARE(fx_->stored(QString::fromLatin1(QuickSignInStore::kDisplayKey)), QStringLiteral("Ada"));
        QVERIFY(!fx_->stored(QString::fromLatin1(AuthService::kRefreshTokenKey)));
        QVERIFY(!AuthService::instance().currentUser());
    }

    // A name without a token: the button is offered, the restore finds nothing and cleans up.
    void entryWithoutTokenExpires()
    {
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kDisplayKey), QStringLiteral("Ada"));
        QVERIFY(fx_->run(AuthService::instance().hasQuickSignInEntry()));
        QCOMPARE(fx_->run(AuthService::instance().restoreQuickSignIn()), QuickSignInRestoreResult::expired);
        QVERIFY(!fx_->run(AuthService::instance().hasQuickSignInEntry()));
        QVERIFY(fx_->service.requestsTo("POST", QStringLiteral("/auth/refresh")).isEmpty());
    }

    void revokeRemovesTheEntryAndRevokesItsToken_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("access");
        QTest::addColumn<int>("requests");
        QTest::newRow("token, signed out") << QStringLiteral("r1") << QString() << 1;
        QTest::newRow("token, with access token") << QStringLiteral("r1") << QStringLiteral("a1") << 1;
        QTest::newRow("name only") << QString() << QString() << 0;
    }
    void revokeRemovesTheEntryAndRevokesItsToken()
    {
        QFETCH(QString, kept);
        QFETCH(QString, access);
        QFETCH(int, requests);
        fx_->service.route("POST", "/auth/logout", [](const StandInRequest&, StandInReply& reply) { reply.sendData({}); });
        fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kDisplayKey), QStringLiteral("Ada"));
        if (!kept.isEmpty())
            fx_->writeSecure(QString::fromLatin1(QuickSignInStore::kRefreshTokenKey), kept);
        if (!access.isEmpty())
            fx_->writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), access);

        QVERIFY(fx_->run(AuthService::instance().revokeQuickSignIn()));

        QVERIFY(!fx_->run(AuthService::instance().hasQuickSignInEntry()));
        const auto logouts = fx_->service.requestsTo("POST", QStringLiteral("/auth/logout"));
        QCOMPARE(int(logouts.size()), requests);
        if (requests) {
            QCOMPARE(logouts[0].body, QByteArray("{\"refresh_token\":\"r1\",\"logout_all\":false}"));
            QCOMPARE(logouts[0].header("authorization"), access.isEmpty() ? QByteArray() : QByteArray("Bearer ") + access.toUtf8());
        }
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(QuickSignInTest)

#include "quick_sign_in_test.moc"
