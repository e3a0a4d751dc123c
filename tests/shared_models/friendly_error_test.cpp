#include "test_registry.h"

#include "shared_models_fixtures.h"

#include "services/transport_error_info.h"
#include "utils/friendly_error.h"

#include <QTest>

#include <stdexcept>

namespace {

// Stand-ins for the HTTP client's error and for an error that wraps one.
class FakeHttpError : public std::runtime_error, public TransportErrorCarrier {
public:
    explicit FakeHttpError(TransportErrorInfo info)
        : std::runtime_error("http")
        , info_(std::move(info))
    {
    }
    TransportErrorInfo transportError() const override { return info_; }

private:
    TransportErrorInfo info_;
};

class FakeArtifactFetchError : public std::runtime_error, public TransportErrorCarrier {
public:
    explicit FakeArtifactFetchError(FakeHttpError cause)
        : std::runtime_error("Fetch failed")
        , cause_(std::move(cause))
    {
    }
    TransportErrorInfo transportError() const override { return cause_.transportError(); }

private:
    FakeHttpError cause_;
};

TransportErrorInfo friendlyAnswer(int status, const QByteArray& body = {})
{
    return TransportErrorInfo { TransportErrorKind::badResponse, QString(),
                                TransportErrorResponse { status, body.isEmpty() ? QJsonValue() : smJsonValue(body) } };
}

} // namespace

Q_DECLARE_METATYPE(TransportErrorInfo)

