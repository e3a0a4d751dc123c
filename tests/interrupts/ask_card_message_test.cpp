// An ask interrupt in the transcript: the sentence shown when its payload cannot be shown, the answers
// of both ask kinds as the stand-in assistant host receives them, one submit at a time, and the dimmed
// card while another turn of the conversation streams.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "seed_chat_answers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "widgets/interrupts/ask_card_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

Message askTestMessage(const QString& kind, const QJsonValue& payload)
{
    Message message;
    message.id = QStringLiteral("m-ask");
    message.interruptId = QStringLiteral("int-ask");
    message.content = QStringLiteral("How much can you spend per week?");
    QJsonObject metadata { { "type", "interrupt" }, { "interruptStatus", "PENDING" }, { "payloadKind", kind } };
    if (!payload.isUndefined())
        metadata.insert("payload", payload);
    message.metadata = metadata;
    return message;
}

// A stand-in ask card: remembers what it was given and reads "unknown" payloads as a kind it cannot show.
struct AskTestCards {
    AskCardInputs last;
    int built = 0;
    AskCardBuild operator()(const AskCardInputs& inputs)
    {
        ++built;
        last = inputs;
        if (inputs.payload.value("unknown").toBool())
            return { nullptr, true };
        if (inputs.payload.value("title").toString().isEmpty())
            return {};
        return { new QLabel(inputs.payload.value("title").toString()), false };
    }
};

} // namespace

class AskCardMessageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { AskCardHooks::instance().askCard = {}; }

    void unreadablePayloadsShowWhatToDoInstead_data()
    {
        QTest::addColumn<bool>("cardsExist");
        QTest::addColumn<QJsonValue>("payload");
        QTest::addColumn<QString>("sentence");
        const QString reply = QLatin1String(AskCardMessage::kReplySentence);
        const QString update = QLatin1String(AskCardMessage::kUpdateSentence);
        QTest::newRow("no ask cards yet") << false << QJsonValue(QJsonObject { { "title", "Budget" } }) << reply;
        QTest::newRow("a kind this version does not know") << true << QJsonValue(QJsonObject { { "unknown", true } }) << update;
        QTest::newRow("an ask that does not read") << true << QJsonValue(QJsonObject { { "title", "" } }) << reply;
        QTest::newRow("a list instead of a map") << true << QJsonValue(QJsonArray { QJsonObject { { "title", "Budget" } } }) << reply;
        QTest::newRow("no payload") << true << QJsonValue(QJsonValue::Undefined) << reply;
        QTest::newRow("a readable ask") << true << QJsonValue(QJsonObject { { "title", "Budget" } }) << QString();
    }
    void unreadablePayloadsShowWhatToDoInstead()
    {
        QFETCH(bool, cardsExist);
        QFETCH(QJsonValue, payload);
        QFETCH(QString, sentence);
        auto cards = std::make_shared<AskTestCards>();
        if (cardsExist)
            AskCardHooks::instance().askCard = [cards](const AskCardInputs& inputs) { return (*cards)(inputs); };
        AskCardMessage card(askTestMessage(QStringLiteral("ask-v2"), payload), nullptr);
        QCOMPARE(card.sentence(), sentence);
        QCOMPARE(card.askCard() != nullptr, sentence.isEmpty());
    }

    void answersReachTheRunInTheirKindsForm_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("event");
        QTest::newRow("ask-v2 sends the answers by step")
            << QStringLiteral("ask-v2") << QByteArray(R"({"kind":"answer-ask-v2","proposalId":"int-ask","response":{"answers":{"budget":{"number":400}}}})");
        QTest::newRow("question-card-v1 sends the first step's fields")
            << QStringLiteral("question-card-v1")
            << QByteArray(R"({"kind":"answer-question-v1","proposalId":"int-ask","response":{"freeText":"400 a week"}})");
    }
    void answersReachTheRunInTheirKindsForm()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, event);
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        QPointer<StandInStream> stream;
        fx.service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) { stream = reply.startStream(); });
        auto cards = std::make_shared<AskTestCards>();
        AskCardHooks::instance().askCard = [cards](const AskCardInputs& inputs) { return (*cards)(inputs); };
        ChatService chat;
        AskCardMessage card(askTestMessage(kind, QJsonObject { { "title", "Budget" } }), &chat);
        QVERIFY(card.askCard());
        QCOMPARE(cards->last.payloadKind, kind);

        AskCardSubmission submission { QJsonObject { { "budget", QJsonObject { { "number", 400 } } } }, {} };
        submission.legacy.freeText = QStringLiteral("400 a week");
        QCoro::Task<bool> first = cards->last.submit(submission);
        QVERIFY(card.isSubmitting());
        QVERIFY(card.hostState().busy());
        QVERIFY(!QCoro::waitFor(cards->last.submit(submission))); // one submit at a time
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(!card.isSubmitting());

        const QJsonObject body = fx.service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(body.value("command").toString(), QStringLiteral("HITL_ACTION::APPROVE"));
        QCOMPARE(QJsonDocument(body.value("resumeEvent").toObject()).toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(event).toJson(QJsonDocument::Compact));
        QCOMPARE(fx.service.requestsTo("POST", "/conversation/respond").size(), 1);
        QVERIFY(stream);
        stream->finish();
        QTRY_VERIFY(!chat.isStreaming());
    }

    void anotherStreamingTurnDimsTheCardUntilItEnds()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        QPointer<StandInStream> stream;
        fx.service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) { stream = reply.startStream(); });
        auto cards = std::make_shared<AskTestCards>();
        AskCardHooks::instance().askCard = [cards](const AskCardInputs& inputs) { return (*cards)(inputs); };
        ChatService chat;
        AskCardMessage card(askTestMessage(QStringLiteral("ask-v2"), QJsonObject { { "title", "Budget" } }), &chat);
        QVERIFY(!card.isDimmed());

        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("What is due?"))));
        QVERIFY(card.isDimmed());
        QVERIFY(!card.hostState().canSubmit());
        QVERIFY(!QCoro::waitFor(cards->last.submit(AskCardSubmission {})));
        QCOMPARE(fx.service.requestsTo("POST", "/conversation/respond").size(), 1);

        QVERIFY(stream);
        stream->finish();
        QTRY_VERIFY(!card.isDimmed());
        QVERIFY(card.hostState().canSubmit());
    }
};

QUENBY_TEST(AskCardMessageTest)
#include "ask_card_message_test.moc"
