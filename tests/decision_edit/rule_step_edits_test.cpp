#include "decision_edit_data.h"
#include "test_registry.h"

#include "utils/rule_step_edits.h"

#include <QTest>

using decision_edit_data::action;
using decision_edit_data::keys;

// The step list rules behind "How Orlo reads this": group headings and order, chip changes, missing steps
// and the reason an action set to run alone still asks.
class RuleStepEditsTest : public QObject {
    Q_OBJECT
private slots:
    void groupWords_data();
    void groupWords();
    void groupsLeaveOutWhatTheTellRowStandsFor();
    void chipChanges_data();
    void chipChanges();
    void missingStepPlacement_data();
    void missingStepPlacement();
    void reasonLines_data();
    void reasonLines();
};

void RuleStepEditsTest::groupWords_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("heading");
    QTest::newRow("reach") << "reach" << "Reach out";
    QTest::newRow("make") << "make" << "Make or change";
    QTest::newRow("decide") << "decide" << "Decide";
    QTest::newRow("look") << "look" << "Look";
    QTest::newRow("setup") << "setup" << "Set up";
    QTest::newRow("empty is Other") << "" << "Other";
    QTest::newRow("unknown word capitalised") << "tidy" << "Tidy";
}

void RuleStepEditsTest::groupWords()
{
    QFETCH(QString, group);
    QFETCH(QString, heading);
    QCOMPARE(rule_step_edits::actionGroupWord(group), heading);
}

void RuleStepEditsTest::groupsLeaveOutWhatTheTellRowStandsFor()
{
    const auto hasKey = [](const QList<QPair<QString, QList<RuleActionStep>>>& groups, const QString& key) {
        for (const auto& group : groups) {
            for (const RuleActionStep& step : group.second) {
                if (step.key() == key)
                    return true;
            }
        }
        return false;
    };
    const auto plain = rule_step_edits::offeredGroups(action(R"({"prose":"x","pairs":[]})"));
    QVERIFY(!plain.isEmpty());
    QCOMPARE(plain.first().first, QStringLiteral("reach"));
    QCOMPARE(keys(plain.first().second).mid(0, 2), QStringList({ "notify:operator:now", "notify:operator:list" }));
    QVERIFY(hasKey(plain, "ignore:item"));
    for (const auto& group : plain)
        QVERIFY2(group.first != QLatin1String("setup"), "no offered verb is a set-up verb");

    const auto card = rule_step_edits::offeredGroups(action(R"({"prose":"x","pairs":[],"kind":"card"})"));
    QVERIFY(!hasKey(card, "notify:operator:now"));
    QVERIFY(!hasKey(card, "notify:operator:list"));
    QVERIFY(hasKey(card, "ignore:item"));

    const auto notice = rule_step_edits::offeredGroups(action(R"({"prose":"x","pairs":[],"kind":"notice"})"));
    QVERIFY(!hasKey(notice, "notify:operator:now"));
    QVERIFY(!hasKey(notice, "ignore:item"));
}

void RuleStepEditsTest::chipChanges_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected");
    const QStringList reach { "notify:operator:now", "notify:operator:list", "reply:item" };
    QTest::newRow("list chip replaces the held now step")
        << QStringList { "notify:operator:now", "archive:item" } << reach
        << QStringList { "notify:operator:now", "notify:operator:list" }
        << QStringList { "archive:item", "notify:operator:list" };
    QTest::newRow("new step goes last, others keep their place")
        << QStringList { "archive:item", "notify:operator:now" } << reach
        << QStringList { "notify:operator:now", "reply:item" }
        << QStringList { "archive:item", "notify:operator:now", "reply:item" };
    QTest::newRow("unchosen step of the group goes")
        << QStringList { "reply:item", "archive:item" } << reach << QStringList {}
        << QStringList { "archive:item" };
    QTest::newRow("steps outside the catalogue stay")
        << QStringList { "juggle:thing", "reply:item" } << reach << QStringList { "reply:item" }
        << QStringList { "juggle:thing", "reply:item" };
}

