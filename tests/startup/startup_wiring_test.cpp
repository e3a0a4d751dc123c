#include "api_session_fixture.h"
#include "config/team_context_seam.h"
#include "root_view.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/file_logger.h"
#include "services/secure_storage.h"
#include "sign_in_reset.h"
#include "startup/startup_notices.h"
#include "startup/startup_sequence.h"
#include "startup/startup_services.h"
#include "services/connections/vendor_accounts_service.h"
#include "view_models/interrupts/pending_approval_run.h"
#include "test_registry.h"
#include "theme/active_theme.h"
#include "toolkit/image_loader.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "theme/toast.h"
#include "toolkit/preferences.h"
#include "toolkit/router.h"
#include "toolkit/widgets/router_view.h"
#include "utils/operator_zone.h"
#include "widget_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

QJsonObject wiringTestSession(const QString& leader = {})
{
    QJsonObject session {{QStringLiteral("userId"), QStringLiteral("u1")},
                         {QStringLiteral("hasOwnWorkspace"), true},
                         {QStringLiteral("ownWorkspace"), QJsonObject {{QStringLiteral("onboardingComplete"), true}}},
                         {QStringLiteral("timezone"), QStringLiteral("Europe/London")},
                         {QStringLiteral("timezoneSet"), true}};
    if (!leader.isEmpty())
        session.insert(QStringLiteral("teamMemberships"),
                       QJsonArray {QJsonObject {{QStringLiteral("leaderId"), leader},
                                                {QStringLiteral("leaderName"), QStringLiteral("Lee")},
                                                {QStringLiteral("permissions"), QJsonObject {{QStringLiteral("task_view"), true}}}}});
    return session;
}

} // namespace