class FriendlyErrorTest : public QObject {
    Q_OBJECT
private slots:
    void translatesTransportErrors_data()
    {
        QTest::addColumn<TransportErrorInfo>("error");
        QTest::addColumn<QString>("whatFailed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("cta");
        QTest::addColumn<QString>("provider");

        const QString plain = QStringLiteral("Something went wrong");
        const int retry = int(FriendlyErrorCta::retry);
        QTest::newRow("404 without a body, no phrase")
            << friendlyAnswer(404) << QString() << plain
            << QStringLiteral("I couldn't find that. It may have been moved or removed.") << int(FriendlyErrorCta::none) << QString();
        QTest::newRow("receive time-out with a phrase")
            << TransportErrorInfo { TransportErrorKind::receiveTimeout, {}, {} } << QStringLiteral("this report")
            << QStringLiteral("I had trouble loading this report")
            << QStringLiteral("That took too long to come back. Check your connection and try again.") << retry << QString();
        QTest::newRow("expired token on a 401 asks to reconnect, not to sign in")
            << friendlyAnswer(401, "{'code': 'TOKEN_EXPIRED', 'provider': 'google_ads'}") << QString()
            << QStringLiteral("I lost my connection to Google Ads")
            << QStringLiteral("Reconnect Google Ads and I'll pick up right where I left off.") << int(FriendlyErrorCta::reconnect)
            << QStringLiteral("google_ads");
        QTest::newRow("lost connection without provider")
            << friendlyAnswer(400, "{'code': 'OAUTH_NOT_FOUND', 'provider': '  '}") << QString()
            << QStringLiteral("I lost my connection to that account")
            << QStringLiteral("Reconnect that account and I'll pick up right where I left off.") << int(FriendlyErrorCta::reconnect)
            << QString();
        QTest::newRow("503 never shows the server's message")
            << friendlyAnswer(503, "{'message': 'upstream exploded'}") << QString() << plain
            << QStringLiteral("Something went wrong on my end. Give it a moment and try again.") << retry << QString();
        QTest::newRow("400 with blank message takes the trimmed error")
            << friendlyAnswer(400, "{'message': '   ', 'error': '  Name is required '}") << QString() << plain
            << QStringLiteral("Name is required") << retry << QString();
        QTest::newRow("401 plain")
            << friendlyAnswer(401) << QStringLiteral("x") << QStringLiteral("Please sign in again")
            << QStringLiteral("Your session has timed out. Sign in again to pick up where you left off.") << int(FriendlyErrorCta::signIn) << QString();
        QTest::newRow("403 with the server's message")
            << friendlyAnswer(403, "{'message': 'Owners only'}") << QString() << QStringLiteral("You don't have access to this")
            << QStringLiteral("Owners only") << int(FriendlyErrorCta::none) << QString();
        QTest::newRow("409") << friendlyAnswer(409) << QString() << plain << QStringLiteral("That already exists.")
                             << int(FriendlyErrorCta::none) << QString();
        QTest::newRow("rate limited by code beats the status")
            << friendlyAnswer(500, "{'code': 'RATE_LIMITED'}") << QString() << plain
            << QStringLiteral("We've hit a busy patch. Give it a moment and try again.") << retry << QString();
        QTest::newRow("429 with the server's message")
            << friendlyAnswer(429, "{'message': 'Slow down'}") << QString() << plain << QStringLiteral("Slow down") << retry << QString();
        QTest::newRow("body that is not an object is ignored")
            << friendlyAnswer(418, "['message']") << QString() << plain << QStringLiteral("Something went wrong. Please try again.")
            << retry << QString();
        QTest::newRow("no response at all")
            << TransportErrorInfo { TransportErrorKind::unknown, QStringLiteral("boom"), {} } << QString() << plain
            << QStringLiteral("Something went wrong. Please try again.") << retry << QString();
        QTest::newRow("bad certificate")
            << TransportErrorInfo { TransportErrorKind::badCertificate, {}, {} } << QString() << plain
            << QStringLiteral("I couldn't make a safe connection just now. Try again in a moment.") << retry << QString();
        QTest::newRow("cancelled")
            << TransportErrorInfo { TransportErrorKind::cancelled, {}, {} } << QString() << plain
            << QStringLiteral("That got cancelled before it finished. Try again when you are ready.") << retry << QString();
        QTest::newRow("connection error, even with a 404 response")
            << TransportErrorInfo { TransportErrorKind::connectionError, {}, TransportErrorResponse { 404, {} } } << QString() << plain
            << QStringLiteral("I couldn't get through just now. Check your connection and try again in a moment.") << retry << QString();
    }
    void translatesTransportErrors()
    {
        QFETCH(TransportErrorInfo, error);
        QFETCH(QString, whatFailed);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, cta);
        QFETCH(QString, provider);
        const std::optional<QString> phrase = whatFailed.isEmpty() ? std::nullopt : std::optional(whatFailed);
        // The same answer whether given directly, thrown by the HTTP client, or wrapped by an artifact fetch.
        const FriendlyError expected { title, message, FriendlyErrorCta(cta),
                                       provider.isEmpty() ? std::nullopt : std::optional(provider) };
        QCOMPARE(translateError(error, phrase), expected);
        QCOMPARE(translateError(std::make_exception_ptr(FakeHttpError(error)), phrase), expected);
        QCOMPARE(translateError(FakeArtifactFetchError(FakeHttpError(error)), phrase), expected);
        QCOMPARE(friendlyErrorMessage(std::make_exception_ptr(FakeArtifactFetchError(FakeHttpError(error))), phrase), message);
    }

    void otherErrorsAreMyEnd()
    {
        const QString mine = QStringLiteral("Something went wrong on my end. Give it another try in a moment.");
        QCOMPARE(friendlyErrorMessage(std::make_exception_ptr(QStringLiteral("a thrown text"))), mine);
        QCOMPARE(friendlyErrorMessage(std::make_exception_ptr(std::logic_error("state"))), mine);
        QCOMPARE(friendlyErrorMessage(std::exception_ptr()), mine);
        QCOMPARE(translateError(std::runtime_error("x"), QStringLiteral("save that")).title,
                 QStringLiteral("I had trouble loading save that"));
    }

    void providerNames_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("underscores") << QStringLiteral("google_ads") << QStringLiteral("Google Ads");
        QTest::newRow("hyphens and doubled separators") << QStringLiteral("meta--business_suite") << QStringLiteral("Meta Business Suite");
        QTest::newRow("rest of each word kept") << QStringLiteral("hubSpot crm") << QStringLiteral("HubSpot Crm");
        QTest::newRow("only separators kept unchanged") << QStringLiteral("__") << QStringLiteral("__");
    }
    void providerNames()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(providerTitleCase(raw), shown);
    }
};

QUENBY_TEST(FriendlyErrorTest)
#include "friendly_error_test.moc"
