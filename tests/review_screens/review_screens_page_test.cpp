#include "test_registry.h"

#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_pending_detail.h"
#include "seed_review_screens.h"
#include "widget_helpers.h"

#include "pages/pending_action/pending_action_detail_page.h"
#include "pages/pending_action/screens/review_screens_install.h"
#include "theme/clean_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "toolkit/fake_clock.h"
#include "widgets/decisions/decision_group_card.h"
#include "widgets/questions/inline_question_answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

// The review screens inside the real detail page, against the stand-in: what the acceptance asks of the
// budget moves, the goal ticks and the memory-conflict answer.
class ReviewScreensPageTest : public QObject {
    Q_OBJECT

    std::optional<ApiSessionFixture> fx_;
    FakeClock toastClock_;

    std::unique_ptr<PendingActionDetailPage> openPage(const QString& id)
    {
        auto page = std::make_unique<PendingActionDetailPage>(id);
        if (!testing_kit::showAt(page.get(), QSize(1000, 1100)))
            return nullptr;
        if (!QTest::qWaitFor([&] { return !page->isLoading() && page->content(); }, 5000))
            return nullptr;
        return page;
    }

    static CleanButton* primaryOf(PendingActionDetailPage& page)
    {
        return page.content() ? page.content()->findChild<CleanButton*>(QStringLiteral("approvalPrimary")) : nullptr;
    }

    static QStringList labelsOf(QWidget* root)
    {
        QStringList out;
        for (QLabel* label : root->findChildren<QLabel*>())
            out << label->text();
        return out;
    }

    static QStringList toastTitles()
    {
        QStringList titles;
        for (const auto& item : ToastQueue::instance().items())
            titles << item->title;
        return titles;
    }

private slots:
    void initTestCase() { installReviewScreens(); }
    void init()
    {
        fx_.emplace(false);
        fx_->storeTokens(QStringLiteral("access"), QStringLiteral("refresh"), 3600 * 1000);
        seedLocalService(fx_->service, LocalHost::General);
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&toastClock_);
    }
    void cleanup()
    {
        clearPendingDetailRows();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    void budgetMovesReadTheirChangeAndApprove()
    {
        auto page = openPage(QStringLiteral("rv-budget-cross"));
        QVERIFY(page);
        QMap<QString, ElegantTone> chips;
        for (ElegantToneChip* chip : page->content()->findChildren<ElegantToneChip*>(QStringLiteral("shiftChange")))
            chips.insert(chip->label(), chip->tone());
        QCOMPARE(chips.value(QStringLiteral("\u221225%")), ElegantTone::warning);
        QCOMPARE(chips.value(QStringLiteral("+17%")), ElegantTone::success);
        QCOMPARE(primaryOf(*page)->params().text, QStringLiteral("Approve"));
        testing_kit::click(primaryOf(*page));
        QTRY_VERIFY(fx_->service.lastRequest("POST", "/pending-actions/rv-budget-cross/approve").has_value());
        QTRY_VERIFY(page->content()->findChild<QWidget*>(QStringLiteral("approvalProcessedLines")));
        QVERIFY(!primaryOf(*page));
    }

    void goalTicksSurviveAFailedSaveAndAllRowsAreSent()
    {
        auto page = openPage(QStringLiteral("rv-goal-decisions"));
        QVERIFY(page);
        QCOMPARE(primaryOf(*page)->params().text, QStringLiteral("Save 3 of 5"));

        int failures = 0;
        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve", [&failures](const StandInRequest&, StandInReply& reply) {
            ++failures;
            reply.sendError(500, "The decisions service is down");
        });
        testing_kit::click(primaryOf(*page));
        QTRY_VERIFY(failures == 1 && !page->submitting());
        QTRY_VERIFY(toastTitles().contains(QStringLiteral("Couldn't save these decisions")));
        QTRY_COMPARE(primaryOf(*page)->params().text, QStringLiteral("Save 3 of 5"));
        const QJsonArray sent = fx_->service.lastRequest("POST", "/pending-actions/rv-goal-decisions/approve")->json()["decisionTicks"].toArray();
        QCOMPARE(sent.size(), 5);
        int ticked = 0;
        for (const QJsonValue& entry : sent)
            ticked += entry["ticked"].toBool() ? 1 : 0;
        QCOMPARE(ticked, 3);

        // An untick made after the failure is what the next save sends; the stand-in's route settles the row.
        auto* reviews = page->content()->findChild<DecisionGroupCard*>(QStringLiteral("goal-reviews"));
        testing_kit::click(reviews->findChildren<QWidget*>(QStringLiteral("decisionRow")).at(1));
        QCOMPARE(primaryOf(*page)->params().text, QStringLiteral("Save 2 of 5"));
        fx_->service.route("POST", "/pending-actions/rv-goal-decisions/approve", [](const StandInRequest& request, StandInReply& reply) {
            QJsonObject row = *pendingDetailRow(QStringLiteral("rv-goal-decisions"));
            row.insert("status", "APPROVED");
            addPendingDetailRows({ row });
            reply.sendJson(QJsonObject { { "status", "success" }, { "message", QStringLiteral("%1 rows saved").arg(request.json()["decisionTicks"].toArray().size()) } });
        });
        testing_kit::click(primaryOf(*page));
        QTRY_VERIFY(toastTitles().contains(QStringLiteral("Saved")));
        QTRY_VERIFY(page->content() && page->content()->findChild<QWidget*>(QStringLiteral("approvalProcessedLines")));
        QVERIFY(QJsonDocument(fx_->service.lastRequest("POST", "/pending-actions/rv-goal-decisions/approve")->json().toObject())
                    .toJson(QJsonDocument::Compact)
                    .contains(R"({"rowKey":"r2","ticked":false})"));
        QCOMPARE(ToastQueue::instance().items().constLast()->message, std::optional<QString>(QStringLiteral("5 rows saved")));
    }

    void memoryConflictAnswerClosesTheQuestion()
    {
        auto page = openPage(QStringLiteral("rv-memory-conflict"));
        QVERIFY(page);
        QVERIFY(!primaryOf(*page));
        auto* answers = page->content()->findChild<InlineQuestionAnswers*>();
        QVERIFY(answers);
        testing_kit::click(answers->buttons().at(1));
        QTRY_VERIFY(page->content() && labelsOf(page->content()).contains(QStringLiteral("I went with the earlier one.")));
        QCOMPARE(fx_->service.lastRequest("POST", "/memory/conflicts/rv-memory-conflict/answer")->json(), (QJsonObject { { "answer", "older" } }));
        QVERIFY(toastTitles().contains(QStringLiteral("Noted, I kept that one.")));
    }
};

QUENBY_TEST(ReviewScreensPageTest)
#include "review_screens_page_test.moc"
