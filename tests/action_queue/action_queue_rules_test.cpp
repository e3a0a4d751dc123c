#include "test_registry.h"

#include "models/home/widget_action_queue.h"
#include "services/dashboard/action_queue_sends.h"

#include <QJsonDocument>
#include <QTest>

using namespace action_queue;

namespace {

QJsonValue rulesJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

ActionItem itemWithNode(std::optional<QString> node)
{
    ActionItem item;
    item.node = std::move(node);
    return item;
}

} // namespace

class ActionQueueRulesTest : public QObject {
    Q_OBJECT
private slots:
    void routeToTheRestOfTheQueue_data()
    {
        QTest::addColumn<QStringList>("nodes"); // "-" stands for an item without a node
        QTest::addColumn<QString>("route");
        QTest::newRow("first two segments, distinct, sorted") << QStringList{"d.e", "a.b.c", "a.b"} << "/approvals?node=a.b,d.e";
        QTest::newRow("an item without a node") << QStringList{"a.b", "-"} << "/approvals";
        QTest::newRow("no items") << QStringList{} << "/approvals";
        QTest::newRow("each value query-encoded")
            << QStringList{"x&admin=1.y", "p q.r#s"} << "/approvals?node=p%20q.r%23s,x%26admin%3D1.y";
    }
    void routeToTheRestOfTheQueue()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QString, route);
        QList<ActionItem> items;
        for (const QString& node : nodes)
            items << itemWithNode(node == QLatin1String("-") ? std::nullopt : std::optional<QString>(node));
        QCOMPARE(pendingRouteFor(items), route);
    }

    void ageOfAnItem_data()
    {
        QTest::addColumn<qint64>("secondsOld");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "now";
        QTest::newRow("in the future") << qint64(-3600) << "now";
        QTest::newRow("59 min") << qint64(59 * 60) << "59m ago";
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23h ago";
        QTest::newRow("24 h") << qint64(24 * 3600) << "1d ago";
    }
    void ageOfAnItem()
    {
        QFETCH(qint64, secondsOld);
        QFETCH(QString, text);
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(relativeTime(now, now.addSecs(-secondsOld)), text);
    }

    void outcomeOfABulkSend_data()
    {
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("failed");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("title");
        QTest::newRow("half sent") << 2 << 2 << int(OutcomeTone::warning) << "2 replies sent, 2 could not be sent";
        QTest::newRow("one sent") << 1 << 0 << int(OutcomeTone::success) << "1 reply sent";
        QTest::newRow("none sent") << 0 << 3 << int(OutcomeTone::error) << "3 could not be sent";
        QTest::newRow("nothing") << 0 << 0 << int(OutcomeTone::none) << "";
    }
    void outcomeOfABulkSend()
    {
        QFETCH(int, sent);
        QFETCH(int, failed);
        QFETCH(int, tone);
        QFETCH(QString, title);
        const BulkOutcome outcome = bulkOutcome(sent, failed);
        QCOMPARE(int(outcome.tone), tone);
        QCOMPARE(outcome.title, title);
    }

    void readsTheAnswerOfATokenSend_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmation") << QByteArray("{'data': {'confirm': {'selected': 5.7, 'dropped': ['x'], 'remaining': 2}}}")
                                      << "Sent 5, 2 more waiting" << "1 couldn't be sent.";
        QTest::newRow("approved ids only") << QByteArray("{'data': {'approvedActionIds': ['a', 'b', 'c']}}") << "Sent 3" << "";
        QTest::newRow("data not an object") << QByteArray("{'data': []}") << "Sent 0" << "";
        QTest::newRow("confirm of wrong kinds") << QByteArray("{'data': {'approvedActionIds': ['a'], 'confirm': {'selected': '9', 'dropped': 2, 'remaining': '1'}}}")
                                                << "Sent 1" << "";
    }
    void readsTheAnswerOfATokenSend()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const TokenSendSummary summary = tokenSendSummary(readBulkAnswer(rulesJson(body.constData())));
        QCOMPARE(summary.title, title);
        QCOMPARE(summary.message.value_or(QString()), message);
    }

    void picksForAnOperator()
    {
        const auto queue = ActionQueue::fromJson(rulesJson(R"({'items': [
            {'id': 'plain'},
            {'id': 'thin', 'contextStatus': 'insufficient'},
            {'id': 'template', 'payload': {'messageMode': 'template-required'}},
            {'id': 'freeform', 'payload': {'messageMode': 'freeform'}},
            {'id': 'odd mode', 'payload': {'messageMode': 7}},
            {'id': 'manual', 'primaryAction': {'bulkEligible': false}}]})").toObject());
        QVERIFY(queue);
        const auto ids = [](const QList<ActionItem>& items) {
            QStringList out;
            for (const ActionItem& item : items)
                out << item.id;
            return out;
        };
        BulkOperator op;
        QCOMPARE(ids(pickForOperator(op, queue->items)), (QStringList{"plain", "freeform", "odd mode"}));
        op.appliesTo = BulkOperatorScope::All;
        QCOMPARE(ids(pickForOperator(op, queue->items)), (QStringList{"plain", "thin", "template", "freeform", "odd mode"}));
    }

    void contentHashFollowsWhatTheUserRead()
    {
        ActionItem a;
        a.draft = QStringLiteral("Hi");
        ActionItem b = a;
        b.source = QStringLiteral("someone else"); // not part of what was read
        QCOMPARE(contentHash(a), contentHash(b));
        b.draftSubject = QStringLiteral("Re:");
        QVERIFY(contentHash(a) != contentHash(b));
        b = a;
        b.contextStatus = ActionItemContextStatus::ColdStart;
        QVERIFY(contentHash(a) != contentHash(b));
    }
};

QUENBY_TEST(ActionQueueRulesTest)
#include "action_queue_rules_test.moc"
