#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_approvals.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "widgets/chat/chat_approval_card.h"
#include "widgets/chat/chat_interrupt_card.h"
#include "widgets/pending_action/approval_card_hook.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

// Stands in for the review card: records what it was given.
struct ApprovalCardRecorder {
    QList<ApprovalCardInputs> built;

    ApprovalCardRecorder()
    {
        ApprovalCardHook::factory() = [this](const ApprovalCardInputs& inputs) -> QWidget* {
            built.append(inputs);
            auto* review = new QLabel(QStringLiteral("review ") + inputs.pendingActionId);
            review->setObjectName(QStringLiteral("testReview"));
            return review;
        };
    }
    ~ApprovalCardRecorder() { ApprovalCardHook::factory() = nullptr; }
};

Message approvalInterrupt(const QString& interruptId, const QString& conversationId = QStringLiteral("demo-conversation"))
{
    Message message;
    message.id = QStringLiteral("m-") + interruptId;
    message.interruptId = interruptId;
    message.conversationId = conversationId;
    message.content = QStringLiteral("Send the e-mail?");
    message.messageType = QStringLiteral("interrupt");
    message.metadata = QJsonObject { { "type", "interrupt" }, { "interruptStatus", "PENDING" } };
    return message;
}

} // namespace

class ChatApprovalCardTest : public QObject {
    Q_OBJECT
private:
    struct ApprovalDecision {
        bool poll = false;
        std::optional<QSet<QString>> knownIds;
    };
    std::unique_ptr<ApiSessionFixture> fx_;
    int answered_ = 0;
    QList<ApprovalDecision> decisions_;

    // The card as the transcript builds it for an interrupt, on the fixture's clock and service.
    ChatApprovalCardInputs inputsFor(const Message& message)
    {
        ChatApprovalCardInputs inputs;
        inputs.message = message;
        inputs.clock = &fx_->clock;
        inputs.lookup = [this](QString conversationId, QString interruptId) -> QCoro::Task<std::optional<QString>> {
            int* answered = &answered_;
            const std::optional<QString> found = co_await ChatApprovalCard::lookupRowByInterrupt(std::move(conversationId), std::move(interruptId));
            ++*answered;
            co_return found;
        };
        inputs.fallback = [message]() -> QWidget* { return new ChatInterruptCard(ChatInterruptCardInputs::fromMessage(message, {})); };
        inputs.knownIds = [] { return QSet<QString> { QStringLiteral("m-1"), QStringLiteral("m-2") }; };
        inputs.decide = [this](bool poll, std::optional<QSet<QString>> known) -> QCoro::Task<> {
            decisions_.append({ poll, std::move(known) });
            co_return;
        };
        return inputs;
    }

    qsizetype lookups() const { return fx_->service.requestsTo("GET", "/pending-actions/by-interrupt").size(); }

    // Lets the pending answer arrive, then moves the clock; false when nothing was answered.
    bool answerThenWait(int answers, qint64 ms)
    {
        if (!QTest::qWaitFor([&] { return answered_ >= answers; }, 5000))
            return false;
        fx_->clock.advance(ms);
        return true;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        seedApprovals(fx_->service, LocalHost::General);
        answered_ = 0;
        decisions_.clear();
    }
    void cleanup() { fx_.reset(); }

