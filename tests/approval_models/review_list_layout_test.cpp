#include "test_registry.h"

#include "models/pending_action/review_list_layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace review_list;

namespace {

QJsonObject layoutRow(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

QStringList layoutIds(const QList<QJsonObject>& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids << rowId(row);
    return ids;
}

QStringList entryKeys(const QList<Entry>& entries)
{
    QStringList keys;
    for (const Entry& entry : entries)
        keys << (entry.kind == Entry::Kind::single ? rowId(entry.row) : entry.groupKey());
    return keys;
}

QList<QJsonObject> waitingRows(int count)
{
    QList<QJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows << QJsonObject { { "id", QStringLiteral("r%1").arg(i) }, { "status", "PENDING" },
            { "createdAt", QStringLiteral("2026-01-0%1T10:00:00Z").arg(10 - i) } };
    return rows;
}

} // namespace

class ReviewListLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void commentRepliesGatherByPlatformAndPost()
    {
        const QList<QJsonObject> rows {
            layoutRow("{'id': 'a', 'actionType': 'comment_reply', 'platform': 'ig', 'createdAt': '2026-01-02T00:00:00Z', 'payload': {'parentPostId': 'p1'}}"),
            layoutRow("{'id': 'b', 'actionType': 'COMMENT_REPLY', 'platform': 'fb', 'createdAt': '2026-01-03T00:00:00Z', 'payload': {'parentPostId': 'p1'}}"),
            layoutRow("{'id': 'c', 'actionType': 'COMMENT_REPLY', 'payload': {'platform': 'ig', 'parentPostId': 'p1'}, 'createdAt': '2026-01-01T00:00:00Z'}"),
            layoutRow("{'id': 'd', 'actionType': 'COMMENT_REPLY', 'createdAt': '2025-12-01T00:00:00Z'}"),
            layoutRow("{'actionType': 'COMMENT_REPLY', 'payload': {'parentPostId': 'p1'}}"),
        };
        const QList<Entry> entries = buildEntries(rows, true);
        QCOMPARE(entryKeys(entries), (QStringList { "post:fb::p1", "post:ig::p1", "post:row:d" }));
        QCOMPARE(layoutIds(entries[1].engagement.rows), (QStringList { "c", "a" }));
        QCOMPARE(entries[1].newestAt, QDateTime(QDate(2026, 1, 2), QTime(0, 0), Qt::UTC));
    }

    void commentRepliesSortOldestFirstAroundUndatedRows()
    {
        // An undated reply keeps its place; the dated ones on either side sort among themselves, ties kept.
        QList<QJsonObject> rows;
        for (const auto& [id, at] : { std::pair { "a", "2026-01-05T00:00:00Z" }, std::pair { "b", "2026-01-02T00:00:00Z" },
                 std::pair { "c", "2026-01-05T00:00:00Z" }, std::pair { "u", "" }, std::pair { "d", "2026-01-04T00:00:00Z" },
                 std::pair { "e", "2026-01-01T00:00:00Z" } }) {
            QJsonObject row { { "id", id }, { "actionType", "COMMENT_REPLY" }, { "payload", QJsonObject { { "parentPostId", "p" } } } };
            if (*at)
                row.insert("createdAt", at);
            rows << row;
        }
        const QList<Entry> entries = buildEntries(rows, false);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(layoutIds(entries[0].engagement.rows), (QStringList { "b", "a", "c", "u", "e", "d" }));
    }

    void nodeGroupsOrderNewestFirstWithLabels()
    {
        const QList<QJsonObject> rows {
            layoutRow("{'id': '1', 'node': 'shop.eu.de', 'nodeLabel': '', 'createdAt': '2026-01-01T00:00:00Z'}"),
            layoutRow("{'id': '2', 'node': 'shop.eu', 'nodeLabel': 'Europe', 'createdAt': 'soon'}"),
            layoutRow("{'id': '3', 'node': 'shop.eu', 'nodeLabel': 'Europe', 'createdAt': '2026-01-02T00:00:00Z'}"),
            layoutRow("{'id': '4', 'createdAt': '2026-01-03T00:00:00Z'}"),
        };
        const QList<Entry> entries = buildEntries(rows, true);
        QCOMPARE(entryKeys(entries), (QStringList { "node:", "node:shop.eu" }));
        QCOMPARE(entries[0].node.label, kUnplacedLabel);
        QCOMPARE(layoutIds(entries[0].node.rows), (QStringList { "4", "1" }));
        QCOMPARE(layoutIds(entries[1].node.rows), (QStringList { "3", "2" }));
        QCOMPARE(entries[1].node.label, QStringLiteral("Europe"));
        QCOMPARE(entries[1].node.bucket(), QStringLiteral("shop.eu"));
        QVERIFY(!NodeGroup { QStringLiteral("shop..") }.bucket());

        QCOMPARE(entryKeys(buildEntries(rows, false)), (QStringList { "4", "3", "1", "2" }));
    }

    void criticalFirstThenNewestThenUndated()
    {
        const QList<QJsonObject> rows {
            layoutRow("{'id': 'old', 'createdAt': '2026-01-01T00:00:00Z'}"),
            layoutRow("{'id': 'undated'}"),
            layoutRow("{'id': 'crit', 'createdAt': '2025-01-01T00:00:00Z', 'payload': {'criticality': 'critical'}}"),
            layoutRow("{'id': 'new', 'createdAt': '2026-02-01T00:00:00Z', 'node': 'a.b', 'nodeLabel': 'AB'}"),
        };
        QCOMPARE(entryKeys(buildEntries(rows, false)), (QStringList { "crit", "new", "old", "undated" }));
        QCOMPARE(entryKeys(buildEntries(rows, true)), (QStringList { "node:", "node:a.b" }));
        QVERIFY(buildEntries(rows, true).first().critical);
    }

