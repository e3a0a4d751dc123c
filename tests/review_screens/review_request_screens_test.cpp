#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "review_screens_test_support.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"
#include "widget_helpers.h"

#include "pages/pending_action/screens/review_request_screens.h"
#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "widgets/decisions/decision_group_card.h"
#include "widgets/questions/inline_question_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace review_test;

namespace {

QStringList requestToastTitles()
{
    QStringList titles;
    for (const auto& item : ToastQueue::instance().items())
        titles << item->title;
    return titles;
}

QByteArray requestTicksSent(StandInService& service, const QString& id)
{
    const auto request = service.lastRequest("POST", "/pending-actions/" + id + "/approve");
    return request ? QJsonDocument(request->json().toObject()).toJson(QJsonDocument::Compact) : QByteArray();
}

} // namespace

class ReviewRequestScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installReviewScreens(); }
    void init()
    {
        ToastQueue::instance().reset();
        fx_.emplace();
        fx_->storeTokens("a", "r", 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
    }
    void cleanup()
    {
        fx_.reset();
        clearPendingDetailRows();
        ToastQueue::instance().reset();
    }

    void goalTicksCountAndSaveEveryRow()
    {
        ReviewTestHost host("rv-goal-decisions");
        QVERIFY(testing_kit::showAt(&host, QSize(900, 1200)));
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(shows(host.screen, "New decisions for your goal [PENDING]"));
        QVERIFY(shows(host.screen, "Fill the terrace on weekdays"));
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 3 of 5"));
        QVERIFY(shows(host.screen, "2 of 3"));
        QVERIFY(shows(host.screen, "Runs on its own when sure"));
        QVERIFY(shows(host.screen, "Added to an existing decision"));

        // Ticking a row and unticking another go into the page's groups; redraws keep them.
        auto* bookings = host.screen->findChild<DecisionGroupCard*>("goal-bookings");
        testing_kit::click(bookings->findChildren<ElegantCheckbox*>().at(1));
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 4 of 5"));
        testing_kit::click(host.screen->findChild<DecisionGroupCard*>("goal-bookings")->findChildren<QWidget*>("decisionRow").at(0));
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 3 of 5"));
        host.rebuild();
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 3 of 5"));

        // A failed save keeps the ticks; the next save posts all five rows with them.
        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve",
            [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "Not now"); });
        QTest::mouseClick(hostButton(host.screen, "approve"), Qt::LeftButton);
        QTRY_COMPARE(host.errorTitles, QStringList { "Couldn't save these decisions" });
        QTRY_VERIFY(!host.submitting());
        QCOMPARE(requestTicksSent(fx_->service, "rv-goal-decisions"),
            QByteArray(R"({"decisionTicks":[{"rowKey":"b1","ticked":false},{"rowKey":"b2","ticked":true},{"rowKey":"b3","ticked":true},)"
                       R"({"rowKey":"r1","ticked":false},{"rowKey":"r2","ticked":true}]})"));
        QTRY_COMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 3 of 5"));

        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve", [](const StandInRequest&, StandInReply& reply) {
            QJsonObject row = *pendingDetailRow("rv-goal-decisions");
            row.insert("status", "APPROVED");
            addPendingDetailRows({ row });
            reply.sendJson(QJsonObject { { "status", "success" }, { "message", " 3 decisions saved " } });
        });
        const int loadsBefore = host.loads;
        QTest::mouseClick(hostButton(host.screen, "approve"), Qt::LeftButton);
        QTRY_VERIFY(host.loads > loadsBefore && !host.submitting());
        QCOMPARE(requestToastTitles(), QStringList { "Saved" });
        QCOMPARE(ToastQueue::instance().items().constFirst()->message, std::optional<QString>("3 decisions saved"));
        QVERIFY(shows(host.screen, "Processed APPROVED"));
        QVERIFY(!host.screen->findChild<QWidget*>("approveRejectRow"));
        for (ElegantCheckbox* box : host.screen->findChildren<ElegantCheckbox*>())
            QVERIFY(!box->isEnabledBox());
    }

    void acceptAllTicksOneGroupAndNothingTickedBlocksTheSave()
    {
        ReviewTestHost host("rv-goal-decisions");
        QVERIFY(testing_kit::showAt(&host, QSize(900, 1200)));
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        testing_kit::click(buttonLabelled<CleanButton>(host.screen->findChild<DecisionGroupCard*>("goal-reviews"), "These look right"));
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 4 of 5"));
        QVERIFY(shows(host.screen->findChild<DecisionGroupCard*>("goal-bookings"), "2 of 3"));

        QList<DecisionGroupDto>& groups = review_request_screens::goalGroupsFor(host, host.pendingAction());
        for (DecisionGroupDto& group : groups)
            for (DecisionRowDto& row : group.rows)
                row.ticked = false;
        host.rebuild();
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Nothing ticked"));
        QVERIFY(!hostButton(host.screen, "approve")->isEnabled());
        QVERIFY(hostButton(host.screen, "decline")->isEnabled());

        // Another row id is read afresh.
        QJsonObject other = host.pendingAction();
        other.insert("id", "rv-goal-other");
        host.setPendingAction(other);
        host.rebuild();
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Save 3 of 5"));
    }

    void retiredGoalArchivesThroughTheGeneralApprove()
    {
        ReviewTestHost host("rv-goal-retired");
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(shows(host.screen, "Decisions for a goal you reached [PENDING]"));
        QVERIFY(shows(host.screen, "Also serves Keep the kitchen stocked"));
        QVERIFY(host.screen->findChildren<DecisionGroupCard*>().isEmpty());
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Confirm"));
        QTest::mouseClick(hostButton(host.screen, "approve"), Qt::LeftButton);
        QCOMPARE(host.approveTitles, QStringList { "Archived" });
    }

    void connectorReviewOffersItsRouteOnlyWithAConnection()
    {
        ReviewTestHost host("rv-connector-rules");
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(shows(host.screen, "Decisions to review [PENDING]"));
        QVERIFY(shows(host.screen, "I suggested 3 decisions for Google Ads. Open them to choose which ones to turn on."));
        QVERIFY(buttonLabelled<PrimaryButton>(host.screen, "Review suggestions"));

        QJsonObject row = host.pendingAction();
        QJsonObject payload = row.value("payload").toObject();
        payload.remove("connectionId");
        row.insert("payload", payload);
        host.setPendingAction(row);
        host.rebuild();
        QVERIFY(host.screen->findChildren<PrimaryButton*>().isEmpty());

        row.insert("status", "FAILED");
        row.insert("canRetry", true);
        payload.insert("connectionId", "conn-ads-1");
        row.insert("payload", payload);
        host.setPendingAction(row);
        host.rebuild();
        QVERIFY(buttonLabelled<PrimaryButton>(host.screen, "Try again"));
        QVERIFY(shows(host.screen, "Not sent"));
    }

    void deepDiveFallsBackToItsOffer()
    {
        ReviewTestHost host("rv-deep-dive");
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(textsOf(host.screen).filter("This looks worth digging into.").size() == 1);
        QVERIFY(shows(host.screen, "What I noticed"));
        QCOMPARE(hostButton(host.screen, "approve")->text(), QStringLiteral("Approve"));
    }

    void memoryConflictAnswerSettlesTheQuestion()
    {
        ReviewTestHost host("rv-memory-conflict");
        QVERIFY(testing_kit::showAt(&host, QSize(900, 700)));
        QVERIFY(QCoro::waitFor(host.loadPendingAction(false)));
        QVERIFY(shows(host.screen, "Which opening time is right?"));
        QVERIFY(!host.screen->findChild<QWidget*>("approveRejectRow"));
        auto* answers = host.screen->findChild<InlineQuestionAnswers*>();
        QVERIFY(answers);
        QCOMPARE(answers->buttons().size(), 3);
        testing_kit::click(buttonLabelled<CleanButton>(answers, "The newer one (12:00)"));
        QVERIFY(answers->isAnswering());
        QTRY_VERIFY(shows(host.screen, "I went with the newer one."));
        QCOMPARE(fx_->service.lastRequest("POST", "/memory/conflicts/rv-memory-conflict/answer")->json(), (QJsonObject { { "answer", "newer" } }));
        QCOMPARE(requestToastTitles(), QStringList { "Noted, I kept that one." });

        // A second answer to a closed question is told, and the row is read again.
        ToastQueue::instance().reset();
        QJsonObject reopened = host.pendingAction();
        reopened.insert("status", "PENDING");
        host.setPendingAction(reopened);
        host.rebuild();
        const int loadsBefore = host.loads;
        testing_kit::click(buttonLabelled<CleanButton>(host.screen->findChild<InlineQuestionAnswers*>(), "Keep both"));
        QTRY_VERIFY(host.loads > loadsBefore);
        QCOMPARE(requestToastTitles().constLast(), QStringLiteral("This question was already answered."));
        QVERIFY(shows(host.screen, "I went with the newer one."));

        QJsonObject expired = host.pendingAction();
        expired.insert("status", "EXPIRED");
        host.setPendingAction(expired);
        host.rebuild();
        QVERIFY(shows(host.screen, "This question has expired."));
    }

private:
    std::optional<ApiSessionFixture> fx_;
};

QUENBY_TEST(ReviewRequestScreensTest)
#include "review_request_screens_test.moc"
