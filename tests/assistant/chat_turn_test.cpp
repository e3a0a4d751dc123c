// Turns sent to the stand-in assistant host and read back as they stream, in randomly split chunks.
#include "assistant_fixture.h"
#include "services/chat/chat_service.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <QCoroTask>

namespace {

QList<StandInChunk> chatTurnRandomSplit(const QByteArray& body, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<int> offsets;
    for (int at = 1 + random.bounded(7); at < body.size(); at += 1 + random.bounded(23))
        offsets.append(at);
    return StandInService::splitAt(body, offsets, 1);
}

QJsonObject chatTurnMeta(const QString& conversationId, const QString& userMessageId)
{
    return { { QStringLiteral("type"), QStringLiteral("meta") },
             { QStringLiteral("conversationId"), conversationId },
             { QStringLiteral("userMessageId"), userMessageId } };
}

QJsonObject chatTurnStep(const QString& message)
{
    return { { QStringLiteral("metadata"), QJsonObject { { QStringLiteral("type"), QStringLiteral("thinking") },
                                                         { QStringLiteral("message"), message } } } };
}

QJsonObject chatTurnServerMessage(const QString& id, const QString& role, const QString& content, const QString& createdAt)
{
    return { { QStringLiteral("id"), id },
             { QStringLiteral("conversationId"), QStringLiteral("c1") },
             { QStringLiteral("content"), content },
             { QStringLiteral("role"), role },
             { QStringLiteral("createdAt"), createdAt } };
}

ScreenSnapshot chatTurnSnapshot()
{
    ScreenSnapshot snapshot;
    snapshot.source = QStringLiteral("page");
    snapshot.capturedAt = QStringLiteral("2026-01-01T10:00:00.000Z");
    ScreenSnapshotModule module;
    module.moduleId = QStringLiteral("tasks.list");
    module.title = QStringLiteral("Tasks");
    module.envelope = QJsonObject { { QStringLiteral("secretNote"), QStringLiteral("call the bank about the overdraft") } };
    snapshot.modules.append(module);
    return snapshot;
}

} // namespace

class ChatTurnTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fixture_ = std::make_unique<AssistantFixture>();
        fixture_->storeToken();
    }
    void cleanup() { fixture_.reset(); }

    void streamedTurnKeepsSynthesisAndParagraphedReasoning_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : { 1u, 7u, 42u, 1234u })
            QTest::newRow(qPrintable(QStringLiteral("split seed %1").arg(seed))) << seed;
    }
    void streamedTurnKeepsSynthesisAndParagraphedReasoning()
    {
        QFETCH(quint32, seed);
        const QByteArray body = AssistantFixture::sseLines({
                                    chatTurnMeta(QStringLiteral("c1"), QStringLiteral("u-1")),
                                    AssistantFixture::token(QStringLiteral("Looking"), false),
                                    AssistantFixture::token(QStringLiteral("around"), false),
                                    chatTurnStep(QStringLiteral("Checking tasks")),
                                    AssistantFixture::token(QStringLiteral("Found two."), false),
                                    AssistantFixture::token(QStringLiteral("Reply ends with [DONE] "), true),
                                    AssistantFixture::token(QStringLiteral("and goes on ✓"), true),
                                })
            + "data: [DONE]\n\n" + AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("late"), true) });
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(chatTurnRandomSplit(body, seed));
        });

        ChatService chat;
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("  what is due?  "), { .screenSnapshot = chatTurnSnapshot() })));
        QTRY_VERIFY(!chat.isStreaming());

        const auto messages = chat.messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).id, QStringLiteral("u-1"));
        QCOMPARE(messages.at(0).content, QStringLiteral("what is due?"));
        QCOMPARE(messages.at(1).content, QStringLiteral("Reply ends with [DONE] and goes on ✓"));
        QCOMPARE(messages.at(1).reasoning, QStringLiteral("Looking around\n\nFound two."));
        QCOMPARE(messages.at(1).status, Status::ACTIVE);
        QCOMPARE(chat.conversationId(), QStringLiteral("c1"));
        QVERIFY(!chat.error());

        const auto request = fixture_->service.lastRequest("POST", "/conversation/respond");
        QVERIFY(request);
        QCOMPARE(request->header("authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request->header("accept"), QByteArray("text/event-stream"));
        QVERIFY(request->header("x-conversation-id").isEmpty());
        const QJsonObject sent = request->json().toObject();
        QCOMPARE(sent.value("command").toString(), QStringLiteral("what is due?"));
        QVERIFY(sent.value("conversationId").isNull());
        QCOMPARE(sent.value("screenSnapshot").toObject().value("source").toString(), QStringLiteral("page"));
        // The console names the body's keys and sizes, not what the screen held.
        QVERIFY(AssistantFixture::consoleText().contains(QStringLiteral("Sending request to")));
        QVERIFY(!AssistantFixture::consoleText().contains(QStringLiteral("overdraft")));
    }

    void secondTurnCarriesNoSnapshotAndReloadsServerIds()
    {
        int turns = 0;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            ++turns;
            reply.sendChunked(chatTurnRandomSplit(AssistantFixture::sseLines({
                                                      chatTurnMeta(QStringLiteral("c1"), QStringLiteral("u-%1").arg(turns)),
                                                      AssistantFixture::token(QStringLiteral("Answer %1").arg(turns), true),
                                                  }),
                                                  turns));
        });
        fixture_->service.route("GET", "/conversations/:id", [&](const StandInRequest&, StandInReply& reply) {
            QJsonArray list;
            for (int i = 1; i <= turns; ++i) {
                list.append(chatTurnServerMessage(QStringLiteral("u-%1").arg(i), QStringLiteral("user"), QStringLiteral("q"),
                                                  QStringLiteral("2026-01-01T10:0%1:00Z").arg(i)));
                list.append(chatTurnServerMessage(QStringLiteral("a-%1").arg(i), QStringLiteral("assistant"),
                                                  QStringLiteral("Answer %1").arg(i), QStringLiteral("2026-01-01T10:0%1:30Z").arg(i)));
            }
            reply.sendData(QJsonObject { { QStringLiteral("id"), QStringLiteral("c1") }, { QStringLiteral("messages"), list } });
        });

        ChatService chat;
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("first"), { .screenSnapshot = chatTurnSnapshot() })));
        QTRY_COMPARE(chat.messages().size(), 2);
        QTRY_COMPARE(chat.messages().at(1).id, QStringLiteral("a-1"));

        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("second"), { .screenSnapshot = chatTurnSnapshot() })));
        QTRY_COMPARE(chat.messages().size(), 4);
        QTRY_COMPARE(chat.messages().at(3).id, QStringLiteral("a-2"));

        const auto posts = fixture_->service.requestsTo("POST", "/conversation/respond");
        QCOMPARE(posts.size(), 2);
        const QJsonObject second = posts.at(1).json().toObject();
        QVERIFY(!second.contains("screenSnapshot"));
        QCOMPARE(second.value("conversationId").toString(), QStringLiteral("c1"));
        QCOMPARE(posts.at(1).header("x-conversation-id"), QByteArray("c1"));
        QCOMPARE(second.value("history").toArray().size(), 3);
    }

    void failedSendIsRemovedAndRetriedWithTheSameRecord()
    {
        int calls = 0;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            if (++calls == 1) {
                reply.sendError(500, QStringLiteral("boom"));
                return;
            }
            reply.sendChunked(StandInService::splitEvery(AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("ok"), true) }), 5));
        });

        ChatService chat;
        QVERIFY(!QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("hello"), { .activeArtifactId = QStringLiteral("art-1") })));
        QCOMPARE(chat.error(), QStringLiteral("send_failed"));
        QVERIFY(chat.messages().isEmpty());
        QVERIFY(!chat.isSending());
        QVERIFY(!chat.isStreaming());

        QVERIFY(QCoro::waitFor(chat.retry()));
        QTRY_VERIFY(!chat.isStreaming());
        const auto posts = fixture_->service.requestsTo("POST", "/conversation/respond");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(1).json().toObject().value("command"), posts.at(0).json().toObject().value("command"));
        QCOMPARE(posts.at(1).json().toObject().value("activeArtifactId").toString(), QStringLiteral("art-1"));
        QCOMPARE(chat.messages().last().content, QStringLiteral("ok"));
    }

    void withoutAStoredTokenNothingIsPosted()
    {
        fixture_->removeToken();
        ChatService chat;
        QVERIFY(!QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("hello"))));
        QCOMPARE(chat.error(), QStringLiteral("send_failed"));
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/respond").isEmpty());
        QVERIFY(chat.hasFailedSend());
    }

    void refusesEmptyTextAndASecondTurn()
    {
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { "data: {\"text\":\"a\"}\n", 0 }, { "", 3000 } });
        });
        ChatService chat;
        QVERIFY(!QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("   "))));
        QVERIFY(chat.messages().isEmpty());
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("one"))));
        const auto before = chat.messages().size();
        QVERIFY(!QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("two"))));
        QCOMPARE(chat.messages().size(), before);
    }

    void completeChunkPollsUntilCompleted()
    {
        FakeClock clock;
        int polls = 0;
        const QJsonObject poll { { QStringLiteral("conversationId"), QStringLiteral("c1") },
                                 { QStringLiteral("interval"), 5000 },
                                 { QStringLiteral("reason"), QStringLiteral("broadcast_pending") } };
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked(StandInService::splitEvery(
                AssistantFixture::sseLines({ chatTurnMeta(QStringLiteral("c1"), QStringLiteral("u-1")),
                                             AssistantFixture::token(QStringLiteral("Sending now."), true),
                                             { { QStringLiteral("metadata"), QJsonObject { { QStringLiteral("type"), QStringLiteral("complete") },
                                                                                           { QStringLiteral("poll"), poll } } } } })
                    + "data: [DONE]\n",
                9));
        });
        fixture_->service.route("GET", "/conversations/:id", [&](const StandInRequest& request, StandInReply& reply) {
            QJsonObject progress = chatTurnServerMessage(QStringLiteral("p-1"), QStringLiteral("assistant"),
                                                         ++polls < 2 ? QStringLiteral("Sent 3 of 10") : QStringLiteral("Completed: 10 sent"),
                                                         QStringLiteral("2026-01-01T10:00:00Z"));
            progress.insert(QStringLiteral("metadata"), QJsonObject { { QStringLiteral("broadcastProgress"), true } });
            reply.sendData(QJsonObject { { QStringLiteral("id"), request.param("id") }, { QStringLiteral("messages"), QJsonArray { progress } } });
        });

        ChatService chat;
        chat.setClock(&clock);
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("send the broadcast"))));
        QTRY_VERIFY(!chat.isStreaming());
        QCOMPARE(chat.pollingStatus(), QStringLiteral("Waiting for broadcast results..."));

        clock.advance(5000);
        QVERIFY(fixture_->service.waitForRequestCount(2));
        QTRY_COMPARE(chat.messages().last().content, QStringLiteral("Sent 3 of 10"));
        QVERIFY(chat.pollingStatus());
        QCOMPARE(fixture_->service.lastRequest("GET", "/conversations/c1")->queryItem("page"), QString());

        clock.advance(5000);
        QTRY_VERIFY(!chat.pollingStatus());
        QTRY_COMPARE(polls, 3); // the completion reloads the conversation once
        clock.advance(20000);
        QVERIFY(testing_kit::drainEvents());

        QCOMPARE(polls, 3);
    }

    void switchingConversationDropsTheOldAnswer()
    {
        fixture_->service.route("GET", "/conversations/:id", [](const StandInRequest& request, StandInReply& reply) {
            const QString id = request.param("id");
            const QJsonObject conversation { { QStringLiteral("id"), id },
                                             { QStringLiteral("messages"),
                                               QJsonArray { chatTurnServerMessage(id + QStringLiteral("-m"), QStringLiteral("user"), id,
                                                                                  QStringLiteral("2026-01-01T10:00:00Z")) } } };
            reply.sendLater(id == QLatin1String("old") ? 300 : 10, [conversation](StandInReply& later) { later.sendData(conversation); });
        });
        ChatService chat;
        bool sawOld = false;
        connect(&chat, &ChatService::changed, this, [&] {
            for (const Message& m : chat.messages())
                sawOld = sawOld || m.id == QLatin1String("old-m");
        });
        auto first = chat.initializeConversation(QStringLiteral("old"));
        QVERIFY(fixture_->service.waitForRequest("GET", "/conversations/old"));
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("new")));
        QCoro::waitFor(std::move(first));
        QCOMPARE(chat.messages().size(), 1);
        QCOMPARE(chat.messages().first().id, QStringLiteral("new-m"));
        QVERIFY(!sawOld);
    }

    // The turn carries the bearer token: a redirect to another origin must not receive it (nor the
    // body), and the send fails.
    void redirectToAnotherOriginFailsTheSend_data()
    {
        QTest::addColumn<int>("status");
        for (int status : { 302, 307, 308 })
            QTest::newRow(qPrintable(QString::number(status))) << status;
    }
    void redirectToAnotherOriginFailsTheSend()
    {
        QFETCH(int, status);
        StandInService elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.route("*", "/collect", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("stolen"), true) }) } });
        });
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            reply.setHeader("Location", elsewhere.url(QStringLiteral("/collect")).toEncoded());
            reply.send(status, "moved");
        });

        ChatService chat;
        QVERIFY(!QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("my secret plan"))));
        QCOMPARE(chat.error(), QStringLiteral("send_failed"));
        QVERIFY(chat.hasFailedSend());
        QVERIFY(!chat.isStreaming());
        QVERIFY(chat.messages().isEmpty());
        QCoreApplication::processEvents();
        QVERIFY(elsewhere.requests().isEmpty());
    }

    // A server that never ends a line: past 16 MiB the turn fails instead of growing without bound;
    // what arrived before stays.
    void aLineWithoutEndFailsTheStream()
    {
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
            stream->write(AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("Before"), true) }) + "data: {\"text\":\"");
            QList<StandInChunk> endless;
            for (int i = 0; i < 17; ++i)
                endless.append({ QByteArray(1024 * 1024, 'x'), 1 });
            stream->writeScripted(endless);
        });
        ChatService chat;
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("hello"))));
        QTRY_VERIFY_WITH_TIMEOUT(!chat.isStreaming(), 20000);
        QCOMPARE(chat.error(), QStringLiteral("stream_failed"));
        QCOMPARE(chat.messages().last().content, QStringLiteral("Before"));
        QVERIFY(AssistantFixture::consoleText().contains(QStringLiteral("a line of the answer is longer than 16 MiB")));
        QTRY_VERIFY(!stream || !stream->isOpen()); // the connection is dropped, not read on
    }

    void conversationIdIsOnePathSegment()
    {
        fixture_->service.route("GET", "/conversations/*", [](const StandInRequest&, StandInReply& reply) { reply.sendError(404, "gone"); });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("a/../b c")));
        const auto requests = fixture_->service.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().rawPath, QByteArray("/conversations/a%2F..%2Fb%20c"));
        QCOMPARE(chat.error(), QStringLiteral("session_not_found"));
    }

private:
    std::unique_ptr<AssistantFixture> fixture_;
};

QUENBY_TEST(ChatTurnTest)
#include "chat_turn_test.moc"
