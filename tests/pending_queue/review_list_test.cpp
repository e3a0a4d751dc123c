#include "api_session_fixture.h"
#include "seed_pending_queue.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/pressable_widget.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace testing_kit;

namespace {

QList<QJsonObject> listRows(int count)
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows << QJsonObject { { "id", QStringLiteral("r%1").arg(i) }, { "status", "PENDING" }, { "line", QStringLiteral("Row %1").arg(i) },
            { "createdAt", QStringLiteral("2026-01-0%1T10:00:00Z").arg(10 - i) }, { "bulkApprovable", i != 2 } };
    return rows;
}

QStringList closedTitles(QWidget* list)
{
    QStringList titles;
    for (auto* line : list->findChildren<QAbstractButton*>(QStringLiteral("reviewClosedLine"))) {
        if (line->isVisibleTo(list))
            titles << line->accessibleName();
    }
    titles.sort();
    return titles;
}

// Stands in for the approval card and lets a test report for it.
struct ReviewCardRecorder {
    QHash<QString, ApprovalCardInputs> built;
    ReviewCardRecorder()
    {
        ApprovalCardHook::factory() = [this](const ApprovalCardInputs& inputs) -> QWidget* {
            built.insert(inputs.pendingActionId, inputs);
            return new QLabel(QStringLiteral("card ") + inputs.pendingActionId);
        };
    }
    ~ReviewCardRecorder() { ApprovalCardHook::factory() = nullptr; }
};

} // namespace

class ReviewListTest : public QObject {
    Q_OBJECT

private slots:
    void drawsNothingWithoutRows()
    {
        PendingActionReviewList list({});
        QVERIFY(showAt(&list, QSize(600, 600)));
        QVERIFY(list.findChildren<QAbstractButton*>().isEmpty());

        PendingActionReviewListInputs failedOnly;
        failedOnly.failedRows = { QJsonObject { { "id", "f" }, { "status", "FAILED" }, { "line", "Bounced" } } };
        list.setInputs(failedOnly);
        QVERIFY(list.findChild<QWidget*>(QStringLiteral("reviewDidntFinish")));
        QVERIFY(list.findChild<QWidget*>(QStringLiteral("reviewSelectToggle")));
        QVERIFY(closedTitles(&list).isEmpty()); // failed rows never fold
    }

    void accordionKeepsOneWaitingRowOpen()
    {
        ReviewCardRecorder cards;
        QStringList removed;
        PendingActionReviewListInputs in;
        in.rows = listRows(3);
        in.onRemoved = [&removed](const QString& id) { removed << id; };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(600, 800)));
        QCOMPARE(list.openRowId(), QStringLiteral("r1"));
        QCOMPARE(closedTitles(&list), (QStringList { "Row 2", "Row 3" }));

        QWidget* firstCard = list.cardOf(QStringLiteral("r1"));
        QAbstractButton* third = nullptr;
        for (auto* line : list.findChildren<QAbstractButton*>(QStringLiteral("reviewClosedLine")))
            if (line->accessibleName() == QLatin1String("Row 3"))
                third = line;
        QVERIFY(third);
        click(third);
        QTRY_COMPARE(list.openRowId(), QStringLiteral("r3"));
        QCOMPARE(closedTitles(&list), (QStringList { "Row 1", "Row 2" }));
        QCOMPARE(list.cardOf(QStringLiteral("r1")), firstCard); // folding keeps the card

        // The third row is approved: it leaves, and the first row opens again.
        cards.built.value(QStringLiteral("r3")).pressed(QStringLiteral("approve"), std::nullopt);
        QCOMPARE(removed, (QStringList { "r3" }));
        in.rows = listRows(2);
        list.setInputs(in);
        QCOMPARE(list.openRowId(), QStringLiteral("r1"));
    }

    void cardCopiesWinUntilTheQueueBringsANewerRow()
    {
        ReviewCardRecorder cards;
        int refreshed = 0;
        PendingActionReviewListInputs in;
        in.rows = listRows(2);
        in.onRefresh = [&refreshed] { ++refreshed; };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(600, 800)));
        QJsonObject read = listRows(1).first();
        read.insert("status", "EXECUTED");
        cards.built.value(QStringLiteral("r1")).rowRead(read);
        QTRY_COMPARE(list.openRowId(), QStringLiteral("r2"));
        QCOMPARE(list.rowOf(listRows(1).first()).value("status").toString(), QStringLiteral("EXECUTED"));
        // A settled row that was not waiting at layout asks for a reload.
        cards.built.value(QStringLiteral("r1")).settled();
        QCOMPARE(refreshed, 1);

        QJsonObject fresher = listRows(1).first();
        fresher.insert("line", "Row 1 again");
        in.rows = { fresher, listRows(2).last() };
        list.setInputs(in);
        QCOMPARE(list.rowOf(fresher), fresher);
        QCOMPARE(list.openRowId(), QStringLiteral("r1"));
    }

    void selectionMarksAndPreselection()
    {
        PendingActionReviewListInputs in;
        in.rows = listRows(3);
        in.rows << QJsonObject { { "id", "done" }, { "status", "EXECUTED" } };
        in.preselectIds = { "r1", "r2" };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(600, 800)));
        list.toggleSelectionMode();
        QVERIFY(list.selectionMode());
        QVERIFY(!list.openRowId()); // every row open in selection mode
        QCOMPARE(list.selectedIds(), (QSet<QString> { "r1" })); // r2 may not be approved in bulk
        const auto marks = list.findChildren<QAbstractButton*>(QStringLiteral("reviewSelectMark"));
        QCOMPARE(marks.size(), 3); // the executed row has none
        QStringList tips;
        for (auto* mark : marks)
            tips << mark->toolTip();
        tips.sort();
        QCOMPARE(tips, (QStringList { "Approved on its own row", "Leave this one out", "Put this one in" }));

        list.toggleSelected(QStringLiteral("r1"));
        list.setInputs(in); // the queue reloads: an unticked row stays unticked
        QVERIFY(list.selectedIds().isEmpty());
    }

    void editDoorFollowsTheRow()
    {
        QStringList edits;
        PendingActionReviewListInputs in;
        in.rows = { QJsonObject { { "id", "a" }, { "status", "PENDING" }, { "line", " Reply to Ann " }, { "payload", QJsonObject { { "draftText", "Hi" } } } } };
        in.onEdit = [&edits](const QString& id, const QString&, const QString& title) { edits << id + ':' + title; };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(600, 800)));
        QVERIFY(clickChild(&list, QStringLiteral("reviewEditDoor")));
        QCOMPARE(edits, (QStringList { "a:Reply to Ann" }));

        in.rows.first().insert("openOnly", true);
        list.setInputs(in);
        QVERIFY(!list.findChild<QWidget*>(QStringLiteral("reviewEditDoor")));
    }

    void footerAsksForTheNextPage()
    {
        int asked = 0;
        PendingActionReviewListInputs in;
        in.rows = listRows(2);
        in.hasMore = true;
        in.failedRows = { QJsonObject { { "id", "f" }, { "status", "FAILED" } } };
        in.onLoadMore = [&asked] { ++asked; };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(600, 800)));
        QTRY_VERIFY(asked >= 1);
        QVERIFY(list.findChild<QWidget*>(QStringLiteral("reviewLoadingMore")));
        QVERIFY(!list.findChild<QWidget*>(QStringLiteral("reviewDidntFinish")));
        in.hasMore = false;
        list.setInputs(in);
        QVERIFY(list.findChild<QWidget*>(QStringLiteral("reviewDidntFinish")));
    }
};

class PendingQueueViewTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }

    void showsRowsThenEmptyMessageForASearch()
    {
        const QList<QJsonObject> rows = pendingQueueDemoRows(fx_->clock.now().toUTC());
        fx_->service.route("GET", "/pending-actions", [rows](const StandInRequest& request, StandInReply& reply) { servePendingRows(rows, request, reply); });
        PendingQueueView view({ .scope = { .excludeActionTypes = { "BROADCAST_POST" } }, .emptyTitle = "All clear", .emptyBody = "Nothing waits." }, &fx_->clock);
        QVERIFY(showAt(&view, QSize(700, 900)));
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("queueLoading")));
        QTRY_VERIFY(view.reviewList());
        QTRY_COMPARE(view.reviewList()->inputs().failedRows.size(), 2);
        QCOMPARE(view.reviewList()->inputs().rows.size(), 6);

        view.setSearch(QStringLiteral("zzz"));
        QTRY_VERIFY(view.findChild<QWidget*>(QStringLiteral("queueEmpty")));
        QVERIFY(PressableWidget::labelText(view.findChild<QWidget*>(QStringLiteral("queueEmpty"))).contains("Nothing matches your search"));
    }

    void emptyMainListWithFailuresStillShowsTheList()
    {
        QList<QJsonObject> rows = pendingQueueDemoRows(fx_->clock.now().toUTC());
        rows.removeIf([](const QJsonObject& row) { return row.value("status") == QLatin1String("PENDING"); });
        fx_->service.route("GET", "/pending-actions", [rows](const StandInRequest& request, StandInReply& reply) { servePendingRows(rows, request, reply); });
        PendingQueueView view({ .emptyTitle = "All clear" }, &fx_->clock);
        QVERIFY(showAt(&view, QSize(700, 900)));
        QTRY_VERIFY(view.reviewList());
        QVERIFY(view.reviewList()->inputs().rows.isEmpty());
    }

    void failedFirstPageShowsTheErrorView()
    {
        fx_->service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        PendingQueueView view({ .emptyTitle = "All clear" }, &fx_->clock);
        QVERIFY(showAt(&view, QSize(700, 900)));
        QTRY_VERIFY(view.findChild<QWidget*>(QStringLiteral("queueError")));
        QVERIFY(fx_->logText().contains("[PENDING_QUEUE] Fetch failed (||||PENDING|): "));
    }
};

QUENBY_TEST(ReviewListTest)
QUENBY_TEST(PendingQueueViewTest)

#include "review_list_test.moc"
