// Which row a message gets, its spacing and reasoning, and the registry the rows are built through.
#include "test_registry.h"

#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/chat/chat_row_hooks.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

Message bubbleTestMessage(const char* json)
{
    const auto message = Message::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
    return message.value_or(Message {});
}

const char* const kBubbleTestRounds = "\"thinkingSegments\":[{\"roundIndex\":0,\"reasoning\":\"Checked the sheet.\"}]";

} // namespace

Q_DECLARE_METATYPE(ChatBubbleKind)

class ChatMessageBubbleBuilderTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ChatRowHooks::instance() = ChatRowHooks {}; }

    void dispatchPicksTheRow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ChatBubbleKind>("kind");
        QTest::addColumn<bool>("reasoning");
        QTest::newRow("retrying pending interrupt, whatever its type")
            << QByteArray("{\"type\":\"TEXT\",\"metadata\":{\"type\":\"interrupt\",\"interruptStatus\":\"PENDING\",\"retrying\":true}}")
            << ChatBubbleKind::retry << false;
        QTest::newRow("expired interrupt shows the bar with its reasoning")
            << QByteArray("{\"type\":\"TEXT\",\"metadata\":{\"type\":\"interrupt\",\"interruptStatus\":\"EXPIRED\",") + kBubbleTestRounds + "}}"
            << ChatBubbleKind::resolvedInterrupt << true;
        QTest::newRow("approval of a pending action, never with reasoning")
            << QByteArray("{\"metadata\":{\"type\":\"approval\",\"pendingActionId\":\"pa-1\",") + kBubbleTestRounds + "}}"
            << ChatBubbleKind::approvalCard << false;
        QTest::newRow("approval without a text id is not an approval")
            << QByteArray("{\"metadata\":{\"type\":\"approval\",\"pendingActionId\":7,\"role\":\"assistant\"}}")
            << ChatBubbleKind::answerBody << false;
        QTest::newRow("progress message") << QByteArray("{\"type\":\"progress\"}") << ChatBubbleKind::progress << false;
        QTest::newRow("user text") << QByteArray("{\"content\":\"hi\",\"metadata\":{\"role\":\"user\"}}") << ChatBubbleKind::userBubble << false;
        QTest::newRow("record role user without metadata role")
            << QByteArray("{\"content\":\"hi\",\"role\":\"user\"}") << ChatBubbleKind::userBubble << false;
        QTest::newRow("user with a null tweet is drawn as an answer")
            << QByteArray("{\"metadata\":{\"role\":\"user\",\"tweet\":null}}") << ChatBubbleKind::answerBody << false;
        QTest::newRow("system role is drawn as an answer")
            << QByteArray("{\"metadata\":{\"role\":\"system\"}}") << ChatBubbleKind::answerBody << false;
        QTest::newRow("pending ask card, reasoning left out")
            << QByteArray("{\"type\":\"interrupt\",\"metadata\":{\"payloadKind\":\"question-card-v1\",") + kBubbleTestRounds + "}}"
            << ChatBubbleKind::askCard << false;
        QTest::newRow("strategy draft") << QByteArray("{\"type\":\"interrupt\",\"metadata\":{\"payloadKind\":\"strategy-draft-v2\"}}")
                                        << ChatBubbleKind::strategyDraftCard << false;
        QTest::newRow("items without a kind: multi-item card")
            << QByteArray("{\"type\":\"interrupt\",\"metadata\":{\"items\":[{\"id\":\"a\"}],") + kBubbleTestRounds + "}}"
            << ChatBubbleKind::multiItemCard << true;
        QTest::newRow("unknown kind counts as none")
            << QByteArray("{\"type\":\"interrupt\",\"metadata\":{\"payloadKind\":\"made-up-v9\",") + kBubbleTestRounds + "}}"
            << ChatBubbleKind::interruptApproval << true;
    }
    void dispatchPicksTheRow()
    {
        QFETCH(QByteArray, json);
        QFETCH(ChatBubbleKind, kind);
        QFETCH(bool, reasoning);
        const Message message = bubbleTestMessage(json.constData());
        QCOMPARE(chatBubbleKindOf(message), kind);
        QCOMPARE(chatBubbleShowsReasoning(kind, message), reasoning);
    }

    void knownKindsComeFromTheRegistry()
    {
        ChatRowHooks::instance().knownPayloadKind = [](const QString& wire) { return wire == QLatin1String("goal-proposal-v1"); };
        const Message message = bubbleTestMessage("{\"id\":\"m1\",\"type\":\"interrupt\",\"metadata\":{\"interruptId\":\"int-1\",\"payloadKind\":\"goal-proposal-v1\"}}");
        QCOMPARE(chatBubbleKindOf(message), ChatBubbleKind::hitlCard);
        QCOMPARE(ChatMessageBubbleBuilder::rowKey(message).key, QStringLiteral("hitl-int-1"));
        QVERIFY(ChatMessageBubbleBuilder::rowKey(message).keepsState);
        const Message multi = bubbleTestMessage("{\"id\":\"m2\",\"type\":\"interrupt\",\"metadata\":{\"interruptId\":\"int-2\",\"items\":[{}]}}");
        QCOMPARE(ChatMessageBubbleBuilder::rowKey(multi).key, QStringLiteral("multi-item-m2"));
    }

    void contentRowsGetTheirSpacing_data()
    {
        QTest::addColumn<ChatBubbleKind>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("total");
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("one-row transcript, user") << ChatBubbleKind::userBubble << 0 << 1 << QMargins(48, 8, 16, 20);
        QTest::newRow("user in the middle") << ChatBubbleKind::userBubble << 3 << 9 << QMargins(48, 24, 16, 24);
        QTest::newRow("one-row transcript, answer") << ChatBubbleKind::answerBody << 0 << 1 << QMargins(0, 8, 0, 20);
        QTest::newRow("answer in the middle") << ChatBubbleKind::answerBody << 3 << 9 << QMargins(0, 0, 0, 16);
        QTest::newRow("cards get none") << ChatBubbleKind::askCard << 0 << 1 << QMargins();
    }
    void contentRowsGetTheirSpacing()
    {
        QFETCH(ChatBubbleKind, kind);
        QFETCH(int, index);
        QFETCH(int, total);
        QFETCH(QMargins, margins);
        QCOMPARE(chatBubbleSpacing(kind, index, total), margins);
    }

    void rowsAreBuiltThroughTheRegistry()
    {
        const ChatMessageBubbleBuilder builder({ QStringLiteral("c1"), QStringLiteral("u1") });
        const Message user = bubbleTestMessage("{\"id\":\"m1\",\"content\":\"Hello\",\"metadata\":{\"role\":\"user\"}}");

        std::unique_ptr<QWidget> plain(builder.buildMessageBubble(user, 0, 1));
        auto* defaultLabel = plain->findChild<QLabel*>();
        QVERIFY(defaultLabel);
        QCOMPARE(defaultLabel->text(), QStringLiteral("Hello"));
        QCOMPARE(plain->layout()->contentsMargins(), QMargins(48, 8, 16, 20));

        QString seenConversation;
        ChatRowHooks::instance().userBubble = [&seenConversation](const ChatRowContext& row) {
            seenConversation = row.host.conversationId.value_or(QString());
            auto* custom = new QWidget;
            custom->setObjectName(QStringLiteral("customUserBubble"));
            return custom;
        };
        std::unique_ptr<QWidget> wired(builder.buildMessageBubble(user, 2, 5));
        QVERIFY(wired->findChild<QWidget*>(QStringLiteral("customUserBubble")));
        QCOMPARE(seenConversation, QStringLiteral("c1"));

        const Message progress = bubbleTestMessage("{\"id\":\"p\",\"type\":\"progress\"}");
        std::unique_ptr<QWidget> empty(builder.buildMessageBubble(progress, 0, 1));
        QCOMPARE(empty->sizeHint().height() <= 0 || empty->maximumHeight() == 0, true);
    }

    void statusMessageReachesOnlyTheAnswer()
    {
        std::optional<QString> seen;
        ChatRowHooks::instance().answerBody = [&seen](const ChatRowContext& row) {
            seen = row.statusMessage;
            return new QWidget;
        };
        const ChatMessageBubbleBuilder builder({});
        const Message answer = bubbleTestMessage("{\"id\":\"a\",\"status\":\"PENDING\",\"metadata\":{\"role\":\"assistant\"}}");
        std::unique_ptr<QWidget> row(builder.buildMessageBubble(answer, 0, 1, QStringLiteral("Searching records")));
        QCOMPARE(seen, QStringLiteral("Searching records"));
    }
};

QUENBY_TEST(ChatMessageBubbleBuilderTest)
#include "chat_message_bubble_builder_test.moc"
