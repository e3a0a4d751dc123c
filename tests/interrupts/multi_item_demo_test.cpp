// The demo chat of the stand-in service streams the interrupts of the multi-item card, the ask message
// and a run of adjacent interrupts, so they can be tried in the running client.
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"

#include "services/chat/chat_service.h"
#include "widgets/chat/chat_message_bubble_builder.h"

#include <QTest>

class MultiItemDemoTest : public QObject {
    Q_OBJECT
private slots:
    void demoTurnsStopWithTheirInterrupts()
    {
        ApiSessionFixture fx(false);
        fx.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedChatDemo(fx.service, LocalHost::General);
        seedChatDemo(fx.service, LocalHost::Assistant);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QString::fromLatin1(kChatDemoConversationId)));

        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("What are the items for today?"))));
        QTRY_VERIFY(!chat.isStreaming());
        QCOMPARE(chatBubbleKindOf(chat.messages().constLast()), ChatBubbleKind::multiItemCard);
        QCOMPARE(chat.messages().constLast().multiItemHitlItems().size(), 3);

        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("Ask me about the budget"))));
        QTRY_VERIFY(!chat.isStreaming());
        QCOMPARE(chatBubbleKindOf(chat.messages().constLast()), ChatBubbleKind::askCard);

        // Answering a member of the run streams the next one right after it.
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("Three approvals in a row, please"))));
        QTRY_VERIFY(!chat.isStreaming());
        QCOMPARE(chat.messages().constLast().interruptId, std::optional<QString>(QStringLiteral("demo-run-1")));
        // The transcript as the answer's stream leaves it (the reload that follows brings the stand-in's stored
        // copy, which keeps no streamed turns).
        QList<Message> streamed;
        bool started = false;
        QObject::connect(&chat, &ChangeNotifier::changed, this, [&] {
            started = started || chat.isStreaming();
            if (started && !chat.isStreaming() && streamed.isEmpty())
                streamed = chat.messages();
        });
        QVERIFY(QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("demo-run-1"), QStringLiteral("APPROVE"))));
        QTRY_VERIFY(!streamed.isEmpty());
        QCOMPARE(streamed.constLast().interruptId, std::optional<QString>(QStringLiteral("demo-run-2")));
        QVERIFY(streamed.constLast().isPendingInterrupt());
        QCOMPARE(streamed.at(streamed.size() - 2).interruptId, std::optional<QString>(QStringLiteral("demo-run-1")));
        QVERIFY(!streamed.at(streamed.size() - 2).isPendingInterrupt());
    }
};

QUENBY_TEST(MultiItemDemoTest)
#include "multi_item_demo_test.moc"
