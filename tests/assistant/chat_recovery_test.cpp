// A run found still going when a conversation opens, stopping a turn or such a run, editing a sent
// message and resuming from it, and the wording of the service's errors. Against the stand-in service on
// loopback; the run-status watch runs on a fake clock.
#include "assistant_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "services/chat/chat_service.h"
#include "test_registry.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <QCoroTask>

#include <memory>

// The conversations of one test: messages by conversation id, the runs that are active, and how often
// each conversation was loaded.
struct ChatRecoveryServer {
    QHash<QString, QJsonArray> messages;
    QSet<QString> activeRuns;
    QHash<QString, int> loads;
    // Run-status answers for these ids wait this long (real time) before they go out.
    QHash<QString, int> statusDelayMs;
};

namespace {

QJsonObject chatRecoveryMessage(const QString& conversationId, const QString& id, const QString& role, int minute,
                                const QString& type = {})
{
    QJsonObject metadata { { QStringLiteral("role"), role } };
    if (!type.isEmpty())
        metadata.insert(QStringLiteral("type"), type);
    const QString at = QDateTime(QDate(2026, 1, 1), QTime(8, minute), QTimeZone::utc()).toString(Qt::ISODate);
    return { { QStringLiteral("id"), id },
             { QStringLiteral("conversationId"), conversationId },
             { QStringLiteral("content"), QStringLiteral("%1 said %2").arg(role, id) },
             { QStringLiteral("direction"), role == QLatin1String("user") ? QStringLiteral("OUTBOUND") : QStringLiteral("INBOUND") },
             { QStringLiteral("metadata"), metadata },
             { QStringLiteral("createdAt"), at } };
}

void chatRecoveryRoutes(StandInService& service, std::shared_ptr<ChatRecoveryServer> server)
{
    service.route("GET", "/conversations/:id", [server](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        ++server->loads[id];
        const QJsonArray list = server->messages.value(id);
        reply.sendData(QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("messages"), list },
                                     { QStringLiteral("totalMessages"), list.size() } });
    });
    service.route("GET", "/conversation/:id/run-status", [server](const StandInRequest& request, StandInReply& reply) {
        const QString id = request.param("id");
        const QJsonObject answer { { QStringLiteral("active"), server->activeRuns.contains(id) } };
        if (const int delay = server->statusDelayMs.value(id); delay > 0)
            reply.sendLater(delay, [answer](StandInReply& later) { later.sendData(answer); });
        else
            reply.sendData(answer);
    });
}

bool chatRecoveryHasPlaceholder(const ChatService& chat)
{
    for (const Message& message : chat.messages()) {
        if (message.id.startsWith(QLatin1String("temp-rehydrate-")))
            return true;
    }
    return false;
}

QStringList chatRecoveryIds(const ChatService& chat)
{
    QStringList ids;
    for (const Message& message : chat.messages())
        ids.append(message.id.startsWith(QLatin1String("temp-")) ? message.id.section(QLatin1Char('-'), 0, 1) : message.id);
    return ids;
}

} // namespace

class ChatRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fixture_ = std::make_unique<AssistantFixture>();
        fixture_->storeToken();
        server_ = std::make_shared<ChatRecoveryServer>();
        chatRecoveryRoutes(fixture_->service, server_);
    }

    void cleanup()
    {
        server_.reset();
        fixture_.reset();
    }

    void aRunActiveOnOpenShowsThinkingUntilItEndsThenReloads()
    {
        const QString id = QStringLiteral("team/c1");
        server_->messages[id] = QJsonArray { chatRecoveryMessage(id, QStringLiteral("u1"), QStringLiteral("user"), 1) };
        server_->activeRuns.insert(id);
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);

        QCoro::waitFor(chat.initializeConversation(id));
        QVERIFY(chat.isStreaming());
        QCOMPARE(chat.workflowStatus(), QStringLiteral("Thinking..."));
        QCOMPARE(chat.messages().size(), 2);
        const Message placeholder = chat.messages().last();
        QVERIFY(placeholder.id.startsWith(QLatin1String("temp-rehydrate-")));
        QCOMPARE(placeholder.direction, MessageDirection::INBOUND);
        QCOMPARE(placeholder.status, Status::PENDING);
        QVERIFY(placeholder.content.isEmpty());
        QCOMPARE(placeholder.meta(QStringLiteral("role")).toString(), QStringLiteral("assistant"));
        QVERIFY(!chat.offersEdit(chat.messages().first())); // a run goes on: nothing is editable

        // The id is one path segment, and the status is asked with the respond headers.
        const auto asked = fixture_->service.requestsTo("GET", "/conversation/team/c1/run-status");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().rawPath, QByteArray("/conversation/team%2Fc1/run-status"));
        QCOMPARE(asked.first().header("authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(ChatService::runStatusUri(id), fixture_->service.url("/conversation/team%2Fc1/run-status").toString());

        // Still active: the watch goes on, nothing reloads.
        clock.advance(ChatService::kRunStatusIntervalMs);
        QVERIFY(fixture_->service.waitForRequestCount(3)); // page, first status, first tick
        QTRY_VERIFY(AssistantFixture::consoleText().count(QStringLiteral("run-status of team/c1: active")) == 2);
        QVERIFY(chat.isStreaming());
        QVERIFY(chat.isWatchingRunStatus());
        QCOMPARE(server_->loads.value(id), 1);

        // Ended: the placeholder goes and page 1 comes again, with the run's answer.
        server_->activeRuns.remove(id);
        server_->messages[id].append(chatRecoveryMessage(id, QStringLiteral("a1"), QStringLiteral("assistant"), 2));
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_COMPARE(server_->loads.value(id), 2);
        QTRY_COMPARE(chatRecoveryIds(chat), (QStringList { QStringLiteral("u1"), QStringLiteral("a1") }));
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.workflowStatus());
        QVERIFY(!chat.isWatchingRunStatus());
        QVERIFY(chat.offersEdit(chat.messages().first()));

        // The watch is over: more time asks nothing more.
        const int statusRequests = fixture_->service.requestsTo("GET", "/conversation/team/c1/run-status").size();
        clock.advance(3 * ChatService::kRunStatusIntervalMs);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fixture_->service.requestsTo("GET", "/conversation/team/c1/run-status").size(), statusRequests);
    }

    void unknownStatusesOpenIdleOrKeepTheWatchGoing()
    {
        server_->messages[QStringLiteral("c1")] = QJsonArray { chatRecoveryMessage(QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("user"), 1) };
        int asked = 0;
        // A status the client cannot read counts as unknown: open as idle; while watching, keep on.
        fixture_->service.route("GET", "/conversation/:id/run-status", [&](const StandInRequest&, StandInReply& reply) {
            ++asked;
            if (asked == 1)
                reply.sendData(QJsonObject { { QStringLiteral("active"), QStringLiteral("yes") } });
            else if (asked == 2)
                reply.sendData(QJsonObject { { QStringLiteral("active"), true } });
            else if (asked == 3)
                reply.sendError(503, QStringLiteral("busy"));
            else
                reply.sendData(QJsonObject { { QStringLiteral("active"), false } });
        });
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.isWatchingRunStatus());

        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QVERIFY(chat.isStreaming());
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_COMPARE(asked, 3);
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(chat.isStreaming());
        QVERIFY(chat.isWatchingRunStatus());
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_VERIFY(!chat.isStreaming());
        QVERIFY(!chatRecoveryHasPlaceholder(chat));
    }

    void aLateStatusForTheConversationLeftChangesNothing()
    {
        const QString first = QStringLiteral("c1");
        const QString second = QStringLiteral("c2");
        server_->messages[first] = QJsonArray { chatRecoveryMessage(first, QStringLiteral("u1"), QStringLiteral("user"), 1) };
        server_->messages[second] = QJsonArray { chatRecoveryMessage(second, QStringLiteral("v1"), QStringLiteral("user"), 1) };
        server_->activeRuns = { first, second };
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(first));
        QVERIFY(chat.isStreaming());

        // The tick's answer for c1 says "over", but it only comes after c2 (also running) is bound.
        server_->statusDelayMs[first] = 200;
        server_->activeRuns.remove(first);
        clock.advance(ChatService::kRunStatusIntervalMs);
        QVERIFY(fixture_->service.waitForRequestCount(3));
        QCoro::waitFor(chat.initializeConversation(second));
        QVERIFY(chat.isStreaming());
        QVERIFY(chatRecoveryHasPlaceholder(chat));
        QTRY_VERIFY(AssistantFixture::consoleText().contains(QStringLiteral("run-status of c1: inactive")));
        QVERIFY(testing_kit::drainEvents());

        QCOMPARE(chat.conversationId(), second);
        QVERIFY(chat.isStreaming());
        QCOMPARE(chat.workflowStatus(), QStringLiteral("Thinking..."));
        QVERIFY(chatRecoveryHasPlaceholder(chat));
        QVERIFY(chat.isWatchingRunStatus());
        QCOMPARE(server_->loads.value(first), 1);
        QCOMPARE(server_->loads.value(second), 1);

        // c2's own watch still runs to its end.
        server_->activeRuns.remove(second);
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_COMPARE(server_->loads.value(second), 2);
        QVERIFY(!chat.isStreaming());
        QCOMPARE(server_->loads.value(first), 1);
    }

    void aTurnThatStreamsIsNotAskedAbout()
    {
        // Opening while a turn of this service streams: the open ends the turn first, and a run found
        // after a new turn started is left to that turn.
        server_->messages[QStringLiteral("c1")] = QJsonArray {};
        server_->activeRuns.insert(QStringLiteral("c1"));
        server_->statusDelayMs[QStringLiteral("c1")] = 150;
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        bool opened = false;
        QCoro::connect(chat.initializeConversation(QStringLiteral("c1")), this, [&] { opened = true; });
        QVERIFY(fixture_->service.waitForRequest("GET", "/conversation/c1/run-status"));
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("hello"))));
        QTRY_VERIFY(opened);
        QVERIFY(!chatRecoveryHasPlaceholder(chat));
        QVERIFY(!chat.isWatchingRunStatus());
        if (stream)
            stream->finish();
    }

    void stoppingATurnKeepsItsTextAndTellsTheServer()
    {
        server_->messages[QStringLiteral("c1")] = QJsonArray {};
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
            stream->write(AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("Half an ans"), true) }));
        });
        fixture_->service.route("POST", "/conversation/stop", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { QStringLiteral("stopped"), true } });
        });
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);

        // Nothing streams: no request, no change.
        QCoro::waitFor(chat.stopGeneration());
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/stop").isEmpty());

        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("hello"))));
        QTRY_COMPARE(chat.messages().last().content, QStringLiteral("Half an ans"));
        const std::function<void()> stop = chat.stopGenerationCallback();
        stop();
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.workflowStatus());
        const Message kept = chat.messages().last();
        QCOMPARE(kept.status, Status::ACTIVE);
        QCOMPARE(kept.meta(QStringLiteral("stoppedByUser")), QJsonValue(true));
        QCOMPARE(kept.content, QStringLiteral("Half an ans"));

        QVERIFY(fixture_->service.waitForRequest("POST", "/conversation/stop"));
        const StandInRequest request = *fixture_->service.lastRequest("POST", "/conversation/stop");
        QCOMPARE(request.json().toObject().value(QStringLiteral("conversationId")).toString(), QStringLiteral("c1"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer access-1"));
        QTRY_VERIFY(!stream || !stream->isOpen());
        // A confirmed stop needs no watch.
        QVERIFY(testing_kit::drainEvents());
        QVERIFY(!chat.isWatchingRunStatus());
        QVERIFY(!chat.pollingStatus());
    }

    void aStopBeforeTheAnswerBeginsCancelsTheTurnQuietly()
    {
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        ChatService chat;
        bool finished = false;
        bool opened = true;
        QCoro::connect(chat.sendMessageStreamed(QStringLiteral("hello")), this, [&](bool result) {
            opened = result;
            finished = true;
        });
        QVERIFY(chat.isStreaming());
        QCoro::waitFor(chat.stopGeneration());
        QTRY_VERIFY(finished);
        QVERIFY(!opened);
        QVERIFY(!chat.error());
        QVERIFY(!chat.hasFailedSend());
        QVERIFY(testing_kit::drainEvents());
        // The turn was cut before its answer began: nothing of it reached the server's handler.
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/respond").isEmpty());
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chat.isSending());
        QCOMPARE(chatRecoveryIds(chat), QStringList { QStringLiteral("temp-user") });
        if (stream)
            stream->finish();
    }

    void aStopTheServerRefusesWarnsAndReloadsWhenTheRunEnds_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("unreachable") << false;
    }

    void aStopTheServerRefusesWarnsAndReloadsWhenTheRunEnds()
    {
        QFETCH(bool, refused);
        const QString id = QStringLiteral("c1");
        server_->messages[id] = QJsonArray { chatRecoveryMessage(id, QStringLiteral("u1"), QStringLiteral("user"), 1) };
        server_->activeRuns.insert(id);
        fixture_->service.route("POST", "/conversation/stop", [refused](const StandInRequest&, StandInReply& reply) {
            if (refused)
                reply.sendError(500, QStringLiteral("run not found on this worker"));
            else
                reply.dropConnection();
        });
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(id));
        QVERIFY(chatRecoveryHasPlaceholder(chat));

        QCoro::waitFor(chat.stopGeneration());
        QVERIFY(!chat.isStreaming());
        QVERIFY(!chatRecoveryHasPlaceholder(chat)); // the empty placeholder goes
        QCOMPARE(chat.messages().size(), 1);

        // The run may still write: the service says so and watches it.
        QTRY_COMPARE(chat.pollingStatus(), ChatService::kStopUnconfirmedStatus);
        QVERIFY(chat.isWatchingRunStatus());
        QVERIFY(AssistantFixture::consoleText().contains(refused ? QStringLiteral("/conversation/stop returned 500")
                                                                 : QStringLiteral("/conversation/stop failed (non-fatal")));
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_VERIFY(AssistantFixture::consoleText().count(QStringLiteral("run-status of c1: active")) == 2);
        QCOMPARE(server_->loads.value(id), 1);

        server_->activeRuns.remove(id);
        server_->messages[id].append(chatRecoveryMessage(id, QStringLiteral("a1"), QStringLiteral("assistant"), 2));
        clock.advance(ChatService::kRunStatusIntervalMs);
        QTRY_COMPARE(server_->loads.value(id), 2);
        QTRY_COMPARE(chatRecoveryIds(chat), (QStringList { QStringLiteral("u1"), QStringLiteral("a1") }));
        QVERIFY(!chat.pollingStatus());
        QVERIFY(!chat.isWatchingRunStatus());
    }

    void editAndResumeCutsTheHistoryAndSendsTheNewText()
    {
        const QString id = QStringLiteral("c1");
        server_->messages[id] = QJsonArray {
            chatRecoveryMessage(id, QStringLiteral("u0"), QStringLiteral("user"), 0),
            chatRecoveryMessage(id, QStringLiteral("u1"), QStringLiteral("user"), 1),
            chatRecoveryMessage(id, QStringLiteral("a1"), QStringLiteral("assistant"), 2),
            chatRecoveryMessage(id, QStringLiteral("ap1"), QStringLiteral("assistant"), 3, QStringLiteral("approval")),
            chatRecoveryMessage(id, QStringLiteral("u2"), QStringLiteral("user"), 4),
        };
        seedChatRecovery(fixture_->service, LocalHost::General);
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        FakeClock clock;
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(id));
        QCOMPARE(chat.messages().size(), 5);

        // Refused without a request: blank text.
        QVERIFY(!QCoro::waitFor(chat.editAndResume(QStringLiteral("u1"), QStringLiteral("   "))));
        QVERIFY(fixture_->service.requestsTo("POST", "/conversations/c1/messages/u1/truncate").isEmpty());

        QVERIFY(QCoro::waitFor(chat.editAndResume(QStringLiteral("u1"), QStringLiteral("  the new question "))));
        QVERIFY(fixture_->service.lastRequest("POST", "/conversations/c1/messages/u1/truncate"));
        QCOMPARE(chatRecoveryIds(chat), (QStringList { QStringLiteral("u0"), QStringLiteral("ap1"), QStringLiteral("temp-user"),
                                                       QStringLiteral("temp-ai") }));
        const StandInRequest sent = *fixture_->service.lastRequest("POST", "/conversation/respond");
        QCOMPARE(sent.json().toObject().value(QStringLiteral("command")).toString(), QStringLiteral("the new question"));
        QVERIFY(chat.isStreaming());

        // While the new turn runs, a second edit is refused.
        QVERIFY(!QCoro::waitFor(chat.editAndResume(QStringLiteral("u0"), QStringLiteral("again"))));
        QCOMPARE(fixture_->service.requestsTo("POST", "/conversations/c1/messages/u0/truncate").size(), 0);
        if (stream)
            stream->finish();
    }

    void editingAMessageOfAnOlderPageCutsFromTheServersBoundary()
    {
        // The edited message is not among the loaded ones: what was created from the boundary on goes,
        // approval cards stay.
        const QString id = QStringLiteral("c1");
        server_->messages[id] = QJsonArray {
            chatRecoveryMessage(id, QStringLiteral("a0"), QStringLiteral("assistant"), 1),
            chatRecoveryMessage(id, QStringLiteral("u2"), QStringLiteral("user"), 2),
            chatRecoveryMessage(id, QStringLiteral("ap2"), QStringLiteral("assistant"), 3, QStringLiteral("approval")),
            chatRecoveryMessage(id, QStringLiteral("a3"), QStringLiteral("assistant"), 4),
        };
        fixture_->service.route("POST", "/conversations/:cid/messages/:mid/truncate", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(QJsonObject { { QStringLiteral("truncatedCount"), 3 }, { QStringLiteral("boundaryCreatedAt"), QStringLiteral("2026-01-01T08:02:00Z") } });
        });
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(id));
        QVERIFY(QCoro::waitFor(chat.editAndResume(QStringLiteral("u-old"), QStringLiteral("earlier question"))));
        QCOMPARE(chatRecoveryIds(chat), (QStringList { QStringLiteral("a0"), QStringLiteral("ap2"), QStringLiteral("temp-user"),
                                                       QStringLiteral("temp-ai") }));
        if (stream)
            stream->finish();
    }

    void aRefusedTruncationKeepsTheHistoryAndSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server words") << 409 << QStringLiteral("This message can no longer be edited.");
        QTest::newRow("no answer") << 0 << QStringLiteral("Failed to edit this message. Please try again.");
    }

    void aRefusedTruncationKeepsTheHistoryAndSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        const QString id = QStringLiteral("c1");
        server_->messages[id] = QJsonArray { chatRecoveryMessage(id, QStringLiteral("u1"), QStringLiteral("user"), 1),
                                             chatRecoveryMessage(id, QStringLiteral("a1"), QStringLiteral("assistant"), 2) };
        fixture_->service.route("POST", "/conversations/:cid/messages/:mid/truncate", [status, expected](const StandInRequest&, StandInReply& reply) {
            if (status == 0)
                reply.dropConnection();
            else
                reply.sendJson(QJsonObject { { QStringLiteral("error"), expected } }, status);
        });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(id));
        const QStringList before = chatRecoveryIds(chat);

        QVERIFY(!QCoro::waitFor(chat.editAndResume(QStringLiteral("u1"), QStringLiteral("new text"))));
        QCOMPARE(chat.error(), expected);
        QVERIFY(!chat.isSending());
        QCOMPARE(chatRecoveryIds(chat), before);
        QVERIFY(fixture_->service.requestsTo("POST", "/conversation/respond").isEmpty());
    }

    void describeErrorWordsCodesAndTexts_data()
    {
        QTest::addColumn<QVariant>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retry");
        const QString later = QStringLiteral("Try again in a moment.");
        const QString generic = QStringLiteral("Something went wrong.");
        QTest::newRow("session_not_found") << QVariant(QStringLiteral("session_not_found")) << QStringLiteral("This conversation isn't available any more.")
                                           << QStringLiteral("It may have been replaced or cleared. Start a new chat and I will pick up from there.") << false;
        QTest::newRow("load_failed") << QVariant(QStringLiteral("load_failed")) << QStringLiteral("I couldn't load this conversation.") << later << true;
        QTest::newRow("send_failed") << QVariant(QStringLiteral("send_failed")) << QStringLiteral("I couldn't send that.") << later << true;
        QTest::newRow("stream_failed") << QVariant(QStringLiteral("stream_failed")) << QStringLiteral("I lost the connection while answering.")
                                       << QStringLiteral("Try again and I will pick up where I left off.") << true;
        QTest::newRow("none") << QVariant() << generic << later << true;
        QTest::newRow("blanks") << QVariant(QStringLiteral(" \t ")) << generic << later << true;
        QTest::newRow("code with blanks around") << QVariant(QStringLiteral("  load_failed ")) << generic << later << true;
        QTest::newRow("no space") << QVariant(QStringLiteral("ECONNRESET")) << generic << later << true;
        QTest::newRow("Error:") << QVariant(QStringLiteral("Upload Error: quota reached")) << generic << later << true;
        QTest::newRow("Exception") << QVariant(QStringLiteral("Unhandled Exception in worker")) << generic << later << true;
        QTest::newRow("status code") << QVariant(QStringLiteral("bad status code 502")) << generic << later << true;
        QTest::newRow("brace") << QVariant(QStringLiteral("failed with { reason }")) << generic << later << true;
        QTest::newRow("sentence") << QVariant(QStringLiteral("  The calendar is not connected yet. "))
                                  << QStringLiteral("The calendar is not connected yet.") << later << false;
        QTest::newRow("edit failure") << QVariant(QStringLiteral("Failed to edit this message. Please try again."))
                                      << QStringLiteral("Failed to edit this message. Please try again.") << later << false;
    }

    void describeErrorWordsCodesAndTexts()
    {
        QFETCH(QVariant, error);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, retry);
        const std::optional<QString> code = error.isValid() ? std::optional<QString>(error.toString()) : std::nullopt;
        const FriendlyError described = ChatService::describeError(code);
        QCOMPARE(described.title, title);
        QCOMPARE(described.message, message);
        QCOMPARE(described.cta, retry ? FriendlyErrorCta::retry : FriendlyErrorCta::none);
    }

    void offersEditOnlyForStoredUserMessagesWhileIdle_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("turnInFlight");
        QTest::addColumn<bool>("offered");
        const int out = static_cast<int>(MessageDirection::OUTBOUND);
        const int in = static_cast<int>(MessageDirection::INBOUND);
        QTest::newRow("stored user message") << "m1" << QVariant("user") << out << "hello" << false << true;
        QTest::newRow("no role, sent by the user") << "m1" << QVariant() << out << "hello" << false << true;
        QTest::newRow("no role, received") << "m1" << QVariant() << in << "hello" << false << false;
        QTest::newRow("assistant") << "m1" << QVariant("assistant") << out << "hello" << false << false;
        QTest::newRow("optimistic") << "temp-user-17" << QVariant("user") << out << "hello" << false << false;
        QTest::newRow("blank") << "m1" << QVariant("user") << out << "  " << false << false;
        QTest::newRow("a turn runs") << "m1" << QVariant("user") << out << "hello" << true << false;
    }

    void offersEditOnlyForStoredUserMessagesWhileIdle()
    {
        QFETCH(QString, id);
        QFETCH(QVariant, role);
        QFETCH(int, direction);
        QFETCH(QString, content);
        QFETCH(bool, turnInFlight);
        QFETCH(bool, offered);
        Message message;
        message.id = id;
        message.content = content;
        message.direction = static_cast<MessageDirection>(direction);
        if (role.isValid())
            message.metadata = QJsonObject { { QStringLiteral("role"), role.toString() } };
        QCOMPARE(ChatService::offersEdit(message, turnInFlight), offered);
    }

private:
    std::unique_ptr<AssistantFixture> fixture_;
    std::shared_ptr<ChatRecoveryServer> server_;
};

QUENBY_TEST(ChatRecoveryTest)
#include "chat_recovery_test.moc"
