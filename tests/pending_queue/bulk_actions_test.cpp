#include "api_session_fixture.h"
#include "seed_pending_queue.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/group_approve_all.h"
#include "models/node_facets.h"
#include "models/pending_action/bulk_actions.h"
#include "models/pending_action/review_list_layout.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/dialogs/elegant_confirm.h"
#include "widgets/pending_action/approval_card_hook.h"
#include "widgets/pending_action/pending_action_review_list.h"
#include "widgets/pending_action/pending_selection_controller.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace testing_kit;

namespace {

QList<QJsonObject> bulkRows(int count, const QString& prefix = QStringLiteral("b"), bool approvable = true)
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows << QJsonObject { { "id", prefix + QString::number(i) }, { "status", "PENDING" }, { "line", QStringLiteral("Row %1").arg(i) },
            { "bulkApprovable", approvable } };
    return rows;
}

QJsonObject idsArrays(std::initializer_list<std::pair<const char*, QStringList>> entries)
{
    QJsonObject out;
    for (const auto& [key, ids] : entries)
        out.insert(QLatin1String(key), QJsonArray::fromStringList(ids));
    return out;
}

QStringList chunkSizes(const QList<StandInRequest>& requests)
{
    QStringList sizes;
    for (const StandInRequest& request : requests)
        sizes << QString::number(request.json().toObject().value("pendingActionIds").toArray().size());
    return sizes;
}

// The toasts shown so far, as "title|message".
QStringList toastTexts()
{
    QStringList texts;
    for (const auto& item : ToastQueue::instance().items())
        texts << item->title + QLatin1Char('|') + item->message.value_or(QString());
    return texts;
}

ElegantConfirmDialog* bulkDialog(QWidget* list)
{
    return list->window()->findChild<ElegantConfirmDialog*>();
}

QString dialogText(ElegantConfirmDialog* dialog, const QString& name)
{
    auto* label = dialog->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Answers the open confirmation.
bool answer(QWidget* list, bool yes)
{
    ElegantConfirmDialog* dialog = bulkDialog(list);
    return dialog && clickChild(dialog, yes ? QStringLiteral("ElegantConfirmButton") : QStringLiteral("ElegantConfirmCancel"));
}

// Approves every id it is sent; `failOn` (1-based) answers that request with a 500.
void serveApprove(StandInService& service, int failOn = 0)
{
    auto count = std::make_shared<int>(0);
    service.route("POST", "/pending-actions/bulk-approve", [count, failOn](const StandInRequest& request, StandInReply& reply) {
        if (++*count == failOn)
            return reply.sendError(500, "down");
        QStringList ids;
        for (const QJsonValue& id : request.json().toObject().value("pendingActionIds").toArray())
            ids << id.toString();
        reply.sendData(idsArrays({ { "approvedActionIds", ids } }));
    });
}

} // namespace

class BulkOutcomeTest : public QObject {
    Q_OBJECT
private slots:
    void summarisesMergedReplies_data()
    {
        QTest::addColumn<QJsonObject>("merged");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        const QStringList approve { "approvedActionIds" };
        const QStringList decline { "rejectedActionIds", "resolvedActionIds" };
        QTest::newRow("three sent one skipped") << idsArrays({ { "approvedActionIds", { "a", "b", "c" } }, { "skippedActionIds", { "d" } } })
                                                << approve << "sent" << int(bulk::BulkOutcomeTone::warning) << "3 items sent, 1 could not be sent";
        QTest::newRow("one sent") << idsArrays({ { "approvedActionIds", { "a" } } }) << approve << "sent" << int(bulk::BulkOutcomeTone::success)
                                  << "1 item sent";
        QTest::newRow("declined and resolved count together")
            << idsArrays({ { "rejectedActionIds", { "a" } }, { "resolvedActionIds", { "b" } } }) << decline << "declined"
            << int(bulk::BulkOutcomeTone::success) << "2 items declined";
        QTest::newRow("only refusals") << idsArrays({ { "permissionDeniedIds", { "a" } }, { "failedActionIds", { "b" } } }) << approve << "sent"
                                       << int(bulk::BulkOutcomeTone::error) << "2 could not be sent";
        QTest::newRow("nothing") << QJsonObject { { "approvedActionIds", "not a list" } } << approve << "sent" << int(bulk::BulkOutcomeTone::nothing)
                                 << "";
    }
    void summarisesMergedReplies()
    {
        QFETCH(QJsonObject, merged);
        QFETCH(QStringList, keys);
        QFETCH(QString, verb);
        QFETCH(int, tone);
        QFETCH(QString, text);
        const bulk::BulkOutcome outcome = bulk::summariseBulkOutcome(merged, keys, verb);
        QCOMPARE(int(outcome.tone), tone);
        QCOMPARE(outcome.text, text);
    }

