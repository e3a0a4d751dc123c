// Message and conversation records, and the conversations REST client against the stand-in.
#include "test_registry.h"

#include "assistant_fixture.h"
#include "models/chat/conversation.h"
#include "services/chat/conversation_service.h"
#include "state/floating_composer_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <QCoroTask>

namespace {

QJsonObject conversationModelsJson(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// What the awaited task threw (QCoro::waitFor does not carry exceptions out of its loop).
template <typename T>
QCoro::Task<QString> conversationModelsFailure(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return QString();
}

} // namespace

class ConversationModelsTest : public QObject {
    Q_OBJECT
private slots:
    void messageReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("messageType");
        QTest::addColumn<bool>("pendingInterrupt");
        QTest::addColumn<QString>("role");
        // Role: metadata "role", else the record's "role", else the direction (the user's messages go OUTBOUND).
        QTest::newRow("bare interrupt type") << QByteArray("{\"type\":\"interrupt\"}") << "interrupt" << true << "user";
        QTest::newRow("messageType used only without type") << QByteArray("{\"type\":\"TEXT\",\"messageType\":\"interrupt\"}") << "TEXT" << false << "user";
        QTest::newRow("retrying interrupt is not pending")
            << QByteArray("{\"messageType\":\"interrupt\",\"metadata\":{\"retrying\":true}}") << "interrupt" << false << "user";
        QTest::newRow("settled interrupt is not pending")
            << QByteArray("{\"type\":\"interrupt\",\"direction\":\"INBOUND\",\"metadata\":{\"interruptStatus\":\"RESOLVED\"}}") << "interrupt" << false << "assistant";
        QTest::newRow("top-level assistant role is the assistant's") << QByteArray("{\"role\":\"assistant\"}") << "" << false << "assistant";
        QTest::newRow("top-level user role is the user's") << QByteArray("{\"role\":\"user\"}") << "" << false << "user";
        QTest::newRow("record role wins over the direction") << QByteArray("{\"role\":\"user\",\"direction\":\"INBOUND\"}") << "" << false << "user";
        QTest::newRow("metadata role wins over the record's")
            << QByteArray("{\"role\":\"user\",\"metadata\":{\"role\":\"assistant\"}}") << "" << false << "assistant";
        QTest::newRow("inbound without a role is the assistant's") << QByteArray("{\"direction\":\"INBOUND\"}") << "" << false << "assistant";
        QTest::newRow("unknown direction reads outbound") << QByteArray("{\"direction\":\"SIDEWAYS\"}") << "" << false << "user";
    }
    void messageReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, messageType);
        QFETCH(bool, pendingInterrupt);
        QFETCH(QString, role);
        const auto message = Message::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(message);
        QCOMPARE(message->messageType.value_or(QString()), messageType);
        QCOMPARE(message->isPendingInterrupt(), pendingInterrupt);
        QCOMPARE(message->role(), role);
        QCOMPARE(message->type, MessageType::TEXT);
    }

    void mistypedFieldsFailTheRead()
    {
        QString error;
        QVERIFY(!Message::fromJson(conversationModelsJson("{\"status\":3}"), &error));
        QVERIFY(error.contains("status"));
        QVERIFY(!Message::fromJson(conversationModelsJson("{\"createdAt\":\"yesterday\"}")));
        QVERIFY(!Conversation::fromJson(conversationModelsJson("{\"messages\":{}}")));
        QVERIFY(!Conversation::fromJson(conversationModelsJson("{\"totalMessages\":2.5}")));
    }

    void derivedReasoningAndLabels()
    {
        const auto message = Message::fromJson(conversationModelsJson(
            "{\"artifacts\":[{\"id\":\"a1\"},5],\"metadata\":{\"artifacts\":[{\"id\":\"old\"}],\"k\":1,"
            "\"thinkingDuration\":125000,\"thinkingSegments\":[{\"roundIndex\":2,\"reasoning\":\"B\"},{\"roundIndex\":1,\"reasoning\":\" \"}],"
            "\"executionReceipts\":[{\"label\":\"  \"},7,{\"status\":\"EXECUTED\"},{\"label\":\" Sent \",\"status\":\"executed\",\"entity\":\"x\"}]}}"));
        QVERIFY(message);
        QCOMPARE(message->artifacts().size(), 1);
        QCOMPARE(message->artifacts().first().artifactId, QStringLiteral("a1"));
        QCOMPARE(message->meta("k").toInt(), 1);
        QCOMPARE(message->reasoning, QStringLiteral("B"));
        QCOMPARE(message->thinkingRounds().first().roundIndex, 1);
        QVERIFY(!message->thinkingRounds().first().reasoning);
        QCOMPARE(message->thinkingDurationLabel(), QStringLiteral("Thought for 2m 5s"));
        const auto receipts = message->executionReceipts();
        QCOMPARE(receipts->size(), 1);
        QCOMPARE(receipts->first().label, QStringLiteral("Sent"));
        QCOMPARE(receipts->first().status, ExecutionReceiptStatus::executed);
        QCOMPARE(Message::iconForTool("post_stats"), QStringLiteral("post"));
        QCOMPARE(Message::humanizeToolName("get_calendar_events"), QStringLiteral("Get calendar events"));
    }

    void durationLabels_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("59,499 ms") << 59499 << "Thought for 59s";
        QTest::newRow("59,500 ms rounds up to a minute") << 59500 << "Thought for 1m";
        QTest::newRow("two whole minutes") << 120000 << "Thought for 2m";
    }
    void durationLabels()
    {
        QFETCH(int, ms);
        QFETCH(QString, text);
        Message message;
        message.metadata = QJsonObject { { "thinkingDuration", ms } };
        QCOMPARE(message.thinkingDurationLabel(), text);
    }

    void setupSessionNeedsTheDraftId()
    {
        auto conversation = Conversation::fromJson(conversationModelsJson(
            "{\"source\":\"USER_INITIATED\",\"draftEntityType\":\"setup-run\",\"metadata\":{\"kind\":\"goal\",\"context\":[1]}}"));
        QVERIFY(conversation);
        QVERIFY(!conversation->setupSessionContext());
        QVERIFY(!conversation->messages);
        QVERIFY(conversation->openArtifacts.isEmpty());
        conversation->draftEntityId = QStringLiteral("d1");
        QCOMPARE(conversation->setupSessionContext()->kind, QStringLiteral("goal"));
        QVERIFY(!conversation->setupSessionContext()->goalName);
    }

    void restClient()
    {
        AssistantFixture fixture;
        fixture.storeToken();
        fixture.service.route("GET", "/conversations", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonArray { QJsonObject { { "id", "c1" } }, QJsonObject { { "id", "c2" } }, QJsonObject { { "id", "c3" } } });
        });
        fixture.service.route("DELETE", "/conversations/:id", [](const StandInRequest&, StandInReply& reply) { reply.send(204, QByteArray()); });
        fixture.service.route("GET", "/conversations/:id", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("id") == QLatin1String("gone"))
                reply.sendError(404, "missing");
            else if (request.param("id") == QLatin1String("broken"))
                reply.sendError(500, "boom");
            else
                reply.sendJson(QJsonObject { { "id", "outer" }, { "data", QJsonObject { { "id", "inner" } } } });
        });
        fixture.service.route("POST", "/conversations/:id/messages/:m/truncate", [](const StandInRequest& request, StandInReply& reply) {
            if (request.param("m") == QLatin1String("bad"))
                reply.sendError(409, "x", { { "error", "Already running" } });
            else
                reply.sendData(QJsonObject { { "truncatedCount", 2 }, { "boundaryCreatedAt", "2026-01-01T10:00:00Z" } });
        });
        ConversationService service;

        const auto page = QCoro::waitFor(service.getConversations({ .page = 2, .limit = 25 }, std::nullopt, QStringLiteral(" shop ")));
        QCOMPARE(page.items.size(), 3);
        QCOMPARE(page.pagination.total, 3);
        QVERIFY(!page.pagination.hasNext);
        QCOMPARE(fixture.service.lastRequest("GET", "/conversations")->queryItem("search"), QStringLiteral("shop"));

        QVERIFY(QCoro::waitFor(service.deleteConversation(QStringLiteral("c1"))));
        QCOMPARE(QCoro::waitFor(service.getConversationById(QStringLiteral("c1"), {}))->id, QStringLiteral("outer"));
        QVERIFY(fixture.service.lastRequest("GET", "/conversations/c1")->rawQuery.isEmpty());
        QVERIFY(!QCoro::waitFor(service.getConversationById(QStringLiteral("broken"), { .suppressErrorToast = true })));
        QCOMPARE(QCoro::waitFor(conversationModelsFailure(service.getConversationById(QStringLiteral("gone"), {}))),
                 QStringLiteral("ConversationNotFoundException(gone)"));

        QCOMPARE(QCoro::waitFor(service.truncateMessages("c1", "m1")).boundaryCreatedAt,
                 QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(QCoro::waitFor(conversationModelsFailure(service.truncateMessages("c1", "bad"))),
                 QStringLiteral("TruncateFailedException(Already running)"));
    }

    void composerDraftsAndCapabilities()
    {
        FloatingComposerSession session;
        int notes = 0;
        connect(&session, &FloatingComposerSession::changed, this, [&] { ++notes; });
        session.setDraft(QStringLiteral("hi"));
        session.setDraft(QStringLiteral("hi"));
        QCOMPARE(notes, 1);
        session.beginSend(QStringLiteral("orlo"), {});
        session.setDraft(QStringLiteral("hi there"));
        session.completeSend(QStringLiteral("orlo"));
        QCOMPARE(session.draft(), QStringLiteral("there"));

        const auto caps = pendingActionDraftCapabilities(QJsonObject { { "actionType", "comment_reply" }, { "payload", QJsonObject { { "platform", "FACEBOOK" } } } },
                                                         true, {}, {}, QStringLiteral("pa1"), QStringLiteral("Mail"));
        QCOMPARE(caps->literalBinding->label, QStringLiteral("Facebook"));
        QCOMPARE(caps->literalBinding->addressee, QStringLiteral("this commenter"));
        session.declareCapabilities(caps, QStringLiteral("/a"));
        QCOMPARE(session.mode(), ComposerMode::youPlusAiRefine);
        const int before = notes;
        session.declareCapabilities(caps, QStringLiteral("/a"));
        QCOMPARE(notes, before);
        session.detach(&notes);
        QCOMPARE(notes, before);
        session.detach(caps.get());
        QVERIFY(session.capabilities() == ComposerCapabilities::aiOnly());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, session.setMode(ComposerMode::you));
    }
};

QUENBY_TEST(ConversationModelsTest)
#include "conversation_models_test.moc"
