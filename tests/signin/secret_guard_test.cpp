#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_demo.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/auth/browser_sign_in.h"
#include "services/console_log_service.h"
#include "services/file_logger.h"
#include "services/http/api_http_client.h"
#include "services/http/http_log_upload.h"
#include "signin_test_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// One secret per credential the sign-in, refresh and upload paths handle; each is unique enough that
// finding it anywhere means it leaked.
const QStringList& guardSecrets()
{
    static const QStringList secrets {
        QStringLiteral("Zq7-login-password"),     QStringLiteral("Zq7-login-access"),
        QStringLiteral("Zq7-login-refresh"),      QStringLiteral("Zq7-signup-verification-key"),
        QStringLiteral("Zq7-signup-otp"),         QStringLiteral("Zq7-signup-access"),
        QStringLiteral("Zq7-signup-refresh"),     QStringLiteral("Zq7-reset-token"),
        QStringLiteral("Zq7-reset-password"),     QStringLiteral("Zq7-current-password"),
        QStringLiteral("Zq7-new-password"),       QStringLiteral("Zq7-oauth-code"),
        QStringLiteral("Zq7-oauth-access"),       QStringLiteral("Zq7-oauth-refresh"),
        QStringLiteral("Zq7-refreshed-access"),   QStringLiteral("Zq7-refreshed-refresh"),
        QStringLiteral("Zq7-upload-access"),
    };
    return secrets;
}

QJsonObject guardUser()
{
    return QJsonObject {{QStringLiteral("id"), QLatin1String(kDemoUserId)}, {QStringLiteral("email"), QStringLiteral("guard@example.com")}};
}

QJsonObject guardTokens(const QString& prefix)
{
    return QJsonObject {{QStringLiteral("access_token"), QStringLiteral("Zq7-") + prefix + QStringLiteral("-access")},
                        {QStringLiteral("refresh_token"), QStringLiteral("Zq7-") + prefix + QStringLiteral("-refresh")},
                        {QStringLiteral("expires_in"), 3600},
                        {QStringLiteral("user"), guardUser()}};
}

// The secrets found in `text`, for the failure message.
QStringList guardFound(const QString& text)
{
    QStringList found;
    for (const QString& secret : guardSecrets())
        if (text.contains(secret))
            found.append(secret);
    return found;
}

} // namespace

