// A chat service bound to the seeded conversations of the stand-in API host: binding, paging back
// through a long conversation, resetting for a new chat, and silence after disposal. Also what a turn
// records on its answer: reasoning rounds, artifacts announced once per turn, entity changes.
#include "assistant_fixture.h"
#include "local_service_seeds.h"
#include "services/chat/chat_service.h"
#include "state/entity_refresh_bus.h"
#include "test_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QJsonObject chatLifecycleMessage(const QString& conversationId, int number)
{
    const QString at = QDateTime(QDate(2026, 1, 1), QTime(8, 0), QTimeZone::utc()).addSecs(60LL * number).toString(Qt::ISODate);
    return { { QStringLiteral("id"), QStringLiteral("%1-m%2").arg(conversationId).arg(number) },
             { QStringLiteral("conversationId"), conversationId },
             { QStringLiteral("content"), QStringLiteral("Message %1").arg(number) },
             { QStringLiteral("createdAt"), at } };
}

// A conversation of `total` messages whose older pages come from `older` (page number to the numbers
// of its messages); page 1 is the newest 50.
void chatLifecycleRoute(StandInService& service, int total, std::function<QList<int>(int page)> older, int olderDelayMs = 0)
{
    service.route("GET", "/conversations/:id", [=](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        const int page = request.queryItem("page").toInt();
        QList<int> numbers;
        if (page == 1) {
            for (int n = std::max(1, total - 49); n <= total; ++n)
                numbers.append(n);
        } else {
            numbers = older(page);
        }
        QJsonArray list;
        for (int n : numbers)
            list.append(chatLifecycleMessage(id, n));
        const QJsonObject conversation { { QStringLiteral("id"), id }, { QStringLiteral("messages"), list },
                                         { QStringLiteral("totalMessages"), total } };
        if (page == 1 || olderDelayMs == 0)
            reply.sendData(conversation);
        else
            reply.sendLater(olderDelayMs, [conversation](StandInReply& later) { later.sendData(conversation); });
    });
}

QJsonObject chatLifecycleChunk(const QString& type, QJsonObject metadata = {}, const QString& text = {})
{
    metadata.insert(QStringLiteral("type"), type);
    QJsonObject chunk { { QStringLiteral("metadata"), metadata } };
    if (!text.isNull())
        chunk.insert(QStringLiteral("text"), text);
    return chunk;
}

QJsonObject chatLifecycleArtifacts(const QJsonArray& artifacts)
{
    return chatLifecycleChunk(QStringLiteral("artifacts"), { { QStringLiteral("artifacts"), artifacts } });
}

QJsonObject chatLifecycleArtifact(const QString& id)
{
    return { { QStringLiteral("artifactId"), id }, { QStringLiteral("kind"), QStringLiteral("doc") },
             { QStringLiteral("fileName"), id + QStringLiteral(".md") } };
}

} // namespace

class ChatLifecycleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AssistantFixture> fixture_;