// The application's own start-up services against the stand-in service: the restore, the router's first
// location, the team context and the notices that wait for the root view.
class StartupWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        resetSignInState();
        TeamContextSeam::resetForTesting();
        StartupNotices::resetForTesting();
        fx_ = std::make_unique<ApiSessionFixture>();
        saved_ = StartupServices::current();
        StartupServices::current() = StartupServices::standard();
        StartupServices::current().checkForUpdate = nullptr; // no manifest here
    }
    void cleanup()
    {
        window_.reset();
        resetToastQueue();
        StartupServices::current() = saved_;
        OperatorZone::instance().setProfileReader({});
        OperatorZone::instance().reset();
        FileLogger::setUploadSender({});
        FileLogger::setUploadBaseUrl({});
        FileLogger::setDeviceIdProvider({});
        fx_.reset();
        TeamContextSeam::resetForTesting();
        StartupNotices::resetForTesting();
        resetSignInState();
        ActiveTheme::instance().setDark(false, false);
    }

    // Stored tokens and user, and a server that knows the session: signed in on the home location.
    void storedSessionStartsSignedInAtHome()
    {
        fx_->service.routeData("GET", "/auth/me", wiringTestSession());
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        storeUser();
        start();
        QVERIFY(AuthState::instance().isAuthenticated());
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/dashboard"));
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/auth/me"))->header("authorization"),
                 QByteArrayLiteral("Bearer t1"));
        QCOMPARE(OperatorZone::instance().zoneName(), QStringLiteral("Europe/London"));
        shots(QStringLiteral("startup-signed-in"));
    }

    // What one user saw does not outlive the session: signing out empties the shared picture caches, the
    // vendor catalogue and the transcript's runs of pending approvals.
    void signOutForgetsWhatTheUserSaw()
    {
        QImage served(16, 16, QImage::Format_RGB32);
        served.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(served.save(&buffer, "PNG"));
        fx_->service.routeData("GET", "/auth/me", wiringTestSession());
        fx_->service.route("POST", "/auth/logout", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject {}); });
        fx_->service.route("GET", "/avatars/:name", [png](const StandInRequest&, StandInReply& reply) { reply.send(200, png, "image/png"); });
        fx_->service.routeData("GET", "/connections/vendor-accounts", QJsonObject { { "vendors", QJsonArray { QJsonObject { { "key", "meta" } } } } });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        storeUser();
        start();
        const QUrl avatar = fx_->service.url("/avatars/u1.png");
        const QUrl tile = fx_->service.url("/avatars/tile.png");
        bool loaded = false;
        ImageLoader::instance().load(avatar, this, [&loaded](const ImageLoadResult& result) { loaded = result.ok(); });
        ElegantTilePictures::load(tile, this, {});
        QTRY_VERIFY(loaded);
        QTRY_VERIFY(ElegantTilePictures::cached(tile).has_value());
        fx_->run(VendorAccountsService::fetchVendorList());
        QVERIFY(VendorAccountsService::lastFetched().has_value());
        Message member;
        member.id = QStringLiteral("m1");
        const std::shared_ptr<PendingApprovalRun> run = PendingApprovalRunMemory::shared().runFor({ member });
        QCOMPARE(PendingApprovalRunMemory::shared().runFor({ member }), run);

        QVERIFY(fx_->run(AuthService::instance().signOut(QStringLiteral("test"))));
        QVERIFY(!ImageLoader::instance().cached(avatar).has_value());
        QVERIFY(!ImageLoader::instance().cached(tile).has_value());
        QVERIFY(!ElegantTilePictures::cached(tile).has_value());
        QVERIFY(!VendorAccountsService::lastFetched().has_value());
        QVERIFY(PendingApprovalRunMemory::shared().runFor({ member }) != run);
    }

    void noTokensStartsOnTheSignInPage()
    {
        fx_->service.routeData("GET", "/auth/me", wiringTestSession());
        start();
        QVERIFY(!AuthState::instance().isAuthenticated());
        QCOMPARE(router()->location().value(), QStringLiteral("/login"));
        QVERIFY(fx_->service.requestsTo("GET", QStringLiteral("/auth/me")).isEmpty());
        shots(QStringLiteral("startup-signed-out"));
    }

    // A member working for their saved leader: the router's guard reads that team from the session.
    void teamContextFollowsTheSession()
    {
        fx_->service.routeData("GET", "/auth/me", wiringTestSession(QStringLiteral("L1")));
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        storeUser();
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), QStringLiteral("L1"));
        start();
        const CurrentTeam team = TeamContextSeam::currentTeam();
        QVERIFY(team);
        QCOMPARE(team->leaderName, QStringLiteral("Lee"));
        QVERIFY(team->permissions->hasPermission(QStringLiteral("task_view")));
        QCOMPARE(team->permissions->grantedKeys(), QStringList {QStringLiteral("task_view")});

        router()->go(QStringLiteral("/tasks"));
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/tasks"));
        router()->go(QStringLiteral("/calendar"));
        QTRY_COMPARE(router()->location().value(), QStringLiteral("/dashboard"));
    }

    // The store says it keeps secrets in memory before anything is on screen: the user is told once the
    // root view is there, and only once.
    void missingSecureStoreIsToldOnceTheRootViewIsUp()
    {
        StartupNotices::watchSecureStore(SerializedSecureStorage::instance());
        emit SerializedSecureStorage::instance().storeUnavailable(QStringLiteral("no secret service"));
        start();
        QTRY_COMPARE(ToastQueue::instance().items().size(), qsizetype(1));
        QCOMPARE(ToastQueue::instance().items().first()->title, QString::fromLatin1(StartupNotices::kNoSecureStoreTitle));
        emit SerializedSecureStorage::instance().storeUnavailable(QStringLiteral("again"));
        StartupNotices::showPending();
        QCOMPARE(ToastQueue::instance().items().size(), qsizetype(1));
    }

    // The log upload goes through the shared client: the signed-in user's token and a multipart form.
    void logUploadCarriesTheSession()
    {
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        fx_->writeSecure(QStringLiteral("user_id"), QStringLiteral("u1"));
        fx_->service.route("POST", "/upload/system-logs", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {});
        });
        FileLogger::setUploadBaseUrl(fx_->service.url().toString());
        FileLogger::setDeviceIdProvider([](QString*) { return std::optional<QString>(QStringLiteral("device-1")); });
        QCoro::waitFor(StartupServices::current().initHttpClient());
        FileLogger::log(QStringLiteral("[TEST] one line"));
        const LogUploadOutcome outcome = QCoro::waitFor(FileLogger::uploadLogFileToBackend());
        const auto sent = fx_->service.lastRequest("POST");
        QVERIFY(sent);
        QVERIFY2(outcome.ok, qPrintable(outcome.error + QStringLiteral(" ") + sent->path));
        QCOMPARE(sent->header("authorization"), QByteArrayLiteral("Bearer t1"));
        QVERIFY(sent->header("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(sent->body.contains("name=\"logType\"\r\n\r\ndebug\r\n"));
        QVERIFY(sent->body.contains("[TEST] one line"));
    }

private:
    void storeUser()
    {
        Preferences::instance().setBool(QString::fromLatin1(AuthService::kSecureStoreMigrationKey), true);
        Preferences::instance().setString(QStringLiteral("user_data"),
                                          QStringLiteral("{\"id\":\"u1\",\"email\":\"u1@example.com\",\"name\":\"Ada\"}"));
    }

    // Runs the start-up sequence as the program does, building the root view in a window 1000 wide.
    void start()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 700);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* target = window_.get();
        QCoro::waitFor(StartupSequence::run(StartupServices::current(), nullptr, &fx_->clock, [target] {
            target->layout()->addWidget(new RootView(target));
        }));
        QVERIFY(testing_kit::showAt(window_.get(), QSize(1000, 700)));
        QVERIFY(RootView::current());
        RootView::current()->routerView()->setTransitionDuration(0);
    }

    Router* router() const { return RootView::current()->router(); }

    void shots(const QString& name)
    {
        for (const bool dark : {false, true}) {
            ActiveTheme::instance().setDark(dark, false);
            QCoreApplication::processEvents();
            testing_kit::saveShot(window_.get(), name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QWidget> window_;
    StartupServices saved_;
};

QUENBY_TEST(StartupWiringTest)

#include "startup_wiring_test.moc"
