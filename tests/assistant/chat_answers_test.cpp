// Answers to the assistant's interrupts against the stand-in assistant and API hosts: the request as the
// server reads it, the resolution shown at once and kept over reloads, refusals that leave the
// interrupt pending, the strategy-draft commit, and the poll for the assistant's follow-up.
#include "assistant_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_answers.h"
#include "services/chat/chat_service.h"
#include "test_registry.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

#include <QCoroTask>

#include <algorithm>
#include <memory>

// The conversation the stand-in API host serves: its messages change as a test goes on.
struct ChatAnswersConversation {
    QJsonArray messages;
    int loads = 0;
};

namespace {

QString chatAnswersAt(int secondsAgo)
{
    return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODateWithMs);
}

QJsonObject chatAnswersUserMessage(const QString& id, const QString& text, int secondsAgo = 120)
{
    return { { "id", id }, { "conversationId", "c1" }, { "content", text }, { "direction", "OUTBOUND" },
             { "metadata", QJsonObject { { "role", "user" } } }, { "createdAt", chatAnswersAt(secondsAgo) } };
}

// An assistant answer as some records come: the direction alone says who wrote it.
QJsonObject chatAnswersAssistantMessage(const QString& id, const QString& text, int secondsAgo = 10)
{
    return { { "id", id }, { "conversationId", "c1" }, { "content", text }, { "direction", "INBOUND" },
             { "createdAt", chatAnswersAt(secondsAgo) } };
}

QJsonObject chatAnswersInterrupt(const QString& interruptId, QJsonObject state = { { "interruptStatus", "PENDING" } },
                                 const QString& payloadKind = QStringLiteral("goal-proposal-v1"))
{
    QJsonObject metadata { { "type", "interrupt" }, { "interruptId", interruptId }, { "payloadKind", payloadKind },
                           { "payload", QJsonObject { { "title", "Grow repeat orders" } } } };
    for (auto it = state.begin(); it != state.end(); ++it)
        metadata.insert(it.key(), it.value());
    return { { "id", "m-" + interruptId }, { "conversationId", "c1" }, { "content", "Shall I set this goal?" },
             { "type", "interrupt" }, { "direction", "INBOUND" }, { "metadata", metadata }, { "createdAt", chatAnswersAt(60) } };
}

void chatAnswersServe(StandInService& service, const std::shared_ptr<ChatAnswersConversation>& conversation)
{
    service.route("GET", "/conversations/:id", [conversation](const StandInRequest& request, StandInReply& reply) {
        ++conversation->loads;
        reply.sendData(QJsonObject { { "id", request.param("id") }, { "title", "Goals" }, { "messages", conversation->messages },
                                     { "totalMessages", conversation->messages.size() } });
    });
}

void chatAnswersFollowUp(StandInService& service)
{
    service.route("POST", "/conversation/respond", [](const StandInRequest& request, StandInReply& reply) {
        writeInterruptAnswerFollowUp(reply, request.json().toObject());
    });
}

std::optional<Message> chatAnswersInterruptOf(const ChatService& chat, const QString& interruptId)
{
    for (const Message& message : chat.messages()) {
        if (message.interruptId == interruptId)
            return message;
    }
    return std::nullopt;
}

QString chatAnswersMeta(const ChatService& chat, const QString& interruptId, const QString& key)
{
    const auto message = chatAnswersInterruptOf(chat, interruptId);
    return message ? message->meta(key).toString() : QStringLiteral("<no interrupt>");
}

