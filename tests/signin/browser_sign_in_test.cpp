#include "event_helpers.h"
#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_demo.h"
#include "seed_sign_in.h"
#include "services/auth/auth_service.h"
#include "services/auth/auth_state.h"
#include "services/auth/browser_sign_in.h"
#include "services/http/api_http_client.h"
#include "signin_test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

QString browserTestKey(const char* key)
{
    return QString::fromLatin1(key);
}

// What a browser got back from one request.
struct BrowserTestAnswer {
    int status = 0;
    QByteArray location;
    QByteArray cacheControl;
    QByteArray referrerPolicy;
};

// One request as a browser would send it, without following redirects.
BrowserTestAnswer browserTestFetch(QNetworkAccessManager& network, const QUrl& address, const QByteArray& method = "GET")
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network.sendCustomRequest(request, method);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(5000);
    BrowserTestAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = reply->rawHeader("location");
    answer.cacheControl = reply->rawHeader("cache-control");
    answer.referrerPolicy = reply->rawHeader("Referrer-Policy");
    reply->deleteLater();
    return answer;
}

QUrl browserTestWith(const QUrl& base, const QString& path, const QString& query)
{
    QUrl address(base);
    address.setPath(path);
    address.setQuery(query);
    return address;
}

QJsonObject browserTestProfile()
{
    return QJsonObject {{QStringLiteral("user"), QJsonObject {{QStringLiteral("id"), QLatin1String(kDemoUserId)},
                                                              {QStringLiteral("email"), QLatin1String(kSignInDemoEmail)}}}};
}

} // namespace

class BrowserSignInTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedLocalService(fx_->service, LocalHost::Auth);
        fx_->service.route("GET", "/user/profile", [](const StandInRequest&, StandInReply& reply) { reply.sendJson(browserTestProfile()); });
        DesktopAuthTransport::resetForTest();
        DesktopAuthTransport::setWindowToFront([this] { ++broughtToFront_; });
        DesktopAuthTransport::setBrowserOpener([this](const QUrl& address) {
            opened_.append(address);
            return true;
        });
        opened_.clear();
        broughtToFront_ = 0;
    }
    void cleanup()
    {
        DesktopAuthTransport::resetForTest();
        AuthState::instance().setAuthenticated(false);
        fx_.reset();
    }

    // A scripted browser goes to the provider's start page, which sends it back to the loopback
    // listener. Requests with a wrong state, on another path or with another method are turned away and
    // the wait goes on; the real callback is exchanged (with the verifier whose digest went out) for a
    // signed-in session.
    void callbackWithTheRightStateSignsIn()
    {
        AuthService& auth = AuthService::instance();
        std::function<void()> cancel;
        QList<bool> ended;
        auto running = signInCapture(auth.signInWithProvider(
            QStringLiteral("google-signin"), [&ended](bool timedOut) { ended.append(timedOut); },
            [&cancel](std::function<void()> c) { cancel = std::move(c); }));
        QTRY_COMPARE(opened_.size(), 1);
        QVERIFY(cancel);
        QCOMPARE(DesktopAuthTransport::lastDesktopMode(), DesktopAuthTransportMode::loopback);

        const QUrlQuery start(opened_.first());
        const QString state = start.queryItemValue(QStringLiteral("state"));
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$")).match(state).hasMatch());
        const QUrl loopback(start.queryItemValue(QStringLiteral("successPath"), QUrl::FullyDecoded));
        QCOMPARE(loopback.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(loopback.path(), QStringLiteral("/"));
        QCOMPARE(start.queryItemValue(QStringLiteral("failPath"), QUrl::FullyDecoded), loopback.toString());
        QCOMPARE(start.queryItemValue(QStringLiteral("tokenDelivery")), QStringLiteral("exchange"));
        QCOMPARE(start.queryItemValue(QStringLiteral("exchangeChallenge")).size(), 64);

        QNetworkAccessManager browser;
        const BrowserTestAnswer provider = browserTestFetch(browser, opened_.first());
        QCOMPARE(provider.status, 302);
        const QUrl callback(QString::fromUtf8(provider.location));
        const QString code = QUrlQuery(callback).queryItemValue(QStringLiteral("code"));
        QVERIFY(!code.isEmpty());

        const QList<std::pair<QByteArray, QUrl>> strays {
            {"GET", browserTestWith(loopback, QStringLiteral("/"), QStringLiteral("code=") + code + QStringLiteral("&state=wrong"))},
            {"GET", browserTestWith(loopback, QStringLiteral("/"), QStringLiteral("code=") + code)},
            {"GET", browserTestWith(loopback, QStringLiteral("/other"), QStringLiteral("code=") + code + QStringLiteral("&state=") + state)},
            {"POST", callback},
            {"PUT", callback},
        };
        for (const auto& [method, address] : strays) {
            QCOMPARE(browserTestFetch(browser, address, method).status, 404);
            QVERIFY(ended.isEmpty());
        }
        QVERIFY(!fx_->service.lastRequest("POST", "/oauth/desktop-exchange"));

        const BrowserTestAnswer answered = browserTestFetch(browser, callback);
        QCOMPARE(answered.status, 302);
        QCOMPARE(answered.location, DesktopAuthTransport::landingUrl().toUtf8());
        QCOMPARE(answered.cacheControl, QByteArray("no-store"));
        QCOMPARE(answered.referrerPolicy, QByteArray("no-referrer"));

        const auto end = fx_->run(std::move(running));
        QVERIFY2(end.value && end.value->end == ProviderSignInEnd::signedIn, qPrintable(end.thrown + end.description));
        QCOMPARE(ended, QList<bool> {false});
        QCOMPARE(broughtToFront_, 1);
        const QJsonObject exchange = fx_->service.lastRequest("POST", "/oauth/desktop-exchange")->json().toObject();
        QCOMPARE(exchange.value(QLatin1String("code")).toString(), code);
        QCOMPARE(fx_->stored(browserTestKey(AuthService::kAccessTokenKey)), QLatin1String(kSignInDemoAccessToken));
        QCOMPARE(fx_->stored(browserTestKey(AuthService::kRefreshTokenKey)), QLatin1String(kSignInDemoRefreshToken));
        QCOMPARE(fx_->stored(browserTestKey(AuthService::kTokenExpiresAtKey)),
                 QString::number(fx_->nowMs() + kSignInDemoExpiresIn * 1000));
        QCOMPARE(auth.currentUser()->id, QLatin1String(kDemoUserId));

        // The sign-in page ends every way the same: it reads the session, then marks the user signed in.
        const auto session = fx_->run(auth.fetchSessionContext());
        QVERIFY(session);
        QCOMPARE(fx_->service.lastRequest("GET", "/auth/me")->header("authorization"),
                 QByteArray("Bearer ") + kSignInDemoAccessToken);
        AuthState::instance().setAuthenticated(true);
        QVERIFY(AuthState::instance().isAuthenticated());
        // The listener is gone once the wait is over.
        QVERIFY(browserTestFetch(browser, callback).status != 302);
        QVERIFY(!fx_->service.lastRequest("POST", "/oauth/desktop-signin-report"));
    }

    // Callbacks that carry no code: checked for the provider's errors and the temporary account, the
    // browser sent to the landing page (with ?error=1 for an error), failures reported to the server.
    void callbackWithoutCodeEndsAsItSays_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("outcome"); // "true", "false" or the kind of exception
        QTest::addColumn<bool>("errorLanding");
        QTest::addColumn<QString>("report");  // reason sent to the server, "" for none

        QTest::newRow("X turned down") << "twitter" << "error=access_denied&status=error" << "declined" << true << "";
        QTest::newRow("google turned down") << "google-signin" << "error=access_denied&status=error" << "failed" << true
                                            << "callback_without_code";
        QTest::newRow("not provisioned") << "microsoft-signin" << "error=account_not_found" << "notProvisioned" << true << "";
        QTest::newRow("token without code") << "google-signin" << "access_token=leaked&user=u1" << "failed" << false
                                            << "callback_without_code";
        QTest::newRow("temporary account") << "twitter" << "isTemporary=true" << "emailStep" << false << "";
    }
    void callbackWithoutCodeEndsAsItSays()
    {
        QFETCH(QString, provider);
        QFETCH(QString, query);
        QFETCH(QString, outcome);
        QFETCH(bool, errorLanding);
        QFETCH(QString, report);
        AuthService& auth = AuthService::instance();
        auto running = signInCapture(auth.signInWithProvider(provider));
        QTRY_COMPARE(opened_.size(), 1);
        const QUrlQuery start(opened_.first());
        const QString state = start.queryItemValue(QStringLiteral("state"));
        const QUrl loopback(start.queryItemValue(QStringLiteral("successPath"), QUrl::FullyDecoded));

        QNetworkAccessManager browser;
        const BrowserTestAnswer answered =
            browserTestFetch(browser, browserTestWith(loopback, QStringLiteral("/"), query + QStringLiteral("&state=") + state));
        QCOMPARE(answered.status, 302);
        QCOMPARE(QString::fromUtf8(answered.location),
                 DesktopAuthTransport::landingUrl() + (errorLanding ? QStringLiteral("?error=1") : QString()));

        const auto end = fx_->run(std::move(running));
        QCOMPARE(end.value ? toWire(end.value->end) : end.thrown, outcome);
        if (outcome == QLatin1String("notProvisioned"))
            QCOMPARE(end.value->description, QString::fromUtf8(ProviderSignInResult::kNotProvisionedDescription));
        if (outcome == QLatin1String("emailStep"))
            QCOMPARE(auth.temporaryUserState, state);
        QVERIFY(!fx_->stored(browserTestKey(AuthService::kAccessTokenKey)));
        QVERIFY(!fx_->service.lastRequest("POST", "/oauth/desktop-exchange"));
        if (report.isEmpty()) {
            QVERIFY(testing_kit::drainEvents());

            QVERIFY(!fx_->service.lastRequest("POST", "/oauth/desktop-signin-report"));
            return;
        }
        QVERIFY(fx_->service.waitForRequest("POST", "/oauth/desktop-signin-report"));
        const auto sent = fx_->service.lastRequest("POST", "/oauth/desktop-signin-report");
        const QJsonObject body = sent->json().toObject();
        QCOMPARE(body.value(QLatin1String("reason")).toString(), report);
        QCOMPARE(body.value(QLatin1String("provider")).toString(), provider);
        QCOMPARE(body.value(QLatin1String("platform")).toString(), QStringLiteral("windows"));
        QVERIFY(!body.contains(QLatin1String("appVersion")) || body.value(QLatin1String("appVersion")).isString());
        // Names only, never values; no token on the report.
        QVERIFY(!sent->json().toObject().value(QLatin1String("callbackParams")).toArray().contains(QStringLiteral("leaked")));
        QVERIFY(sent->header("authorization").isEmpty());
    }

    // Cancelling the wait ends it as a cancel, without a report; running out of time reports and fails.
    void cancelAndTimeOutEndTheWait()
    {
        AuthService& auth = AuthService::instance();
        std::function<void()> cancel;
        QList<bool> ended;
        auto cancelled = signInCapture(auth.signInWithProvider(
            QStringLiteral("google-signin"), [&ended](bool timedOut) { ended.append(timedOut); },
            [&cancel](std::function<void()> c) { cancel = std::move(c); }));
        QTRY_VERIFY(cancel);
        cancel();
        // The user's cancel is an outcome: nothing is thrown and nothing is reported.
        const auto cancelledEnd = fx_->run(std::move(cancelled));
        QVERIFY2(cancelledEnd.thrown.isEmpty(), qPrintable(cancelledEnd.thrown + cancelledEnd.description));
        QCOMPARE(cancelledEnd.value->end, ProviderSignInEnd::waitCancelled);
        QVERIFY(cancelledEnd.value->cancelled() && !cancelledEnd.value->succeeded());
        QVERIFY(!fx_->service.lastRequest("POST", "/oauth/desktop-signin-report"));
        QCOMPARE(ended, QList<bool> {false});
        cancel(); // the listener is gone: nothing happens

        ended.clear();
        auto timed = signInCapture(auth.signInWithProvider(QStringLiteral("google-signin"),
                                                           [&ended](bool timedOut) { ended.append(timedOut); }));
        QTRY_COMPARE(opened_.size(), 2);
        fx_->clock.advance(LoopbackAuthListener::kDefaultTimeoutMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(ended.isEmpty());
        fx_->clock.advance(1);
        const auto end = fx_->run(std::move(timed));
        QVERIFY(end.value && end.value->end == ProviderSignInEnd::failed);
        QCOMPARE(ended, QList<bool> {true});
        QVERIFY(fx_->service.waitForRequest("POST", "/oauth/desktop-signin-report"));
        const QJsonObject body = fx_->service.lastRequest("POST", "/oauth/desktop-signin-report")->json().toObject();
        QCOMPARE(body.value(QLatin1String("reason")).toString(), QStringLiteral("no_callback"));
        QCOMPARE(body.value(QLatin1String("endReason")).toString(), QStringLiteral("timedOut"));
    }

    // When no browser opens, the in-app sign-in takes over; its landing must carry this attempt's state.
    // An access token alone is stored with its own expiry and the older refresh token goes.
    void fallsBackToTheInAppSignIn_data()
    {
        QTest::addColumn<QString>("landingQuery"); // "{state}" is replaced
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");

        QTest::newRow("pair") << "access_token=a9&refresh_token=r9&state={state}" << true << "a9" << "r9";
        QTest::newRow("access token alone") << "access_token=a9&state={state}" << true << "a9" << "";
        QTest::newRow("foreign state") << "access_token=a9&refresh_token=r9&state=forged" << false << "old-access" << "old-refresh";
        QTest::newRow("no token") << "state={state}" << false << "old-access" << "old-refresh";
    }
    void fallsBackToTheInAppSignIn()
    {
        QFETCH(QString, landingQuery);
        QFETCH(bool, signedIn);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        fx_->storeTokens(QStringLiteral("old-access"), QStringLiteral("old-refresh"), 5000);
        const QString olderExpiry = *fx_->stored(browserTestKey(AuthService::kTokenExpiresAtKey));
        DesktopAuthTransport::setBrowserOpener([](const QUrl&) { return false; });
        QUrl startSeen;
        DesktopAuthTransport::setWebSignIn([&startSeen, landingQuery](QUrl start, WebSignInOptions options) -> QCoro::Task<QUrl> {
            startSeen = start;
            QUrl landed(DesktopAuthTransport::landingUrl());
            landed.setQuery(QString(landingQuery).replace(QStringLiteral("{state}"), QUrlQuery(start).queryItemValue(QStringLiteral("state"))));
            if (options.callbackPath != QLatin1String("/oauth/desktop-landing"))
                landed = QUrl();
            co_return landed;
        });
        AuthService& auth = AuthService::instance();
        auth.temporaryUserState = QStringLiteral("stale");

        const auto end = fx_->run(signInCapture(auth.signInWithProvider(QStringLiteral("microsoft-signin"))));
        QVERIFY2(end.value, qPrintable(end.thrown + end.description));
        QCOMPARE(end.value->end, signedIn ? ProviderSignInEnd::signedIn : ProviderSignInEnd::failed);
        QVERIFY(!auth.temporaryUserState);
        QCOMPARE(DesktopAuthTransport::lastDesktopMode(), DesktopAuthTransportMode::webviewLanding);
        QCOMPARE(QUrlQuery(startSeen).queryItemValue(QStringLiteral("successPath"), QUrl::FullyDecoded), DesktopAuthTransport::landingUrl());
        QCOMPARE(fx_->stored(browserTestKey(AuthService::kAccessTokenKey)), access);
        QCOMPARE(fx_->stored(browserTestKey(AuthService::kRefreshTokenKey)).value_or(QString()), refresh);
        QCOMPARE(*fx_->stored(browserTestKey(AuthService::kTokenExpiresAtKey)),
                 signedIn ? QString::number(fx_->nowMs() + 86400LL * 1000) : olderExpiry);
        QCOMPARE(auth.currentUser().has_value(), signedIn);
    }

    // Linking: the fixed words for a method already in use, cancel told apart, a foreign state refused.
    void linkingAProvider_data()
    {
        QTest::addColumn<QString>("landingQuery"); // "{state}" is replaced; "throw:<text>" fails the window
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");

        QTest::newRow("linked") << "status=success&state={state}" << "success" << "";
        QTest::newRow("in use") << "error=sign_in_method_in_use&message=Other&state={state}" << "failed"
                                << "That account already signs into a different Quenby account.";
        QTest::newRow("other error") << "error=x&message=Try later&state={state}" << "failed" << "Try later";
        QTest::newRow("foreign state") << "status=success&state=forged" << "failed" << "";
        QTest::newRow("closed") << "throw:CANCELED by user" << "cancelled" << "";
    }
    void linkingAProvider()
    {
        QFETCH(QString, landingQuery);
        QFETCH(QString, outcome);
        QFETCH(QString, message);
        fx_->service.route("POST", "/oauth/initiate-link", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("linkToken"), QStringLiteral("lt 1")}});
        });
        QString linkToken;
        DesktopAuthTransport::setWebSignIn([landingQuery, &linkToken](QUrl start, WebSignInOptions) -> QCoro::Task<QUrl> {
            linkToken = QUrlQuery(start).queryItemValue(QStringLiteral("linkToken"), QUrl::FullyDecoded);
            if (landingQuery.startsWith(QLatin1String("throw:")))
                throw std::runtime_error(landingQuery.mid(6).toStdString());
            QUrl landed(DesktopAuthTransport::landingUrl());
            landed.setQuery(QString(landingQuery).replace(QStringLiteral("{state}"), QUrlQuery(start).queryItemValue(QStringLiteral("state"))));
            co_return landed;
        });
        const LinkProviderResult result = fx_->run(AuthService::instance().linkProvider(QStringLiteral("google-signin")));
        QCOMPARE(linkToken, QStringLiteral("lt 1"));
        QCOMPARE(toWire(result.outcome), outcome);
        QCOMPARE(result.message.value_or(QString()), message);
    }

    void verifierAndChallengeHaveTheirForms()
    {
        for (int i = 0; i < 20; ++i) {
            const QString verifier = DesktopAuthTransport::generateVerifier();
            QCOMPARE(verifier.size(), 43);
            QVERIFY(!verifier.contains(QLatin1Char('=')) && !verifier.contains(QLatin1Char('+')) && !verifier.contains(QLatin1Char('/')));
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(DesktopAuthTransport::challengeFor(verifier)).hasMatch());
        }
        QCOMPARE(DesktopAuthTransport::challengeFor(QStringLiteral("abc")),
                 QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    QList<QUrl> opened_;
    int broughtToFront_ = 0;
};

QUENBY_TEST(BrowserSignInTest)
#include "browser_sign_in_test.moc"
