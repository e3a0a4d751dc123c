#include "widgets/markdown/unified_markdown_widget.h"
#include "chat_rows_support.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "utils/operator_zone.h"
#include "widgets/chat/artifact_message_card.h"
#include "widgets/chat/assistant_answer_body.h"
#include "widgets/chat/content_message_card.h"
#include "widgets/chat/copy_message_button.h"
#include "widgets/chat/execution_receipt_card.h"
#include "widgets/reasoning/reasoning_box.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

// The assistant's answer: when it shows nothing, card or markdown, receipts, notes, footer and entrance.
class AnswerBodyTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cardDataDecidesTheContentCard_data();
    void cardDataDecidesTheContentCard();
    void turnFailedNoteWording_data();
    void turnFailedNoteWording();
    void pendingAnswersShowOnlyWhatExists();
    void blankAnswerHasTimeButNoCopy();
    void receiptsReplaceTheirSectionInTheText();
    void stoppedComesBeforeTheTurnFailedNote();
    void newIdBringsTheAnswerInAgain();
    void artifactsGoThroughTheHookElseTheCardStack();
};

void AnswerBodyTest::init()
{
    ActiveTheme::instance().setDark(false, false);
    OperatorZone::instance().applySession(QStringLiteral("UTC"), true);
}

void AnswerBodyTest::cleanup()
{
    AnswerBodyHooks::instance().artifactStack = {};
}

void AnswerBodyTest::cardDataDecidesTheContentCard_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("card");
    QTest::newRow("plain answer") << R"({"id":"a","content":"Hello"})" << false;
    QTest::newRow("relevance score, no source line") << R"({"id":"a","content":"Hi","metadata":{"relevanceScore":7}})" << true;
    QTest::newRow("sourceName null still counts") << R"({"id":"a","content":"Hi","metadata":{"sourceName":null}})" << true;
    QTest::newRow("blank brevity summary") << R"({"id":"a","content":"Hi","metadata":{"smartBrevitySummary":"  "}})" << false;
    QTest::newRow("principal summary") << R"({"id":"a","content":"Hi","metadata":{"principalSummary":"Lead"}})" << true;
    QTest::newRow("empty matched decisions") << R"({"id":"a","content":"Hi","metadata":{"matchedMandateIds":[]}})" << false;
    QTest::newRow("matched decisions") << R"({"id":"a","content":"Hi","metadata":{"matchedMandateIds":["d1"]}})" << true;
    QTest::newRow("source line in the text") << R"({"id":"a","content":"**Source**: Daily Wire\nText"})" << true;
}

void AnswerBodyTest::cardDataDecidesTheContentCard()
{
    QFETCH(QString, json);
    QFETCH(bool, card);
    const Message message = chat_rows_test::message(json.toUtf8().constData());
    QCOMPARE(answerHasCardData(message), card);
    AssistantAnswerBody body(message, false, std::nullopt);
    QCOMPARE(body.findChild<ContentMessageCard*>() != nullptr, card);
    QCOMPARE(body.findChild<UnifiedMarkdownWidget*>(QStringLiteral("answerMarkdown")) != nullptr, !card);
}

void AnswerBodyTest::turnFailedNoteWording_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("error text") << R"({"id":"a","content":"Partial","metadata":{"errorMessage":" Timed out "}})"
                                << "Didn't finish. Timed out";
    QTest::newRow("error equal to the content") << R"({"id":"a","content":" Timed out","metadata":{"errorMessage":"Timed out "}})"
                                                << "Didn't finish";
    QTest::newRow("error not a text") << R"({"id":"a","content":"x","metadata":{"errorMessage":42}})" << "Didn't finish";
    QTest::newRow("no error") << R"({"id":"a","content":"x"})" << "Didn't finish";
}

void AnswerBodyTest::turnFailedNoteWording()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    QCOMPARE(turnFailedNoteText(chat_rows_test::message(json.toUtf8().constData())), expected);
}

void AnswerBodyTest::pendingAnswersShowOnlyWhatExists()
{
    const Message placeholder = chat_rows_test::message(R"({"id":"temp-ai-1","content":"","status":"PENDING"})");
    AssistantAnswerBody running(placeholder, true, QStringLiteral("Reading your calendar"));
    QVERIFY(testing_kit::showAt(&running, QSize(600, 300)));
    QVERIFY(running.findChild<ReasoningBox*>());
    QCOMPARE(running.findChild<ReasoningBox*>()->lineText(), QStringLiteral("Reading your calendar"));
    QVERIFY(!running.findChild<QWidget*>(QStringLiteral("answerFooter")));
    QVERIFY(!running.findChild<QWidget*>(QStringLiteral("answerStopped")));
    QCOMPARE(running.answerKey(), QStringLiteral("empty"));

    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* nothing = new AssistantAnswerBody(placeholder, true, std::nullopt);
    column->addWidget(nothing);
    QVERIFY(testing_kit::showAt(&host, QSize(600, 300)));
    QCOMPARE(nothing->height(), 0);
    QVERIFY(!nothing->findChild<ReasoningBox*>());
}

void AnswerBodyTest::blankAnswerHasTimeButNoCopy()
{
    AssistantAnswerBody body(chat_rows_test::message(R"({"id":"a","content":"   ","createdAt":"2026-03-05T15:07:00Z"})"), false,
                             std::nullopt);
    QVERIFY(testing_kit::showAt(&body, QSize(600, 300)));
    QCOMPARE(body.answerKey(), QStringLiteral("content_a"));
    QVERIFY(body.findChildren<CopyMessageButton*>().isEmpty());
    QCOMPARE(body.findChild<QLabel*>(QStringLiteral("answerTime"))->text(), QStringLiteral("3:07 PM"));
}