void RuleStepEditsTest::chipChanges()
{
    QFETCH(QStringList, current);
    QFETCH(QStringList, group);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);
    const auto stepsOf = [](const QStringList& list) {
        QList<RuleActionStep> out;
        for (const QString& key : list) {
            if (key.startsWith(QLatin1String("notify:operator:")))
                out.append(*RuleActionStep::fromJson(QJsonObject { { "verb", "notify" }, { "thing", "operator" },
                                                                   { "input", QJsonObject { { "when", key.section(':', 2) } } } }));
            else
                out.append(*RuleActionStep::fromKey(key));
        }
        return out;
    };
    const QSet<QString> chosenSet(chosen.begin(), chosen.end());
    QCOMPARE(keys(rule_step_edits::applyChipChange(stepsOf(current), stepsOf(group), chosenSet)), expected);
}

void RuleStepEditsTest::missingStepPlacement_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("served step absent: appended") << QStringList { "archive:item" }
                                                  << QStringList { "archive:item", "look-into:contact" };
    QTest::newRow("served step present: just before it") << QStringList { "archive:item", "send:email" }
                                                         << QStringList { "archive:item", "look-into:contact", "send:email" };
    QTest::newRow("older copy moved, not duplicated") << QStringList { "look-into:contact", "archive:item", "send:email" }
                                                      << QStringList { "archive:item", "look-into:contact", "send:email" };
}

void RuleStepEditsTest::missingStepPlacement()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QList<RuleActionStep> list;
    for (const QString& key : steps)
        list.append(*RuleActionStep::fromKey(key));
    const std::optional<MissingStep> missing = MissingStep::fromJson(QJsonObject { { "pair", "look-into:contact" }, { "for", "send:email" } });
    QVERIFY(missing);
    QCOMPARE(keys(rule_step_edits::insertMissingStep(*missing, list)), expected);
}

void RuleStepEditsTest::reasonLines_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("line");
    QTest::newRow("voided go-ahead")
        << R"({"prose":"x","pairs":[],"goAheadVoided":true,"requiresApproval":false})"
        << "Your go-ahead was for the old words. Turn this off again to confirm it.";
    QTest::newRow("always asks") << R"({"prose":"x","pairs":[],"requiresApproval":false,"asksBecause":"always_asks"})"
                                 << "This step always asks you first.";
    QTest::newRow("orlo added") << R"({"prose":"x","pairs":[],"requiresApproval":false,"asksBecause":"orlo_added"})"
                                << "Orlo added a step here, and that one asks you first.";
    QTest::newRow("no steps") << R"({"prose":"x","pairs":[],"requiresApproval":false,"asksBecause":"no_steps"})"
                              << "No steps yet — nothing here runs on its own.";
    QTest::newRow("no steps while steps pending: none")
        << R"({"prose":"x","requiresApproval":false,"asksBecause":"no_steps"})" << "";
    QTest::newRow("runs alone: none")
        << R"({"prose":"x","pairs":[],"requiresApproval":false,"runsAlone":true,"asksBecause":"always_asks"})" << "";
    QTest::newRow("asks by choice: none") << R"({"prose":"x","pairs":[],"requiresApproval":true,"asksBecause":"always_asks"})" << "";
    QTest::newRow("only tells: none")
        << R"({"prose":"x","pairs":[],"onlyTellsOrIgnores":true,"goAheadVoided":true})" << "";
}

void RuleStepEditsTest::reasonLines()
{
    QFETCH(QString, json);
    QFETCH(QString, line);
    const DecisionAction a = action(json.toUtf8().constData());
    QCOMPARE(rule_step_edits::autonomyReasonLine(&a).value_or(QString()), line);
    QCOMPARE(rule_step_edits::autonomyReasonLine(nullptr), std::nullopt);
}

QUENBY_TEST(RuleStepEditsTest)

#include "rule_step_edits_test.moc"
