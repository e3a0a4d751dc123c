#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/http/http_failure.h"
#include "services/user_service.h"
#include "toolkit/preferences.h"
#include "utils/operator_zone.h"

#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

QJsonObject profileTestBody(const QString& zone, bool zoneSet)
{
    return QJsonObject {{QStringLiteral("id"), QStringLiteral("u1")},
                        {QStringLiteral("timezone"), zone},
                        {QStringLiteral("timezoneSet"), zoneSet}};
}

// Runs the read to its end; a failure comes back as its text (waitFor would hang on a throwing task).
struct ProfileTestRead {
    std::optional<QJsonObject> body;
    QString failure;
};

QCoro::Task<ProfileTestRead> profileTestRead(bool forceRefresh, bool quiet)
{
    ProfileTestRead read;
    try {
        read.body = co_await UserService::fetchUserProfile(forceRefresh, quiet);
    } catch (const HttpFailure& failure) {
        read.failure = QString::fromUtf8(failure.what());
    }
    co_return read;
}

// Runs a save to its end; a failure comes back as its status (0 when nothing failed).
template <typename Save>
QCoro::Task<int> profileTestSave(Save save)
{
    try {
        co_await save();
    } catch (const HttpFailure& failure) {
        co_return failure.status();
    }
    co_return 0;
}

} // namespace

class UserProfileTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 24 * 3600 * 1000LL);
    }
    void cleanup()
    {
        OperatorZone::instance().setProfileReader({});
        OperatorZone::instance().reset();
        fx_.reset();
    }

    // Within two hours the cached answer comes at once and the request still refreshes it; a forced read
    // and a read of an entry older than two hours wait for the server's answer.
    void readsThroughTheTwoHourCache()
    {
        QString zone = QStringLiteral("Asia/Dubai");
        fx_->service.route("GET", "/user/profile", [&zone](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(profileTestBody(zone, true));
        });
        const auto requests = [this] { return fx_->service.requestsTo("GET", QStringLiteral("/user/profile")).size(); };

        ProfileTestRead first = QCoro::waitFor(profileTestRead(false, false));
        QCOMPARE(first.body->value(QStringLiteral("timezone")).toString(), zone);
        QCOMPARE(requests(), 1);

        zone = QStringLiteral("Asia/Kolkata");
        ProfileTestRead cached = QCoro::waitFor(profileTestRead(false, false));
        QCOMPARE(cached.body->value(QStringLiteral("timezone")).toString(), QStringLiteral("Asia/Dubai"));
        QTRY_COMPARE(requests(), 2); // the background refresh
        QTRY_VERIFY(Preferences::instance().string(QStringLiteral("profile_data")).value_or(QString()).contains(zone));
        QCOMPARE(QCoro::waitFor(profileTestRead(false, false)).body->value(QStringLiteral("timezone")).toString(), zone);
        QTRY_COMPARE(requests(), 3);

        zone = QStringLiteral("Europe/Paris");
        const int before = requests();
        ProfileTestRead forced = QCoro::waitFor(profileTestRead(true, false));
        QCOMPARE(forced.body->value(QStringLiteral("timezone")).toString(), zone);
        QCOMPARE(requests(), before + 1);

        zone = QStringLiteral("America/Lima");
        fx_->clock.advance(7200 * 1000);
        ProfileTestRead old = QCoro::waitFor(profileTestRead(false, false));
        QCOMPARE(old.body->value(QStringLiteral("timezone")).toString(), zone);
    }

    // A failed request the caller waits for is passed on; a quiet one shows no toast.
    void failuresArePassedOnAndQuietReadsShowNoToast_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("quiet") << true;
        QTest::newRow("not quiet") << false;
    }
    void failuresArePassedOnAndQuietReadsShowNoToast()
    {
        QFETCH(bool, quiet);
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("boom"));
        });
        const ProfileTestRead read = QCoro::waitFor(profileTestRead(false, quiet));
        QVERIFY(!read.body);
        QCOMPARE(read.failure, QStringLiteral("HTTP 500 on GET /user/profile"));
        QCoreApplication::processEvents();
        QCOMPARE(fx_->sink.notices.isEmpty(), quiet);
        // Nothing was cached: the next read asks again.
        QCoro::waitFor(profileTestRead(false, true));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/user/profile")).size(), 2);
    }

    // The setters' saves go through the service: what is sent, the refile note read from the body or its
    // envelope, and failures passed on quietly (the setters word them).
    void profileSettingsAreSavedThroughTheService()
    {
        QJsonObject zoneAnswer { { "data", QJsonObject { { "ledgerRefileNote", "  Moved 2 entries.  " } } } };
        int status = 200;
        fx_->service.route("PUT", "/user/profile", [&](const StandInRequest&, StandInReply& reply) {
            if (status == 200)
                reply.sendJson(zoneAnswer);
            else
                reply.sendError(status, QStringLiteral("no"));
        });
        fx_->service.route("PUT", "/user/profile/default-currency", [&](const StandInRequest&, StandInReply& reply) {
            if (status == 200)
                reply.sendJson(QJsonObject { { "status", "success" } });
            else
                reply.sendError(status, QStringLiteral("no"));
        });

        std::optional<QString> note;
        QCOMPARE(QCoro::waitFor(profileTestSave([&]() -> QCoro::Task<void> {
                     note = co_await UserService::saveTimezone(QStringLiteral("Asia/Dubai"));
                 })),
                 0);
        QCOMPARE(note, QStringLiteral("Moved 2 entries."));
        auto sent = fx_->service.lastRequest("PUT", QStringLiteral("/user/profile"));
        QCOMPARE(sent->json().toObject(), (QJsonObject { { "timezone", "Asia/Dubai" } }));
        QCOMPARE(sent->header("authorization"), QByteArrayLiteral("Bearer t1"));

        zoneAnswer = QJsonObject { { "ledgerRefileNote", "   " } };
        QCOMPARE(QCoro::waitFor(profileTestSave([&]() -> QCoro::Task<void> {
                     note = co_await UserService::saveTimezone(QStringLiteral("UTC"));
                 })),
                 0);
        QVERIFY(!note);

        QCOMPARE(QCoro::waitFor(profileTestSave([] { return UserService::saveDefaultCurrency(QStringLiteral("AED")); })), 0);
        sent = fx_->service.lastRequest("PUT", QStringLiteral("/user/profile/default-currency"));
        QCOMPARE(sent->json().toObject(), (QJsonObject { { "currency", "AED" } }));

        status = 422;
        QCOMPARE(QCoro::waitFor(profileTestSave([] { return UserService::saveTimezone(QStringLiteral("Asia/Kolkata")); })), 422);
        QCOMPARE(QCoro::waitFor(profileTestSave([] { return UserService::saveDefaultCurrency(QStringLiteral("INR")); })), 422);
        QCoreApplication::processEvents();
        QVERIFY(fx_->sink.notices.isEmpty());
    }

    void aBodyThatIsNoMapGivesNoProfile()
    {
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.send(200, QByteArrayLiteral("[1,2]"), QByteArrayLiteral("application/json"));
        });
        const ProfileTestRead read = QCoro::waitFor(profileTestRead(false, false));
        QVERIFY(read.failure.isEmpty());
        QVERIFY(!read.body);
    }

    // The operator zone reads the profile through the real session and HTTP client: the success envelope
    // and a bare body both work; a failed read leaves the zone unknown and the next read asks again.
    void operatorZoneReadsTheProfile()
    {
        bool failing = true;
        fx_->service.route("GET", "/user/profile", [&failing](const StandInRequest&, StandInReply& reply) {
            if (failing)
                reply.sendError(503, QStringLiteral("unavailable"));
            else
                reply.sendData(profileTestBody(QStringLiteral(" Asia/Kolkata "), true));
        });
        OperatorZone& zone = OperatorZone::instance();
        zone.reset();
        zone.setProfileReader(&UserService::readProfileForZone);

        QCoro::waitFor(zone.ensureRead());
        QVERIFY(!zone.isLoaded());
        QVERIFY(fx_->sink.notices.isEmpty()); // quiet
        const auto sent = fx_->service.lastRequest("GET", QStringLiteral("/user/profile"));
        QCOMPARE(sent->header("authorization"), QByteArrayLiteral("Bearer t1"));

        failing = false;
        QCoro::waitFor(zone.ensureRead());
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/user/profile")).size(), 2);
        QVERIFY(zone.isLoaded());
        QVERIFY(zone.isChosen());
        QCOMPARE(zone.zoneName(), QStringLiteral("Asia/Kolkata"));

        // Every read is fresh, even within the cache's two hours; a profile without a chosen zone is UTC.
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(profileTestBody(QStringLiteral("Asia/Tokyo"), false));
        });
        zone.reset();
        QCoro::waitFor(zone.ensureRead());
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/user/profile")).size(), 3);
        QCOMPARE(zone.zoneName(), QStringLiteral("UTC"));
        QVERIFY(!zone.isChosen());
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(UserProfileTest)

#include "user_profile_test.moc"