    void mergesChunkRepliesAndCutsChunks()
    {
        QJsonObject merged;
        bulk::mergeReply(merged, idsArrays({ { "approvedActionIds", { "a", "b" } } }));
        bulk::mergeReply(merged, QJsonValue("not an object"));
        bulk::mergeReply(merged, QJsonObject { { "approvedActionIds", QJsonArray { "b", "c" } }, { "note", "ignored" } });
        QCOMPARE(merged.value("approvedActionIds").toArray().size(), 4);
        QVERIFY(!merged.contains("note"));
        QCOMPARE(bulk::idsUnder(merged, { "approvedActionIds" }), (QStringList { "a", "b", "c" }));

        QStringList ids;
        for (int i = 0; i < 120; ++i)
            ids << QString::number(i);
        QStringList sizes;
        for (const QStringList& chunk : bulk::chunked(ids))
            sizes << QString::number(chunk.size());
        QCOMPARE(sizes, (QStringList { "50", "50", "20" }));
    }

    void readsTokenReplies()
    {
        const QJsonObject body { { "status", "success" },
            { "data", QJsonObject { { "approvedActionIds", QJsonArray { "x" } },
                          { "confirm", QJsonObject { { "selected", 4 }, { "remaining", 2 },
                                           { "dropped", QJsonArray { QJsonObject { { "message", " Mailbox gone. " } }, QJsonObject { { "message", "Mailbox gone." } } } } } } } } };
        const bulk::BulkSendOutcome sent = bulk::BulkSendOutcome::fromReply(body);
        QCOMPARE(int(sent.status), int(bulk::BulkSendStatus::sent));
        QCOMPARE(bulk::sentLine(sent), QStringLiteral("Sent 4, 2 more waiting"));
        QCOMPARE(bulk::startedLine(sent), QStringLiteral("Started preparing 4, 2 more waiting"));
        QCOMPARE(bulk::droppedLine(sent, false), QStringLiteral("2 couldn't be sent: Mailbox gone."));
        QCOMPARE(bulk::droppedLine(sent, true), QStringLiteral("2 weren't started: Mailbox gone."));

        // Without "confirm": the approved ids count, nothing dropped; a body without "data" is read itself.
        const bulk::BulkSendOutcome bare = bulk::BulkSendOutcome::fromReply(QJsonObject { { "approvedActionIds", QJsonArray { "a", "b" } } });
        QCOMPARE(bulk::sentLine(bare), QStringLiteral("Sent 2"));
        QCOMPARE(bulk::droppedLine(bare, false), std::nullopt);
        const bulk::BulkSendOutcome started = bulk::BulkSendOutcome::fromReply(
            QJsonObject { { "confirm", QJsonObject { { "selected", 3 }, { "started", 1 }, { "dropped", QJsonArray { 7 } } } } });
        QCOMPARE(bulk::startedLine(started), QStringLiteral("Started preparing 1"));
        QCOMPARE(bulk::droppedLine(started, true), QStringLiteral("1 weren't started."));
    }

    void tokenErrorsNeverShowCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("410") << 410 << QJsonObject { { "message", "Changed" } } << int(bulk::BulkSendStatus::stale) << "";
        QTest::newRow("403") << 403 << QJsonObject {} << int(bulk::BulkSendStatus::invalid) << "";
        QTest::newRow("bare code") << 500 << QJsonObject { { "message", "BULK_send_FAILED" } } << int(bulk::BulkSendStatus::failed) << "";
        QTest::newRow("operator sentence") << 422 << QJsonObject { { "operatorMessage", "  Two of these need a mailbox first. " }, { "message", "x y" } }
                                           << int(bulk::BulkSendStatus::failed) << "Two of these need a mailbox first.";
        QTest::newRow("field talk") << 400 << QJsonObject { { "message", "pendingActionIds must not be empty" } } << int(bulk::BulkSendStatus::failed)
                                    << "";
        QTest::newRow("no answer") << 0 << QJsonObject { { "message", "Would be shown" } } << int(bulk::BulkSendStatus::failed) << "";
    }
    void tokenErrorsNeverShowCodes()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        const bulk::BulkSendOutcome read = bulk::BulkSendOutcome::fromError(status, body);
        QCOMPARE(int(read.status), outcome);
        QCOMPARE(read.message.value_or(QString()), message);
    }

    void groupOfferWords()
    {
        const GroupApproveAll one { 1, "Prepare replies", "t" };
        QCOMPARE(one.confirmTitle(), QStringLiteral("Prepare replies 1?"));
        QCOMPARE(one.confirmBody(), QStringLiteral("Orlo will prepare 1 draft for you to review. Nothing is sent until you approve it."));
        const GroupApproveAll many { 3, "Send all", "t" };
        QCOMPARE(many.confirmBody(), QStringLiteral("3 items go as drafted."));
        QCOMPARE(many.withCount(1).confirmBody(), QStringLiteral("1 item goes as drafted."));
        QCOMPARE(many.withCount(1).bulkToken, QStringLiteral("t"));
    }

    void notesOfTheConfirmations()
    {
        QCOMPARE(bulk::restNote(0), QString());
        QCOMPARE(bulk::restNote(1), QStringLiteral(" 1 needs you on its own row and stays here."));
        QCOMPARE(bulk::restNote(2), QStringLiteral(" 2 need you on their own row and stay here."));
        QCOMPARE(bulk::scopeNote(4, true, true, true), QString());
        QCOMPARE(bulk::scopeNote(4, false, true, true), QStringLiteral(" Only the 4 your search shows."));
        QCOMPARE(bulk::scopeNote(4, false, false, true), QStringLiteral(" Only the first 4; more remain — run it again for the rest."));
        QCOMPARE(bulk::scopeNote(4, false, false, false), QStringLiteral(" Only the 4 on this page so far; more may be further down the list."));
    }

    void serverReachOfNodeGroups()
    {
        review_list::NodeGroup orders { "shop.orders.web", "Orders", bulkRows(2, "o") };
        review_list::NodeGroup ordersShop { "shop.orders.store", "Store orders", bulkRows(1, "s") };
        review_list::NodeGroup unplaced { "", review_list::kUnplacedLabel, bulkRows(3, "u") };
        review_list::NodeGroup other { "hr.hiring", "Hiring", bulkRows(1, "h") };
        const QList<review_list::NodeGroup> all { orders, ordersShop, unplaced, other };
        QCOMPARE(bulk::serverReach(orders, all, std::nullopt, true).more, false); // no counts: nothing known

        NodeFacets facets = NodeFacets::fromBody(QJsonObject { { "facets", QJsonArray { QJsonObject { { "node", "shop.orders" }, { "label", "Orders" }, { "count", 3 } },
                                                                          QJsonObject { { "node", "bad" } } } },
            { "unplacedCount", 5 } });
        QCOMPARE(facets.facets.size(), 1);
        // Both groups of the bucket together hold all three.
        QCOMPARE(bulk::serverReach(orders, all, facets, true).more, false);
        facets.facets.first().count = 4;
        QCOMPARE(bulk::serverReach(orders, all, facets, false).more, true);
        const bulk::GroupReach reach = bulk::serverReach(unplaced, all, facets, false);
        QCOMPARE(reach.total, std::optional<qint64>(5));
        QVERIFY(reach.more);
        // A bucket without a count falls back on whether the list has further pages.
        QCOMPARE(bulk::serverReach(other, all, facets, true).more, true);
        QCOMPARE(bulk::serverReach(other, all, facets, false).more, false);
    }

    void questionsAreNeverBulk()
    {
        QJsonObject question = bulkRows(1).first();
        question.insert("payload", QJsonObject { { "toolName", "ask_operator" } });
        QVERIFY(!bulk::mayDecline(question));
        QVERIFY(!bulk::mayApprove(question));
        QJsonObject done = bulkRows(1).first();
        done.insert("status", "EXECUTED");
        const QList<QJsonObject> rows { bulkRows(1).first(), question, done, QJsonObject { { "status", "PENDING" }, { "bulkApprovable", true } } };
        QCOMPARE(bulk::idsOf(rows, true), (QStringList { "b1" }));
        QCOMPARE(bulk::idsOf(rows, true, [](const QString& id) { return id == QLatin1String("b1"); }), QStringList {});
    }
};

