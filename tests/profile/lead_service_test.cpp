#include "test_registry.h"

#include "api_session_fixture.h"
#include "services/auth/auth_service.h"
#include "services/http/http_failure.h"
#include "services/lead_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

// Keeps the debug lines printed while it exists.
class LeadTestOutput {
public:
    LeadTestOutput()
    {
        lines().clear();
        previous() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            lines().append(text);
            if (previous())
                previous()(type, context, text);
        });
    }
    ~LeadTestOutput() { qInstallMessageHandler(previous()); }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

// The submission's failure text, or empty when it went through.
QCoro::Task<QString> leadTestSubmit(QString email, QString message, QString name, QString phone)
{
    try {
        co_await LeadService::instance().submitContact(email, message, name, phone);
    } catch (const HttpFailure& failure) {
        co_return QString::fromUtf8(failure.what());
    }
    co_return QString();
}

} // namespace

class LeadServiceTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens(QStringLiteral("t1"), QStringLiteral("r1"), 24 * 3600 * 1000LL);
    }
    void cleanup() { fx_.reset(); }

    void sendsTheTrimmedContact_data()
    {
        QTest::addColumn<QString>("storedName"); // the signed-in user's name; "-" for nobody signed in
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("every field, trimmed") << "Stored" << "  Ada " << " +44 1 " << " Hello \n"
                                              << QByteArray(R"({"email":"a@b.co","name":"Ada","phone":"+44 1","message":"Hello"})");
        QTest::newRow("empty name while signed in takes the stored name as stored")
            << " Lee Stored " << "   " << "" << "Hi"
            << QByteArray(R"({"email":"a@b.co","name":" Lee Stored ","message":"Hi"})");
        QTest::newRow("empty name while signed out has no name") << "-" << "" << "" << "Hi"
                                                                 << QByteArray(R"({"email":"a@b.co","message":"Hi"})");
        QTest::newRow("a blank stored name is left out") << "  " << "" << "" << "Hi"
                                                         << QByteArray(R"({"email":"a@b.co","message":"Hi"})");
        QTest::newRow("whitespace phone and message are left out") << "-" << "Ada" << "  " << " \t "
                                                                   << QByteArray(R"({"email":"a@b.co","name":"Ada"})");
    }
    void sendsTheTrimmedContact()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QFETCH(QByteArray, payload);
        if (storedName != QLatin1String("-")) {
            User user;
            user.id = QStringLiteral("u1");
            user.email = QStringLiteral("u1@example.com");
            user.name = storedName;
            AuthService::instance().setCurrentUser(user);
        }
        fx_->service.route("POST", "/lead/submit", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject {{QStringLiteral("id"), QStringLiteral("lead-1")}});
        });

        QCOMPARE(QCoro::waitFor(leadTestSubmit(QStringLiteral(" a@b.co "), message, name, phone)), QString());
        const auto sent = fx_->service.lastRequest("POST", QStringLiteral("/lead/submit"));
        QVERIFY(sent);
        QCOMPARE(sent->header("content-type"), QByteArrayLiteral("application/json"));
        QCOMPARE(sent->body, QByteArray(R"({"kind":"CONTACT","payload":)") + payload + '}');
    }

    void aRefusedLeadIsLoggedAndPassedOn()
    {
        LeadTestOutput output;
        fx_->service.route("POST", "/lead/submit", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(422, QStringLiteral("bad e-mail"));
        });
        QCOMPARE(QCoro::waitFor(leadTestSubmit(QStringLiteral("x"), {}, {}, {})),
                 QStringLiteral("HTTP 422 on POST /lead/submit"));
        QVERIFY(LeadTestOutput::lines().contains(QStringLiteral("[LeadService] submit (CONTACT) failed: HTTP 422: bad e-mail")));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
};

QUENBY_TEST(LeadServiceTest)

#include "lead_service_test.moc"
