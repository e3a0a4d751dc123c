#include "test_registry.h"

#include "api_session_fixture.h"
#include "hostile_server.h"
#include "services/console_log_service.h"
#include "services/auth/auth_service.h"
#include "services/http/api_http_client.h"
#include "services/http/http_failure.h"
#include "services/trace_scope.h"
#include "toolkit/preferences.h"
#include "utils/friendly_error.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>

#include <memory>
#include <utility>

namespace {

HttpHeaders apiTestHeaders(const QString& text)
{
    HttpHeaders headers;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto colon = entry.indexOf(QLatin1Char(':'));
        headers.append({entry.left(colon).trimmed().toUtf8(), entry.mid(colon + 1).trimmed().toUtf8()});
    }
    return headers;
}

User apiTestUser(const QString& id)
{
    User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    return user;
}

// Signs "u1" in, acting for `leader` (none when empty).
void apiTestActFor(const QString& leader)
{
    AuthService& auth = AuthService::instance();
    auth.setCurrentUser(apiTestUser(QStringLiteral("u1")));
    if (!leader.isEmpty()) {
        Preferences::instance().setString(QStringLiteral("lastLeaderId"), leader);
        auth.markDelegationConfirmed();
    }
}

} // namespace

// Replies a route keeps for the test to send once what it waits for has happened, instead of after a
// fixed pause that a loaded machine may overrun.
class ApiTestHeldReplies {
public:
    void keep(StandInReply& reply)
    {
        held_.append(std::make_shared<StandInReply>(reply));
        reply.hold();
    }
    qsizetype size() const { return held_.size(); }
    void release(const QJsonValue& body, int status = 200)
    {
        for (const auto& reply : std::exchange(held_, {}))
            reply->sendJson(body, status);
    }

private:
    QList<std::shared_ptr<StandInReply>> held_;
};

class ApiHttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx_ = std::make_unique<ApiSessionFixture>(); }
    void cleanup() { fx_.reset(); }

    void buildsAddresses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("host");
        QTest::addColumn<QString>("authBase");
        QTest::addColumn<QString>("expected");
        const int api = int(MicroserviceHost::Api);
        const int auth = int(MicroserviceHost::Auth);
        QTest::newRow("API path gets a leading slash and stays relative") << "tasks" << api << "" << "/tasks";
        QTest::newRow("auth base loses one trailing slash") << "/auth/me" << auth << "https://auth.example/"
                                                            << "https://auth.example/auth/me";
        QTest::newRow("upper-case scheme is absolute whatever the host") << "HTTPS://x.example/a" << auth
                                                                         << "https://auth.example"
                                                                         << "HTTPS://x.example/a";
        QTest::newRow("websocket address unchanged") << "wss://x.example/s" << api << "" << "wss://x.example/s";
    }
    void buildsAddresses()
    {
        QFETCH(QString, path);
        QFETCH(int, host);
        QFETCH(QString, authBase);
        QFETCH(QString, expected);
        if (!authBase.isEmpty())
            ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, authBase);
        QCOMPARE(ApiHttpClient::url(path, MicroserviceHost(host)), expected);
    }

    // Which headers a request carries, by flags, stored token, caller headers and delegation state.
    void addsHeadersByRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("skipAuth");
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("leader");
        QTest::addColumn<QString>("callerHeaders");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        const QStringList common = {"x-client-type=MOBILE", "x-brand=quenby", "x-trace-id=*"};
        const QStringList delegation = {"x-fennwick-effected-id=L1", "x-fennwick-effector-id=u1"};
        QTest::newRow("token stored: bearer, card and common headers")
            << "/items" << false << false << "t1" << "" << ""
            << common + QStringList {"authorization=Bearer t1", "x-orlo-card=d2"}
            << QStringList {"x-trigger", "x-fennwick-effected-id"};
        QTest::newRow("skipAuthInterceptor: only trace, client type and brand")
            << "/items" << true << false << "t1" << "L1" << "" << common
            << QStringList {"authorization", "x-orlo-card", "x-fennwick-effected-id"};
        QTest::newRow("no token: the caller's Authorization stays")
            << "/items" << false << false << "" << "" << "Authorization: Basic abc"
            << QStringList {"authorization=Basic abc"} << QStringList {};
        QTest::newRow("token stored: the caller's Authorization is replaced")
            << "/items" << false << false << "t1" << "" << "Authorization: Bearer mine"
            << QStringList {"authorization=Bearer t1"} << QStringList {};
        QTest::newRow("the caller's trace id and client type rules")
            << "/items" << false << false << "t1" << "" << "x-trace-id: abc; x-client-type: DESKTOP"
            << QStringList {"x-trace-id=abc", "x-client-type=MOBILE"} << QStringList {};
        QTest::newRow("acting for a leader adds both delegation headers")
            << "/items" << false << false << "t1" << "L1" << "" << delegation << QStringList {};
        QTest::newRow("no delegation on an /auth/ address") << "/auth/me" << false << false << "t1" << "L1" << ""
                                                          << QStringList {"authorization=Bearer t1"}
                                                          << QStringList {"x-fennwick-effected-id"};
        QTest::newRow("no delegation on the consent call") << "/user/ai-consent" << false << false << "t1" << "L1"
                                                         << "" << QStringList {}
                                                         << QStringList {"x-fennwick-effector-id"};
        QTest::newRow("pinned delegation keeps only the caller's")
            << "/items" << false << true << "t1" << "L1" << "X-Fennwick-Effected-Id: P9"
            << QStringList {"x-fennwick-effected-id=P9"} << QStringList {"x-fennwick-effector-id"};
        QTest::newRow("leader equal to the user gives no delegation")
            << "/items" << false << false << "t1" << "u1" << "" << QStringList {}
            << QStringList {"x-fennwick-effected-id"};
    }
    void addsHeadersByRule()
    {
        QFETCH(QString, path);
        QFETCH(bool, skipAuth);
        QFETCH(bool, pinned);
        QFETCH(QString, token);
        QFETCH(QString, leader);
        QFETCH(QString, callerHeaders);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);

        fx_->service.route("*", path, [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject()); });
        if (!token.isEmpty())
            fx_->storeTokens(token, QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor(leader);
        HttpRequestOptions options;
        options.extras.skipAuthInterceptor = skipAuth;
        options.extras.delegationPinned = pinned;
        options.headers = apiTestHeaders(callerHeaders);
        const HttpResponse answer = fx_->get(path, options);
        QVERIFY2(answer.isSuccess(), qPrintable(answer.errorText));

        const auto received = fx_->service.lastRequest();
        QVERIFY(received);
        for (const QString& expectation : present) {
            const QString name = expectation.section(QLatin1Char('='), 0, 0);
            const QString value = expectation.section(QLatin1Char('='), 1);
            QVERIFY2(received->hasHeader(name.toUtf8()), qPrintable(name));
            if (value != QLatin1String("*"))
                QCOMPARE(QString::fromUtf8(received->header(name.toUtf8())), value);
        }
        for (const QString& name : absent)
            QVERIFY2(!received->hasHeader(name.toUtf8()), qPrintable(name));
    }

    void sendsNoCredentialToAnotherHost()
    {
        StandInService foreign;
        QVERIFY(foreign.listen());
        foreign.route("GET", "/file", [](const StandInRequest&, StandInReply& reply) { reply.send(200, "ok"); });
        fx_->storeTokens(QStringLiteral("secret"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor(QStringLiteral("L1"));

        const HttpResponse answer = fx_->run(ApiHttpClient::http().get(foreign.url(QStringLiteral("/file")).toString()));
        QVERIFY(answer.isSuccess());
        const auto received = foreign.lastRequest();
        QVERIFY(received);
        QVERIFY(!received->hasHeader("authorization"));
        QVERIFY(!received->hasHeader("x-fennwick-effected-id"));
        QVERIFY(!received->hasHeader("x-fennwick-effector-id"));
        QCOMPARE(received->header("x-brand"), QByteArray("quenby"));
    }

    // A 401 from anywhere but our own token on a service host is passed on: no refresh, no retry (which
    // would carry the token to that host), no session end.
    void passesOnA401ThatIsNotAboutOurToken_data()
    {
        QTest::addColumn<bool>("foreignHost");
        QTest::addColumn<bool>("skipAuth");
        QTest::newRow("storage or picture host") << true << false;
        QTest::newRow("service host, request skipping the hooks") << false << true;
    }
    void passesOnA401ThatIsNotAboutOurToken()
    {
        QFETCH(bool, foreignHost);
        QFETCH(bool, skipAuth);
        StandInService foreign;
        QVERIFY(foreign.listen());
        StandInService& target = foreignHost ? foreign : fx_->service;
        target.route("GET", "/file", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(401, QStringLiteral("Token expired"));
        });
        int refreshes = 0;
        routeRefresh(&refreshes, 200, QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        fx_->storeTokens(QStringLiteral("secret"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});
        HttpRequestOptions options;
        options.extras.skipAuthInterceptor = skipAuth;
        options.extras.suppressErrorToast = true;
        const QString address = foreignHost ? foreign.url(QStringLiteral("/file")).toString() : QStringLiteral("/file");

        QCOMPARE(fx_->run(ApiHttpClient::http().get(address, options)).status, 401);
        QCOMPARE(refreshes, 0);
        const auto requests = target.requestsTo("GET", QStringLiteral("/file"));
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests[0].hasHeader("authorization"));
        QVERIFY(AuthService::instance().currentUser());
        QCOMPARE(fx_->stored(QStringLiteral("access_token")), QStringLiteral("secret"));
        QVERIFY(!fx_->sink.locations.contains(QStringLiteral("/login")));
    }

    void sharesTheTraceIdOfAnAction()
    {
        fx_->service.route("GET", "/a", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject()); });
        auto task = TraceScope::action([]() -> TracedTask<> {
            co_await ApiHttpClient::http().get(QStringLiteral("/a"));
            co_await ApiHttpClient::http().get(QStringLiteral("/a"));
        });
        QCoro::waitFor(task);
        fx_->get(QStringLiteral("/a"));
        const auto requests = fx_->service.requestsTo("GET", QStringLiteral("/a"));
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].header("x-trace-id"), requests[1].header("x-trace-id"));
        QCOMPARE(requests[1].header("x-trigger"), QByteArray("user"));
        QVERIFY(requests[2].header("x-trace-id") != requests[0].header("x-trace-id"));
        QVERIFY(!requests[2].hasHeader("x-trigger"));
    }

    void logsRequestBodiesRedactedAndCut_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("cut");
        // {"t":"<text>"} renders as "{t: <text>}": 5 characters around the text.
        QTest::newRow("200 characters are logged whole") << 195 << false;
        QTest::newRow("201 characters are cut after 200") << 196 << true;
    }
    void logsRequestBodiesRedactedAndCut()
    {
        QFETCH(int, textLength);
        QFETCH(bool, cut);
        fx_->service.route("POST", "/notes", [](const StandInRequest&, StandInReply& reply) { reply.sendData(QJsonObject()); });
        const QString text(textLength, QLatin1Char('a'));
        fx_->run(ApiHttpClient::http().post(QStringLiteral("/notes"), QJsonObject {{QStringLiteral("t"), text}}));
        fx_->run(ApiHttpClient::http().post(QStringLiteral("/notes"),
                                            QJsonObject {{QStringLiteral("password"), QStringLiteral("hunter2")}}));
        const QString log = fx_->logText();
        const QString rendered = QStringLiteral("{t: ") + text + QLatin1Char('}');
        if (cut)
            QVERIFY(log.contains(QStringLiteral("[Data: ") + rendered.left(200) + QStringLiteral("...]")));
        else
            QVERIFY(log.contains(QStringLiteral("[Data: ") + rendered + QLatin1Char(']')));
        QVERIFY(!log.contains(QStringLiteral("hunter2")));
    }

    void judgesTokenExpiry_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("expired");
        QTest::newRow("9 s ahead counts as expired") << "+9000" << true;
        QTest::newRow("11 s ahead is still valid") << "+11000" << false;
        QTest::newRow("unreadable text counts as expired") << "soon" << true;
        QTest::newRow("missing entry counts as expired") << "" << true;
    }
    void judgesTokenExpiry()
    {
        QFETCH(QString, stored);
        QFETCH(bool, expired);
        if (stored.startsWith(QLatin1Char('+')))
            stored = QString::number(fx_->nowMs() + stored.mid(1).toLongLong());
        if (!stored.isEmpty())
            fx_->writeSecure(QStringLiteral("token_expires_at"), stored);
        QCOMPARE(fx_->run(ApiHttpClient::isAccessTokenExpired()), expired);
    }

    void refreshesBeforeARequestWithAnExpiredToken()
    {
        int refreshes = 0;
        fx_->service.route("POST", "/auth/refresh", [&refreshes](const StandInRequest& request, StandInReply& reply) {
            ++refreshes;
            QCOMPARE(request.json().toObject().value(QStringLiteral("refresh_token")).toString(), QStringLiteral("r1"));
            QVERIFY(!request.hasHeader("authorization"));
            reply.sendJson(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        });
        fx_->service.routeData("GET", "/items", QJsonObject());
        fx_->service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 5000);

        QVERIFY(fx_->get(QStringLiteral("/items")).isSuccess());
        QCOMPARE(refreshes, 1);
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/items"))->header("authorization"),
                 QByteArray("Bearer fresh"));
        // No expires_in: one day; no refresh_token: the stored one stays.
        QCOMPARE(fx_->stored(QStringLiteral("token_expires_at")), QString::number(fx_->nowMs() + 86400LL * 1000));
        QCOMPARE(fx_->stored(QStringLiteral("refresh_token")), QStringLiteral("r1"));
    }

    // No refresh is tried for a sign-in call, nor without a refresh token.
    void refreshesNothingBeforeASignInOrWithoutARefreshToken_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refreshToken");
        QTest::newRow("sign-in call with an old refresh token") << "/auth/login" << "r1";
        QTest::newRow("expired access token, no refresh token") << "/items" << "";
    }
    void refreshesNothingBeforeASignInOrWithoutARefreshToken()
    {
        QFETCH(QString, path);
        QFETCH(QString, refreshToken);
        int refreshes = 0;
        routeRefresh(&refreshes, 200, QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        fx_->service.routeData("GET", path, QJsonObject());
        fx_->storeTokens(QStringLiteral("stale"), refreshToken, -1000);

        QVERIFY(fx_->get(path).isSuccess());
        QCOMPARE(refreshes, 0);
        QVERIFY(!fx_->logText().contains(QStringLiteral("refreshing before")));
        QVERIFY(!fx_->logText().contains(QStringLiteral("[TOKEN_REFRESH]")));
    }

    // Three requests fail with 401 together: one refresh, three retries, no toast.
    void sharesOneRefreshBetweenConcurrent401s()
    {
        int refreshes = 0;
        routeItemsAcceptingOnly(QStringLiteral("Bearer fresh"));
        const auto refresh = holdRefresh(&refreshes);
        fx_->service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});

        auto first = ApiHttpClient::http().get(QStringLiteral("/items"));
        auto second = ApiHttpClient::http().get(QStringLiteral("/items"));
        auto third = ApiHttpClient::http().get(QStringLiteral("/items"));
        // The refresh answers once all three 401s have reached the client.
        QVERIFY(fx_->service.waitForRequest("POST", QStringLiteral("/auth/refresh")));
        QTRY_COMPARE(fx_->logText().count(QStringLiteral("[ERROR] GET")), 3);
        refresh->release(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")},
                                      {QStringLiteral("refresh_token"), QStringLiteral("r2")},
                                      {QStringLiteral("expires_in"), 3600}});
        for (auto* task : {&first, &second, &third}) {
            const HttpResponse answer = QCoro::waitFor(*task);
            QVERIFY2(answer.isSuccess(), qPrintable(answer.errorText));
            QCOMPARE(answer.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("ok")).toBool(), true);
        }
        QCOMPARE(refreshes, 1);
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/items")).size(), 6);
        QCOMPARE(fx_->stored(QStringLiteral("refresh_token")), QStringLiteral("r2"));
        QCOMPARE(fx_->stored(QStringLiteral("token_expires_at")), QString::number(fx_->nowMs() + 3600LL * 1000));
        QCOMPARE(fx_->sink.titles(), QStringList());
        QVERIFY(AuthService::instance().currentUser());
    }

    void endsTheSessionOnceWhenTheRetryIsRefused()
    {
        int refreshes = 0;
        int signOuts = 0;
        routeItemsAcceptingOnly(QStringLiteral("never"));
        const auto refresh = holdRefresh(&refreshes);
        fx_->service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});
        AuthService::instance().setSignOutProcedure([&signOuts](QString reason) -> QCoro::Task<bool> {
            ++signOuts;
            [&reason] { QVERIFY(reason.startsWith(QLatin1String(ApiHttpClient::kSignOutReasonPrefix))); }();
            AuthService::instance().forgetSession();
            co_await AuthService::instance().clearTokens();
            co_return true;
        });

        auto first = ApiHttpClient::http().get(QStringLiteral("/items"));
        auto second = ApiHttpClient::http().get(QStringLiteral("/items"));
        QVERIFY(fx_->service.waitForRequest("POST", QStringLiteral("/auth/refresh")));
        QTRY_COMPARE(fx_->logText().count(QStringLiteral("[ERROR] GET")), 2);
        refresh->release(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        QCOMPARE(QCoro::waitFor(first).status, 401);
        QCOMPARE(QCoro::waitFor(second).status, 401);
        QCOMPARE(refreshes, 1);
        QCOMPARE(signOuts, 1);
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/items")).size(), 4);
        QTRY_COMPARE(fx_->sink.locations, QStringList {QStringLiteral("/login")});
        QVERIFY(fx_->sink.titles().contains(QStringLiteral("Session expired")));
        QVERIFY(!AuthService::instance().currentUser());
    }

    // Signing out while the refresh is on the wire: its tokens are dropped and the request is not retried.
    void dropsTokensOfARefreshThatLandsAfterSignOut()
    {
        int refreshes = 0;
        routeItemsAcceptingOnly(QStringLiteral("Bearer fresh"));
        const auto refresh = holdRefresh(&refreshes);
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});
        AuthService::instance().setSignOutProcedure([](QString) -> QCoro::Task<bool> {
            AuthService::instance().forgetSession();
            co_await AuthService::instance().clearTokens();
            co_return true;
        });

        auto request = ApiHttpClient::http().get(QStringLiteral("/items"));
        QVERIFY(fx_->service.waitForRequest("POST", QStringLiteral("/auth/refresh")));
        QVERIFY(fx_->run(AuthService::instance().signOut(QStringLiteral("user"))));
        refresh->release(QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")},
                                      {QStringLiteral("refresh_token"), QStringLiteral("r2")}});
        QCOMPARE(QCoro::waitFor(request).status, 401);

        QCOMPARE(refreshes, 1);
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/items")).size(), 1);
        for (const char* key : {"access_token", "refresh_token", "token_expires_at"})
            QVERIFY2(!fx_->stored(QString::fromLatin1(key)), key);
        QVERIFY(!AuthService::instance().currentUser());
    }

    // A 401 that comes back after its token was already replaced is retried with the stored token; it
    // starts no refresh of its own.
    void retriesAReplacedTokenWithoutRefreshing()
    {
        int refreshes = 0;
        routeItemsAcceptingOnly(QStringLiteral("Bearer fresh"));
        const auto slowReplies = std::make_shared<ApiTestHeldReplies>();
        fx_->service.route("GET", "/slow", [slowReplies](const StandInRequest& request, StandInReply& reply) {
            if (request.header("authorization") == QByteArray("Bearer fresh"))
                reply.sendData(QJsonObject {{QStringLiteral("ok"), true}});
            else
                slowReplies->keep(reply);
        });
        routeRefresh(&refreshes, 200, QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        fx_->service.routeData("GET", "/auth/me", QJsonObject {{QStringLiteral("userId"), QStringLiteral("u1")}});
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});

        auto slow = ApiHttpClient::http().get(QStringLiteral("/slow"));
        QVERIFY(fx_->service.waitForRequest("GET", QStringLiteral("/slow")));
        QVERIFY(fx_->get(QStringLiteral("/items")).isSuccess());
        // The old token's 401 lands after the refresh has replaced it.
        slowReplies->release(QJsonObject {{QStringLiteral("status"), QStringLiteral("error")},
                                          {QStringLiteral("message"), QStringLiteral("Token expired")}},
                             401);
        const HttpResponse late = QCoro::waitFor(slow);
        QVERIFY2(late.isSuccess(), qPrintable(late.errorText));
        QCOMPARE(refreshes, 1);
        QCOMPARE(fx_->service.lastRequest("GET", QStringLiteral("/slow"))->header("authorization"),
                 QByteArray("Bearer fresh"));
        QVERIFY(AuthService::instance().currentUser());
    }

    void keepsTheSessionWhenTheRefreshCannotReachTheServer()
    {
        routeItemsAcceptingOnly(QStringLiteral("never"));
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, ApiSessionFixture::deadAddress());
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});

        const HttpResponse answer = fx_->get(QStringLiteral("/items"));
        QCOMPARE(answer.status, 401);
        QVERIFY(AuthService::instance().currentUser());
        QCOMPARE(fx_->stored(QStringLiteral("access_token")), QStringLiteral("stale"));
        QCOMPARE(fx_->stored(QStringLiteral("refresh_token")), QStringLiteral("r1"));
        QCOMPARE(fx_->service.requestsTo("GET", QStringLiteral("/items")).size(), 1);
        QVERIFY(!fx_->sink.locations.contains(QStringLiteral("/login")));
        QVERIFY(fx_->sink.titles().contains(QStringLiteral("Request failed. Please try again.")));
    }

    void endsTheSessionWhenTheServerRefusesTheRefresh()
    {
        int refreshes = 0;
        routeItemsAcceptingOnly(QStringLiteral("never"));
        routeRefresh(&refreshes, 401, QJsonObject {{QStringLiteral("error"), QStringLiteral("invalid_grant")}});
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});

        QCOMPARE(fx_->get(QStringLiteral("/items")).status, 401);
        QCOMPARE(refreshes, 1);
        for (const char* key : {"access_token", "refresh_token", "token_expires_at"})
            QVERIFY2(!fx_->stored(QString::fromLatin1(key)), key);
        QVERIFY(!AuthService::instance().currentUser());
        QTRY_COMPARE(fx_->sink.locations, QStringList {QStringLiteral("/login")});
    }

    // A permission 401 neither refreshes nor ends the session; its toasts follow the request's flag.
    void treatsAPermission401AsNoSessionEnd_data()
    {
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("general toast, then the server's message")
            << false << QStringList {"Request failed. Please try again.", "Insufficient role for this"};
        QTest::newRow("suppressErrorToast shows neither") << true << QStringList {};
    }
    void treatsAPermission401AsNoSessionEnd()
    {
        QFETCH(bool, suppress);
        QFETCH(QStringList, titles);
        int refreshes = 0;
        routeRefresh(&refreshes, 200, QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        fx_->service.route("GET", "/reports", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("message"), QStringLiteral("Insufficient role for this")}}, 401);
        });
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});
        HttpRequestOptions options;
        options.extras.suppressErrorToast = suppress;
        QCOMPARE(fx_->get(QStringLiteral("/reports"), options).status, 401);
        QCOMPARE(refreshes, 0);
        QVERIFY(AuthService::instance().currentUser());
        QCOMPARE(fx_->sink.titles(), titles);
    }

    void leavesSignInAnswersToTheirCallers()
    {
        int refreshes = 0;
        routeRefresh(&refreshes, 200, QJsonObject {{QStringLiteral("access_token"), QStringLiteral("fresh")}});
        fx_->service.route("POST", "/auth/login", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(401, QStringLiteral("Invalid credentials"));
        });
        const HttpResponse answer = fx_->run(ApiHttpClient::http().post(QStringLiteral("/auth/login"), QJsonObject()));
        QCOMPARE(answer.status, 401);
        QCOMPARE(refreshes, 0);
        QCOMPARE(fx_->sink.titles(), QStringList());
    }

    void reportsTransportFailures_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("no answer within the receive limit")
            << true << int(HttpErrorKind::ReceiveTimeout) << "Request timed out. Please try again.";
        QTest::newRow("nothing listening") << false << int(HttpErrorKind::ConnectionError)
                                           << "Unable to reach the server. Please try again later.";
    }
    void reportsTransportFailures()
    {
        QFETCH(bool, hold);
        QFETCH(int, kind);
        QFETCH(QString, title);
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 3600 * 1000);
        if (!hold)
            ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, ApiSessionFixture::deadAddress());
        fx_->service.route("GET", "/slow", [](const StandInRequest&, StandInReply& reply) { reply.hold(); });
        HttpRequestOptions options;
        options.receiveTimeoutMs = 1000;
        auto task = ApiHttpClient::http().get(QStringLiteral("/slow"), options);
        if (hold) {
            QVERIFY(fx_->service.waitForRequest("GET", QStringLiteral("/slow")));
            fx_->clock.advance(999);
            QVERIFY(!task.isReady());
            // The client arms its receive limit once it has handed the request over, which may be some
            // turns after the server saw it (many, on a busy machine): step the clock on, a millisecond at
            // a time, until the limit fires; real time only bounds the wait.
            QElapsedTimer waited;
            waited.start();
            while (!task.isReady() && waited.elapsed() < 10000) {
                fx_->clock.advance(1);
                QCoreApplication::processEvents();
            }
            QVERIFY(task.isReady());
        }
        const HttpResponse answer = QCoro::waitFor(task);
        QCOMPARE(int(answer.error), kind);
        QCOMPARE(answer.status, 0);
        QCOMPARE(fx_->sink.titles(), QStringList {title});
    }

    // A server whose certificate is not trusted: the failure says so, and so does the wording shown.
    void reportsAnUntrustedCertificateAsSuch()
    {
        StandInService secure;
        QVERIFY(secure.listenTls());
        secure.routeData("GET", "/items", QJsonObject());
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;

        const HttpResponse answer =
            fx_->run(ApiHttpClient::http().get(secure.url(QStringLiteral("/items")).toString(), options));
        QCOMPARE(answer.error, HttpErrorKind::BadCertificate);
        QVERIFY(!answer.hasStatus());
        QVERIFY(secure.requests().isEmpty());
        const TransportErrorInfo info = HttpFailure(answer).transportError();
        QCOMPARE(info.kind, TransportErrorKind::badCertificate);
        QCOMPARE(translateError(info, std::nullopt).message,
                 QStringLiteral("I couldn't make a safe connection just now. Try again in a moment."));
    }

    // An answer cut short of its Content-Length is a transport failure, whatever its status line said.
    void reportsACutShortBodyAsATransportFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("announced");
        QTest::newRow("200 announcing 1 MiB, 10 bytes sent") << 200 << (qint64(1) << 20);
        QTest::newRow("500 announcing 100 bytes, 10 sent") << 500 << qint64(100);
    }
    void reportsACutShortBodyAsATransportFailure()
    {
        QFETCH(int, status);
        QFETCH(qint64, announced);
        HostileServer server;
        QVERIFY(server.listen());
        server.answerWith(HostileServer::answer(status, announced, "0123456789"));
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;

        const HttpResponse answer =
            fx_->run(ApiHttpClient::http().get(server.url(QStringLiteral("/x")).toString(), options));
        QVERIFY(!answer.isSuccess());
        QVERIFY(!answer.hasStatus());
        QCOMPARE(answer.error, HttpErrorKind::ConnectionError);
        QVERIFY2(answer.errorText.contains(QStringLiteral("ended after 10 of")), qPrintable(answer.errorText));
    }

    // A refresh whose answer is cut short could not reach the server: the session stays.
    void keepsTheSessionWhenTheRefreshAnswerIsCutShort()
    {
        HostileServer auth;
        QVERIFY(auth.listen());
        auth.answerWith(HostileServer::answer(200, qint64(1) << 20, "{\"access_"));
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Auth, auth.url(QString()).toString());
        routeItemsAcceptingOnly(QStringLiteral("never"));
        fx_->storeTokens(QStringLiteral("stale"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});

        QCOMPARE(fx_->get(QStringLiteral("/items")).status, 401);
        QCOMPARE(auth.requestCount(), 1);
        QVERIFY(AuthService::instance().currentUser());
        QCOMPARE(fx_->stored(QStringLiteral("access_token")), QStringLiteral("stale"));
        QCOMPARE(fx_->stored(QStringLiteral("refresh_token")), QStringLiteral("r1"));
        QVERIFY(!fx_->sink.locations.contains(QStringLiteral("/login")));
    }

    // An answer over the size cap ends with a clear error, announced or not; a request may set its own.
    void capsTheAnswerSize_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("requestCap");
        QTest::newRow("Content-Length over the client's cap") << true << false;
        QTest::newRow("streamed body over the client's cap") << false << false;
        QTest::newRow("streamed body over the request's cap") << false << true;
    }
    void capsTheAnswerSize()
    {
        QFETCH(bool, announced);
        QFETCH(bool, requestCap);
        QVERIFY(ApiHttpClient::http().maxResponseBytes() > 0);
        HttpClient client;
        HttpRequestOptions options;
        if (requestCap)
            options.maxResponseBytes = 1024;
        else
            client.setMaxResponseBytes(1024);
        HostileServer server;
        QVERIFY(server.listen());
        const QByteArray body(64 * 1024, 'x');
        server.answerWith(announced ? HostileServer::answer(200, qint64(2) << 30, body.left(2048))
                                    : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);

        const HttpResponse answer = fx_->run(client.get(server.url(QStringLiteral("/big")).toString(), options));
        QVERIFY(!answer.isSuccess());
        QCOMPARE(answer.error, HttpErrorKind::Unknown);
        QCOMPARE(answer.errorText, QStringLiteral("The answer is larger than 1024 bytes"));
        QVERIFY(answer.body.isEmpty());
    }

    // A huge error body is cut before it is rendered into the log; console entries have a cap too.
    void logsHugeErrorBodiesCut()
    {
        const QByteArray huge = "{\"message\": \"" + QByteArray(2 * 1024 * 1024, 'e') + "\", \"token\": \"sekrit\"}";
        fx_->service.route("GET", "/boom", [huge](const StandInRequest&, StandInReply& reply) {
            reply.send(500, huge, "application/json");
        });
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        QCOMPARE(fx_->get(QStringLiteral("/boom"), options).status, 500);
        const QString log = fx_->logText();
        QVERIFY(log.contains(QStringLiteral("(%1 bytes)").arg(huge.size())));
        QVERIFY(log.size() < 64 * 1024);
        QVERIFY(!log.contains(QStringLiteral("sekrit")));

        ConsoleLogService& console = ConsoleLogService::instance();
        console.addLog(QString(1024 * 1024, QLatin1Char('c')), LogLevel::Info);
        const QString kept = console.logs().last().message;
        QVERIFY(kept.size() < ConsoleLogService::kMaxEntryChars + 64);
        QVERIFY(kept.endsWith(QStringLiteral("[cut, 1048576 characters]")));
    }

    void sendsTheUserToTheDeletionPageOncePerQuietTime()
    {
        fx_->service.route("GET", "/items", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("error"), QStringLiteral("ACCOUNT_DELETION_PENDING")}}, 403);
        });
        fx_->get(QStringLiteral("/items"));
        fx_->get(QStringLiteral("/items"));
        QCOMPARE(fx_->sink.locations, QStringList {QStringLiteral("/delete-account")});

        ApiHttpClient::clearDeletionPendingRoute();
        fx_->sink.location = QStringLiteral("/home");
        fx_->clock.advance(59000);
        fx_->get(QStringLiteral("/items"));
        QCOMPARE(fx_->sink.locations.size(), 1);
        fx_->clock.advance(1000);
        fx_->get(QStringLiteral("/items"));
        QCOMPARE(fx_->sink.locations.size(), 2);
        QCOMPARE(fx_->sink.titles(), QStringList());
    }

    void ignoresAccountDeletedForAnOlderToken()
    {
        int signOuts = 0;
        AuthService::instance().setSignOutProcedure([&signOuts](QString) -> QCoro::Task<bool> {
            ++signOuts;
            co_return true;
        });
        fx_->service.route("GET", "/items", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(100, [](StandInReply& later) {
                later.sendJson(QJsonObject {{QStringLiteral("error"), QStringLiteral("account_deleted")}}, 401);
            });
        });
        fx_->storeTokens(QStringLiteral("older"), QStringLiteral("r1"), 3600 * 1000);
        apiTestActFor({});
        auto task = ApiHttpClient::http().get(QStringLiteral("/items"));
        QVERIFY(fx_->service.waitForRequest("GET", QStringLiteral("/items")));
        // A new token was stored while the request was on its way.
        fx_->writeSecure(QStringLiteral("access_token"), QStringLiteral("newer"));
        QCOMPARE(QCoro::waitFor(task).status, 401);
        QCOMPARE(signOuts, 0);

        // The same answer for the token stored now ends the session.
        fx_->service.clearRequests();
        auto current = ApiHttpClient::http().get(QStringLiteral("/items"));
        QCOMPARE(QCoro::waitFor(current).status, 401);
        QCOMPARE(signOuts, 1);
    }

    void offersReconnectEvenWhenToastsAreSuppressed()
    {
        fx_->service.route("GET", "/mail", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("code"), QStringLiteral("TOKEN_EXPIRED")},
                                        {QStringLiteral("provider"), QStringLiteral("google")}},
                           400);
        });
        HttpRequestOptions options;
        options.extras.suppressErrorToast = true;
        fx_->get(QStringLiteral("/mail"), options);
        QCOMPARE(fx_->sink.titles(), QStringList {QStringLiteral("Google connection expired")});
        QCOMPARE(fx_->sink.notices.first().actions.size(), 1);
        QCOMPARE(fx_->sink.notices.first().actions.first().label, QStringLiteral("Reconnect"));
    }

    void showsTheWrongAppDialogOnABrandMismatch()
    {
        fx_->service.route("POST", "/user/data", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject {{QStringLiteral("error"), QStringLiteral("BRAND_MISMATCH")}}, 403);
        });
        fx_->run(ApiHttpClient::http().post(QStringLiteral("/user/data"), QJsonObject()));
        QCOMPARE(fx_->sink.brandDialogs.size(), 1);
        QCOMPARE(fx_->sink.brandDialogs.first().correctBrand, QStringLiteral("unknown"));
        QCOMPARE(fx_->sink.brandDialogs.first().message, QStringLiteral("Your account is registered on a different app."));
    }