private slots:
    void init()
    {
        fixture_ = std::make_unique<AssistantFixture>();
        fixture_->storeToken();
        seedConversations(fixture_->service, LocalHost::General);
    }
    void cleanup() { fixture_.reset(); }

    // 120 messages: page 1 gives 50 of them, page 2 makes 100 (< 120, more remain), page 3 makes 150
    // (not below 120: none remain), and a fourth call asks nothing.
    void pagesBackThroughALongConversation()
    {
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("conv-1")));
        const StandInRequest first = *fixture_->service.lastRequest("GET", "/conversations/conv-1");
        QCOMPARE(first.queryItem("page"), QStringLiteral("1"));
        QCOMPARE(first.queryItem("limit"), QStringLiteral("50"));
        QCOMPARE(first.queryItem("includeArtifacts"), QStringLiteral("1"));
        QCOMPARE(chat.messages().size(), 50);
        QCOMPARE(chat.messages().first().id, QStringLiteral("conv-1-m71"));
        QCOMPARE(chat.totalMessages(), qint64(120));
        QCOMPARE(chat.conversationTitle(), QStringLiteral("Weekly sales summary"));
        QCOMPARE(chat.openArtifacts().size(), 1);
        QCOMPARE(chat.openArtifacts().first().artifactId, QStringLiteral("art-sales"));
        QVERIFY(chat.hasMoreMessages());
        QVERIFY(!chat.isLoading());
        QVERIFY(!chat.error());

        const struct {
            int size;
            QString oldest;
            bool more;
        } pages[] = { { 100, QStringLiteral("conv-1-m21"), true }, { 120, QStringLiteral("conv-1-m1"), false } };
        int page = 1;
        for (const auto& expected : pages) {
            QSignalSpy changes(&chat, &ChatService::changed);
            bool loadingSeen = false;
            connect(&chat, &ChatService::changed, this, [&] { loadingSeen = loadingSeen || chat.isLoadingOlder(); });
            QVERIFY(QCoro::waitFor(chat.loadOlderMessages()));
            ++page;
            QVERIFY(loadingSeen);
            QVERIFY(!chat.isLoadingOlder());
            QCOMPARE(chat.currentPage(), page);
            QCOMPARE(chat.messages().size(), expected.size);
            QCOMPARE(chat.messages().first().id, expected.oldest);
            QCOMPARE(chat.messages().last().id, QStringLiteral("conv-1-m120"));
            QCOMPARE(chat.hasMoreMessages(), expected.more);
            QCOMPARE(chat.totalMessages(), qint64(120));
            const StandInRequest older = *fixture_->service.lastRequest("GET", "/conversations/conv-1");
            QCOMPARE(older.queryItem("page"), QString::number(page));
            QCOMPARE(older.queryItem("limit"), QStringLiteral("50"));
            QCOMPARE(older.queryItem("includeArtifacts"), QString());
            disconnect(&chat, &ChatService::changed, this, nullptr);
        }
        for (qsizetype i = 1; i < chat.messages().size(); ++i)
            QVERIFY(chat.messages().at(i - 1).createdAt <= chat.messages().at(i).createdAt);

        const qsizetype requests = fixture_->service.requestsTo("GET", "/conversations/conv-1").size();
        QSignalSpy changes(&chat, &ChatService::changed);
        QVERIFY(!QCoro::waitFor(chat.loadOlderMessages()));
        QCOMPARE(fixture_->service.requestsTo("GET", "/conversations/conv-1").size(), requests);
        QCOMPARE(changes.count(), 0);
    }

    // No older load without a bound conversation, without older pages, or while one runs: false, no
    // request and no notification.
    void olderLoadRefusals_data()
    {
        QTest::addColumn<QString>("conversation");
        QTest::addColumn<bool>("whileLoading");
        QTest::newRow("no conversation bound") << QString() << false;
        QTest::newRow("a one-message conversation has no older page") << QStringLiteral("conv-2") << false;
        QTest::newRow("another older load runs") << QStringLiteral("long") << true;
    }
    void olderLoadRefusals()
    {
        QFETCH(QString, conversation);
        QFETCH(bool, whileLoading);
        if (whileLoading)
            chatLifecycleRoute(fixture_->service, 120, [](int) { return QList<int> { 1, 2 }; }, 150);
        ChatService chat;
        if (!conversation.isEmpty())
            QCoro::waitFor(chat.initializeConversation(conversation));
        QVERIFY(!chat.error());
        std::optional<QCoro::Task<bool>> running;
        if (whileLoading) {
            running = chat.loadOlderMessages();
            QVERIFY(chat.isLoadingOlder());
        }
        const qsizetype requests = fixture_->service.requests().size();
        QSignalSpy changes(&chat, &ChatService::changed);
        QVERIFY(!QCoro::waitFor(chat.loadOlderMessages()));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(fixture_->service.requests().size(), requests);
        if (running) {
            QVERIFY(QCoro::waitFor(std::move(*running)));
            QCOMPARE(chat.messages().size(), 52);
            QCOMPARE(fixture_->service.requestsTo("GET", "/conversations/long").size(), 2);
        }
    }

    // Older pages that bring nothing new: the page still counts when all of it is shown already; an
    // empty page ends the paging.
    void olderPagesWithoutNewMessages_data()
    {
        QTest::addColumn<QList<int>>("older");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("more");
        QTest::newRow("every message already shown") << QList<int> { 80, 81, 120 } << true << 2 << true;
        QTest::newRow("empty page") << QList<int> {} << false << 1 << false;
    }
    void olderPagesWithoutNewMessages()
    {
        QFETCH(QList<int>, older);
        QFETCH(bool, loaded);
        QFETCH(int, page);
        QFETCH(bool, more);
        chatLifecycleRoute(fixture_->service, 120, [older](int) { return older; });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c")));
        const QList<Message> before = chat.messages();
        QCOMPARE(QCoro::waitFor(chat.loadOlderMessages()), loaded);
        QCOMPARE(chat.currentPage(), page);
        QCOMPARE(chat.hasMoreMessages(), more);
        QCOMPARE(chat.messages().size(), before.size());
        QCOMPARE(chat.messages().first().id, before.first().id);
        QVERIFY(!chat.isLoadingOlder());
    }

    // A conversation the server no longer knows: what was shown stays, with the error to word.
    void unknownConversationKeepsTheShownMessages()
    {
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("conv-1")));
        QCOMPARE(chat.messages().size(), 50);
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("gone")));
        QCOMPARE(chat.conversationId(), QStringLiteral("gone"));
        QCOMPARE(chat.error(), QStringLiteral("session_not_found"));
        QCOMPARE(chat.messages().size(), 50);
        QCOMPARE(chat.messages().last().id, QStringLiteral("conv-1-m120"));
    }

    void newChatStartsEmptyWithItsSnapshot()
    {
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("conv-1")));
        QVERIFY(QCoro::waitFor(chat.loadOlderMessages()));
        chat.setAbout(ConversationAbout {});
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("gone")));
        QVERIFY(chat.error());
        QVERIFY(!chat.about());

        QSignalSpy changes(&chat, &ChatService::changed);
        chat.initializeNewChat();
        QVERIFY(changes.count() >= 1);
        QVERIFY(chat.messages().isEmpty());
        QVERIFY(!chat.conversationId());
        QVERIFY(!chat.conversationTitle());
        QVERIFY(!chat.error());
        QVERIFY(chat.openArtifacts().isEmpty());
        QVERIFY(!chat.screenSnapshot());
        QVERIFY(!chat.hasMoreMessages());
        QCOMPARE(chat.currentPage(), 1);

        ScreenSnapshot snapshot;
        snapshot.source = QStringLiteral("page");
        const int before = int(changes.count());
        chat.seedScreenSnapshot(snapshot);
        QCOMPARE(changes.count(), before + 1);
        QCOMPARE(chat.screenSnapshot()->source, QStringLiteral("page"));
        // Without a conversation there is nothing older to ask for.
        QVERIFY(!QCoro::waitFor(chat.loadOlderMessages()));
    }

    // After dispose nothing notifies and nothing is asked: neither an answer that arrives late, nor an
    // older load, nor a new binding, nor a chunk.
    void disposedServiceIsSilent()
    {
        chatLifecycleRoute(fixture_->service, 120, [](int) { return QList<int> { 1 }; }, 150);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c")));
        QSignalSpy arrived(&chat.artifactsArrived(), &ChangeNotifier::changed);
        const int asked = int(fixture_->service.requests().size());
        auto older = chat.loadOlderMessages();
        QVERIFY(fixture_->service.waitForRequestCount(asked + 1));
        QSignalSpy changes(&chat, &ChatService::changed);
        chat.dispose();
        QVERIFY(chat.isDisposed());
        QVERIFY(!QCoro::waitFor(std::move(older)));
        QCOMPARE(chat.messages().size(), 50);

        const qsizetype requests = fixture_->service.requests().size();
        QVERIFY(!QCoro::waitFor(chat.loadOlderMessages()));
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("conv-1")));
        chat.initializeNewChat();
        chat.processChunk(chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a1")) }), chat.messages().last().id);
        chat.processChunk(chatLifecycleChunk(QStringLiteral("thinking"), { { QStringLiteral("message"), QStringLiteral("Looking") } }),
                          chat.messages().last().id);
        QCOMPARE(fixture_->service.requests().size(), requests);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(arrived.count(), 0);
        QCOMPARE(chat.conversationId(), QStringLiteral("c"));
        QCOMPARE(chat.messages().size(), 50);
    }

    // Rounds without numbers from the server: a new round starts when reasoning text follows a step.
    void reasoningRoundsFollowTheSteps()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        const auto thinking = [](const QString& text) {
            return chatLifecycleChunk(QStringLiteral("thinking"), { { QStringLiteral("message"), text } });
        };
        const auto reasoning = [](const QString& text) { return chatLifecycleChunk(QStringLiteral("reasoning_token"), {}, text); };
        chat.processChunk(thinking(QStringLiteral("Step one")), placeholder);
        chat.processChunk(chatLifecycleChunk(QStringLiteral("tool_execution"),
                                             { { QStringLiteral("toolCallId"), QStringLiteral("t1") },
                                               { QStringLiteral("data"), QJsonObject { { QStringLiteral("toolName"), QStringLiteral("search_web") } } } }),
                          placeholder);
        chat.processChunk(reasoning(QStringLiteral("first thought")), placeholder);
        chat.processChunk(thinking(QStringLiteral("Step four")), placeholder);
        chat.processChunk(reasoning(QStringLiteral("second thought")), placeholder);

        const Message m = chat.messages().last();
        QCOMPARE(m.reasoningSteps().size(), 3);
        QCOMPARE(m.reasoningSteps().first().value(QStringLiteral("message")).toString(), QStringLiteral("Step one"));
        const QList<ThinkingRound> rounds = m.thinkingRounds();
        QCOMPARE(rounds.size(), 3);
        QCOMPARE(rounds.at(0).roundIndex, qint64(0));
        QCOMPARE(rounds.at(0).steps.size(), 2);
        QCOMPARE(rounds.at(0).steps.at(0).message, QStringLiteral("Step one"));
        QCOMPARE(rounds.at(0).steps.at(1).type, QStringLiteral("tool_execution"));
        QCOMPARE(rounds.at(1).roundIndex, qint64(1));
        QCOMPARE(rounds.at(1).reasoning, QStringLiteral("first thought"));
        QCOMPARE(rounds.at(1).steps.size(), 1);
        QCOMPARE(rounds.at(1).steps.at(0).message, QStringLiteral("Step four"));
        QCOMPARE(rounds.at(2).roundIndex, qint64(2));
        QCOMPARE(rounds.at(2).reasoning, QStringLiteral("second thought"));
        QVERIFY(rounds.at(2).steps.isEmpty());
    }

    // A round numbered by the server is rounded to the nearest whole number and later chunks continue there.
    void serverRoundIsRoundedAndContinued()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        chat.processChunk(chatLifecycleChunk(QStringLiteral("thinking"),
                                             { { QStringLiteral("message"), QStringLiteral("A") }, { QStringLiteral("roundIndex"), 3.6 } }),
                          placeholder);
        chat.processChunk(chatLifecycleChunk(QStringLiteral("thinking"), { { QStringLiteral("message"), QStringLiteral("B") } }), placeholder);
        const QList<ThinkingRound> rounds = chat.messages().last().thinkingRounds();
        QCOMPARE(rounds.size(), 1);
        QCOMPARE(rounds.at(0).roundIndex, qint64(4));
        QCOMPARE(rounds.at(0).steps.size(), 2);
    }

    // Artifacts of a turn: stored once per id on the turn's message and announced once per turn, also
    // when the message is gone; entries that are not objects are no artifacts.
    void artifactsAreCapturedOncePerTurn()
    {
        ChatService chat;
        const QString placeholder = chat.appendAssistantPlaceholder();
        QSignalSpy arrived(&chat.artifactsArrived(), &ChangeNotifier::changed);

        chat.processChunk(chatLifecycleArtifacts({ QStringLiteral("a1"), QStringLiteral("a2") }), placeholder);
        QCOMPARE(arrived.count(), 0);
        QVERIFY(chat.messages().last().artifacts().isEmpty());

        chat.processChunk(chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a1")), QStringLiteral("x"),
                                                   chatLifecycleArtifact(QStringLiteral("a2")) }),
                          placeholder);
        chat.processChunk(chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a2")) }), placeholder);
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(chat.artifactsArrived().value().size(), 2);
        const QList<BoundArtifact> stored = chat.messages().last().artifacts();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).artifactId, QStringLiteral("a1"));
        QCOMPARE(stored.at(1).artifactId, QStringLiteral("a2"));
        QVERIFY(AssistantFixture::consoleText().contains(QStringLiteral("[ChatService] artifacts arrived (2 new): doc a1.md, doc a2.md")));

        chat.processChunk(chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a3")) }), QStringLiteral("no-such-message"));
        QCOMPARE(arrived.count(), 2);
        QCOMPARE(chat.artifactsArrived().value().first().artifactId, QStringLiteral("a3"));
    }

    // The same artifact in two turns is announced in each of them, also when the list is the same.
    void artifactIsAnnouncedAgainInTheNextTurn()
    {
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest&, StandInReply& reply) {
            reply.sendChunked({ { AssistantFixture::sseLines({
                                      QJsonObject { { QStringLiteral("type"), QStringLiteral("meta") }, { QStringLiteral("conversationId"), QStringLiteral("c") } },
                                      chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a1")) }),
                                      chatLifecycleArtifacts({ chatLifecycleArtifact(QStringLiteral("a1")) }),
                                      AssistantFixture::token(QStringLiteral("Done."), true),
                                  }),
                                  0 } });
        });
        chatLifecycleRoute(fixture_->service, 2, [](int) { return QList<int> {}; });
        ChatService chat;
        QSignalSpy arrived(&chat.artifactsArrived(), &ChangeNotifier::changed);
        for (int turn = 1; turn <= 2; ++turn) {
            QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("Write it"))));
            QTRY_VERIFY(!chat.isStreaming());
            QCOMPARE(arrived.count(), turn);
        }
    }

    void entityChangesReachTheRefreshBus_data()
    {
        QTest::addColumn<QJsonObject>("chunk");
        QTest::addColumn<QList<int>>("bumped"); // goals, source adapters, subjects
        QTest::addColumn<QString>("console");
        const auto changed = [](const QString& kind, bool withIds) {
            QJsonObject chunk { { QStringLiteral("type"), QStringLiteral("entity_changed") }, { QStringLiteral("entityKind"), kind } };
            if (withIds)
                chunk.insert(QStringLiteral("entityIds"), QJsonArray { QStringLiteral("e1"), 7 });
            return chunk;
        };
        QTest::newRow("goal") << changed(QStringLiteral("goal"), true) << QList<int> { 1, 0, 0 } << QString();
        QTest::newRow("source adapter") << changed(QStringLiteral("source-adapter"), true) << QList<int> { 0, 1, 0 } << QString();
        QTest::newRow("subject") << changed(QStringLiteral("subject"), true) << QList<int> { 0, 0, 1 } << QString();
        QTest::newRow("goal without ids") << changed(QStringLiteral("goal"), false) << QList<int> { 0, 0, 0 } << QString();
        QTest::newRow("kind nobody lists") << changed(QStringLiteral("task"), true) << QList<int> { 0, 0, 0 }
                                           << QStringLiteral("has no list-page subscriber yet");
    }
    void entityChangesReachTheRefreshBus()
    {
        QFETCH(QJsonObject, chunk);
        QFETCH(QList<int>, bumped);
        QFETCH(QString, console);
        auto& bus = EntityRefreshBus::instance();
        const QList<int> before { bus.goals(), bus.sourceAdapters(), bus.subjects() };
        ChatService chat;
        chat.processChunk(chunk, QString());
        QCOMPARE(bus.goals() - before.at(0), bumped.at(0));
        QCOMPARE(bus.sourceAdapters() - before.at(1), bumped.at(1));
        QCOMPARE(bus.subjects() - before.at(2), bumped.at(2));
        if (!console.isEmpty())
            QVERIFY(AssistantFixture::consoleText().contains(console));
    }
};

QUENBY_TEST(ChatLifecycleTest)
#include "chat_lifecycle_test.moc"
