#include "test_registry.h"

#include "models/home/dashboard_need.h"
#include "models/home_widget.h"
#include "utils/dashboard_need_apply.h"

#include <QJsonDocument>
#include <QTest>

namespace {

HomeWidget dashboardNeedCard(const QString& id, const std::optional<QJsonObject>& metadata)
{
    return HomeWidget {.id = id, .title = id, .metadata = metadata};
}

QJsonValue dashboardNeedOf(const HomeWidget& card)
{
    return card.metadata ? card.metadata->value(QStringLiteral("need")) : QJsonValue(QJsonValue::Undefined);
}

} // namespace

class DashboardNeedTest : public QObject {
    Q_OBJECT

private slots:
    void judgmentReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("asks");
        QTest::newRow("texts kept in order, duplicates too")
            << QByteArray(R"({"order":["a",1,"b","a"],"asks":["b","b",null],"judgedAt":"j"})") << QStringList {"a", "b", "a"}
            << QStringList {"b"};
        QTest::newRow("asks not an array") << QByteArray(R"({"order":["a"],"asks":"a","judgedAt":"j"})") << QStringList {"a"}
                                           << QStringList {};
        QTest::newRow("order without texts") << QByteArray(R"({"order":[1,null],"judgedAt":"j"})") << QStringList {} << QStringList {};
        QTest::newRow("empty judgedAt") << QByteArray(R"({"order":["a"],"judgedAt":""})") << QStringList {} << QStringList {};
        QTest::newRow("numeric judgedAt") << QByteArray(R"({"order":["a"],"judgedAt":5})") << QStringList {} << QStringList {};
        QTest::newRow("a list") << QByteArray(R"([{"order":["a"],"judgedAt":"j"}])") << QStringList {} << QStringList {};
    }
    void judgmentReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, order);
        QFETCH(QStringList, asks);
        const QJsonDocument document = QJsonDocument::fromJson(json);
        const auto judgment = DashboardNeedJudgment::fromJson(document.isArray() ? QJsonValue(document.array())
                                                                                 : QJsonValue(document.object()));
        QCOMPARE(judgment.has_value(), !order.isEmpty());
        if (!judgment)
            return;
        QCOMPARE(judgment->order, order);
        QCOMPARE(judgment->asks, asks);
        QCOMPARE(judgment->rankOf(QStringLiteral("a")), std::optional<int>(0));
    }

    void judgmentRoundTripsThroughItsText()
    {
        const DashboardNeedJudgment judgment {{"a", "b"}, {"b"}, "j-7"};
        QCOMPARE(judgment.encode(), QStringLiteral(R"({"order":["a","b"],"asks":["b"],"judgedAt":"j-7"})"));
        QCOMPARE(DashboardNeedJudgment::decode(judgment.encode()), std::optional<DashboardNeedJudgment>(judgment));
        QVERIFY(!DashboardNeedJudgment::decode(std::nullopt));
        QVERIFY(!DashboardNeedJudgment::decode(QString()));
        QVERIFY(!DashboardNeedJudgment::decode(QStringLiteral("{order")));
    }

    // Ranked cards get {rank, asks}; others lose a stale stamp; nothing else changes and the order stays.
    void stampingRanksCardsAndClearsStaleStamps()
    {
        const DashboardNeedJudgment judgment {{"s2", "s1", "s2"}, {"s1"}, "j"};
        const QList<HomeWidget> cards {
            dashboardNeedCard("c1", QJsonObject {{"shapeId", "s1"}, {"title", "x"}}),
            dashboardNeedCard("c2", QJsonObject {{"shapeId", "s2"}, {"need", QJsonObject {{"rank", 9}}}}),
            dashboardNeedCard("c3", QJsonObject {{"shapeId", "s9"}, {"need", QJsonObject {{"rank", 1}}}}),
            dashboardNeedCard("c4", std::nullopt),
            dashboardNeedCard("c5", QJsonObject {{"shapeId", "s2"}}),
        };
        const QList<HomeWidget> stamped = applyDashboardNeed(cards, judgment);
        QCOMPARE(stamped.size(), cards.size());
        QCOMPARE(stamped.at(0).id, QStringLiteral("c1"));
        QCOMPARE(dashboardNeedOf(stamped.at(0)), QJsonValue(QJsonObject {{"rank", 1}, {"asks", true}}));
        QCOMPARE(stamped.at(0).metadata->value("title"), QJsonValue("x"));
        QCOMPARE(dashboardNeedOf(stamped.at(1)), QJsonValue(QJsonObject {{"rank", 0}, {"asks", false}}));
        QVERIFY(dashboardNeedOf(stamped.at(2)).isUndefined());
        QCOMPARE(stamped.at(2).metadata->value("shapeId"), QJsonValue("s9"));
        QVERIFY(!stamped.at(3).metadata);
        QCOMPARE(dashboardNeedOf(stamped.at(4)), dashboardNeedOf(stamped.at(1)));
        QVERIFY(dashboardNeedOf(cards.at(0)).isUndefined()); // the input is not touched

        const QList<HomeWidget> cleared = applyDashboardNeed(stamped, std::nullopt);
        for (const HomeWidget& card : cleared)
            QVERIFY(dashboardNeedOf(card).isUndefined());
    }
};

QUENBY_TEST(DashboardNeedTest)
#include "dashboard_need_test.moc"
