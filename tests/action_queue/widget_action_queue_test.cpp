#include "test_registry.h"

#include "models/home/widget_action_queue.h"
#include "toolkit/fake_clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which keeps the fixtures readable in C++ strings.
QJsonObject queueJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

} // namespace

class WidgetActionQueueTest : public QObject {
    Q_OBJECT

    FakeClock clock_;

private slots:
    void readsWhatTheServerHolds()
    {
        const auto queue = ActionQueue::fromJson(queueJson(R"({
            'items': [
              {'id': 'a1', 'node': 'sales.leads.new', 'source': 'Ana', 'sourceTimestamp': '2025-01-01T10:00:00Z',
               'context': 'Asked for a quote', 'draft': 'Hi Ana', 'contextStatus': 'cold-start',
               'primaryAction': {'bulkEligible': false}, 'payload': {'vip': true, 'messageMode': 'freeform'},
               'blocked': true, 'missingInfo': 'email',
               'recipientSuggestions': [3, {'label': 'Work'}, {'label': 'b'}, {'label': 'c'}, {'label': 'd'}]},
              'not an item',
              {'node': '', 'payload': 'flat', 'missingInfo': 'fax', 'sourceTimestamp': 'yesterday'}
            ],
            'bulkOperators': [{'id': 'op', 'label': 'Send all', 'count': 2.9, 'bulkToken': ''},
                              {'appliesTo': 'all', 'bulkToken': 'tok', 'count': 1}],
            'synthesisOnEmpty': '  ', 'degradedNotice': '  Slow mail  '})"),
                                                 nullptr, &clock_);
        QVERIFY(queue);
        QCOMPARE(queue->items.size(), 2);
        const ActionItem& a = queue->items[0];
        QCOMPARE(a.node, QStringLiteral("sales.leads.new"));
        QCOMPARE(a.sourceTimestamp, QDateTime(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC));
        QCOMPARE(a.contextStatus, ActionItemContextStatus::ColdStart);
        QCOMPARE(a.primaryAction, (ActionItemPrimaryAction{QStringLiteral("Send"), QStringLiteral("send"), false}));
        QVERIFY(a.isVip());
        QCOMPARE(a.messageMode(), QStringLiteral("freeform"));
        QCOMPARE(a.missingInfo, QStringLiteral("email"));
        QVERIFY(a.recipientSuggestions);
        QCOMPARE(a.recipientSuggestions->size(), 3);
        QCOMPARE(a.recipientSuggestions->first(), (RecipientSuggestion{{}, QStringLiteral("Work"), QStringLiteral("low"), {}, {}}));

        const ActionItem& b = queue->items[1];
        QVERIFY(!b.node && !b.payload && !b.missingInfo && !b.recipientSuggestions);
        QCOMPARE(b.sourceTimestamp, clock_.now()); // unreadable time: the time of reading
        QVERIFY(!b.isVip() && !b.messageMode());
        QCOMPARE(b.primaryAction, ActionItemPrimaryAction{});

