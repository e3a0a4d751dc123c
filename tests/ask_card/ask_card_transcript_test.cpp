// The ask card in the transcript against the stand-in assistant: the demo streams an ask, the host builds
// the real card for it, and what the user answers reaches the respond endpoint in its kind's form.
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/ask/ask_answers.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/ask/ask_card.h"
#include "widgets/interrupts/ask_card_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

AskAnswer transcriptAnswer(const char* json)
{
    return *AskAnswer::fromJson(QJsonDocument::fromJson(QByteArray(json).replace('\'', '"')).object());
}

} // namespace

class AskCardTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void answersReachTheAssistant_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<QByteArray>("resumeEvent");
        // The plan: "days", "budget" and "discount" start answered; "note" is optional and left alone.
        QTest::newRow("an ask of five steps") << QStringLiteral("ask") << QStringList{"go"} << QList<QByteArray>{"{'yes': true}"}
                                              << QByteArray(R"({"kind":"answer-ask-v2","proposalId":"%1","response":{"answers":)"
                                                            R"({"budget":{"number":300},"days":{"values":["sat"]},"discount":{"number":5},"go":{"yes":true}}}})");
        QTest::newRow("a lone review is sent when approved") << QStringLiteral("review") << QStringList{"reply"}
                                                             << QList<QByteArray>{"{'decision': 'approve', 'edits': {'body': 'See you Friday.'}}"}
                                                             << QByteArray(R"({"kind":"answer-ask-v2","proposalId":"%1","response":{"answers":)"
                                                                           R"({"reply":{"decision":"approve","edits":{"body":"See you Friday."}}}}})");
        QTest::newRow("an older question") << QStringLiteral("question") << QStringList{"answer"}
                                           << QList<QByteArray>{"{'values': ['thu'], 'other': ' evenings '}"}
                                           << QByteArray(R"({"kind":"answer-question-v1","proposalId":"%1","response":{"selectedValues":["thu"],"freeText":"evenings"}})");
    }
    void answersReachTheAssistant()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, steps);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QByteArray, resumeEvent);
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedChatDemo(fx.service, LocalHost::Assistant);
        ChatService chat;
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(command)));
        QTRY_VERIFY(!chat.isStreaming());
        const Message message = chat.messages().constLast();
        QVERIFY(message.isPendingInterrupt());

        AskCardMessage host(message, &chat);
        QVERIFY2(host.sentence().isEmpty(), qPrintable(host.sentence()));
        auto* card = qobject_cast<AskCard*>(host.askCard());
        QVERIFY(card);
        const int before = fx.service.requestsTo("POST", "/conversation/respond").size();
        for (qsizetype i = 0; i < steps.size(); ++i)
            card->recordChange(steps.at(i), transcriptAnswer(answers.at(i).constData()));
        if (!card->directCommit())
            card->submit();
        QTRY_COMPARE(fx.service.requestsTo("POST", "/conversation/respond").size(), before + 1);
        const QJsonObject body = fx.service.lastRequest("POST", "/conversation/respond")->json().toObject();
        const QString id = message.interruptId.value_or(message.id);
        QCOMPARE(QJsonDocument(body.value("resumeEvent").toObject()).toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(QString::fromUtf8(resumeEvent).arg(id).toUtf8()).toJson(QJsonDocument::Compact));
        QTRY_VERIFY(!chat.isStreaming());
    }

    void unknownKindsAskForAnUpdate()
    {
        Message message;
        message.id = QStringLiteral("m1");
        QJsonObject metadata {{"type", "interrupt"}, {"interruptStatus", "PENDING"}, {"payloadKind", "question-card-v1"},
                              {"payload", QJsonObject {{"question", "Q"}, {"kind", "multiSelect"}}}};
        message.metadata = metadata;
        AskCardMessage unknown(message, nullptr);
        QCOMPARE(unknown.sentence(), QLatin1String(AskCardMessage::kUpdateSentence));
        metadata.insert("payload", QJsonObject {{"question", "Q"}, {"kind", "radio"}, {"options", QJsonArray {}}});
        message.metadata = metadata;
        AskCardMessage empty(message, nullptr);
        QCOMPARE(empty.sentence(), QLatin1String(AskCardMessage::kReplySentence));
        metadata.insert("payloadKind", "ask-v2");
        metadata.insert("payload", QJsonObject {{"title", "T"}, {"steps", QJsonArray {QJsonObject {{"id", "a"}, {"prompt", ""}, {"field", QJsonObject {{"kind", "sketch"}}}}}}});
        message.metadata = metadata;
        AskCardMessage newer(message, nullptr);
        QCOMPARE(newer.sentence(), QLatin1String(AskCardMessage::kUpdateSentence));
    }
};

QUENBY_TEST(AskCardTranscriptTest)
#include "ask_card_transcript_test.moc"
