#include "test_registry.h"

#include "services/http/api_error_policy.h"
#include "services/http/http_client.h"

#include <QJsonDocument>
#include <QTest>

namespace {

HttpResponse policyFailure(int status, const QByteArray& body, const QString& path = QStringLiteral("/items"),
                           HttpErrorKind kind = HttpErrorKind::BadResponse)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.error = kind;
    response.request.path = path;
    return response;
}

} // namespace

class ApiErrorPolicyTest : public QObject {
    Q_OBJECT
private slots:
    void recognisesSignInPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signIn");
        QTest::newRow("login") << "/auth/login" << true;
        QTest::newRow("refresh with a query") << "/auth/refresh?x=1" << true;
        QTest::newRow("logout on the auth host") << "https://auth.example/auth/logout" << true;
        QTest::newRow("login prefix of a longer word") << "/auth/loginhistory" << false;
        QTest::newRow("provider at the end") << "/auth/google" << true;
        QTest::newRow("provider followed by a path") << "/auth/google/callback" << false;
        QTest::newRow("provider followed by a query") << "/auth/twitter?state=1" << true;
        QTest::newRow("apple mobile exchange") << "/oauth/apple/mobile" << true;
        QTest::newRow("device registration anywhere") << "/v2/push-notification/device/9" << true;
        QTest::newRow("session read") << "/auth/me" << false;
        QTest::newRow("case matters") << "/AUTH/LOGIN" << false;
    }
    void recognisesSignInPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, signIn);
        QCOMPARE(api_errors::isSignInOrLogoutPath(path), signIn);
    }

    void classifiesUnauthorizedAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("endsSession");
        QTest::newRow("empty body: session gone") << QByteArray() << true;
        QTest::newRow("token word") << QByteArray("{\"message\":\"Token expired\"}") << true;
        QTest::newRow("permission words win over token words")
            << QByteArray("{\"message\":\"invalid role\",\"error\":\"TOKEN\"}") << false;
        QTest::newRow("insufficient in the code") << QByteArray("{\"code\":\"INSUFFICIENT_SCOPE\"}") << false;
        QTest::newRow("plain text body") << QByteArray("Access denied here") << false;
        QTest::newRow("no keyword: session gone") << QByteArray("{\"message\":\"nope\"}") << true;
        QTest::newRow("a list body has no text") << QByteArray("[1,2]") << true;
    }
    void classifiesUnauthorizedAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, endsSession);
        QString line;
        QCOMPARE(api_errors::unauthorizedEndsSession(policyFailure(401, body), &line), endsSession);
        QVERIFY(line.startsWith(QStringLiteral("[ApiHttpClient] _shouldLogoutOn401: ")));
    }

    void choosesTheGeneralToast_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        const int bad = int(HttpErrorKind::BadResponse);
        const int warning = int(NoticeStyle::Warning);
        const int error = int(NoticeStyle::Error);
        QTest::newRow("send time-out") << 0 << int(HttpErrorKind::SendTimeout) << "/x"
                                       << "Request timed out. Please try again." << warning;
        QTest::newRow("connection refused") << 0 << int(HttpErrorKind::ConnectionError) << "/x"
                                            << "Unable to reach the server. Please try again later." << error;
        QTest::newRow("other transport failure") << 0 << int(HttpErrorKind::Unknown) << "/x"
                                                 << "Network error. Please check your connection and try again." << error;
        QTest::newRow("402 is silent") << 402 << bad << "/x" << "" << 0;
        QTest::newRow("429 is silent") << 429 << bad << "/x" << "" << 0;
        QTest::newRow("404") << 404 << bad << "/x" << "Resource not found." << warning;
        QTest::newRow("401") << 401 << bad << "/x" << "Request failed. Please try again." << warning;
        QTest::newRow("503") << 503 << bad << "/x" << "Server error. Please try again later." << error;
        QTest::newRow("sign-in page words its own errors") << 500 << bad << "/auth/signup" << "" << 0;
        QTest::newRow("refresh is not exempt") << 500 << bad << "https://a.example/auth/refresh"
                                               << "Server error. Please try again later." << error;
    }
    void choosesTheGeneralToast()
    {
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(int, style);
        const auto notice = api_errors::generalErrorNotice(policyFailure(status, {}, path, HttpErrorKind(kind)));
        QCOMPARE(notice.has_value(), !title.isEmpty());
        if (notice) {
            QCOMPARE(notice->title, title);
            QCOMPARE(int(notice->style), style);
            QCOMPARE(notice->durationMs, 4000);
        }
    }

    void wordsPermissionAndReconnectNotices()
    {
        const auto json = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
        const QString fallback = QStringLiteral("Access denied. You don't have permission to access this resource.");
        QCOMPARE(api_errors::permissionDeniedText(json("{\"message\":\"Ask the owner\",\"error\":\"x\"}")),
                 QStringLiteral("Ask the owner"));
        QCOMPARE(api_errors::permissionDeniedText(json("{\"error\":\"forbidden\"}")), QStringLiteral("forbidden"));
        QCOMPARE(api_errors::permissionDeniedText(json("{\"message\":\"\"}")), fallback);
        QCOMPARE(api_errors::permissionDeniedText(QJsonValue(QStringLiteral("text"))), fallback);

        QCOMPARE(api_errors::reconnectProvider(json("{\"code\":\"OAUTH_EXPIRED\",\"provider\":\"slack\"}")),
                 QStringLiteral("slack"));
        QCOMPARE(api_errors::reconnectProvider(json("{\"code\":\"OAUTH_EXPIRED\",\"provider\":\"\"}")), std::nullopt);
        QCOMPARE(api_errors::reconnectProvider(json("{\"code\":\"oauth_expired\",\"provider\":\"slack\"}")),
                 std::nullopt);
        QCOMPARE(api_errors::reconnectTitle(QStringLiteral("google")), QStringLiteral("Google connection expired"));
    }
};

QUENBY_TEST(ApiErrorPolicyTest)

#include "api_error_policy_test.moc"