        QCOMPARE(queue->bulkOperators.size(), 2);
        QCOMPARE(queue->bulkOperators[0].count, 2);
        QCOMPARE(queue->bulkOperators[0].appliesTo, BulkOperatorScope::SufficientContext);
        QVERIFY(!queue->bulkOperators[0].bulkToken);
        QCOMPARE(queue->bulkOperators[1].appliesTo, BulkOperatorScope::All);
        QVERIFY(queue->hasReadyBulkOperator());
        QCOMPARE(queue->synthesisOnEmpty, QStringLiteral("  "));
        QCOMPARE(queue->degradedNotice, QStringLiteral("Slow mail"));
    }

    void writesBackWhatItRead()
    {
        const auto queue = ActionQueue::fromJson(queueJson(R"({
            'items': [{'id': 'a1', 'node': 'x.y', 'source': 'Ana', 'sourceTimestamp': '2025-01-01T11:00:00+01:00',
                       'contextStatus': 'cold-start', 'blocked': false, 'draft': 'Hi',
                       'recipientSuggestions': [{'label': 'Work', 'email': 'a@b.c'}]}],
            'bulkOperators': [{'id': 'op', 'count': 1}], 'synthesisOnEmpty': 'All clear'})"),
                                                 nullptr, &clock_);
        QVERIFY(queue);
        const QJsonObject written = queue->toJson();
        const QJsonObject item = written["items"].toArray().first().toObject();
        QCOMPARE(item["sourceTimestamp"].toString(), QStringLiteral("2025-01-01T10:00:00.000Z"));
        QCOMPARE(item["contextStatus"].toString(), QStringLiteral("coldStart"));
        QVERIFY(!item.contains("node") && !item.contains("blocked") && !item.contains("context")
                && !item.contains("payload"));
        QCOMPARE(item["primaryAction"].toObject(), queueJson("{'label': 'Send', 'kind': 'send', 'bulkEligible': true}"));
        QCOMPARE(written["bulkOperators"].toArray().first().toObject(),
                 queueJson("{'id': 'op', 'label': '', 'count': 1, 'appliesTo': 'sufficient-context'}"));
        QVERIFY(!written.contains("degradedNotice"));

        // What was written reads back the same (the node aside, which is not written).
        auto again = ActionQueue::fromJson(written, nullptr, &clock_);
        QVERIFY(again);
        again->items[0].node = queue->items[0].node;
        QCOMPARE(*again, *queue);
    }

    void decidesWhetherThereIsAnythingToShow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("renderable");
        QTest::newRow("items a string, operators null") << QByteArray("{'items': 'x', 'bulkOperators': null}") << false;
        QTest::newRow("blank notice") << QByteArray("{'degradedNotice': '   '}") << false;
        QTest::newRow("blank sentence counts untrimmed") << QByteArray("{'synthesisOnEmpty': ' '}") << true;
        QTest::newRow("a notice") << QByteArray("{'degradedNotice': 'Slow'}") << true;
        QTest::newRow("an item") << QByteArray("{'items': [{}]}") << true;
    }
    void decidesWhetherThereIsAnythingToShow()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, renderable);
        const auto queue = ActionQueue::fromJson(queueJson(json.constData()));
        QVERIFY(queue);
        QCOMPARE(queue->hasRenderableContent(), renderable);
    }

    // A present field of a plainly wrong type rejects the whole queue, and the caller is told which.
    void wrongKindsRejectTheQueue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::newRow("sentence a number") << QByteArray("{'synthesisOnEmpty': 3}") << "synthesisOnEmpty";
        QTest::newRow("notice a list") << QByteArray("{'degradedNotice': []}") << "degradedNotice";
        QTest::newRow("operator count text") << QByteArray("{'bulkOperators': [{'count': '2'}]}") << "count";
        QTest::newRow("operator label bool") << QByteArray("{'bulkOperators': [{'label': true}]}") << "label";
        QTest::newRow("item source number") << QByteArray("{'items': [{'source': 1}]}") << "source";
        QTest::newRow("item blocked text") << QByteArray("{'items': [{'blocked': 'yes'}]}") << "blocked";
        QTest::newRow("bulkEligible text") << QByteArray("{'items': [{'primaryAction': {'bulkEligible': 'no'}}]}") << "bulkEligible";
        QTest::newRow("suggestion email number") << QByteArray("{'items': [{'recipientSuggestions': [{'email': 1}]}]}") << "email";
    }
    void wrongKindsRejectTheQueue()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QString error;
        QVERIFY(!ActionQueue::fromJson(queueJson(json.constData()), &error));
        QVERIFY2(error.contains(field), qPrintable(error));
        QVERIFY(!ActionQueue::tryParse(QJsonValue(QStringLiteral("queue")), &error));
    }

    void readsOddModesAndFlagsLeniently_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("vip");
        QTest::addColumn<QString>("mode"); // empty: none
        QTest::newRow("vip as text, mode a number") << QByteArray("{'vip': 'true', 'messageMode': 4}") << false << QString();
        QTest::newRow("mode a list") << QByteArray("{'vip': true, 'messageMode': ['freeform']}") << true << QString();
        QTest::newRow("template required") << QByteArray("{'messageMode': 'template-required'}") << false << "template-required";
    }
    void readsOddModesAndFlagsLeniently()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, vip);
        QFETCH(QString, mode);
        ActionItem item;
        item.payload = queueJson(payload.constData());
        QCOMPARE(item.isVip(), vip);
        QCOMPARE(item.messageMode().value_or(QString()), mode);
    }

    void contextStatusWords_data()
    {
        QTest::addColumn<QJsonValue>("wire");
        QTest::addColumn<int>("status");
        QTest::newRow("insufficient") << QJsonValue("insufficient") << int(ActionItemContextStatus::Insufficient);
        QTest::newRow("coldStart") << QJsonValue("coldStart") << int(ActionItemContextStatus::ColdStart);
        QTest::newRow("unknown word") << QJsonValue("thin") << int(ActionItemContextStatus::Sufficient);
        QTest::newRow("a number") << QJsonValue(2) << int(ActionItemContextStatus::Sufficient);
    }
    void contextStatusWords()
    {
        QFETCH(QJsonValue, wire);
        QFETCH(int, status);
        QCOMPARE(int(actionItemContextStatusFromName(wire)), status);
    }

    void parseListSkipsWhatDoesNotRead()
    {
        const QJsonArray list = queueJson("{'l': [{'id': 'a'}, {'id': 5}, 'x', {'id': 'b'}]}")["l"].toArray();
        const QList<ActionItem> items = ActionItem::parseList(list, &clock_);
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[1].id, QStringLiteral("b"));
        QVERIFY(ActionItem::parseList(QJsonValue(QStringLiteral("x"))).isEmpty());
    }
};

QUENBY_TEST(WidgetActionQueueTest)
#include "widget_action_queue_test.moc"
