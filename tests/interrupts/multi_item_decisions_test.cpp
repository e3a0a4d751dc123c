// The decisions of a multi-item interrupt without widgets: when the answer may be sent, what it holds
// (defaults, rework notes, edits of approved items), blanket decisions, shared ids and the banner total.
#include "test_registry.h"

#include "utils/json_writer.h"
#include "view_models/interrupts/multi_item_decisions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject multiItemTestItem(const QString& id, const QJsonObject& extra = {})
{
    QJsonObject item { { "id", id }, { "summary", "Item " + id } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

// An item with one editable time at 09:00 UTC on 2 March.
QJsonObject multiItemTestTimed(const QString& id, const QString& defaultAction = {})
{
    QJsonObject extra { { "editableFields", QJsonArray { QJsonObject { { "key", "sendAt" }, { "at", "2026-03-02T09:00:00Z" } } } } };
    if (!defaultAction.isEmpty())
        extra.insert("defaultAction", defaultAction);
    return multiItemTestItem(id, extra);
}

QByteArray multiItemTestAnswer(const MultiItemDecisions& decisions)
{
    return MultiItemDecisionsEventV1(QStringLiteral("int-1"), decisions.answer()).toJson().toJson();
}

} // namespace

class MultiItemDecisionsTest : public QObject {
    Q_OBJECT
private slots:
    void headingCountsItems_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::newRow("one item") << 1 << QStringLiteral("APPROVAL NEEDED  ·  1 ITEM");
        QTest::newRow("two items") << 2 << QStringLiteral("APPROVAL NEEDED  ·  2 ITEMS");
    }
    void headingCountsItems()
    {
        QFETCH(int, count);
        QFETCH(QString, heading);
        QCOMPARE(MultiItemDecisions::heading(count), heading);
    }

    void submitWaitsForEveryItemAndSendsDefaultsAsTheyCame()
    {
        MultiItemDecisions decisions({ multiItemTestItem("a", { { "defaultAction", "approve" } }), multiItemTestItem("b"),
                                       multiItemTestItem("c", { { "defaultAction", "snooze" } }) });
        QVERIFY(!decisions.allDecided());
        QVERIFY(!decisions.canSubmit());

        decisions.setDecision("b", "reject");
        QVERIFY(decisions.canSubmit());
        // An unknown default counts as a decision and goes out unchanged, without note or edits.
        QCOMPARE(multiItemTestAnswer(decisions),
                 QByteArray(R"({"kind":"multi-item-decisions-v1","proposalId":"int-1","decisions":{"a":{"decision":"approve"},)"
                            R"("b":{"decision":"reject"},"c":{"decision":"snooze"}}})"));
    }

    void reworkSendsTheTrimmedNoteOnly()
    {
        MultiItemDecisions decisions({ multiItemTestItem("a"), multiItemTestItem("b") });
        decisions.setFeedback("a", "  shorter please \n");
        decisions.setFeedback("b", "   ");
        decisions.setBlanket("rework");
        QCOMPARE(multiItemTestAnswer(decisions),
                 QByteArray(R"({"kind":"multi-item-decisions-v1","proposalId":"int-1","decisions":{"a":{"decision":"rework","feedback":"shorter please"},)"
                            R"("b":{"decision":"rework"}}})"));
        // The note survives a trip away from rework and back.
        decisions.setDecision("a", "approve");
        decisions.setDecision("a", "rework");
        QCOMPARE(decisions.feedback("a"), QStringLiteral("  shorter please \n"));
    }

    void invalidTimeBlocksUntilCorrectedOrDeclined()
    {
        MultiItemDecisions decisions({ multiItemTestTimed("a", "approve") });
        QVERIFY(decisions.canSubmit());
        decisions.setEdit("a", "sendAt", std::nullopt);
        QVERIFY(decisions.allDecided());
        QVERIFY(!decisions.canSubmit());

        decisions.setDecision("a", "reject");
        QVERIFY(decisions.canSubmit());
        decisions.setDecision("a", "approve");
        QVERIFY(decisions.edits("a").isEmpty()); // declining dropped the edit
        QVERIFY(decisions.canSubmit());
    }

    void approvedEditsCarryOnlyRealChanges_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("same instant in another offset") << QStringLiteral("2026-03-02T10:00:00+01:00") << QByteArray(R"({"decision":"approve"})");
        QTest::newRow("moved an hour") << QStringLiteral("2026-03-02T10:00:00Z")
                                       << QByteArray(R"({"decision":"approve","edits":{"sendAt":"2026-03-02T10:00:00Z"}})");
    }
    void approvedEditsCarryOnlyRealChanges()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, entry);
        MultiItemDecisions decisions({ multiItemTestTimed("a", "approve") });
        decisions.setEdit("a", "sendAt", typed);
        QCOMPARE(multiItemTestAnswer(decisions),
                 QByteArray(R"({"kind":"multi-item-decisions-v1","proposalId":"int-1","decisions":{"a":)") + entry + "}}");
    }

    void blanketDeclineDropsEditsAndBlanketApproveKeepsThem()
    {
        MultiItemDecisions decisions({ multiItemTestTimed("a"), multiItemTestTimed("b") });
        decisions.setEdit("a", "sendAt", QStringLiteral("2026-03-03T09:00:00Z"));
        decisions.setBlanket("approve");
        QCOMPARE(decisions.editsFor("a")->value("sendAt"), QStringLiteral("2026-03-03T09:00:00Z"));
        decisions.setBlanket("reject");
        QVERIFY(decisions.edits("a").isEmpty());
        QCOMPARE(decisions.decision("b"), std::optional<QString>(QStringLiteral("reject")));
    }

    void itemsSharingAnIdShareOneDecision()
    {
        MultiItemDecisions decisions({ multiItemTestItem("x", { { "defaultAction", "reject" } }), multiItemTestItem("y"),
                                       multiItemTestItem("x", { { "defaultAction", "approve" } }) });
        QCOMPARE(decisions.entries().size(), 3);
        QCOMPARE(decisions.ids(), QStringList({ "x", "y" }));
        QCOMPARE(decisions.decision("x"), std::optional<QString>(QStringLiteral("approve"))); // the later default wins
        decisions.setDecision("y", "approve");
        QCOMPARE(multiItemTestAnswer(decisions),
                 QByteArray(R"({"kind":"multi-item-decisions-v1","proposalId":"int-1","decisions":{"x":{"decision":"approve"},"y":{"decision":"approve"}}})"));
    }

    void cardFieldsAreEditedInsteadOfTimes()
    {
        const QJsonObject card { { "version", 1 }, { "headline", "Post to the page" }, { "action", QJsonObject { { "label", "Publish" } } },
                                 { "fields", QJsonArray { QJsonObject { { "key", "body" }, { "kind", "text" }, { "value", "Hello" } } } } };
        QJsonObject item = multiItemTestTimed("a", "approve");
        item.insert("card", card);
        const MultiItemEditables editables = MultiItemEditables::of(item);
        QVERIFY(editables.hasCard);
        QCOMPARE(editables.actionTag, std::optional<QString>(QStringLiteral("Publish")));
        QCOMPARE(editables.fields.size(), 1);
        QCOMPARE(editables.fields.first().key, QStringLiteral("body"));

        // A card whose version is the text "1" does not read: the times are edited instead.
        QJsonObject textVersion = card;
        textVersion.insert("version", "1");
        item.insert("card", textVersion);
        QVERIFY(!MultiItemEditables::of(item).hasCard);
        QCOMPARE(MultiItemEditables::of(item).fields.first().label, QStringLiteral("When"));
    }

    void bannerTotalCountsActions_data()
    {
        QTest::addColumn<QJsonValue>("payload");
        QTest::addColumn<int>("total");
        QTest::newRow("whole count") << QJsonValue(QJsonObject { { "count", 12 } }) << 12;
        QTest::newRow("fractional count") << QJsonValue(QJsonObject { { "count", 2.9 } }) << 2;
        QTest::newRow("posts without count") << QJsonValue(QJsonObject { { "posts", QJsonArray { 1, QJsonObject {}, "x" } } }) << 3;
        QTest::newRow("neither count nor posts") << QJsonValue(QJsonObject { { "csvUrl", "https://x/r.csv" } }) << 1;
        QTest::newRow("payload that is no map") << QJsonValue(QStringLiteral("text")) << 1;
    }
    void bannerTotalCountsActions()
    {
        QFETCH(QJsonValue, payload);
        QFETCH(int, total);
        MultiItemDecisions decisions({ multiItemTestItem("a", { { "payload", payload } }) });
        QCOMPARE(decisions.totalActions(), total);
    }

    void itemsReadLeniently()
    {
        const MultiItemEntry bare = MultiItemEntry::fromJson({});
        QCOMPARE(bare.id, QString());
        QCOMPARE(bare.summary, QStringLiteral("(no summary)"));
        QVERIFY(!bare.hasPayload());
        const MultiItemEntry posts = MultiItemEntry::fromJson(
            { { "payload", QJsonObject { { "posts", QJsonArray { "skip", QJsonObject { { "name", "Ann" }, { "text", 5 } } } } } } });
        QCOMPARE(posts.posts.size(), 1);
        QCOMPARE(posts.posts.first().text, QStringLiteral("5"));
        QCOMPARE(posts.posts.first().handle, QString());
        QCOMPARE(MultiItemEntry::fromJson({ { "payload", QJsonObject { { "a", QJsonObject { { "b", 1 } } } } } }).payloadJson(),
                 QStringLiteral("{\n  \"a\": {\n    \"b\": 1\n  }\n}"));
    }
};

QUENBY_TEST(MultiItemDecisionsTest)
#include "multi_item_decisions_test.moc"
