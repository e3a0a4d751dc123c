#include "test_registry.h"

#include "utils/connector_name.h"
#include "view_models/pending_action/review_request_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject requestRow(const char* payload, const char* type, const char* status = "PENDING")
{
    const QJsonObject body = QJsonDocument::fromJson(QByteArray(payload).replace('\'', '"')).object();
    return { { "id", "rv-2" }, { "status", status }, { "actionType", type }, { "payload", body } };
}

} // namespace

class ReviewRequestViewTest : public QObject {
    Q_OBJECT

private slots:
    void goalGroupsCountTicksAndWriteEveryRow()
    {
        const QJsonObject row = requestRow(
            "{'goalName': 'Grow', 'wireGroups': ["
            "{'key': 'g1', 'title': 'Leads', 'rows': [{'rowKey': 'a'}, {'rowKey': 'b', 'ticked': false}, {'rowKey': 'c'}]},"
            "{'groupKey': 'g2', 'rows': [{'rowKey': 'd', 'ticked': false}, {'rowKey': 'e', 'ticked': true}, 'junk']}, 5]}",
            "GOAL_DECISIONS_REVIEW");
        QList<DecisionGroupDto> groups = goalDecisionGroupsOf(row);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[1].key, QStringLiteral("g2"));
        GoalDecisionsView view = GoalDecisionsView::fromRow(row, groups);
        QVERIFY(!view.retiring);
        QCOMPARE(view.headerTitle, QStringLiteral("New decisions for your goal"));
        QCOMPARE(view.goalName, QStringLiteral("Grow"));
        QCOMPARE(view.approveLabel, QStringLiteral("Save 3 of 5"));
        QVERIFY(view.approveEnabled);

        const QJsonArray ticks = goalDecisionTicks(groups);
        QCOMPARE(QJsonDocument(ticks).toJson(QJsonDocument::Compact),
            QByteArray(R"([{"rowKey":"a","ticked":true},{"rowKey":"b","ticked":false},{"rowKey":"c","ticked":true},)"
                       R"({"rowKey":"d","ticked":false},{"rowKey":"e","ticked":true}])"));

        for (DecisionGroupDto& group : groups)
            for (DecisionRowDto& decision : group.rows)
                decision.ticked = false;
        view = GoalDecisionsView::fromRow(row, groups);
        QCOMPARE(view.approveLabel, QStringLiteral("Nothing ticked"));
        QVERIFY(!view.approveEnabled);