// Credentials of every sign-in, refresh and upload path stay out of every file the program writes, the
// in-app console and the log upload: a guard over all of them at once.
class SecretGuardTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        started_ = QDateTime::currentDateTime().addSecs(-2);
        ConsoleLogService::instance().clear();
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::Auth);
        DesktopAuthTransport::resetForTest();
        DesktopAuthTransport::setWindowToFront([] {});
        DesktopAuthTransport::setBrowserOpener([this](const QUrl& address) {
            opened_.append(address);
            return true;
        });
    }
    void cleanup()
    {
        DesktopAuthTransport::resetForTest();
        AuthState::instance().setAuthenticated(false);
        FileLogger::setUploadSender({});
        FileLogger::setUploadBaseUrl({});
        FileLogger::setDeviceIdProvider({});
        fx_.reset();
    }

    void keepsEverySecretOutOfFilesConsoleAndUploads()
    {
        routeService();
        AuthService& auth = AuthService::instance();

        // Sign-in with e-mail and password, and a refused one that echoes what it was sent.
        auto signedIn = fx_->run(signInCapture(auth.signInWithEmail(QStringLiteral("guard@example.com"),
                                                                    QStringLiteral("Zq7-login-password"))));
        QVERIFY2(signedIn.value, qPrintable(signedIn.thrown + signedIn.description));
        fx_->run(signInCapture(auth.signInWithEmail(QStringLiteral("echo@example.com"), QStringLiteral("Zq7-login-password"))));

        // Sign-up: the verification key comes back, the code goes out, tokens come back.
        const AuthOutcome verification =
            fx_->run(auth.initiateEmailVerification(QStringLiteral("guard@example.com"), QStringLiteral("state-1")));
        QVERIFY(verification.success);
        QVERIFY(fx_->run(auth.verifyOTPAndCreateAccount(QStringLiteral("Zq7-signup-otp"), QStringLiteral("state-1"),
                                                        QStringLiteral("Zq7-signup-verification-key"))));

        // Password reset and change.
        fx_->run(auth.resetPassword(QStringLiteral("guard@example.com"), QStringLiteral("Zq7-reset-password"),
                                    QStringLiteral("Zq7-reset-token")));
        QVERIFY(fx_->run(auth.changePassword(QStringLiteral("Zq7-current-password"), QStringLiteral("Zq7-new-password"))));

        // Provider sign-in through the browser and the loopback listener.
        auto provider = signInCapture(auth.signInWithProvider(QStringLiteral("google-signin")));
        QTRY_COMPARE(opened_.size(), 1);
        QNetworkAccessManager browser;
        browser.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* visit = browser.get(QNetworkRequest(opened_.first()));
        QSignalSpy visited(visit, &QNetworkReply::finished);
        QVERIFY(visit->isFinished() || visited.wait(5000));
        visit->deleteLater();
        const auto providerEnd = fx_->run(std::move(provider));
        QVERIFY2(providerEnd.value && providerEnd.value->end == ProviderSignInEnd::signedIn,
                 qPrintable(providerEnd.thrown + providerEnd.description));
        QCOMPARE(fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)), QStringLiteral("Zq7-oauth-access"));

        // A 401 refreshes the session and the request is retried.
        QVERIFY(fx_->get(QStringLiteral("/items")).isSuccess());
        QCOMPARE(fx_->stored(QString::fromLatin1(AuthService::kAccessTokenKey)), QStringLiteral("Zq7-refreshed-access"));

        // The log upload, carrying its own token.
        fx_->writeSecure(QString::fromLatin1(AuthService::kAccessTokenKey), QStringLiteral("Zq7-upload-access"));
        FileLogger::setUploadSender(&sendLogUploadOverApi);
        FileLogger::setUploadBaseUrl(fx_->service.url().toString());
        FileLogger::setDeviceIdProvider([](QString*) { return std::optional<QString>(QStringLiteral("device-1")); });
        const LogUploadOutcome uploaded = fx_->run(FileLogger::uploadLogFileToBackend());
        QVERIFY2(uploaded.ok, qPrintable(uploaded.error));
        const auto upload = fx_->service.lastRequest("POST", QStringLiteral("/upload/system-logs"));
        QVERIFY(upload);
        QCOMPARE(upload->header("authorization"), QByteArray("Bearer Zq7-upload-access"));
        // The uploaded log covers every path above.
        for (const char* path : {"/auth/login", "/oauth/verify-otp", "/auth/reset-password/verify", "/auth/update-password",
                                 "/oauth/desktop-exchange", "/auth/refresh"})
            QVERIFY2(upload->body.contains(path), path);
        QVERIFY2(guardFound(QString::fromUtf8(upload->body)).isEmpty(),
                 qPrintable(guardFound(QString::fromUtf8(upload->body)).join(QLatin1Char(' '))));

        // The in-app console.
        QCoreApplication::processEvents();
        const QList<ConsoleLogEntry> console = ConsoleLogService::instance().logs();
        QVERIFY(!console.isEmpty());
        for (const ConsoleLogEntry& entry : console)
            QVERIFY2(guardFound(entry.message).isEmpty(), qPrintable(entry.message));

        // Every file written during the test: the test's folder (preferences, file log, upload copies)
        // and the application's own folders.
        QStringList roots {QFileInfo(FileLogger::getLogFilePath()).dir().absolutePath() + QStringLiteral("/..")};
        for (auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                              QStandardPaths::CacheLocation, QStandardPaths::AppConfigLocation})
            roots.append(QStandardPaths::writableLocation(location));
        int scanned = 0;
        for (const QString& root : roots) {
            QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QFileInfo file(files.next());
                if (file.lastModified() < started_ || file.size() > 64 * 1024 * 1024)
                    continue;
                QFile content(file.absoluteFilePath());
                if (!content.open(QIODevice::ReadOnly))
                    continue;
                ++scanned;
                const QStringList found = guardFound(QString::fromUtf8(content.readAll()));
                QVERIFY2(found.isEmpty(), qPrintable(file.absoluteFilePath() + QStringLiteral(": ") + found.join(QLatin1Char(' '))));
            }
        }
        QVERIFY(scanned >= 2);
    }