// Where the first of these headers appears in the request, in order; -1 for a missing one.
QList<int> chatAnswersHeaderPositions(const StandInRequest& request, const QList<QByteArray>& names)
{
    QList<int> positions;
    for (const QByteArray& name : names) {
        int found = -1;
        for (int i = 0; i < request.headers.size(); ++i) {
            if (request.headers.at(i).first.compare(name, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        positions.append(found);
    }
    return positions;
}

} // namespace

class ChatAnswersTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        fixture_ = std::make_unique<AssistantFixture>();
        fixture_->storeToken();
        conversation_ = std::make_shared<ChatAnswersConversation>();
        chatAnswersServe(fixture_->service, conversation_);
    }
    void cleanup()
    {
        ChatService::setPageInfoProvider({});
        fixture_.reset();
    }

    void approvalIsSentInOrderAndStaysResolvedOverReloads()
    {
        conversation_->messages = { chatAnswersUserMessage("u1", "Set me a goal"), chatAnswersInterrupt("i1") };
        chatAnswersFollowUp(fixture_->service);
        ChatService::setPageInfoProvider([] { return std::optional(ScreenPageInfo { "/goals", "Goals", std::nullopt }); });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QVERIFY(chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());
        // The next page still reports the interrupt pending, with the assistant's follow-up after it.
        conversation_->messages.append(chatAnswersAssistantMessage("a2", "Thanks. I'm going ahead with that now."));

        const bool opened = QCoro::waitFor(chat.sendInterruptResponse(
            QStringLiteral("i1"), QStringLiteral("APPROVE"), std::make_shared<ConfirmProposalEventV1>(QStringLiteral("i1")),
            { .resumeAddress = QStringLiteral("run-7/step-2"), .operatorNote = QStringLiteral("  go ahead  ") }));
        QVERIFY(opened);
        // Resolved as soon as the server accepted the answer.
        QCOMPARE(chatAnswersMeta(chat, "i1", "interruptStatus"), QStringLiteral("RESOLVED"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolution"), QStringLiteral("approved"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolutionKind"), QStringLiteral("approved"));
        QVERIFY(!chatAnswersMeta(chat, "i1", "resolvedAt").isEmpty());
        QVERIFY(!chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());

        const auto request = fixture_->service.lastRequest("POST", "/conversation/respond");
        QVERIFY(request);
        QCOMPARE(request->body,
                 QByteArray(R"({"history":[],"command":"HITL_ACTION::APPROVE","conversationId":"c1","isInterruptResponse":true,)"
                            R"("page":{"route":"/goals","title":"Goals"},"interruptId":"i1","resumeEvent":{"kind":"confirm-proposal-v1",)"
                            R"("proposalId":"i1","resumeAddress":"run-7/step-2","operatorNote":"go ahead"}})"));
        QCOMPARE(request->header("authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request->header("x-conversation-id"), QByteArray("c1"));
        const QList<int> order = chatAnswersHeaderPositions(*request, { "authorization", "content-type", "accept", "x-conversation-id" });
        QVERIFY2(!order.contains(-1) && std::is_sorted(order.begin(), order.end()), qPrintable(QString::number(order.size())));

        QTRY_VERIFY(!chat.isStreaming());
        QTRY_COMPARE(conversation_->loads, 2);
        QTRY_COMPARE(chat.messages().last().id, QStringLiteral("a2")); // the page replaced the answer's placeholder
        QCOMPARE(chat.messages().size(), 3);
        QCOMPARE(chatAnswersMeta(chat, "i1", "interruptStatus"), QStringLiteral("RESOLVED"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolutionKind"), QStringLiteral("approved"));
        QVERIFY(!chat.error());

        // Once the server has its own outcome, the local one is dropped for good.
        conversation_->messages[1] = chatAnswersInterrupt("i1", { { "interruptStatus", "RESOLVED" }, { "resolution", "rejected" } });
        QCoro::waitFor(chat.loadMessages());
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolution"), QStringLiteral("rejected"));
        conversation_->messages[1] = chatAnswersInterrupt("i1");
        QCoro::waitFor(chat.loadMessages());
        QVERIFY(chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());
    }

    void refusedAnswerLeavesTheInterruptPending_data()
    {
        QTest::addColumn<bool>("dropConnection");
        QTest::newRow("server error 500") << false;
        QTest::newRow("connection dropped before an answer") << true;
    }
    void refusedAnswerLeavesTheInterruptPending()
    {
        QFETCH(bool, dropConnection);
        conversation_->messages = { chatAnswersUserMessage("u1", "Set me a goal"), chatAnswersInterrupt("i1") };
        fixture_->service.route("POST", "/conversation/respond", [dropConnection](const StandInRequest&, StandInReply& reply) {
            if (dropConnection)
                reply.dropConnection();
            else
                reply.sendError(500, QStringLiteral("The run is gone"));
        });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QVERIFY(!QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("i1"), QStringLiteral("APPROVE"))));
        QVERIFY(!chat.isSending());
        QVERIFY(!chat.isStreaming());
        QCOMPARE(chat.messages().size(), 2); // the answer's placeholder is gone
        QVERIFY(chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());

        // The transcript is reloaded; the error and the pending card outlive it (no overlay was kept).
        QTRY_COMPARE(conversation_->loads, 2);
        QTRY_COMPARE(chat.error(), QStringLiteral("send_failed"));
        QVERIFY(chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());
        const FriendlyError shown = ChatService::describeError(*chat.error());
        QCOMPARE(shown.title, QStringLiteral("I couldn't send that."));
        QCOMPARE(shown.cta, FriendlyErrorCta::retry);
    }

    void closingTheChatWhileItReloadsIsSafe()
    {
        conversation_->messages = { chatAnswersInterrupt("i1") };
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest&, StandInReply& reply) {
            reply.sendError(500, QStringLiteral("The run is gone"));
        });
        auto chat = std::make_unique<ChatService>();
        QCoro::waitFor(chat->initializeConversation(QStringLiteral("c1")));
        testing_kit::AnswerWatch reload(QStringLiteral("/conversations/c1"));
        QVERIFY(!QCoro::waitFor(chat->sendInterruptResponse(QStringLiteral("i1"), QStringLiteral("APPROVE"))));
        chat.reset(); // the reload that keeps "send_failed" is still on its way
        QVERIFY(reload.wait(1));
        QVERIFY(testing_kit::drainEvents());
    }

    void answersAreRefusedWhileATurnRuns()
    {
        QPointer<StandInStream> stream;
        fixture_->service.route("POST", "/conversation/respond", [&stream](const StandInRequest&, StandInReply& reply) {
            stream = reply.startStream();
        });
        ChatService chat;
        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("What is due?"))));
        QVERIFY(chat.isStreaming());
        const auto before = chat.messages().size();

        QVERIFY(!QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("i1"), QStringLiteral("APPROVE"))));
        QVERIFY(!QCoro::waitFor(chat.sendRetryResponse(QStringLiteral("i1"))));
        QVERIFY(!QCoro::waitFor(chat.refineProposal(QStringLiteral("i1"), QStringLiteral("Shorter"))));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fixture_->service.requestsTo("POST", "/conversation/respond").size(), 1);
        QCOMPARE(chat.messages().size(), before);
        QVERIFY(stream);
        stream->finish();
        QTRY_VERIFY(!chat.isStreaming());
    }

    void retryShowsTheStepPendingAgain()
    {
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "RESOLVED" }, { "resolution", "approved" },
                                                                 { "resolutionKind", "failed" },
                                                                 { "resolutionPayload", QJsonObject { { "canRetry", true } } } }) };
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        conversation_->messages = { chatAnswersInterrupt("i1") }; // the server puts the step back to pending

        QVERIFY(QCoro::waitFor(chat.sendRetryResponse(QStringLiteral("i1"))));
        const auto message = chatAnswersInterruptOf(chat, "i1");
        QCOMPARE(message->meta("interruptStatus").toString(), QStringLiteral("PENDING"));
        QCOMPARE(message->meta("retrying"), QJsonValue(true));
        QVERIFY(message->meta("resolution").isUndefined());
        QVERIFY(message->meta("resolutionKind").isUndefined());
        QVERIFY(!message->isPendingInterrupt()); // retrying: no card to answer
        QCOMPARE(fixture_->service.lastRequest("POST", "/conversation/respond")->body,
                 QByteArray(R"({"history":[],"command":"HITL_ACTION::RETRY","conversationId":"c1","isInterruptResponse":true,"interruptId":"i1"})"));

        QTRY_COMPARE(conversation_->loads, 2);
        QTRY_VERIFY(!chat.isStreaming());
        QCOMPARE(chatAnswersInterruptOf(chat, "i1")->meta("retrying"), QJsonValue(true));
    }

    void mixedMultiItemDecisionsResolveAsPartial()
    {
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "PENDING" } }, QStringLiteral("broadcast-batch-approval-v1")) };
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        const QString decisions = QStringLiteral(R"({"type":"multi_item_decisions","decisions":{"a":{"decision":"approve"},"b":{"decision":"reject"}}})");

        QVERIFY(QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("i1"), decisions)));
        QCOMPARE(fixture_->service.lastRequest("POST", "/conversation/respond")->json().toObject().value("command").toString(), decisions);
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolution"), QStringLiteral("partial"));
        QVERIFY(chatAnswersInterruptOf(chat, "i1")->meta("resolutionKind").isUndefined());
        QTRY_VERIFY(!chat.isStreaming());
    }

    void answerForAnInterruptNotLoadedShowsOnceItsPageComes()
    {
        conversation_->messages = { chatAnswersUserMessage("u1", "Set me a goal") };
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QVERIFY(QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("i9"), QStringLiteral("APPROVE"))));
        QVERIFY(!chatAnswersInterruptOf(chat, "i9"));
        QTRY_VERIFY(!chat.isStreaming());
        QTRY_COMPARE(conversation_->loads, 2);

        conversation_->messages.append(chatAnswersInterrupt("i9"));
        QCoro::waitFor(chat.loadMessages());
        QCOMPARE(chatAnswersMeta(chat, "i9", "interruptStatus"), QStringLiteral("RESOLVED"));
        QCOMPARE(chatAnswersMeta(chat, "i9", "resolution"), QStringLiteral("approved"));
    }

    void streamFailureAfterAcceptanceKeepsTheResolution()
    {
        conversation_->messages = { chatAnswersInterrupt("i1") };
        fixture_->service.route("POST", "/conversation/respond", [](const StandInRequest&, StandInReply& reply) {
            StandInStream* stream = reply.startStream();
            stream->write(AssistantFixture::sseLines({ AssistantFixture::token(QStringLiteral("Going"), true) }));
            stream->write(QByteArray("data: {\"text\":\"\xff\xfe\"}\n\n")); // no UTF-8: the stream fails
            stream->finish();
        });
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QVERIFY(QCoro::waitFor(chat.sendInterruptResponse(QStringLiteral("i1"), QStringLiteral("REJECT"))));
        QTRY_COMPARE(conversation_->loads, 2);
        QTRY_COMPARE(chat.error(), QStringLiteral("stream_failed")); // set again once the reload is in
        QVERIFY(!chat.isStreaming());
        QCOMPARE(chatAnswersMeta(chat, "i1", "interruptStatus"), QStringLiteral("RESOLVED"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolution"), QStringLiteral("rejected"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolutionKind"), QStringLiteral("declined"));
    }

    void finalizingADraftCommitsFirst_data()
    {
        QTest::addColumn<bool>("withConversation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("no conversation") << false << 0 << QByteArray() << "No active conversation — cannot finalize the plan.";
        QTest::newRow("500 with a blank message")
            << true << 500 << QByteArray(R"({"status":"error","message":"   "})") << "I couldn't finish setting up this plan. Please try again.";
        QTest::newRow("409 in the server's words")
            << true << 409 << QByteArray(R"({"status":"error","message":"The plan has no steps yet."})") << "The plan has no steps yet.";
        QTest::newRow("a body that is no JSON") << true << 502 << QByteArray("Bad gateway")
                                                << "I couldn't finish setting up this plan. Please try again.";
    }
    void finalizingADraftCommitsFirst()
    {
        QFETCH(bool, withConversation);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "PENDING" } }, QStringLiteral("strategy-draft-v2")) };
        fixture_->service.route("POST", "/setup/sessions/:cid/commit", [status, answer](const StandInRequest&, StandInReply& reply) {
            reply.send(status, answer, "application/json");
        });
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        if (withConversation)
            QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QVERIFY(!QCoro::waitFor(chat.finalizeStrategyDraft(QStringLiteral("i1"))));
        QCOMPARE(chat.error(), error);
        QCOMPARE(fixture_->service.requestsTo("POST", "/conversation/respond").size(), 0);
        QCOMPARE(fixture_->service.requestsTo("POST", "/setup/sessions/c1/commit").size(), withConversation ? 1 : 0);
        if (withConversation)
            QVERIFY(chatAnswersInterruptOf(chat, "i1")->isPendingInterrupt());
    }

    void finalizedDraftIsAnsweredAfterTheCommit()
    {
        const QString id = QStringLiteral("c1/draft 2");
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "PENDING" } }, QStringLiteral("strategy-draft-v2")) };
        seedLocalService(fixture_->service, LocalHost::General);
        chatAnswersServe(fixture_->service, conversation_);
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(id));

        QVERIFY(QCoro::waitFor(chat.finalizeStrategyDraft(QStringLiteral("i1"))));
        const auto commit = fixture_->service.lastRequest("POST", "/setup/sessions/" + id + "/commit");
        QVERIFY(commit);
        QCOMPARE(commit->rawPath, QByteArray("/setup/sessions/c1%2Fdraft%202/commit"));
        QCOMPARE(commit->body, QByteArray("{}"));
        QCOMPARE(commit->header("authorization"), QByteArray("Bearer access-1"));
        const QJsonObject sent = fixture_->service.lastRequest("POST", "/conversation/respond")->json().toObject();
        QCOMPARE(sent.value("command").toString(), QStringLiteral("HITL_ACTION::APPROVE"));
        QCOMPARE(QJsonDocument(sent.value("resumeEvent").toObject()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"i1"})"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolution"), QStringLiteral("approved"));
        QCOMPARE(chatAnswersMeta(chat, "i1", "resolutionKind"), QStringLiteral("finalized"));
        QTRY_VERIFY(!chat.isStreaming());
    }

    void questionAndAskAnswersCarryTheirEvents()
    {
        conversation_->messages = { chatAnswersInterrupt("q1", { { "interruptStatus", "PENDING" } }, QStringLiteral("question-card-v1")),
                                    chatAnswersInterrupt("k1", { { "interruptStatus", "PENDING" } }, QStringLiteral("ask-v2")) };
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QVERIFY(QCoro::waitFor(chat.sendQuestionResponse(QStringLiteral("q1"), { .freeText = QStringLiteral("Friday") })));
        QCOMPARE(QJsonDocument(fixture_->service.lastRequest("POST", "/conversation/respond")->json().toObject().value("resumeEvent").toObject())
                     .toJson(QJsonDocument::Compact),
                 QByteArray(R"({"kind":"answer-question-v1","proposalId":"q1","response":{"freeText":"Friday"}})"));
        QCOMPARE(chatAnswersMeta(chat, "q1", "resolutionKind"), QStringLiteral("answered"));
        QCOMPARE(chatAnswersInterruptOf(chat, "q1")->meta("resolutionPayload").toObject(), QJsonObject({ { "freeText", "Friday" } }));
        QTRY_VERIFY(!chat.isStreaming());

        QVERIFY(QCoro::waitFor(chat.sendAskAnswers(QStringLiteral("k1"), QJsonObject { { "budget", QJsonObject { { "value", 500 } } } })));
        QCOMPARE(fixture_->service.lastRequest("POST", "/conversation/respond")->json().toObject().value("resumeEvent").toObject().value("response"),
                 QJsonValue(QJsonObject { { "answers", QJsonObject { { "budget", QJsonObject { { "value", 500 } } } } } }));
        QCOMPARE(chatAnswersMeta(chat, "k1", "resolutionKind"), QStringLiteral("answered"));
        QTRY_VERIFY(!chat.isStreaming());
    }

    void cardPollStopsAtTheAssistantsFollowUp()
    {
        FakeClock clock;
        conversation_->messages = { chatAnswersUserMessage("u1", "Set me a goal"),
                                    chatAnswersInterrupt("i1", { { "interruptStatus", "RESOLVED" } }) };
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));

        QCoro::waitFor(chat.refreshAfterCardDecision(QStringLiteral("i1"), { .poll = true }));
        QCOMPARE(conversation_->loads, 2);

        // A new message of the user is no follow-up: the poll goes on.
        conversation_->messages.append(chatAnswersUserMessage("u2", "Any news?", 5));
        testing_kit::AnswerWatch second(QStringLiteral("/conversations/c1"));
        clock.advance(ChatService::kCardPollIntervalMs);
        QVERIFY(second.wait(1));
        QCOMPARE(conversation_->loads, 3);

        // The assistant's answer, known only by its direction, ends it.
        conversation_->messages.append(chatAnswersAssistantMessage("a3", "The goal is set."));
        testing_kit::AnswerWatch third(QStringLiteral("/conversations/c1"));
        clock.advance(ChatService::kCardPollIntervalMs);
        QVERIFY(third.wait(1));
        QCOMPARE(chat.messages().last().role(), QStringLiteral("assistant"));

        clock.advance(ChatService::kCardPollIntervalMs * 6);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(conversation_->loads, 4);
    }

    void cardPollGivesUpAfter36Reloads()
    {
        FakeClock clock;
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "RESOLVED" } }) };
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QCoro::waitFor(chat.refreshAfterCardDecision(QStringLiteral("i1"), { .poll = true }));
        QCOMPARE(conversation_->loads, 2);

        for (int tick = 1; tick <= ChatService::kCardPollMaxReloads; ++tick) {
            testing_kit::AnswerWatch reload(QStringLiteral("/conversations/c1"));
            clock.advance(ChatService::kCardPollIntervalMs);
            QVERIFY2(reload.wait(1), qPrintable(QStringLiteral("tick %1").arg(tick)));
        }
        clock.advance(ChatService::kCardPollIntervalMs * 10);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(conversation_->loads, 2 + ChatService::kCardPollMaxReloads);
    }

    void cardPollStopsOnAnotherConversationAndIsReplacedUnderItsKey()
    {
        FakeClock clock;
        conversation_->messages = { chatAnswersInterrupt("i1", { { "interruptStatus", "RESOLVED" } }) };
        ChatService chat;
        chat.setClock(&clock);
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QCoro::waitFor(chat.refreshAfterCardDecision(QStringLiteral("i1"), { .poll = true }));
        QCoro::waitFor(chat.refreshAfterCardDecision(QStringLiteral("i1"), { .poll = true }));
        QCOMPARE(conversation_->loads, 3);

        testing_kit::AnswerWatch reload(QStringLiteral("/conversations/c1"));
        clock.advance(ChatService::kCardPollIntervalMs);
        QVERIFY(reload.wait(1));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(reload.count(), 1); // one poller under the key, not two

        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c2")));
        const int before = fixture_->service.requestsTo("GET", "/conversations/c1").size();
        clock.advance(ChatService::kCardPollIntervalMs * 3);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(fixture_->service.requestsTo("GET", "/conversations/c1").size(), before);
    }

    // The role of a record without metadata role: its top-level "role", else its direction (the user's
    // messages go OUTBOUND). A user turn sends the history with these roles.
    void historyOfAUserTurnFollowsTheRoleRule()
    {
        QJsonObject byRole { { "id", "r1" }, { "conversationId", "c1" }, { "content", "typed by the user" }, { "role", "user" },
                             { "direction", "INBOUND" }, { "createdAt", chatAnswersAt(300) } };
        QJsonObject outbound { { "id", "r2" }, { "conversationId", "c1" }, { "content", "also the user" }, { "direction", "OUTBOUND" },
                               { "createdAt", chatAnswersAt(200) } };
        conversation_->messages = { byRole, outbound, chatAnswersAssistantMessage("r3", "the assistant", 100) };
        chatAnswersFollowUp(fixture_->service);
        ChatService chat;
        QCoro::waitFor(chat.initializeConversation(QStringLiteral("c1")));
        QStringList roles;
        for (const Message& message : chat.messages())
            roles.append(message.role());
        QCOMPARE(roles, QStringList({ "user", "user", "assistant" }));

        QVERIFY(QCoro::waitFor(chat.sendMessageStreamed(QStringLiteral("and now?"))));
        const QJsonArray history = fixture_->service.lastRequest("POST", "/conversation/respond")->json().toObject().value("history").toArray();
        QStringList sent;
        for (const QJsonValue& entry : history)
            sent.append(entry.toObject().value("role").toString());
        QCOMPARE(sent, QStringList({ "user", "user", "assistant", "user" }));
        QTRY_VERIFY(!chat.isStreaming());
    }

private:
    std::unique_ptr<AssistantFixture> fixture_;
    std::shared_ptr<ChatAnswersConversation> conversation_;
};

QUENBY_TEST(ChatAnswersTest)
#include "chat_answers_test.moc"
