#include "test_registry.h"

#include "models/decision_group.h"
#include "models/home/widget_visual.h"
#include "models/home_widget.h"
#include "utils/decisions_lane.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

DecisionRef laneDecision(int n, std::optional<QString> aboutItem = std::nullopt)
{
    DecisionRef decision;
    decision.pendingActionId = QStringLiteral("pa-%1").arg(n);
    decision.label = QStringLiteral("Decision %1").arg(n);
    if (aboutItem)
        decision.about = std::make_pair(QStringLiteral("node-%1").arg(n), *aboutItem);
    return decision;
}

QList<DecisionRef> laneDecisions(int count)
{
    QList<DecisionRef> decisions;
    for (int i = 0; i < count; ++i)
        decisions.append(laneDecision(i));
    return decisions;
}

HomeWidget laneCard(const QJsonArray& previewItems)
{
    HomeWidget card;
    card.id = QStringLiteral("inbox_queue");
    card.metadata = QJsonObject { { "previewItems", previewItems } };
    return card;
}

DecisionGroupRef laneGroup(const char* json)
{
    return DecisionGroupRef::tryParse(QJsonDocument::fromJson(json).object()).value_or(DecisionGroupRef {});
}

} // namespace

// The decisions lane of a card: how it is cut, the wording around it, and the card row a decision is
// tied to; with the group record it words.
class DecisionsLaneTest : public QObject {
    Q_OBJECT
private slots:
    void cutting_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("rest");
        QTest::newRow("one of one") << 1 << 1 << 0 << 0;
        QTest::newRow("six of six") << 6 << 6 << 4 << 1;
        QTest::newRow("six of twenty") << 6 << 20 << 4 << 15;
        QTest::newRow("three of twelve") << 3 << 12 << 2 << 9;
        QTest::newRow("seven, total from the list") << 7 << 7 << 4 << 2;
        QTest::newRow("total below the shown") << 3 << 1 << 2 << 0;
        QTest::newRow("none listed, five waiting") << 0 << 5 << 0 << 0;
    }
    void cutting()
    {
        QFETCH(int, listed);
        QFETCH(int, total);
        QFETCH(int, next);
        QFETCH(int, rest);
        const DecisionsLane lane = DecisionsLane::cut(laneDecisions(listed), total);
        QCOMPARE(lane.isEmpty(), listed == 0);
        if (listed > 0)
            QCOMPARE(lane.first->pendingActionId, QStringLiteral("pa-0"));
        QCOMPARE(lane.next.size(), next);
        if (next > 0)
            QCOMPARE(lane.next.first().pendingActionId, QStringLiteral("pa-1"));
        QCOMPARE(lane.rest, rest);
    }

    // The lane read from a card's metadata: six listed with twenty waiting; the total falls back to the
    // list; no decisions give the shared empty lane whatever the total says.
    void cuttingACard_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<QJsonValue>("total");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("rest");
        QTest::newRow("six of twenty") << 6 << QJsonValue(20) << 4 << 15;
        QTest::newRow("seven, no total") << 7 << QJsonValue(QJsonValue::Undefined) << 4 << 2;
        QTest::newRow("none listed, five waiting") << 0 << QJsonValue(5) << 0 << 0;
    }
    void cuttingACard()
    {
        QFETCH(int, listed);
        QFETCH(QJsonValue, total);
        QFETCH(int, next);
        QFETCH(int, rest);
        QJsonArray decisions;
        for (int i = 0; i < listed; ++i)
            decisions.append(QJsonObject { { "pendingActionId", QStringLiteral("pa-%1").arg(i) }, { "label", QStringLiteral("D %1").arg(i) } });
        decisions.append(QJsonObject { { "label", "no id, dropped" } });
        HomeWidget card = laneCard({});
        card.metadata->insert(QStringLiteral("decisions"), decisions);
        if (!total.isUndefined())
            card.metadata->insert(QStringLiteral("decisionsTotal"), total);
        const DecisionsLane lane = DecisionsLane::of(card);
        QCOMPARE(lane.next.size(), next);
        QCOMPARE(lane.rest, rest);
        QCOMPARE(lane.isEmpty(), listed == 0);
    }

    void foldLines_data()
    {
        QTest::addColumn<QStringList>("abouts"); // first, then the folded ones; "-" for none
        QTest::addColumn<QString>("label");      // "<none>": the label function answers none
        QTest::addColumn<QString>("line");
        QTest::newRow("all about one row") << QStringList { "i1", "i1", "i1", "i1" } << " Spring newsletter "
                                           << "3 more ready for Spring newsletter";
        QTest::newRow("one about another item") << QStringList { "i1", "i1", "i2" } << "Spring newsletter" << "2 more";
        QTest::newRow("first without about") << QStringList { "-", "i1", "i1" } << "Spring newsletter" << "2 more";
        QTest::newRow("folded without about") << QStringList { "i1", "i1", "-" } << "Spring newsletter" << "2 more";
        QTest::newRow("label none") << QStringList { "i1", "i1", "i1" } << "<none>" << "2 more";
        QTest::newRow("label blank") << QStringList { "i1", "i1", "i1" } << "   " << "2 more";
    }
    void foldLines()
    {
        QFETCH(QStringList, abouts);
        QFETCH(QString, label);
        QFETCH(QString, line);
        QList<DecisionRef> decisions;
        for (int i = 0; i < abouts.size(); ++i)
            decisions.append(laneDecision(i, abouts.at(i) == QLatin1String("-") ? std::nullopt : std::optional<QString>(abouts.at(i))));
        const DecisionsLane lane = DecisionsLane::cut(decisions, 40);
        std::optional<DecisionAbout> asked;
        const QString folded = lane.foldLine([&](const DecisionAbout& about) -> std::optional<QString> {
            asked = about;
            if (label == QLatin1String("<none>"))
                return std::nullopt;
            return label;
        });
        QCOMPARE(folded, line);
        if (asked)
            QCOMPARE(asked->second, QStringLiteral("i1"));
    }

    void countsAndSeeAll()
    {
        QCOMPARE(decisionsCountWords(1), QStringLiteral("1 ready"));
        QCOMPARE(decisionsCountWords(0), QStringLiteral("0 ready"));
        QCOMPARE(decisionsCountWords(3), QStringLiteral("3 ready"));
        QCOMPARE(DecisionsLane::seeAllLine(20), QStringLiteral("See all 20"));
    }

    void rowsAndSublines()
    {
        const HomeWidget card = laneCard(QJsonArray {
            QJsonObject { { "id", "row-a" }, { "title", "Unrelated" } },
            QJsonObject { { "id", "row-b" }, { "title", "  Spring newsletter  " }, { "item", QJsonObject { { "kind", "doc" }, { "id", "doc-9" } } } },
            QJsonObject { { "id", "doc-9" }, { "title", "Later row with the same id" } },
        });
        QCOMPARE(rowTitleOn(card, { "n", "doc-9" }), std::optional<QString>(QStringLiteral("  Spring newsletter  ")));
        QCOMPARE(rowTitleOn(card, { "n", "row-a" }), std::optional<QString>(QStringLiteral("Unrelated")));
        QVERIFY(!rowOn(card, { "n", "missing" }));

        DecisionRef decision = laneDecision(1);
        QCOMPARE(decisionSubline(decision, card), QString());
        decision.about = std::make_pair(QStringLiteral("n"), QStringLiteral("doc-9"));
        QCOMPARE(decisionSubline(decision, card), QStringLiteral("Spring newsletter"));
        decision.at = QDateTime::currentDateTimeUtc();
        decision.allDay = false;
        QVERIFY(decisionSubline(decision, card).startsWith(QStringLiteral("Spring newsletter · ")));
    }

    void teasers_data()
    {
        QTest::addColumn<QStringList>("stats"); // "value|label"
        QTest::addColumn<QString>("teaser");    // "<none>" for none
        QTest::newRow("value before label") << QStringList { " 12 | new leads ", "3|calls" } << "12 new leads · 3 calls";
        QTest::newRow("empty values skipped") << QStringList { " None |a", "—|b", "-|c", "0|d", "|e", "0.0|f" } << "0.0 f";
        QTest::newRow("blank label skipped") << QStringList { "4|  " } << "<none>";
        QTest::newRow("nothing") << QStringList {} << "<none>";
    }
    void teasers()
    {
        QFETCH(QStringList, stats);
        QFETCH(QString, teaser);
        QList<HomeWidgetStat> list;
        for (const QString& stat : stats) {
            HomeWidgetStat entry;
            entry.value = stat.section(QLatin1Char('|'), 0, 0);
            entry.label = stat.section(QLatin1Char('|'), 1);
            list.append(entry);
        }
        const std::optional<QString> line = statsTeaser(list);
        if (teaser == QLatin1String("<none>"))
            QVERIFY(!line);
        else
            QCOMPARE(line, std::optional<QString>(teaser));
    }

    void groupsAndTheirWords()
    {
        const DecisionGroupRef replies = laneGroup(R"({"key": "replies", "label": " Replies to send ", "count": 4, "itemIds": ["a", "b"],
            "approveAll": {"bulkToken": "tok en", "label": "Send all 4"}})");
        QCOMPARE(replies.label, QStringLiteral("Replies to send"));
        QCOMPARE(replies.count, 4);
        QCOMPARE(replies.route, QStringLiteral("/approvals"));
        QCOMPARE(replies.reviewRoute(), QStringLiteral("/approvals?token=tok+en&tokenLabel=Send+all+4"));

        const DecisionGroupRef single = laneGroup(R"({"label": "One", "count": 0, "itemIds": ["pa 1"], "route": "/x?y=1"})");
        QCOMPARE(single.count, 1);
        QCOMPARE(single.reviewRoute(), QStringLiteral("/x?y=1"));
        const DecisionGroupRef byId = laneGroup(R"({"label": "One", "itemIds": ["pa-1"]})");
        QCOMPARE(byId.route, QStringLiteral("/pending-action/pa-1"));
        QVERIFY(!DecisionGroupRef::tryParse(QJsonDocument::fromJson(R"({"label": "x", "itemIds": []})").object()));

        QCOMPARE(groupsTeaser({ replies }), QStringLiteral("Replies to send (4)"));
        QCOMPARE(groupsTeaser({ replies, single, byId }), QStringLiteral("Replies to send (4)  ·  +2 more"));
    }
};

QUENBY_TEST(DecisionsLaneTest)
#include "decisions_lane_test.moc"