private:
    void routeService()
    {
        StandInService& service = fx_->service;
        service.route("POST", QStringLiteral("/auth/login"), [](const StandInRequest& request, StandInReply& reply) {
            const QJsonObject body = request.json().toObject();
            if (body.value(QLatin1String("email")).toString() != QLatin1String("guard@example.com")) {
                // A refusal that repeats the request, as careless servers do.
                reply.sendJson(QJsonObject {{QStringLiteral("message"), QStringLiteral("Invalid credentials")},
                                            {QStringLiteral("received"), body}},
                               401);
                return;
            }
            reply.sendJson(guardTokens(QStringLiteral("login")));
        });
        service.route("POST", QStringLiteral("/oauth/verify-email"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("verificationKey"), QStringLiteral("Zq7-signup-verification-key")},
                                        {QStringLiteral("message"), QStringLiteral("sent")}});
        });
        service.route("POST", QStringLiteral("/oauth/verify-otp"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(guardTokens(QStringLiteral("signup")));
        });
        service.route("POST", QStringLiteral("/auth/reset-password/verify"), [](const StandInRequest& request, StandInReply& reply) {
            // Refused, repeating the token it was sent.
            reply.sendJson(QJsonObject {{QStringLiteral("message"), QStringLiteral("Expired")},
                                        {QStringLiteral("token"), request.json().toObject().value(QLatin1String("token"))}},
                           400);
        });
        service.route("POST", QStringLiteral("/auth/update-password"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("ok"), true}});
        });
        service.route("GET", QStringLiteral("/oauth/:provider"), [](const StandInRequest& request, StandInReply& reply) {
            QUrl back(request.queryItem(QStringLiteral("successPath")));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("code"), QStringLiteral("Zq7-oauth-code"));
            query.addQueryItem(QStringLiteral("user"), QLatin1String(kDemoUserId));
            query.addQueryItem(QStringLiteral("state"), request.queryItem(QStringLiteral("state")));
            back.setQuery(query);
            reply.setHeader("Location", back.toEncoded());
            reply.send(302, {});
        });
        service.route("POST", QStringLiteral("/oauth/desktop-exchange"), [](const StandInRequest& request, StandInReply& reply) {
            if (request.json().toObject().value(QLatin1String("code")).toString() != QLatin1String("Zq7-oauth-code")) {
                reply.sendJson(QJsonObject {{QStringLiteral("error"), QStringLiteral("invalid_grant")}}, 400);
                return;
            }
            reply.sendJson(guardTokens(QStringLiteral("oauth")));
        });
        service.route("GET", QStringLiteral("/user/profile"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("user"), guardUser()}});
        });
        service.route("POST", QStringLiteral("/auth/refresh"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("Zq7-refreshed-access")},
                                        {QStringLiteral("refresh_token"), QStringLiteral("Zq7-refreshed-refresh")},
                                        {QStringLiteral("expires_in"), 3600}});
        });
        service.route("GET", QStringLiteral("/items"), [](const StandInRequest& request, StandInReply& reply) {
            if (request.header("authorization") == QByteArray("Bearer Zq7-refreshed-access"))
                reply.sendData(QJsonObject {{QStringLiteral("ok"), true}});
            else
                reply.sendError(401, QStringLiteral("Token expired"));
        });
        service.route("POST", QStringLiteral("/upload/system-logs"), [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("ok"), true}});
        });
    }

    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QUrl> opened_;
    QDateTime started_;
};

QUENBY_TEST(SecretGuardTest)

#include "secret_guard_test.moc"
