#include "test_registry.h"

#include "api_session_fixture.h"
#include "detail_page_testing.h"
#include "local_service_seeds.h"
#include "review_screens_test_support.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"

#include "pages/pending_action/screens/review_request_screens.h"
#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/toast.h"
#include "theme/ui/elegant/fields/elegant_checkbox.h"
#include "toolkit/fake_clock.h"
#include "widgets/decisions/decision_group_card.h"
#include "widgets/questions/inline_question_answers.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

ElegantRowAction* answerLabelled(InlineQuestionAnswers* answers, const QString& label)
{
    for (ElegantRowAction* button : answers ? answers->buttons() : QList<ElegantRowAction*>())
        if (button->params().label == label)
            return button;
    return nullptr;
}

} // namespace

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

// The goal-decision, connector-rules, deep-dive and memory-conflict screens inside the detail page,
// against the stand-in.
class ReviewRequestScreensTest : public QObject {
    Q_OBJECT

    std::optional<ApiSessionFixture> fx_;
    FakeClock toastClock_;

private slots:
    void initTestCase() { installReviewScreens(); }
    void init()
    {
        fx_.emplace(false);
        detail_testing::signIn(*fx_);
        seedLocalService(fx_->service, LocalHost::General);
        detail_testing::holdToasts(toastClock_);
    }
    void cleanup()
    {
        clearPendingDetailRows();
        detail_testing::releaseToasts();
        fx_.reset();
    }