// Stands in for the approval card so a test can report it busy.
struct BulkCardRecorder {
    QHash<QString, ApprovalCardInputs> built;
    BulkCardRecorder()
    {
        ApprovalCardHook::factory() = [this](const ApprovalCardInputs& inputs) -> QWidget* {
            built.insert(inputs.pendingActionId, inputs);
            return new QLabel(QStringLiteral("card ") + inputs.pendingActionId);
        };
    }
    ~BulkCardRecorder() { ApprovalCardHook::factory() = nullptr; }
};

class BulkActionsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;
    int refreshed_ = 0;

    PendingActionReviewListInputs inputs(const QList<QJsonObject>& rows)
    {
        PendingActionReviewListInputs in;
        in.rows = rows;
        in.onRefresh = [this] { ++refreshed_; };
        return in;
    }
    QList<StandInRequest> approves() const { return fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/bulk-approve")); }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
        refreshed_ = 0;
        resetToastQueue();
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(&fx_->clock);
    }
    void cleanup()
    {
        ToastQueue::instance().reset();
        ToastQueue::instance().setClock(nullptr);
        fx_.reset();
    }

    void approveAllStopsAtTheFirstFailedChunk()
    {
        serveApprove(fx_->service, 2);
        PendingActionReviewList list(inputs(bulkRows(120)));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.toggleSelectionMode();
        QTRY_VERIFY(clickChild(&list, QStringLiteral("reviewBulkPrimary")));
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmTitle")), QStringLiteral("Approve 120 items?"));
        QVERIFY(answer(&list, true));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Sent 50 of 120|The rest did not go — try again.")));
        QCOMPARE(chunkSizes(approves()), (QStringList { "50", "50" }));
        QCOMPARE(approves().first().json().toObject().value("pendingActionIds").toArray().first().toString(), QStringLiteral("b1"));
        QCOMPARE(refreshed_, 1); // the first chunk went through
        QVERIFY(!list.bulkBusy());
    }

    void approveAllFailingAtOnceDoesNotRefresh()
    {
        serveApprove(fx_->service, 1);
        PendingActionReviewList list(inputs(bulkRows(3)));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.toggleSelectionMode();
        QTRY_VERIFY(clickChild(&list, QStringLiteral("reviewBulkPrimary")));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Could not approve those items|Please try again.")));
        QCOMPARE(refreshed_, 0);
        QVERIFY(list.selectionMode()); // stays for another try
    }

    void approveAllAsksWhenSomeStayBehind()
    {
        serveApprove(fx_->service);
        QList<QJsonObject> rows = bulkRows(5);
        rows << bulkRows(2, "n", false);
        PendingActionReviewList list(inputs(rows));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.approveAllWithFriction();
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmBody")),
            QStringLiteral("This sends 5 as drafted. 2 need you on their own row and stay here."));
        QVERIFY(answer(&list, false));
        QTRY_VERIFY(!bulkDialog(&list));
        QVERIFY(approves().isEmpty());

        // Five of five go at once, and the toast sums up the reply.
        list.setInputs(inputs(bulkRows(5)));
        list.approveAllWithFriction();
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("5 items sent|")));
        QVERIFY(!bulkDialog(&list));
        QCOMPARE(refreshed_, 1);
    }

    void busyCardsStayOutOfEveryBulkPath()
    {
        BulkCardRecorder cards;
        serveApprove(fx_->service);
        PendingActionReviewList list(inputs(bulkRows(4)));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.toggleSelectionMode();
        for (const QString& id : { "b1", "b2", "b3" })
            list.toggleSelected(id);
        QTRY_VERIFY(cards.built.contains("b2"));
        cards.built.value("b2").pressStart(QStringLiteral("approve"));
        QVERIFY(list.isRowBusy("b2"));
        list.approveSelected();
        QTRY_COMPARE(approves().size(), 1);
        QCOMPARE(approves().first().json().toObject().value("pendingActionIds").toArray(), (QJsonArray { "b1", "b3" }));
        QTRY_VERIFY(!list.bulkBusy());
        QVERIFY(!toastTexts().join(' ').contains("own row")); // the busy row is not one that "needs you"

        cards.built.value("b2").busyChanged(false);
        cards.built.value("b4").busyChanged(true);
        list.approveAllWithFriction();
        QTRY_VERIFY(bulkDialog(&list)); // three of four: it asks
        QVERIFY(answer(&list, true));
        QTRY_COMPARE(approves().size(), 2);
        QCOMPARE(approves().last().json().toObject().value("pendingActionIds").toArray(), (QJsonArray { "b1", "b2", "b3" }));
    }

    void approveSelectedNamesTheRowsLeftOut()
    {
        serveApprove(fx_->service);
        QList<QJsonObject> rows = bulkRows(2);
        rows << bulkRows(1, "n", false);
        PendingActionReviewList list(inputs(rows));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.toggleSelectionMode();
        for (const QString& id : { "b1", "b2", "n1" })
            list.toggleSelected(id);
        QCOMPARE(list.findChild<ElegantRowAction*>(QStringLiteral("reviewBulkSelected"))->params().label, QStringLiteral("Approve selected (3)"));
        QVERIFY(clickChild(&list, QStringLiteral("reviewBulkSelected")));
        QTRY_COMPARE(approves().size(), 1);
        QVERIFY(toastTexts().contains(QStringLiteral("1 of these needs you on its own row|Open each one to approve it there.")));
        QCOMPARE(approves().first().json().toObject().value("pendingActionIds").toArray(), (QJsonArray { "b1", "b2" }));
        QTRY_VERIFY(!list.selectionMode());
    }

    void declineAllIsDestructiveAndCountsResolvedRows()
    {
        fx_->service.route("POST", "/pending-actions/bulk-reject", [](const StandInRequest&, StandInReply& reply) {
            reply.sendData(idsArrays({ { "rejectedActionIds", { "b1" } }, { "resolvedActionIds", { "b2" } } }));
        });
        QList<QJsonObject> rows = bulkRows(2, "b", false);
        rows << QJsonObject { { "id", "q" }, { "status", "PENDING" }, { "payload", QJsonObject { { "payloadKind", "ask-v2" } } } };
        PendingActionReviewList list(inputs(rows));
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.toggleSelectionMode();
        QTRY_VERIFY(clickChild(&list, QStringLiteral("reviewBulkDeclineAll")));
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmBody")),
            QStringLiteral("This declines the 2 items currently loaded. This can't be undone."));
        QVERIFY(answer(&list, true));
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("2 items declined|")));
        const auto rejects = fx_->service.requestsTo("POST", QStringLiteral("/pending-actions/bulk-reject"));
        QCOMPARE(rejects.first().json().toObject().value("pendingActionIds").toArray(), (QJsonArray { "b1", "b2" })); // never the question
    }

    void groupOfferByToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("countAfter"); // -1: the offer is gone
        QTest::newRow("sent") << "demo-group" << "Sent 4, 2 more waiting|2 couldn't be sent: No mailbox." << 2;
        QTest::newRow("stale") << "stale" << "This list changed|Go back to the card." << -1;
        QTest::newRow("invalid") << "unknown" << "Couldn't send|This isn't valid any more. Go back to the card." << -1;
        QTest::newRow("failed") << "fails" << "Couldn't send|Please try again." << 6;
    }
    void groupOfferByToken()
    {
        QFETCH(QString, token);
        QFETCH(QString, toast);
        QFETCH(int, countAfter);
        fx_->service.route("POST", "/pending-actions/bulk-approve", [](const StandInRequest& request, StandInReply& reply) {
            const QString sent = request.json().toObject().value("bulkToken").toString();
            if (sent == QLatin1String("stale"))
                return reply.sendError(410, "gone");
            if (sent == QLatin1String("unknown"))
                return reply.sendError(403, "forbidden");
            if (sent == QLatin1String("fails"))
                return reply.sendError(500, "BULK_FAILED");
            const QJsonArray dropped { QJsonObject { { "message", "No mailbox." } }, QJsonObject { { "message", "No mailbox." } } };
            reply.sendData(QJsonObject { { "confirm", QJsonObject { { "selected", 4 }, { "remaining", 2 }, { "dropped", dropped } } } });
        });
        PendingActionReviewListInputs in = inputs(bulkRows(2));
        in.groupApprove = GroupApproveAll { 6, "Send all", token };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(700, 800)));
        // Not active until the id-scoped read has answered.
        QVERIFY(!list.findChild<ElegantRowAction*>(QStringLiteral("reviewBulkPrimary"))->isEnabledAction());
        in.groupLoaded = true;
        list.setInputs(in);
        auto* primary = list.findChild<ElegantRowAction*>(QStringLiteral("reviewBulkPrimary"));
        QCOMPARE(primary->params().label, QStringLiteral("Send all 6"));
        QVERIFY(clickChild(&list, QStringLiteral("reviewBulkPrimary")));
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmTitle")), QStringLiteral("Send all 6?"));
        QVERIFY(answer(&list, true));
        QTRY_VERIFY(toastTexts().contains(toast));
        QCOMPARE(list.groupApprove() ? list.groupApprove()->count : -1, countAfter);
        // Without an offer and outside selection mode there is no bar.
        QTRY_COMPARE(list.findChild<QWidget*>(QStringLiteral("reviewBulkBar")) != nullptr, countAfter != -1);
        QCOMPARE(refreshed_, token == QLatin1String("demo-group") ? 1 : 0);
        // The same offer coming in again keeps the list's working copy.
        list.setInputs(in);
        QCOMPARE(list.groupApprove() ? list.groupApprove()->count : -1, countAfter);
    }

    void unplacedGroupReadsTheWholeGroupFirst()
    {
        serveApprove(fx_->service);
        QList<QString> asked;
        PendingActionReviewListInputs in = inputs(bulkRows(2, "u"));
        in.groupByNode = true;
        in.facets = NodeFacets { {}, 5 };
        in.loadGroupRows = [&asked](QString node) -> QCoro::Task<std::optional<PendingGroupRows>> {
            asked << node;
            co_return PendingGroupRows { true, bulkRows(5, "u") };
        };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.actOnNodeGroup(QString(), true);
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(asked, (QList<QString> { QString() }));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmTitle")), QStringLiteral("Approve all 5 items?"));
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmBody")), QStringLiteral("This sends all 5 as drafted."));
        QVERIFY(answer(&list, true));
        QTRY_COMPARE(approves().size(), 1);
        QCOMPARE(approves().first().json().toObject().value("pendingActionIds").toArray().size(), 5);
        QTRY_VERIFY(!list.actingNode());

        // While searching, the group is taken as loaded, and the note says so when the list has more pages.
        in.searching = true;
        in.hasMore = true;
        list.setInputs(in);
        list.actOnNodeGroup(QString(), false);
        QTRY_VERIFY(bulkDialog(&list));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(dialogText(bulkDialog(&list), QStringLiteral("ElegantConfirmBody")),
            QStringLiteral("This declines all 2. This can't be undone. Only the 2 your search shows."));
        QVERIFY(answer(&list, false));
    }

    void failedGroupReadStops()
    {
        PendingActionReviewListInputs in = inputs({});
        in.rows = bulkRows(1, "u");
        in.groupByNode = true;
        in.facets = NodeFacets { {}, 3 };
        in.loadGroupRows = [](QString) -> QCoro::Task<std::optional<PendingGroupRows>> { co_return std::nullopt; };
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(700, 800)));
        list.actOnNodeGroup(QString(), true);
        QTRY_VERIFY(toastTexts().contains(QStringLiteral("Couldn't reach all of them|Try again in a moment.")));
        QVERIFY(!bulkDialog(&list));
    }

    void sharedSelectionControllerDrivesTheList()
    {
        PendingSelectionController controller;
        int changes = 0;
        connect(&controller, &PendingSelectionController::changed, this, [&changes] { ++changes; });
        PendingActionReviewListInputs in = inputs(bulkRows(3));
        in.selection = &controller;
        PendingActionReviewList list(in);
        QVERIFY(showAt(&list, QSize(700, 800)));
        QVERIFY(!list.findChild<QWidget*>(QStringLiteral("reviewSelectToggle"))->isVisible());
        controller.setSelectionMode(false);
        QCOMPARE(changes, 0); // no change, no notice
        controller.toggle();
        QVERIFY(list.selectionMode());
        QTRY_VERIFY(list.findChild<QWidget*>(QStringLiteral("reviewBulkBar")));
        list.toggleSelected("b1");
        controller.toggle();
        QVERIFY(list.selectedIds().isEmpty()); // leaving through the controller clears the ticks
        QTRY_VERIFY(!list.findChild<QWidget*>(QStringLiteral("reviewBulkBar")));
    }
};

QUENBY_TEST(BulkOutcomeTest)
QUENBY_TEST(BulkActionsTest)

#include "bulk_actions_test.moc"