private:
    // GET /items answers {ok: true} to `accepted` and 401 "Token expired" to anything else.
    void routeItemsAcceptingOnly(const QString& accepted)
    {
        fx_->service.route("GET", "/items", [accepted](const StandInRequest& request, StandInReply& reply) {
            if (QString::fromUtf8(request.header("authorization")) == accepted)
                reply.sendData(QJsonObject {{QStringLiteral("ok"), true}});
            else
                reply.sendError(401, QStringLiteral("Token expired"));
        });
    }
    // POST /auth/refresh is kept unanswered until the test releases it, counting the calls.
    std::shared_ptr<ApiTestHeldReplies> holdRefresh(int* count)
    {
        auto held = std::make_shared<ApiTestHeldReplies>();
        fx_->service.route("POST", "/auth/refresh", [count, held](const StandInRequest&, StandInReply& reply) {
            ++*count;
            held->keep(reply);
        });
        return held;
    }
    // POST /auth/refresh answers `body` with `status` after a short pause, counting the calls.
    void routeRefresh(int* count, int status, const QJsonObject& body)
    {
        fx_->service.route("POST", "/auth/refresh", [count, status, body](const StandInRequest&, StandInReply& reply) {
            ++*count;
            reply.sendLater(150, [status, body](StandInReply& later) { later.sendJson(body, status); });
        });
    }

    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(ApiHttpClientTest)

#include "api_http_client_test.moc"