        const GoalDecisionsView bare = GoalDecisionsView::fromRow(requestRow("{'wireGroups': 'x'}", "GOAL_DECISIONS_REVIEW"), {});
        QCOMPARE(bare.goalName, QStringLiteral("Your goal"));
        QCOMPARE(bare.approveLabel, QStringLiteral("Nothing ticked"));
        QVERIFY(goalDecisionGroupsOf(requestRow("{'wireGroups': 'x'}", "GOAL_DECISIONS_REVIEW")).isEmpty());
    }

    void retiredGoalWording()
    {
        const GoalDecisionsView keeping = GoalDecisionsView::fromRow(requestRow(
            "{'kind': 'delete', 'reason': 'expired', 'decisions': [{'condition': 'When a lead goes cold', 'keepsRule': true, 'note': 'Also serves Retain'},"
            "{'condition': 'Weekly digest', 'note': 'hidden'}]}", "GOAL_DECISIONS_REVIEW"), {});
        QVERIFY(keeping.retiring);
        QCOMPARE(keeping.headerTitle, QStringLiteral("Decisions for a goal that ran out of time"));
        QCOMPARE(keeping.keeping, 1);
        QCOMPARE(keeping.approveLabel, QStringLiteral("Confirm"));
        QVERIFY(keeping.approveEnabled);
        QVERIFY(keeping.explanation.contains(QStringLiteral("stay on")));
        QCOMPARE(keeping.decisions.size(), 2);
        QCOMPARE(keeping.decisions[0].note, QStringLiteral("Also serves Retain"));
        QCOMPARE(keeping.decisions[1].note, QString());

        const GoalDecisionsView archive = GoalDecisionsView::fromRow(requestRow("{'kind': 'delete'}", "GOAL_DECISIONS_REVIEW"), {});
        QCOMPARE(archive.headerTitle, QStringLiteral("Decisions for a goal you removed"));
        QCOMPARE(archive.approveLabel, QStringLiteral("Archive them"));
        QCOMPARE(archive.explanation,
            QStringLiteral("These decisions were set up for this goal. Approve to archive them; decline to keep them running."));
    }

    void connectorRulesSentence_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("sentence");
        const QString none = QStringLiteral("I suggested decisions for Google Ads. Open them to choose which ones to turn on.");
        QTest::newRow("absent") << "{'provider': 'google_ads'}" << none;
        QTest::newRow("zero") << "{'provider': 'google_ads', 'ruleCount': 0}" << none;
        QTest::newRow("text") << "{'provider': 'google_ads', 'ruleCount': '3'}" << none;
        QTest::newRow("one") << "{'provider': 'google_ads', 'ruleCount': 1}"
                             << "I suggested 1 decision for Google Ads. Open them to choose which ones to turn on.";
        QTest::newRow("fraction") << "{'provider': 'google_ads', 'ruleCount': 2.9}"
                                  << "I suggested 2 decisions for Google Ads. Open them to choose which ones to turn on.";
        QTest::newRow("no provider") << "{'ruleCount': 4}"
                                     << "I suggested 4 decisions for Connected account. Open them to choose which ones to turn on.";
    }
    void connectorRulesSentence()
    {
        QFETCH(QString, payload);
        QFETCH(QString, sentence);
        QCOMPARE(ConnectorRulesView::fromRow(requestRow(payload.toUtf8().constData(), "CONNECTOR_RULES_REVIEW")).sentence, sentence);
    }

    void connectorNames()
    {
        QCOMPARE(prettyConnectorName(""), QStringLiteral("Connected account"));
        QCOMPARE(prettyConnectorName(" GCP "), QStringLiteral("Google Cloud"));
        QCOMPARE(prettyConnectorName("aws"), QStringLiteral("AWS"));
        QCOMPARE(prettyConnectorName("meta__BUSINESS-suite"), QStringLiteral("Meta Business Suite"));
        QCOMPARE(ConnectorRulesView::fromRow(requestRow("{'connectionId': 42}", "CONNECTOR_RULES_REVIEW")).connectionId, QStringLiteral("42"));
    }

    void deepDiveDefaults()
    {
        const DeepDiveView bare = DeepDiveView::fromRow(requestRow("{'body': '', 'context': ''}", "DEEP_DIVE_REQUEST"));
        QCOMPARE(bare.title, QStringLiteral("Worth a deeper look?"));
        QVERIFY(bare.body.startsWith(QStringLiteral("This looks worth digging into.")));
        QVERIFY(bare.context.isEmpty());
        const DeepDiveView given = DeepDiveView::fromRow(requestRow("{'title': 'Supplier mails', 'body': 'Take these?', 'context': 'Three this week'}", "DEEP_DIVE_REQUEST"));
        QCOMPARE(given.title, QStringLiteral("Supplier mails"));
        QCOMPARE(given.body, QStringLiteral("Take these?"));
        QCOMPARE(given.context, QStringLiteral("Three this week"));
    }

    void memoryConflictClosingLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("line");
        QTest::newRow("lower-case pending") << "pending" << "{}" << false << "This question is no longer open.";
        QTest::newRow("open") << "PENDING" << "{}" << true << "This question is no longer open.";
        QTest::newRow("older") << "RESOLVED" << "{'answer': 'older'}" << false << "I went with the earlier one.";
        QTest::newRow("newer") << "RESOLVED" << "{'answer': 'newer'}" << false << "I went with the newer one.";
        QTest::newRow("both") << "RESOLVED" << "{'answer': 'both'}" << false << "I kept both.";
        QTest::newRow("changed wins") << "RESOLVED" << "{'answer': 'newer', 'changed': true}" << false
                                      << "Those notes changed since I asked, so I left them as they are.";
        QTest::newRow("no answer") << "RESOLVED" << "{}" << false << "This is sorted.";
        QTest::newRow("expired") << "EXPIRED" << "{'answer': 'both'}" << false << "This question has expired.";
    }
    void memoryConflictClosingLines()
    {
        QFETCH(QString, status);
        QFETCH(QString, payload);
        QFETCH(bool, pending);
        QFETCH(QString, line);
        const MemoryConflictView view = MemoryConflictView::fromRow(
            requestRow(payload.toUtf8().constData(), "MEMORY_CONFLICT", status.toUtf8().constData()));
        QCOMPARE(view.pending, pending);
        QCOMPARE(view.closingLine, line);
        QCOMPARE(view.title, QStringLiteral("Which is right?"));
    }
};

QUENBY_TEST(ReviewRequestViewTest)
#include "review_request_view_test.moc"