    void findsTheRowOnTheThirdLookup()
    {
        ApprovalCardRecorder review;
        const QString interruptId = QStringLiteral("demo-approval-a/b c");
        ChatApprovalCard card(inputsFor(approvalInterrupt(interruptId)));
        QCOMPARE(card.objectName(), QStringLiteral("chat-approval-demo-approval-a/b c"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 300)));
        QCOMPARE(card.phase(), ChatApprovalCard::Phase::finding);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("chatApprovalPreparing"))->text(), QStringLiteral("Orlo is preparing this…"));
        const qint64 started = fx_->clock.elapsedMs();

        QVERIFY(answerThenWait(1, 999));
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(lookups(), 1);
        fx_->clock.advance(1);
        QVERIFY(answerThenWait(2, 2000));
        QTRY_COMPARE(card.phase(), ChatApprovalCard::Phase::card);
        QCOMPARE(lookups(), 3);
        QCOMPARE(fx_->clock.elapsedMs() - started, 3000);

        // One query per lookup, the ids as sent; a background read shows no error toast for the misses.
        const StandInRequest last = *fx_->service.lastRequest("GET", "/pending-actions/by-interrupt");
        QCOMPARE(last.queryItem(QStringLiteral("interruptId")), interruptId);
        QCOMPARE(last.queryItem(QStringLiteral("conversationId")), QStringLiteral("demo-conversation"));
        QVERIFY(fx_->sink.notices.isEmpty());

        QCOMPARE(review.built.size(), 1);
        QCOMPARE(review.built.first().pendingActionId, QString::fromLatin1(kApprovalDemoRowId));
        QCOMPARE(review.built.first().key, QStringLiteral("chat-card-pa-demo-approval"));
        QCOMPARE(review.built.first().alreadyInConversation, std::optional<QString>(QStringLiteral("demo-conversation")));
        QTRY_VERIFY(card.findChild<QWidget*>(QStringLiteral("testReview")));
        QTRY_VERIFY(!card.findChild<QLabel*>(QStringLiteral("chatApprovalPreparing")));
    }

    // A turn asking for an approval streams a kind-less interrupt whose pending action the lookup finds.
    void theDemoStreamAsksForAnApproval()
    {
        ApprovalCardRecorder review;
        seedLocalService(fx_->service, LocalHost::Assistant);
        fx_->storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        ChatService chat;
        chat.setClock(&fx_->clock);
        chat.sendMessageStreamed(QStringLiteral("Show me an approval"));
        QTRY_VERIFY(!chat.isStreaming() && !chat.isSending() && !chat.messages().isEmpty()
                    && chat.messages().last().messageType == QLatin1String("interrupt"));
        const Message interrupt = chat.messages().last();
        QVERIFY(interrupt.isPendingInterrupt());
        QVERIFY(!interrupt.metadata->contains(u"payloadKind"));
        QVERIFY(!interrupt.conversationId.isEmpty());
        QVERIFY(interrupt.interruptId->startsWith(QLatin1String(kApprovalDemoInterruptPrefix)));
        const ChatInterruptCardInputs editable = ChatInterruptCardInputs::fromMessage(interrupt, {});
        QVERIFY(editable.card.has_value());
        QCOMPARE(editable.card->fields.size(), 2);

        ChatApprovalCard card(inputsFor(interrupt));
        QVERIFY(answerThenWait(1, 1000));
        QVERIFY(answerThenWait(2, 2000));
        QTRY_COMPARE(card.phase(), ChatApprovalCard::Phase::card);
        QCOMPARE(review.built.size(), 1);
    }

    void fiveMissesShowTheFallback()
    {
        ChatApprovalCard card(inputsFor(approvalInterrupt(QStringLiteral("int-7"))));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        const qint64 delays[] = { 1000, 2000, 4000, 8000 };
        for (int i = 0; i < 4; ++i)
            QVERIFY(answerThenWait(i + 1, delays[i]));
        QTRY_COMPARE(card.phase(), ChatApprovalCard::Phase::legacy);
        QTRY_VERIFY(card.findChild<ChatInterruptCard*>());
        fx_->clock.advance(60000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(lookups(), 5);
    }

    // Without a registered review card, a found row shows the fallback too.
    void aFoundRowWithoutReviewCardShowsTheFallback()
    {
        Message message = approvalInterrupt(QStringLiteral("int-8"));
        QJsonObject metadata = *message.metadata;
        metadata.insert("pendingActionId", "pa-8");
        message.metadata = metadata;
        ChatApprovalCard card(inputsFor(message));
        QCOMPARE(card.phase(), ChatApprovalCard::Phase::card);
        QVERIFY(card.findChild<ChatInterruptCard*>());
    }

    void namedOrMissingRowsNeedNoLookup()
    {
        ApprovalCardRecorder review;
        Message approval;
        approval.id = QStringLiteral("m-9");
        approval.conversationId = QStringLiteral("demo-conversation");
        approval.metadata = QJsonObject { { "type", "approval" }, { "pendingActionId", "pa-77" } };
        QCOMPARE(ChatApprovalCard::rowIdOfApprovalMessage(approval), std::optional<QString>(QStringLiteral("pa-77")));
        QCOMPARE(ChatApprovalCard::keyFor(approval), QStringLiteral("chat-approval-pa-77"));
        ChatApprovalCard named(inputsFor(approval));
        QCOMPARE(named.phase(), ChatApprovalCard::Phase::card);
        QCOMPARE(named.pendingActionId(), std::optional<QString>(QStringLiteral("pa-77")));

        ChatApprovalCard orphan(inputsFor(approvalInterrupt(QStringLiteral("int-9"), QString())));
        QCOMPARE(orphan.phase(), ChatApprovalCard::Phase::legacy);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(lookups(), 0);
        QCOMPARE(review.built.size(), 1);
        QVERIFY(!ChatApprovalCard::rowIdOfApprovalMessage(approvalInterrupt(QStringLiteral("x"))).has_value());
    }

    void aNewerMessageOrALeavingCardEndsTheSearch()
    {
        ApprovalCardRecorder review;
        Message message = approvalInterrupt(QStringLiteral("int-10"));
        ChatApprovalCard card(inputsFor(message));
        QVERIFY(answerThenWait(1, 500));
        QJsonObject metadata = *message.metadata;
        metadata.insert("pendingActionId", "pa-10");
        message.metadata = metadata;
        card.updateMessage(message);
        QCOMPARE(card.phase(), ChatApprovalCard::Phase::card);
        QCOMPARE(card.pendingActionId(), std::optional<QString>(QStringLiteral("pa-10")));

        auto* leaving = new ChatApprovalCard(inputsFor(approvalInterrupt(QStringLiteral("int-11"))));
        QVERIFY(answerThenWait(2, 0));
        delete leaving;
        fx_->clock.advance(20000);
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(lookups(), 2);
        QCOMPARE(review.built.size(), 1);
    }

    // When the reload after a decision polls, and which message ids it starts from.
    void decidesOnceWithTheRightPoll_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("poll");
        QTest::addColumn<bool>("known");
        QTest::newRow("declined, run resumed") << QStringLiteral("reject") << QByteArray(R"({"resumed":true})") << QStringLiteral("REJECTED") << true << true;
        QTest::newRow("declined, run not resumed") << QStringLiteral("reject") << QByteArray("{}") << QStringLiteral("rejected") << false << true;
        QTest::newRow("declined row gone, resumed in data") << QStringLiteral("reject") << QByteArray(R"({"data":{"resumed":true}})") << QStringLiteral("GONE") << true << true;
        QTest::newRow("approved, executing") << QStringLiteral("approve") << QByteArray(R"({"data":{}})") << QStringLiteral("EXECUTING") << true << true;
        QTest::newRow("approved, executed") << QStringLiteral("approve") << QByteArray("{}") << QStringLiteral("EXECUTED") << false << true;
        QTest::newRow("answered without a body") << QStringLiteral("answer") << QByteArray() << QStringLiteral("EXECUTED") << true << true;
        QTest::newRow("settled elsewhere") << QString() << QByteArray() << QStringLiteral("REJECTED") << false << false;
    }
    void decidesOnceWithTheRightPoll()
    {
        QFETCH(QString, press);
        QFETCH(QByteArray, body);
        QFETCH(QString, status);
        QFETCH(bool, poll);
        QFETCH(bool, known);
        ApprovalCardRecorder review;
        Message approval;
        approval.id = QStringLiteral("m-12");
        approval.conversationId = QStringLiteral("demo-conversation");
        approval.metadata = QJsonObject { { "type", "approval" }, { "pendingActionId", "pa-12" } };
        ChatApprovalCard card(inputsFor(approval));
        QCOMPARE(review.built.size(), 1);
        const ApprovalCardInputs& hooks = review.built.first();
        hooks.rowRead(QJsonObject { { "status", "PENDING" } });
        if (!press.isEmpty()) {
            hooks.pressStart(press);
            const std::optional<QJsonObject> reply = body.isEmpty() ? std::nullopt : std::optional<QJsonObject>(QJsonDocument::fromJson(body).object());
            hooks.pressed(press, reply);
        }
        hooks.rowRead(QJsonObject { { "status", status } });
        hooks.settled();
        hooks.rowRead(QJsonObject { { "status", "EXECUTING" } });
        hooks.settled();
        QCOMPARE(decisions_.size(), 1);
        QCOMPARE(decisions_.first().poll, poll);
        QCOMPARE(decisions_.first().knownIds.has_value(), known);
        QVERIFY(card.decided());
    }

    void readsStatusesAndReplies()
    {
        QVERIFY(ChatApprovalCard::isDeclinedStatus(QStringLiteral("declined")));
        QVERIFY(!ChatApprovalCard::isDeclinedStatus(std::nullopt));
        QVERIFY(!ChatApprovalCard::resumedOf(QJsonObject { { "resumed", "true" } }));
        QVERIFY(!ChatApprovalCard::resumedOf(std::nullopt));
    }
};

QUENBY_TEST(ChatApprovalCardTest)

#include "chat_approval_card_test.moc"
