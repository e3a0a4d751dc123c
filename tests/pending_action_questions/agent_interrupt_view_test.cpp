#include "test_registry.h"

#include "view_models/pending_action/agent_interrupt_view.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Rows are written with single quotes for legibility.
QJsonObject interruptRow(const char* json)
{
    QByteArray text(json);
    text.replace('\'', '"');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test row: %s", qPrintable(error.errorString()));
    return document.object();
}

constexpr const char* kYesNoAsk = "{'title': 'Go ahead?', 'steps': [{'id': 'a', 'prompt': 'Shall I?', 'field': {'kind': 'yesno'}}]}";

} // namespace

class AgentInterruptViewTest : public QObject {
    Q_OBJECT

private slots:
    void questionsAndWhereTheyAreAnswered_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("nativeAsk");
        QTest::addColumn<bool>("unknown");
        QTest::addColumn<bool>("inConversation");
        QTest::addColumn<QString>("conversation");

        QTest::newRow("unreadable question card of an unknown kind: this version cannot show it")
            << QByteArray("{'status': 'PENDING', 'payload': {'payloadKind': 'question-card-v1', 'questionCard': {'question': 'Q', 'kind': 'signature'}}}")
            << true << false << false << true << false << "";
        QTest::newRow("ask_operator with no readable ask is answered in the conversation")
            << QByteArray("{'status': 'PENDING', 'conversationId': '  ', 'payload': {'toolName': 'ask_operator', 'conversationId': 'c2'}}")
            << true << false << false << false << true << "c2";
        QTest::newRow("lower-case approved is not terminal")
            << QByteArray("{'status': 'approved', 'conversationId': 'c1', 'payload': {'toolName': 'ask_operator', 'conversationId': 'c2'}}")
            << true << false << false << false << true << "c1";
        QTest::newRow("a settled question is not sent to the conversation")
            << QByteArray("{'status': 'APPROVED', 'payload': {'toolName': 'ask_operator'}}") << true << false << false << false << false << "";
        QTest::newRow("a readable question card alone makes a question with an ask")
            << QByteArray("{'status': 'PENDING', 'payload': {'questionCard': {'question': 'Which?', 'kind': 'radio', 'options': [{'value': 'a', 'label': 'A'}]}}}")
            << true << true << false << false << false << "";
        QTest::newRow("a broken question card of a known kind is still to be answered in the conversation")
            << QByteArray("{'status': 'PENDING', 'payload': {'payloadKind': 'question-card-v1', 'questionCard': {'question': 'Q', 'kind': 'datetime'}}}")
            << true << false << false << false << true << "";
        QTest::newRow("native ask")
            << QByteArray(QByteArray("{'status': 'PENDING', 'payload': {'payloadKind': 'ask-v2', 'ask': ") + kYesNoAsk + "}}")
            << true << true << true << false << false << "";
        QTest::newRow("ask with a field kind this version does not know")
            << QByteArray("{'status': 'PENDING', 'payload': {'payloadKind': 'ask-v2', 'ask': {'title': 'T', 'steps': [{'id': 'a', 'prompt': 'P', 'field': {'kind': 'signature'}}]}}}")
            << true << false << false << true << false << "";
        QTest::newRow("plain approval") << QByteArray("{'status': 'PENDING', 'payload': {'text': 'Send the invoice'}}")
                                        << false << false << false << false << false << "";
        QTest::newRow("payload that is no object") << QByteArray("{'status': 'PENDING', 'conversationId': 'c9', 'payload': 'x'}")
                                                   << false << false << false << false << false << "c9";
    }
    void questionsAndWhereTheyAreAnswered()
    {
        QFETCH(QByteArray, row);
        QFETCH(bool, question);
        QFETCH(bool, ask);
        QFETCH(bool, nativeAsk);
        QFETCH(bool, unknown);
        QFETCH(bool, inConversation);
        QFETCH(QString, conversation);
        const AgentInterruptView view = AgentInterruptView::fromAction(interruptRow(row.constData()));
        QCOMPARE(view.isQuestion(), question);
        QCOMPARE(view.ask().has_value(), ask);
        QCOMPARE(view.nativeAsk().has_value(), nativeAsk);
        QCOMPARE(view.hasUnknownKind(), unknown);
        QCOMPARE(view.mustAnswerInConversation(), inConversation);
        QCOMPARE(view.conversationId(), conversation);
    }

    void recordAndRuleWords_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("recordLine");
        QTest::addColumn<QString>("icon"); // "-": none
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<QString>("ruleLine");

        QTest::newRow("e-mail reply from a named sender")
            << QByteArray("{'record': {'kind': 'email-reply', 'who': ' Ana Lopez '}, 'rule': {'name': ' Big orders ', 'action': 'ask first'}}")
            << "Email from Ana Lopez" << "email" << true << "Your decision: Big orders → ask first";
        QTest::newRow("a contact names the address book thing")
            << QByteArray("{'record': {'kind': 'contact', 'who': 'Ana'}, 'rule': {'action': 'ask first'}}")
            << "Address book entry from Ana" << "contact" << true << "Your decision: ask first";
        QTest::newRow("a kind no thing lists")
            << QByteArray("{'record': {'kind': 'spaceship', 'who': 'Ana'}, 'rule': {'name': 'Night calls'}}")
            << "From Ana" << "-" << true << "Your decision: Night calls";
        QTest::newRow("a thing outside the catalogue is kept")
            << QByteArray("{'record': {'thing': 'gizmo', 'kind': 'email', 'who': 'Ana'}}") << "From Ana" << "-" << true << "";
        QTest::newRow("a thread reference alone counts as a record")
            << QByteArray("{'record': {'kind': 'email'}, 'sourceRef': {'messageIds': [], 'threadIds': ['t1']}}") << "" << "email" << true << "";
        QTest::newRow("records and rules that are no objects")
            << QByteArray("{'record': 'Ana', 'rule': ['x'], 'sourceRef': {'messageIds': []}}") << "" << "-" << false << "";
    }
    void recordAndRuleWords()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, recordLine);
        QFETCH(QString, icon);
        QFETCH(bool, hasRecord);
        QFETCH(QString, ruleLine);
        QJsonObject row = interruptRow("{'status': 'PENDING'}");
        row.insert("payload", interruptRow(payload.constData()));
        const AgentInterruptView view = AgentInterruptView::fromAction(row);
        QCOMPARE(view.recordLine(), recordLine);
        QCOMPARE(view.recordIconKey().value_or(QStringLiteral("-")), icon);
        QCOMPARE(view.hasRecord(), hasRecord);
        QCOMPARE(view.ruleLine(), ruleLine);
    }

    void textFallsBackToTheSummaryAndStatusKeepsItsCase()
    {
        AgentInterruptView view = AgentInterruptView::fromAction(interruptRow("{'status': 'approved', 'payload': {'summary': 'Two leads'}}"));
        QCOMPARE(view.text(), QStringLiteral("Two leads"));
        QCOMPARE(view.status(), QStringLiteral("approved"));
        QVERIFY(!view.isTerminal());
        view = AgentInterruptView::fromAction(interruptRow("{'status': 'EXECUTING', 'payload': {'text': 'Now', 'summary': 'Later'}}"));
        QCOMPARE(view.text(), QStringLiteral("Now"));
        QVERIFY(view.isTerminal());
        QCOMPARE(AgentInterruptView::thingFor(QString(), QStringLiteral("lead-arrival")), QStringLiteral("lead"));
        QCOMPARE(AgentInterruptView::thingFor(QString(), QStringLiteral("ad-row")), QStringLiteral("paid-ads"));
    }
};

QUENBY_TEST(AgentInterruptViewTest)
#include "agent_interrupt_view_test.moc"