    void accordionOpensFirstFoldableUnlessTappedRowShown()
    {
        QList<QJsonObject> rows = waitingRows(3);
        rows.prepend(layoutRow("{'id': 'done', 'status': 'EXECUTED', 'createdAt': '2026-02-01T00:00:00Z'}"));
        rows.prepend(layoutRow("{'id': 'retry', 'status': 'FAILED', 'canRetry': true, 'createdAt': '2026-02-02T00:00:00Z'}"));
        AccordionState state;
        const auto same = [](const QJsonObject& row) { return row; };
        QCOMPARE(openFoldableId(buildEntries(rows, false), state, same), QStringLiteral("r1"));

        state.openId = QStringLiteral("r3");
        QCOMPARE(openFoldableId(buildEntries(rows, false), state, same), QStringLiteral("r3"));
        // The tapped row settles through its card: the first foldable row opens again.
        const auto settled = [](const QJsonObject& row) {
            QJsonObject copy = row;
            if (rowId(row) == QLatin1String("r3"))
                copy.insert(QStringLiteral("status"), QStringLiteral("APPROVED"));
            return copy;
        };
        QCOMPARE(openFoldableId(buildEntries(rows, false), state, settled), QStringLiteral("r1"));

        state.selectionMode = true;
        QVERIFY(!openFoldableId(buildEntries(rows, false), state, same));
    }

    void collapsedAndShortGroupsHideTheirRows()
    {
        QList<QJsonObject> rows = waitingRows(5);
        for (int i = 0; i < 4; ++i) {
            rows[i].insert(QStringLiteral("node"), QStringLiteral("a.b"));
            rows[i].insert(QStringLiteral("nodeLabel"), QStringLiteral("AB"));
        }
        AccordionState state;
        const auto same = [](const QJsonObject& row) { return row; };
        state.openId = QStringLiteral("r4"); // fourth row of a group showing three
        QCOMPARE(openFoldableId(buildEntries(rows, true), state, same), QStringLiteral("r1"));
        state.fullNodes.insert(QStringLiteral("a.b"));
        QCOMPARE(openFoldableId(buildEntries(rows, true), state, same), QStringLiteral("r4"));
        state.collapsed.insert(QStringLiteral("node:a.b"));
        QCOMPARE(openFoldableId(buildEntries(rows, true), state, same), QStringLiteral("r5"));
    }

    void rowTests()
    {
        QVERIFY(isTerminalStatus(layoutRow("{'status': 'failed'}")));
        QVERIFY(!isTerminalStatus(layoutRow("{'status': 'FAILED', 'canRetry': true}")));
        QVERIFY(isRetryRow(layoutRow("{'status': 'FAILED', 'canRetry': true}")));
        QVERIFY(!isTerminalStatus(layoutRow("{}")));

        QVERIFY(mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': true}")));
        QVERIFY(!mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': 'true'}")));
        QVERIFY(!mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': true}"), true));
        QVERIFY(!mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': true, 'payload': {'card': {'version': 2}}}")));
        QVERIFY(!mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': true, 'payload': {'editableFields': [1]}}")));
        QVERIFY(mayBulkApprove(layoutRow("{'status': 'PENDING', 'bulkApprovable': true, 'payload': {'editableFields': []}}")));
        const char* bodyOnly = "{'status': 'PENDING', 'bulkApprovable': true, 'payload': {'card': {'version': 1, 'headline': 'H', 'fields': ["
                               "{'key': 'text', 'kind': 'text', 'slot': 'body'}, {'key': 'to', 'kind': 'text', 'readOnly': true}]}}}";
        QVERIFY(mayBulkApprove(layoutRow(bodyOnly)));
    }

    void closedLineAndEditDoor_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("edit");
        QTest::newRow("blank everything") << QByteArray("{'id': 'x', 'line': '  '}") << "Something to review" << "" << true;
        QTest::newRow("line and draft text") << QByteArray("{'id': 'x', 'line': ' Reply to Ann ', 'payload': {'draftText': 'Hi\\n\\n  there '}}")
                                             << "Reply to Ann" << "Hi there" << true;
        QTest::newRow("card body field") << QByteArray("{'id': 'x', 'payload': {'draftBody': 'no', 'card': {'version': 1, 'headline': 'Send', 'fields': ["
                                                       "{'key': 'b', 'kind': 'longtext', 'slot': 'body', 'value': 'Dear\\tBo'}]}}}")
                                         << "Send" << "Dear Bo" << true;
        QTest::newRow("body kind card") << QByteArray("{'id': 'x', 'payload': {'card': {'version': 1, 'headline': 'H', 'bodyKind': 'email', 'fields': []}}}")
                                        << "H" << "" << false;
        QTest::newRow("open only") << QByteArray("{'id': 'x', 'openOnly': true}") << "Something to review" << "" << false;
        QTest::newRow("terminal") << QByteArray("{'id': 'x', 'status': 'FAILED'}") << "Something to review" << "" << false;
        QTest::newRow("no id") << QByteArray("{'line': 'L'}") << "L" << "" << false;
    }
    void closedLineAndEditDoor()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, title);
        QFETCH(QString, preview);
        QFETCH(bool, edit);
        const QJsonObject object = layoutRow(row.constData());
        QCOMPARE(closedTitle(object), title);
        QCOMPARE(closedPreview(object), preview);
        QCOMPARE(hasEditDoor(object), edit);
    }
};

QUENBY_TEST(ReviewListLayoutTest)

#include "review_list_layout_test.moc"
