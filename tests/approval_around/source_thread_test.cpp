#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "seed_approval_around.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/pending_action/source_thread.h"
#include "pages/pending_action/pending_action_detail_page.h"
#include "services/pending_action/decision_draft_action_api.h"
#include "theme/active_theme.h"
#include "widgets/pending_action/call_outcome_card.h"
#include "widgets/pending_action/source_thread_block.h"

#include <QJsonDocument>
#include <QLabel>
#include <QTest>

// The earlier messages behind a pending action: the model, the read against the stand-in service, the
// block's loading, message, quiet and fallback views, and both blocks on the detail page.
class SourceThreadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApiSessionFixture> fx_;

    static QStringList textsOf(const QWidget& root, const QString& name)
    {
        QStringList texts;
        for (auto* label : root.findChildren<QLabel*>(name))
            texts.append(label->text());
        return texts;
    }

    // A block for `id` shown until its read ended.
    std::unique_ptr<SourceThreadBlock> shownBlock(const QString& id, QWidget* fallback = nullptr)
    {
        auto block = std::make_unique<SourceThreadBlock>(id, fallback);
        if (!testing_kit::showAt(block.get(), QSize(520, 600)))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !block->isLoading() && (block->thread() || block->error()); }, 5000))
            return nullptr;
        return block;
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        detail_testing::signIn(*fx_);
        seedApprovalAround(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        ActiveTheme::instance().setDark(false, false);
        fx_.reset();
    }

    void senderLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("who");
        QTest::newRow("name and address") << R"({"fromName":"Dana","fromAddress":"d@x.test"})" << "Dana <d@x.test>";
        QTest::newRow("address only") << R"({"fromAddress":"d@x.test"})" << "d@x.test";
        QTest::newRow("name only") << R"({"fromName":"Dana","fromAddress":""})" << "Dana";
        QTest::newRow("neither") << R"({"fromName":7})" << "Unknown sender";
    }
    void senderLine()
    {
        QFETCH(QString, message);
        QFETCH(QString, who);
        QCOMPARE(SourceThreadMessage::fromJson(QJsonDocument::fromJson(message.toUtf8()).object()).who(), who);
    }

    void lenientThread()
    {
        const SourceThread thread = SourceThread::fromJson(QJsonDocument::fromJson(
            R"({"available":"yes","messages":[1,{"body":"b"},"x"],"totalCount":"57","truncated":true})").object());
        QVERIFY2(!thread.available, "only the boolean true sets a flag");
        QCOMPARE(thread.messages.size(), 1);
        QCOMPARE(thread.totalCount, 0);
        QVERIFY(thread.truncated);
        QCOMPARE(thread.unavailableMessage(), QStringLiteral("There is no earlier conversation recorded for this one."));
        QCOMPARE(SourceThread::unreachable().unavailableMessage(), QStringLiteral("I can't reach the original messages any more."));
        QCOMPARE(DecisionApproveError { QStringLiteral("Gone.") }.toString(), QStringLiteral("DecisionApproveError(Gone.)"));
        QCOMPARE(SourceThreadBlock::headingFor(3), QStringLiteral("The conversation · 3 messages"));
        QCOMPARE(SourceThreadBlock::truncatedLine(20, 57), QStringLiteral("Showing the most recent 20 of 57."));
    }

    void idIsOnePathSegment()
    {
        QCOMPARE(DecisionDraftActionApi::sourceThreadPath(QStringLiteral("pa-1%")), QStringLiteral("/pending-actions/pa-1%25/source-thread"));
        QCOMPARE(DecisionDraftActionApi::sourceThreadPath(QStringLiteral("pa 1")), std::nullopt);
        QCOMPARE(DecisionDraftActionApi::sourceThreadPath(QStringLiteral("../approve")), std::nullopt);
        QCOMPARE(DecisionDraftActionApi::sourceThreadPath(QString()), std::nullopt);

        const int before = int(fx_->service.requests().size());
        const SourceThreadAnswer answer = fx_->run(DecisionDraftActionApi::sourceThread(QStringLiteral("x/../../admin")));
        QVERIFY(answer.error);
        QCOMPARE(answer.error->message, QStringLiteral("I couldn't load the earlier messages. Please try again."));
        QCOMPARE(int(fx_->service.requests().size()), before);
    }

    void answerThatIsNoEnvelopeIsUnreachable()
    {
        fx_->service.route("GET", "/pending-actions/:id/source-thread",
                           [](const StandInRequest&, StandInReply& reply) { reply.sendJson(QJsonObject { { "available", true } }); });
        const SourceThreadAnswer answer = fx_->run(DecisionDraftActionApi::sourceThread(QStringLiteral("pa-other")));
        QVERIFY(answer.thread);
        QVERIFY(!answer.thread->available);
        QCOMPARE(answer.thread->reason, QStringLiteral("rows_unavailable"));
    }

    void showsTheConversation()
    {
        auto block = shownBlock(QStringLiteral("pa-around-thread"));
        QVERIFY(block);
        QCOMPARE(textsOf(*block, "sourceThreadHeading"), QStringList { "The conversation · 3 messages" });
        QCOMPARE(textsOf(*block, "sourceThreadSender"), (QStringList { "Dana Reyes <dana@reyes.studio>", "You", "Dana Reyes <dana@reyes.studio>" }));
        QCOMPARE(block->findChildren<QWidget*>(QStringLiteral("sourceThreadOwnTile")).size(), 1);
        QCOMPARE(textsOf(*block, "sourceThreadTruncated"), QStringList { "Showing the most recent 3 of 12." });
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions/pa-around-thread/source-thread").size(), 1);
    }

    // The operator's side of the conversation is told apart at a glance, in both themes.
    void ownTilesHaveTheirOwnGround_data() { testing_kit::addThemeRows(); }
    void ownTilesHaveTheirOwnGround()
    {
        QFETCH(bool, dark);
        ActiveTheme::instance().setDark(dark, false);
        auto block = shownBlock(QStringLiteral("pa-around-thread"));
        QVERIFY(block);
        QVERIFY(testing_kit::drainEvents());
        auto* own = block->findChild<QWidget*>(QStringLiteral("sourceThreadOwnTile"));
        auto* other = block->findChild<QWidget*>(QStringLiteral("sourceThreadTile"));
        QVERIFY(own && other);
        const QPointF inside(own->width() - 8, own->height() / 2.0);
        QVERIFY(testing_kit::pixelAt(own, inside) != testing_kit::pixelAt(other, inside));
    }

    void oneMessage()
    {
        auto block = shownBlock(QStringLiteral("pa-around-thread-one"));
        QVERIFY(block);
        QCOMPARE(textsOf(*block, "sourceThreadHeading"), QStringList { "The message" });
        QCOMPARE(textsOf(*block, "sourceThreadSender"), QStringList { "Dana Reyes" });
        QVERIFY(textsOf(*block, "sourceThreadTruncated").isEmpty());
    }

    void quietLines_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("line");
        QTest::newRow("available but empty") << "pa-around-thread-empty" << "There is no earlier conversation recorded for this one.";
        QTest::newRow("rows no longer reachable") << "pa-around-thread-gone" << "I can't reach the original messages any more.";
        QTest::newRow("404 with the server's words") << "pa-around-thread-missing" << "This action is no longer here.";
        QTest::newRow("500 without words") << "pa-around-thread-failing" << "I couldn't load the earlier messages. Please try again.";
    }
    void quietLines()
    {
        QFETCH(QString, id);
        QFETCH(QString, line);
        auto block = shownBlock(id);
        QVERIFY(block);
        QCOMPARE(block->quietLine(), line);
        QVERIFY(block->findChild<QLabel*>(QStringLiteral("sourceThreadQuiet"))->font().italic());
        QVERIFY(!block->findChild<QWidget*>(QStringLiteral("sourceThreadMessages")));
    }

    void fallbackStandsInForNothingToShow_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("empty thread") << "pa-around-thread-empty" << true;
        QTest::newRow("failed read") << "pa-around-thread-failing" << true;
        QTest::newRow("messages win over the fallback") << "pa-around-thread" << false;
    }
    void fallbackStandsInForNothingToShow()
    {
        QFETCH(QString, id);
        QFETCH(bool, fallback);
        QPointer<QLabel> record = new QLabel(QStringLiteral("From Dana Reyes"));
        auto block = shownBlock(id, record);
        QVERIFY(block);
        QVERIFY(record);
        QCOMPARE(record->isVisible(), fallback);
        QVERIFY(block->quietLine().isEmpty());
    }

    void loadingShowsTheSkeletonAndALateAnswerIsDropped()
    {
        fx_->service.route("GET", "/pending-actions/:id/source-thread", [](const StandInRequest&, StandInReply& reply) {
            reply.sendLater(200, [](StandInReply& later) { later.sendData(QJsonObject { { "available", false } }); });
        });
        testing_kit::AnswerWatch watch(QStringLiteral("/pending-actions/pa-slow/source-thread"));
        auto block = std::make_unique<SourceThreadBlock>(QStringLiteral("pa-slow"));
        QVERIFY(testing_kit::showAt(block.get(), QSize(520, 300)));
        QTRY_VERIFY(block->isLoading());
        QVERIFY(block->findChild<QWidget*>(QStringLiteral("sourceThreadSkeleton")));
        block.reset();
        QVERIFY(watch.wait());
        QVERIFY(testing_kit::drainEvents());
    }

    void detailPageShowsTheThreadAndTheCall()
    {
        auto page = detail_testing::openDetailPage(QStringLiteral("pa-around-thread-empty"), { .size = QSize(900, 900), .withContent = true });
        QVERIFY(page);
        auto* block = page->content()->findChild<SourceThreadBlock*>();
        QVERIFY(block);
        QTRY_VERIFY(block->thread());
        QTRY_VERIFY2(page->content()->findChild<QLabel*>(QStringLiteral("pendingActionRecord"))
                         && page->content()->findChild<QLabel*>(QStringLiteral("pendingActionRecord"))->isVisible(),
                     "the record line stands in for an empty thread");
        QVERIFY(!page->content()->findChild<CallOutcomeCard*>());

        // A reload rebuilds the page around the same block: the thread is not read again.
        QPointer<QWidget> before = page->content();
        testing_kit::AnswerWatch reread(QStringLiteral("/pending-actions/pa-around-thread-empty"));
        page->startLoad(true);
        QVERIFY(reread.wait());
        QTRY_VERIFY(page->content() != before.data());
        QVERIFY(testing_kit::drainEvents());
        QCOMPARE(page->content()->findChild<SourceThreadBlock*>(), block);
        QTRY_VERIFY(block->isVisible());
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions/pa-around-thread-empty/source-thread").size(), 1);

        auto call = detail_testing::openDetailPage(QStringLiteral("pa-around-call-failed"), { .size = QSize(900, 900), .withContent = true });
        QVERIFY(call);
        auto* card = call->content()->findChild<CallOutcomeCard*>();
        QVERIFY(card);
        QCOMPARE(card->view().diagnostic, QStringLiteral("The number is not in service."));
        QVERIFY(!call->content()->findChild<SourceThreadBlock*>());
    }
};

QUENBY_TEST(SourceThreadTest)
#include "source_thread_test.moc"
