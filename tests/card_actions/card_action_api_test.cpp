#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_card_actions.h"
#include "test_registry.h"

#include "models/action_ref.h"
#include "services/dashboard/card_action_api.h"
#include "services/http/api_http_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace {

ActionRefTarget cardWrite(const QString& op, const QJsonObject& args = {})
{
    ActionRefTarget target;
    target.kind = ActionRefTarget::Kind::Write;
    target.op = op;
    target.args = args;
    return target;
}

ActionRefTarget cardPending(const QString& id, std::optional<QString> channel = std::nullopt)
{
    ActionRefTarget target;
    target.kind = ActionRefTarget::Kind::PendingAction;
    target.id = id;
    target.channel = std::move(channel);
    return target;
}

QJsonValue cardJson(const char* text)
{
    if (!*text)
        return QJsonValue(QJsonValue::Undefined);
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

} // namespace

// Writes and decisions of card actions against the stand-in service: which operations are sent at all,
// where decisions go, and how the answers are worded.
class CardActionApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedCardActions(fx_->service, LocalHost::General);
    }
    void cleanup() { fx_.reset(); }

    void refusedOperationsSendNothing_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("lower-case method") << "post /card-actions/follow-up";
        QTest::newRow("delete") << "DELETE /card-actions/items/1";
        QTest::newRow("get") << "GET /card-actions/items/1";
        QTest::newRow("scheme and host") << "POST https://elsewhere.example/card-actions/follow-up";
        QTest::newRow("query") << "POST /card-actions/follow-up?all=1";
        QTest::newRow("dot-dot segment") << "PATCH /card-actions/items/../../admin";
        QTest::newRow("dot segment") << "POST /card-actions/./follow-up";
        QTest::newRow("no path") << "POST";
        QTest::newRow("blank") << "   ";
        QTest::newRow("two lines") << "POST /card-actions/follow-up\nPOST /x";
    }
    void refusedOperationsSendNothing()
    {
        QFETCH(QString, op);
        const CardWriteResult result = fx_->run(CardActionApi::perform(cardWrite(op, { { "contacts", QJsonArray { "a" } } })));
        QCOMPARE(result, (CardWriteResult { false, QStringLiteral("I couldn't do that from here.") }));
        QCOMPARE(fx_->service.requests().size(), 0);
    }

    void performSendsTheTrimmedWriteAndWordsItsResults()
    {
        const CardWriteResult result = fx_->run(CardActionApi::perform(
            cardWrite(QStringLiteral("  POST \t  /card-actions/follow-up  "), { { "contacts", QJsonArray { "a", "b", "x1" } } })));
        QVERIFY(result.ok);
        QCOMPARE(result.message,
                 QStringLiteral("Started following up 2. Drafts come back here for your approval when each step is due. "
                                "1 couldn't start: No e-mail address on file"));
        const auto sent = fx_->service.lastRequest("POST", QStringLiteral("/card-actions/follow-up"));
        QVERIFY(sent);
        QCOMPARE(sent->json()["contacts"].toArray().size(), 3);

        // A write without arguments goes out without a body.
        QVERIFY(fx_->run(CardActionApi::perform(cardWrite(QStringLiteral("PATCH /card-actions/items/card-act-7")))).ok);
        QVERIFY(fx_->service.lastRequest("PATCH", QStringLiteral("/card-actions/items/card-act-7"))->body.isEmpty());
    }

    void failedWritesCarryTheServersSentence()
    {
        const CardWriteResult refused =
            fx_->run(CardActionApi::perform(cardWrite(QStringLiteral("PATCH /card-actions/items/card-act-locked"), { { "done", true } })));
        QCOMPARE(refused, (CardWriteResult { false, QString::fromUtf16(seed_card_actions::kLockedSentence) }));

        // No answer at all: the general sentence.
        ApiHttpClient::setBaseUrlOverride(MicroserviceHost::Api, ApiSessionFixture::deadAddress());
        const CardWriteResult unreachable =
            fx_->run(CardActionApi::perform(cardWrite(QStringLiteral("POST /card-actions/follow-up"))));
        QCOMPARE(unreachable, (CardWriteResult { false, QStringLiteral("That didn't go through. Please try again.") }));
    }

    void summaryWording_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sentence");
        const QString started = QStringLiteral("Started following up %1. Drafts come back here for your approval when each step is due.");
        QTest::newRow("no body") << "" << "Done.";
        QTest::newRow("not an object") << R"("ok")" << "Done.";
        QTest::newRow("data not an object") << R"({"data": [1]})" << "Done.";
        QTest::newRow("results not a list") << R"({"data": {"results": {}}})" << "Done.";
        QTest::newRow("empty results") << R"({"data": {"results": []}})" << "Done.";
        QTest::newRow("only non-objects") << R"({"data": {"results": [1, "x", null]}})" << "Done.";
        QTest::newRow("all enrolled") << R"({"data": {"results": [{"result": "enrolled"}]}})" << started.arg(1);
        QTest::newRow("mixed, first other's message trimmed")
            << R"({"data": {"results": [{"result": "enrolled"}, {"result": "paused", "message": "  Paused  "}, {"result": "enrolled"}, {"message": "second"}]}})"
            << started.arg(2) + QStringLiteral(" 2 couldn't start: Paused");
        QTest::newRow("other without result or message") << R"({"data": {"results": [{}]}})" << "1 couldn't start.";
        QTest::newRow("blank message") << R"({"data": {"results": [{"result": "x", "message": "  "}]}})" << "1 couldn't start.";
        QTest::newRow("message not text") << R"({"data": {"results": [{"result": "x", "message": 4}]}})" << "1 couldn't start.";
    }
    void summaryWording()
    {
        QFETCH(QString, body);
        QFETCH(QString, sentence);
        QCOMPARE(CardActionApi::summary(cardJson(body.toUtf8().constData())), sentence);
    }

    void failureWording_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sentence");
        const QString general = QStringLiteral("That didn't go through. Please try again.");
        QTest::newRow("no answer") << "" << general;
        QTest::newRow("text body") << R"("bad gateway")" << general;
        QTest::newRow("no operator message") << R"({"message": "internal"})" << general;
        QTest::newRow("blank operator message") << R"({"operatorMessage": "   "})" << general;
        QTest::newRow("operator message not text") << R"({"operatorMessage": 3})" << general;
        QTest::newRow("operator message trimmed") << R"({"operatorMessage": "  Too late.  "})" << "Too late.";
    }
    void failureWording()
    {
        QFETCH(QString, body);
        QFETCH(QString, sentence);
        QCOMPARE(CardActionApi::failureMessage(cardJson(body.toUtf8().constData())), sentence);
    }

    void decideRoutesVerbs_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("path");  // empty: nothing sent
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const QString general = QStringLiteral("That didn't go through. Please try again.");
        QTest::newRow("approve with channel") << "approve" << "card-act-1" << "email"
                                              << "/pending-actions/card-act-1/approve" << R"({"chosenChannel":"email"})"
                                              << true << true << "Done.";
        QTest::newRow("accept without channel") << "accept" << "card-act-1" << ""
                                                << "/pending-actions/card-act-1/approve" << "{}" << true << true << "Done.";
        QTest::newRow("reject") << "reject" << "card-act-2" << "email" << "/pending-actions/card-act-2/reject" << "{}"
                                << true << true << "Done.";
        QTest::newRow("decline") << "decline" << "card-act-2" << "" << "/pending-actions/card-act-2/reject" << "{}"
                                 << true << true << "Done.";
        QTest::newRow("dismiss") << "dismiss" << "card-act-2" << "" << "/pending-actions/card-act-2/reject" << "{}"
                                 << true << true << "Done.";
        QTest::newRow("server refuses with a sentence")
            << "approve" << QString::fromUtf16(seed_card_actions::kRefusedId) << ""
            << "/pending-actions/card-act-taken/approve" << "{}" << true << false
            << QString::fromUtf16(seed_card_actions::kRefusedSentence);
        QTest::newRow("server cannot handle it") << "reject" << QString::fromUtf16(seed_card_actions::kUnsupportedId) << ""
                                                 << "/pending-actions/card-act-501/reject" << "{}" << true << false << general;
        QTest::newRow("id is one segment") << "approve" << "card-act-a/../b" << ""
                                           << "/pending-actions/card-act-a/../b/approve" << "{}" << true << true << "Done.";
        QTest::newRow("capitalised verb") << "Approve" << "card-act-1" << "" << "" << "" << false << false << "";
        QTest::newRow("snooze") << "snooze" << "card-act-1" << "" << "" << "" << false << false << "";
        QTest::newRow("no id") << "approve" << "" << "" << "" << "" << true << false << "I couldn't do that from here.";
    }
    void decideRoutesVerbs()
    {
        QFETCH(QString, verb);
        QFETCH(QString, id);
        QFETCH(QString, channel);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(bool, handled);
        QFETCH(bool, ok);
        QFETCH(QString, message);

        const CardDecideAnswer answer = fx_->run(CardActionApi::decide(
            verb, cardPending(id, channel.isEmpty() ? std::nullopt : std::optional<QString>(channel))));
        QCOMPARE(answer.handled, handled);
        QCOMPARE(answer.result, (CardWriteResult { ok, message }));
        if (path.isEmpty()) {
            QCOMPARE(fx_->service.requests().size(), 0);
            return;
        }
        QCOMPARE(fx_->service.requests().size(), 1);
        const StandInRequest sent = fx_->service.requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.rawPath.count('/'), 3); // the id never adds or climbs a segment
        QCOMPARE(sent.json().toObject(), QJsonDocument::fromJson(body.toUtf8()).object());
    }
};

QUENBY_TEST(CardActionApiTest)
#include "card_action_api_test.moc"
