#include "api_session_fixture.h"
#include "seed_pending_queue.h"
#include "test_registry.h"

#include "services/pending_action/pending_queue.h"

#include <QJsonArray>
#include <QTest>

namespace {

QList<QJsonObject> numberedRows(int count, const QString& node = {}, const QString& label = {})
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row { { "id", QStringLiteral("r%1").arg(i) }, { "status", "PENDING" }, { "actionType", "EMAIL_REPLY" } };
        if (!node.isEmpty())
            row.insert("node", node);
        if (!label.isEmpty())
            row.insert("nodeLabel", label);
        rows << row;
    }
    return rows;
}

QStringList queueIds(const QList<QJsonObject>& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids << row.value("id").toString();
    return ids;
}

} // namespace

class PendingQueueTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ApiSessionFixture> fx_;

    void serve(const QList<QJsonObject>& rows)
    {
        fx_->service.route("GET", "/pending-actions", [rows](const StandInRequest& request, StandInReply& reply) { servePendingRows(rows, request, reply); });
    }

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>();
        fx_->storeTokens("access", "refresh", 3600 * 1000);
    }
    void cleanup() { fx_.reset(); }

    void scopeKeyJoinsEveryPart()
    {
        QCOMPARE(PendingQueueScope { .excludeActionTypes = { "BROADCAST_POST" } }.key(), QStringLiteral("|BROADCAST_POST|||PENDING|"));
        const PendingQueueScope history { { "A", "B" }, {}, { "n" }, { "1", "2" }, "EXECUTED,FAILED", 7 };
        QCOMPARE(history.key(), QStringLiteral("A,B||n|1,2|EXECUTED,FAILED|7"));
    }

    void pageReadSendsTheScopeInOrder()
    {
        serve({});
        PendingQueue queue(PendingQueueScope { { "DM_REPLY" }, { "BROADCAST_POST" }, { "a.b", "c" }, {}, "EXECUTED,FAILED", 7 }, &fx_->clock);
        fx_->run(queue.fetch(true));
        const auto request = fx_->service.requestsTo("GET", "/pending-actions").first();
        QStringList names;
        for (const auto& item : request.query().queryItems())
            names << item.first;
        QCOMPARE(names, (QStringList { "status", "resolvedSince", "page", "limit", "actionType", "excludeActionType", "node" }));
        QCOMPARE(request.queryItem("status"), QStringLiteral("EXECUTED,FAILED"));
        QCOMPARE(request.queryItem("limit"), QStringLiteral("50"));
        QCOMPARE(request.queryItem("node"), QStringLiteral("a.b,c"));
        const QDateTime since = QDateTime::fromString(request.queryItem("resolvedSince"), Qt::ISODateWithMs);
        QCOMPARE(since, fx_->clock.now().toUTC().addDays(-7));
        QVERIFY(request.queryItem("resolvedSince").endsWith('Z'));
        // Failed rows are read only for the plain waiting queue.
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions").size(), 1);
    }

    void pagesAppendAndFailedRowsComeBeside()
    {
        QList<QJsonObject> rows = numberedRows(60);
        QJsonObject failed { { "id", "f1" }, { "status", "FAILED" }, { "actionType", "DM_REPLY" },
            { "createdAt", fx_->clock.now().toUTC().addDays(-1).toString(Qt::ISODateWithMs) } };
        rows << failed;
        serve(rows);
        QList<qint64> totals;
        PendingQueue queue(PendingQueueScope {}, &fx_->clock);
        queue.onTotal = [&totals](qint64 total) { totals << total; };
        fx_->run(queue.fetch(true));
        QCOMPARE(queue.rows().size(), 50);
        QVERIFY(queue.hasMore());
        QCOMPARE(totals, (QList<qint64> { 60 }));
        QTRY_COMPARE(queueIds(queue.failedRows()), (QStringList { "f1" }));
        const auto failedRead = fx_->service.requestsTo("GET", "/pending-actions").last();
        QCOMPARE(failedRead.queryItem("status"), QStringLiteral("FAILED"));
        QCOMPARE(failedRead.queryItem("limit"), QStringLiteral("20"));

        fx_->run(queue.loadMore());
        QCOMPARE(queue.rows().size(), 60);
        QCOMPARE(queue.page(), 2);
        QVERIFY(!queue.hasMore());

        queue.setSearch(QStringLiteral("  "));
        QVERIFY(queue.showsFailed());
        queue.setSearch(QStringLiteral("x"));
        QVERIFY(!queue.showsFailed());
    }

    void laterPageFailureKeepsRowsAndAsksAgain()
    {
        auto fail = std::make_shared<bool>(false);
        const QList<QJsonObject> rows = numberedRows(70);
        fx_->service.route("GET", "/pending-actions", [rows, fail](const StandInRequest& request, StandInReply& reply) {
            if (*fail && request.queryItem("page") == QLatin1String("2"))
                reply.sendError(500, "broken");
            else
                servePendingRows(rows, request, reply);
        });
        PendingQueue queue(PendingQueueScope {}, &fx_->clock);
        fx_->run(queue.fetch(true));
        *fail = true;
        int toasts = 0;
        connect(&queue, &PendingQueue::loadMoreFailed, this, [&toasts] { ++toasts; });
        fx_->run(queue.loadMore());
        QCOMPARE(toasts, 1);
        QCOMPARE(queue.rows().size(), 50);
        QCOMPARE(queue.page(), 1);
        QVERIFY(!queue.error());
        QVERIFY(!queue.loadingMore());
        *fail = false;
        fx_->run(queue.loadMore());
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions").last().queryItem("page"), QStringLiteral("2"));
        QCOMPARE(queue.rows().size(), 70);
    }

    void newerRefreshDropsAnOlderReply()
    {
        auto slow = std::make_shared<bool>(true);
        fx_->service.route("GET", "/pending-actions", [slow](const StandInRequest& request, StandInReply& reply) {
            QList<QJsonObject> rows = numberedRows(*slow ? 3 : 1);
            for (QJsonObject& row : rows)
                row.insert("status", "EXECUTED");
            if (*slow) {
                *slow = false;
                reply.sendLater(150, [rows, request](StandInReply& later) { servePendingRows(rows, request, later); });
                return;
            }
            servePendingRows(rows, request, reply);
        });
        PendingQueue queue(PendingQueueScope { .status = QStringLiteral("EXECUTED") }, &fx_->clock);
        QCoro::Task<> first = queue.fetch(true);
        QVERIFY(fx_->service.waitForRequest("GET", "/pending-actions"));
        fx_->run(queue.fetch(true));
        QCOMPARE(queue.rows().size(), 1);
        fx_->run(std::move(first)); // the older reply arrives last and is dropped
        QCOMPARE(queue.rows().size(), 1);
        QCOMPARE(queue.generation(), quint64(2));
    }

    void notASuccessShowsTheErrorWithoutALog()
    {
        fx_->service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) {
            reply.sendJson(QJsonObject { { "status", "nope" } });
        });
        PendingQueue queue(PendingQueueScope {}, &fx_->clock);
        fx_->run(queue.fetch(true));
        QVERIFY(queue.error());
        QVERIFY(!queue.loading());
        try {
            std::rethrow_exception(queue.error());
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("pending-actions returned nope"));
        }
        QVERIFY(!fx_->logText().contains("[PENDING_QUEUE]"));
    }

    void idScopeOrdersAndCounts()
    {
        serve(numberedRows(3));
        QList<qint64> totals;
        PendingQueue queue(PendingQueueScope { .ids = { "r2", "r1" } }, &fx_->clock);
        queue.onTotal = [&totals](qint64 total) { totals << total; };
        fx_->run(queue.fetch(true));
        QCOMPARE(queueIds(queue.visibleRows()), (QStringList { "r2", "r1" }));
        QCOMPARE(totals, (QList<qint64> { 2 }));
        QVERIFY(queue.groupLoaded());
        QVERIFY(!queue.hasMore());
        QVERIFY(!queue.showsFailed());
    }

    void searchAndRemoval()
    {
        QList<QJsonObject> rows = numberedRows(2);
        rows[1].insert("payload", QJsonObject { { "commentAuthorName", "maria lopez" } });
        serve(rows);
        QList<qint64> totals;
        PendingQueue queue(PendingQueueScope {}, &fx_->clock);
        queue.onTotal = [&totals](qint64 total) { totals << total; };
        fx_->run(queue.fetch(true));
        queue.setSearch(QStringLiteral("  MARIA "));
        QCOMPARE(queueIds(queue.visibleRows()), (QStringList { "r2" }));
        queue.setSearch(QString());
        queue.removeItem(QStringLiteral("missing"));
        QCOMPARE(totals, (QList<qint64> { 2 }));
        queue.removeItem(QStringLiteral("r1"));
        QCOMPARE(totals, (QList<qint64> { 2, 1 }));
        QCOMPARE(queueIds(queue.rows()), (QStringList { "r2" }));
    }

    void groupReadCapsAndFilters()
    {
        QList<QJsonObject> rows = numberedRows(1200, "a.b", "AB");
        rows[1].insert("id", "r1"); // a repeated id
        serve(rows);
        PendingQueue queue(PendingQueueScope { .excludeActionTypes = { "BROADCAST_POST" } }, &fx_->clock);
        const auto group = fx_->run(queue.loadGroupRows(QStringLiteral("a.b")));
        QVERIFY(group);
        QVERIFY(!group->complete);
        QCOMPARE(group->rows.size(), 999);
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions").size(), 10);
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions").last().queryItem("limit"), QStringLiteral("100"));

        QList<QJsonObject> mixed = numberedRows(3);
        mixed[0].insert("nodeLabel", "Placed");
        serve(mixed);
        const auto unplaced = fx_->run(queue.loadGroupRows(QString()));
        QCOMPARE(fx_->service.requestsTo("GET", "/pending-actions").last().queryItem("node"), QStringLiteral("none"));
        QVERIFY(unplaced && unplaced->complete);
        QCOMPARE(queueIds(unplaced->rows), (QStringList { "r2", "r3" }));

        fx_->service.route("GET", "/pending-actions", [](const StandInRequest&, StandInReply& reply) { reply.sendError(500, "down"); });
        QVERIFY(!fx_->run(queue.loadGroupRows(QStringLiteral("a.b"))));
    }
};

QUENBY_TEST(PendingQueueTest)

#include "pending_queue_test.moc"