    void goalTicksCountAndSaveEveryRow()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-goal-decisions"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("New decisions for your goal"));
        QVERIFY(shows(page->content(), "Fill the terrace on weekdays"));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));
        QVERIFY(shows(page->content(), "2 of 3"));
        QVERIFY(shows(page->content(), "Runs on its own when sure"));
        QVERIFY(shows(page->content(), "Added to an existing decision"));

        // A tick on the box and an untick on the row go into the page's groups; redraws keep them.
        testing_kit::click(page->content()->findChild<DecisionGroupCard*>("goal-bookings")->findChildren<ElegantCheckbox*>().at(1));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 4 of 5"));
        testing_kit::click(page->content()->findChild<DecisionGroupCard*>("goal-bookings")->findChildren<QWidget*>("decisionRow").at(0));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));
        page->rebuild();
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));

        // A failed save keeps the ticks; what it sent holds all five rows with them.
        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve",
            [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "Not now"); });
        testing_kit::click(primaryOf(page.get()));
        QTRY_VERIFY(requestToastTitles().contains("Couldn't save these decisions"));
        QTRY_VERIFY(!page->submitting());
        QCOMPARE(requestTicksSent(fx_->service, "rv-goal-decisions"),
            QByteArray(R"({"decisionTicks":[{"rowKey":"b1","ticked":false},{"rowKey":"b2","ticked":true},{"rowKey":"b3","ticked":true},)"
                       R"({"rowKey":"r1","ticked":false},{"rowKey":"r2","ticked":true}]})"));
        QTRY_COMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));

        // A reload of the same row does not read its groups again.
        QVERIFY(QCoro::waitFor(page->loadPendingAction(false)));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));
        for (DecisionRowDto& row : review_request_screens::goalGroupsFor(*page, page->pendingAction())[0].rows)
            QVERIFY(row.rowKey != "b1" || !row.ticked);

        // The stand-in settles the row on a good save: "Saved" with its line, then the settled screen.
        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve", [](const StandInRequest&, StandInReply& reply) {
            QJsonObject row = *pendingDetailRow("rv-goal-decisions");
            row.insert("status", "APPROVED");
            addPendingDetailRows({ row });
            reply.sendJson(QJsonObject { { "status", "success" }, { "message", " 3 decisions saved " } });
        });
        testing_kit::click(primaryOf(page.get()));
        QTRY_VERIFY(requestToastTitles().contains("Saved"));
        QCOMPARE(ToastQueue::instance().items().constLast()->message, std::optional<QString>("3 decisions saved"));
        QTRY_VERIFY(processed(page.get()));
        QVERIFY(!primaryOf(page.get()));
        for (ElegantCheckbox* box : page->content()->findChildren<ElegantCheckbox*>())
            QVERIFY(!box->isEnabledBox());
    }

    void acceptAllTicksOneGroupAndNothingTickedBlocksTheSave()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-goal-decisions"));
        QVERIFY(page);
        testing_kit::click(buttonLabelled<CleanButton>(page->content()->findChild<DecisionGroupCard*>("goal-reviews"), "These look right"));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 4 of 5"));
        QVERIFY(shows(page->content()->findChild<DecisionGroupCard*>("goal-bookings"), "2 of 3"));

        for (DecisionGroupDto& group : review_request_screens::goalGroupsFor(*page, page->pendingAction()))
            for (DecisionRowDto& row : group.rows)
                row.ticked = false;
        page->rebuild();
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Nothing ticked"));
        QVERIFY(!primaryOf(page.get())->isEnabledButton());
        QVERIFY(declineOf(page.get())->isEnabledAction());

        // A row with another id is read afresh.
        QJsonObject other = page->pendingAction();
        other.insert("id", "rv-goal-other");
        page->setPendingAction(other);
        page->rebuild();
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Save 3 of 5"));
    }

    void retiredGoalArchivesThroughTheGeneralApprove()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-goal-retired"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("Decisions for a goal you reached"));
        QVERIFY(shows(page->content(), "Also serves Keep the kitchen stocked"));
        QVERIFY(page->content()->findChildren<DecisionGroupCard*>().isEmpty());
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Confirm"));
        fx_->service.route("POST", "/pending-actions/rv-goal-retired/approve", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "success" }, { "message", "2 decisions archived" } });
        });
        testing_kit::click(primaryOf(page.get()));
        QTRY_VERIFY(requestToastTitles().contains("Archived"));
        QCOMPARE(ToastQueue::instance().items().constLast()->message, std::optional<QString>("2 decisions archived"));
    }

    void connectorReviewOffersItsRouteOnlyWithAConnection()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-connector-rules"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("Decisions to review"));
        QVERIFY(shows(page->content(), "I suggested 3 decisions for Google Ads. Open them to choose which ones to turn on."));
        QVERIFY(buttonLabelled<PrimaryButton>(page->content(), "Review suggestions"));

        QJsonObject row = page->pendingAction();
        QJsonObject payload = row.value("payload").toObject();
        payload.remove("connectionId");
        row.insert("payload", payload);
        page->setPendingAction(row);
        page->rebuild();
        QVERIFY(page->content()->findChildren<PrimaryButton*>().isEmpty());

        row.insert("status", "FAILED");
        row.insert("canRetry", true);
        payload.insert("connectionId", "conn-ads-1");
        row.insert("payload", payload);
        page->setPendingAction(row);
        page->rebuild();
        QVERIFY(buttonLabelled<PrimaryButton>(page->content(), "Try again"));
        QVERIFY(page->content()->findChild<QWidget*>("approvalRetryNotice"));
    }

    void deepDiveFallsBackToItsOffer()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-deep-dive"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("Worth a deeper look?"));
        QCOMPARE(textsOf(page->content()).filter("This looks worth digging into.").size(), 1);
        QVERIFY(shows(page->content(), "What I noticed"));
        QCOMPARE(primaryOf(page.get())->params().text, QStringLiteral("Approve"));
    }

    void memoryConflictAnswerSettlesTheQuestion()
    {
        std::unique_ptr<PendingActionDetailPage> page(openPage("rv-memory-conflict"));
        QVERIFY(page);
        QCOMPARE(headerOf(page.get()), QStringLiteral("Which opening time is right?"));
        QVERIFY(!primaryOf(page.get()));
        auto* answers = page->content()->findChild<InlineQuestionAnswers*>();
        QVERIFY(answers);
        QCOMPARE(answers->buttons().size(), 3);
        testing_kit::click(answerLabelled(answers, "The newer one (12:00)"));
        QVERIFY(answers->isAnswering());
        QTRY_VERIFY(shows(page->content(), "I went with the newer one."));
        QCOMPARE(fx_->service.lastRequest("POST", "/memory/conflicts/rv-memory-conflict/answer")->json(), (QJsonObject { { "answer", "newer" } }));
        QCOMPARE(requestToastTitles(), QStringList { "Noted, I kept that one." });

        // A second answer to a closed question is told, and the row is read again.
        QJsonObject reopened = page->pendingAction();
        reopened.insert("status", "PENDING");
        page->setPendingAction(reopened);
        page->rebuild();
        testing_kit::click(answerLabelled(page->content()->findChild<InlineQuestionAnswers*>(), "Keep both"));
        QTRY_COMPARE(requestToastTitles().constLast(), QStringLiteral("This question was already answered."));
        QTRY_VERIFY(shows(page->content(), "I went with the newer one."));

        // A destructive answer is drawn in the irreversible tone; a question to check figures has no buttons.
        QJsonObject destructive = page->pendingAction();
        destructive.insert("status", "PENDING");
        destructive.insert("payload", QJsonObject { { "options", QJsonArray { QJsonObject { { "id", "forget" }, { "label", "Forget both" }, { "destructive", true } },
                                                                     QJsonObject { { "id", "" }, { "label", "No id" } } } } });
        page->setPendingAction(destructive);
        page->rebuild();
        const QList<ElegantRowAction*> buttons = page->content()->findChild<InlineQuestionAnswers*>()->buttons();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->params().label, QStringLiteral("Forget both"));
        QCOMPARE(buttons[0]->accessibleDescription(), QStringLiteral("Cannot be undone"));
        destructive.insert("payload", QJsonObject { { "kind", "confirm_values" },
                                                    { "options", QJsonArray { QJsonObject { { "id", "ok" }, { "label", "Looks right" } } } } });
        page->setPendingAction(destructive);
        page->rebuild();
        QVERIFY(shows(page->content(), "Open this one to check the figures."));

        QJsonObject expired = page->pendingAction();
        expired.insert("status", "EXPIRED");
        page->setPendingAction(expired);
        page->rebuild();
        QVERIFY(shows(page->content(), "This question has expired."));
    }
};

QUENBY_TEST(ReviewRequestScreensTest)
#include "review_request_screens_test.moc"