void AnswerBodyTest::receiptsReplaceTheirSectionInTheText()
{
    const Message message = chat_rows_test::message(R"({"id":"a",
        "content":"All set.\n\n**What actually happened:**\n- Sent the invoice\n\nAnything else?",
        "metadata":{"executionReceipts":[{"status":"EXECUTED","label":"Sent the invoice"}]}})");
    AssistantAnswerBody body(message, false, std::nullopt);
    QVERIFY(testing_kit::showAt(&body, QSize(600, 400)));
    QVERIFY(body.findChild<ExecutionReceiptCard*>());
    const QString text = body.findChild<UnifiedMarkdownWidget*>(QStringLiteral("answerMarkdown"))->content();
    QCOMPARE(text, QStringLiteral("All set.\n\nAnything else?"));

    // Without receipts the section stays.
    const Message plain = chat_rows_test::message(R"({"id":"b","content":"**What actually happened**\n- x"})");
    QCOMPARE(answerDisplayText(plain), plain.content);
}

void AnswerBodyTest::stoppedComesBeforeTheTurnFailedNote()
{
    AssistantAnswerBody body(chat_rows_test::message(R"({"id":"a","content":"Part",
        "metadata":{"stoppedByUser":true,"turnFailed":true,"errorMessage":"Network"}})"), false, std::nullopt);
    QVERIFY(testing_kit::showAt(&body, QSize(600, 300)));
    QWidget* stopped = body.findChild<QWidget*>(QStringLiteral("answerStopped"));
    QWidget* failed = body.findChild<QWidget*>(QStringLiteral("answerTurnFailed"));
    QVERIFY(stopped && failed);
    QVERIFY(stopped->mapTo(&body, QPoint()).y() < failed->mapTo(&body, QPoint()).y());
    QCOMPARE(body.findChild<QLabel*>(QStringLiteral("answerTurnFailedText"))->text(), QStringLiteral("Didn't finish. Network"));

    // Neither note while the answer is still coming.
    AssistantAnswerBody pending(chat_rows_test::message(R"({"id":"a","content":"Part","metadata":{"stoppedByUser":true}})"), true,
                                std::nullopt);
    QVERIFY(!pending.findChild<QWidget*>(QStringLiteral("answerStopped")));
}

void AnswerBodyTest::newIdBringsTheAnswerInAgain()
{
    testing_kit::FakeMotion motion;
    const Message optimistic = chat_rows_test::message(R"({"id":"temp-ai-1","content":"Done"})");
    AssistantAnswerBody body(optimistic, false, std::nullopt);
    QVERIFY(testing_kit::showAt(&body, QSize(600, 300)));
    motion.settle();
    QCOMPARE(body.entrance(), 1.0);

    Message same = optimistic;
    same.content = QStringLiteral("Done, and more");
    UnifiedMarkdownWidget* shown = body.findChild<UnifiedMarkdownWidget*>(QStringLiteral("answerMarkdown"));
    body.setMessage(same, false, std::nullopt);
    QCOMPARE(body.entrance(), 1.0); // same key: no new entrance
    // New text alone goes into the shown view.
    QCOMPARE(body.findChild<UnifiedMarkdownWidget*>(QStringLiteral("answerMarkdown")), shown);
    QCOMPARE(shown->content(), QStringLiteral("Done, and more"));
    QCOMPARE(body.findChild<CopyMessageButton*>()->text(), QStringLiteral("Done, and more"));

    Message stored = same;
    stored.id = QStringLiteral("m-42");
    body.setMessage(stored, false, std::nullopt);
    QCOMPARE(body.answerKey(), QStringLiteral("content_m-42"));
    motion.advance(100);
    QVERIFY(body.entrance() > 0 && body.entrance() < 1);
    motion.settle();
    QCOMPARE(body.entrance(), 1.0);
}

void AnswerBodyTest::artifactsGoThroughTheHookElseTheCardStack()
{
    const Message message = chat_rows_test::message(R"({"id":"a","content":"Here is the deck",
        "metadata":{"artifacts":[{"artifactId":"f1","kind":"deck","fileName":"Q3.pptx","role":"CREATED"}]}})");
    QCOMPARE(message.artifacts().size(), 1);
    {
        AssistantAnswerBody body(message, false, std::nullopt);
        QVERIFY(body.findChild<ArtifactCardStack*>());
        QVERIFY(testing_kit::showAt(&body, QSize(600, 300)));
    }
    QStringList seen;
    AnswerBodyHooks::instance().artifactStack = [&seen](const Message&, const QList<BoundArtifact>& artifacts, QWidget*) {
        seen << artifacts.first().fileName;
        auto* stack = new QWidget;
        stack->setObjectName(QStringLiteral("hookedStack"));
        return stack;
    };
    AssistantAnswerBody hooked(message, false, std::nullopt);
    QVERIFY(hooked.findChild<QWidget*>(QStringLiteral("hookedStack")));
    QVERIFY(!hooked.findChild<ArtifactCardStack*>());
    QVERIFY(seen.contains(QStringLiteral("Q3.pptx")));
}

QUENBY_TEST(AnswerBodyTest)

#include "answer_body_test.moc"
