#include "decision_edit_data.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/buttons/elegant_row_action.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "widgets/decisions/how_orlo_reads_this.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QLabel>
#include <QTest>

using decision_edit_data::action;
using decision_edit_data::keys;

namespace {

QString readsText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

ElegantChoiceChips<QString>* readsGroup(QWidget* root, const QString& word)
{
    for (auto* chips : root->findChildren<ElegantChoiceChips<QString>*>(QStringLiteral("readsGroupChips"))) {
        if (chips->property("groupWord").toString() == word)
            return chips;
    }
    return nullptr;
}

int readsOptionIndex(ElegantChoiceChips<QString>* chips, const QString& value)
{
    for (qsizetype i = 0; i < chips->params().options.size(); ++i) {
        if (chips->params().options[i].value == value)
            return int(i);
    }
    return -1;
}

} // namespace

// The "How Orlo reads this" block: its three states, what each control reports, and the busy lock.
class HowOrloReadsThisTest : public QObject {
    Q_OBJECT
private slots:
    void needsStepsForManagerAndViewer();
    void readingShowsNoCatalogue();
    void catalogueChipsReportWholeList();
    void cardTellRowAndNoSteps();
    void missingStepsAndRemove();
    void busyLocksEditsButNotTheToggle();
    void onlyTellsShowsNoControls();
    void autonomyInputs();
};

void HowOrloReadsThisTest::needsStepsForManagerAndViewer()
{
    HowOrloReadsThis manager({ .action = action(R"({"id":"a1","prose":"Reply to it"})"), .canManage = true });
    QVERIFY(manager.needsSteps());
    QVERIFY(manager.findChild<QWidget*>(QStringLiteral("readsNeedsSteps")));
    QVERIFY(manager.findChild<QWidget*>(QStringLiteral("readsCatalogue")));
    QVERIFY(!manager.findChild<QWidget*>(QStringLiteral("readsAddToggle")));
    QCOMPARE(readsText(&manager, "readsNeedsStepsBody"),
             QStringLiteral("Pick what it should do from the steps below. Until you do, it asks you before anything happens."));
    QVERIFY(manager.autonomyControls()->params().needsSteps);

    HowOrloReadsThis viewer({ .action = action(R"({"id":"a1","prose":"Reply to it"})"), .canManage = false });
    QVERIFY(!viewer.findChild<QWidget*>(QStringLiteral("readsCatalogue")));
    QVERIFY(!viewer.findChild<QWidget*>(QStringLiteral("readsAddToggle")));
    QCOMPARE(readsText(&viewer, "readsNeedsStepsBody"), QStringLiteral("Until someone picks them, it asks before anything happens."));
    QVERIFY(!viewer.autonomyControls()->params().needsSteps);

    // Once the first steps are picked the catalogue stays open.
    HowOrloReadsThisParams picked = manager.params();
    picked.action = action(R"({"id":"a1","prose":"Reply to it","pairs":[{"verb":"reply","thing":"item"}]})");
    manager.setParams(picked);
    QVERIFY(!manager.needsSteps());
    QVERIFY(manager.isAdding());
    QVERIFY(manager.findChild<QWidget*>(QStringLiteral("readsCatalogue")));
}

void HowOrloReadsThisTest::readingShowsNoCatalogue()
{
    HowOrloReadsThis block({ .action = action(R"({"id":"a1","prose":"Reply to it","pairsPending":true,"pairs":[]})"),
                             .canManage = true, .reading = true });
    QVERIFY(!block.needsSteps());
    QVERIFY(block.findChild<QWidget*>(QStringLiteral("readsReading")));
    QCOMPARE(readsText(&block, "readsSource"), QStringLiteral("Orlo is reading your sentence and picking its steps."));
    QVERIFY(!block.findChild<QWidget*>(QStringLiteral("readsCatalogue")));
    QVERIFY(block.autonomyControls()->params().reading);
}

void HowOrloReadsThisTest::catalogueChipsReportWholeList()
{
    QList<QList<RuleActionStep>> sent;
    HowOrloReadsThis block({ .action = action(R"({"id":"a1","prose":"x","pairsSource":"operator",
        "pairs":[{"verb":"notify","thing":"operator","input":{"when":"now"}},{"verb":"archive","thing":"item"}]})"),
                             .canManage = true, .onSteps = [&](const QList<RuleActionStep>& steps) { sent.append(steps); } });
    QCOMPARE(readsText(&block, "readsSource"), QStringLiteral("You adjusted how Orlo reads this."));
    QVERIFY(!block.isAdding());
    QVERIFY(testing_kit::showAt(&block, QSize(560, 1400)));
    QVERIFY(testing_kit::clickChild(&block, QStringLiteral("readsAddToggle")));
    QVERIFY(block.isAdding());
    auto* reach = readsGroup(&block, QStringLiteral("reach"));
    QVERIFY(reach);
    QVERIFY(reach->params().values->contains(QStringLiteral("notify:operator:now")));
    reach->pick(readsOptionIndex(reach, QStringLiteral("notify:operator:list")));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(keys(sent.last()), QStringList({ "archive:item", "notify:operator:list" }));
}

void HowOrloReadsThisTest::cardTellRowAndNoSteps()
{
    QList<QList<RuleActionStep>> sent;
    HowOrloReadsThis block({ .action = action(R"({"id":"a1","prose":"x","kind":"card",
        "pairs":[{"verb":"notify","thing":"operator","input":{"when":"list"}}]})"),
                             .canManage = true, .onSteps = [&](const QList<RuleActionStep>& steps) { sent.append(steps); } });
    QCOMPARE(readsText(&block, "readsNoSteps"), QStringLiteral("No steps — Orlo will just list matching items for you."));
    QCOMPARE(readsText(&block, "readsTellExplanation"), QStringLiteral("The card itself reaches you — once, the way you pick here."));
    auto* tell = block.findChild<ElegantChoiceChips<QString>*>(QStringLiteral("readsTellChips"));
    QVERIFY(tell);
    QCOMPARE(tell->params().options.size(), 2);
    QCOMPARE(tell->params().options[0].label, QStringLiteral("Push me"));
    QCOMPARE(tell->params().value, std::optional<QString>(tell->params().options[1].value));
    tell->pick(0);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(keys(sent.last()), QStringList({ "notify:operator:now" }));
}

void HowOrloReadsThisTest::missingStepsAndRemove()
{
    QList<QList<RuleActionStep>> sent;
    HowOrloReadsThis block({ .action = action(R"({"id":"a1","prose":"x",
        "pairs":[{"verb":"archive","thing":"item"},{"verb":"send","thing":"email"}],
        "missingPrerequisites":[{"pair":"look-into:contact","for":"send:email"},{"pair":"look-into:contact","for":"nope:"}]})"),
                             .canManage = true, .onSteps = [&](const QList<RuleActionStep>& steps) { sent.append(steps); } });
    const auto lines = block.findChildren<QLabel*>(QStringLiteral("readsMissingText"));
    QCOMPARE(lines.size(), 2);
    const QString needed = RuleActionStep::fromKey(QStringLiteral("look-into:contact"))->label();
    const QString serves = RuleActionStep::fromKey(QStringLiteral("send:email"))->label();
    QCOMPARE(lines[0]->text(), QStringLiteral("'") + serves + QStringLiteral("' needs '") + needed + QStringLiteral("' first."));
    QCOMPARE(lines[1]->text(), QStringLiteral("A step here needs '") + needed + QStringLiteral("' first."));
    QVERIFY(testing_kit::showAt(&block, QSize(560, 900)));
    testing_kit::click(block.findChildren<ElegantRowAction*>(QStringLiteral("readsAddMissing")).first());
    QCOMPARE(keys(sent.last()), QStringList({ "archive:item", "look-into:contact", "send:email" }));

    auto* remove = block.findChildren<ElegantIconButton*>(QStringLiteral("readsRemoveStep")).first();
    QCOMPARE(remove->params().tooltip, QStringLiteral("Remove step: ") + RuleActionStep::fromKey("archive:item")->label());
    testing_kit::click(remove);
    QCOMPARE(keys(sent.last()), QStringList({ "send:email" }));
}

void HowOrloReadsThisTest::busyLocksEditsButNotTheToggle()
{
    int reports = 0;
    HowOrloReadsThis block({ .action = action(R"({"id":"a1","prose":"x","kind":"quiet",
        "pairs":[{"verb":"archive","thing":"item"}],"missingPrerequisites":[{"pair":"look-into:contact","for":"archive:item"}]})"),
                             .canManage = true, .onSteps = [&](const QList<RuleActionStep>&) { ++reports; }, .busy = true });
    QVERIFY(testing_kit::showAt(&block, QSize(560, 1200)));
    QVERIFY(testing_kit::clickChild(&block, QStringLiteral("readsAddToggle")));
    QVERIFY(block.isAdding());
    for (auto* chips : block.findChildren<ElegantChoiceChipsView*>())
        QVERIFY(chips->opacity() < 1.0);
    for (auto* remove : block.findChildren<ElegantIconButton*>(QStringLiteral("readsRemoveStep")))
        QVERIFY(!remove->isEnabledButton());
    for (auto* add : block.findChildren<ElegantRowAction*>(QStringLiteral("readsAddMissing")))
        QVERIFY(!add->isEnabledAction());
    QVERIFY(!block.autonomyControls()->params().enabled);
    QVERIFY(testing_kit::drainEvents());
    QVERIFY(testing_kit::clickChild(&block, QStringLiteral("readsAddToggle")));
    QVERIFY(!block.isAdding());
    QCOMPARE(reports, 0);
}

void HowOrloReadsThisTest::onlyTellsShowsNoControls()
{
    HowOrloReadsThis notice({ .action = action(R"({"id":"a1","prose":"x","kind":"notice","onlyTellsOrIgnores":true,"pairs":[]})") });
    QCOMPARE(readsText(&notice, "readsNothingToApprove"), QStringLiteral("Nothing to approve."));
    QVERIFY(!notice.autonomyControls());
    HowOrloReadsThis ignores({ .action = action(R"({"id":"a1","prose":"x","onlyTellsOrIgnores":true,"pairs":[{"verb":"ignore","thing":"item"}]})") });
    QCOMPARE(readsText(&ignores, "readsNothingToApprove"), QStringLiteral("Ignores it — nothing to approve."));
    HowOrloReadsThis tells({ .action = action(R"({"id":"a1","prose":"x","kind":"quiet","onlyTellsOrIgnores":true,"pairs":[]})") });
    QCOMPARE(readsText(&tells, "readsNothingToApprove"), QStringLiteral("Only tells you — nothing to approve."));
}

void HowOrloReadsThisTest::autonomyInputs()
{
    HowOrloReadsThis voided({ .action = action(R"({"id":"a1","prose":"x","pairs":[{"verb":"send","thing":"email"}],
        "requiresApproval":false,"goAheadVoided":true,"autoSendMinConfidence":85})"), .canManage = true,
                              .refusal = QStringLiteral("Only the owner can change this.") });
    const RuleAutonomyControlsParams& p = voided.autonomyControls()->params();
    QVERIFY(p.asks);
    QVERIFY(p.reachesOut);
    QCOMPARE(p.bar, std::optional<int>(85));
    QCOMPARE(p.error, std::optional<QString>(QStringLiteral("Only the owner can change this.")));
    QCOMPARE(p.reasonLine, std::optional<QString>(QStringLiteral("Your go-ahead was for the old words. Turn this off again to confirm it.")));

    HowOrloReadsThis unset({ .action = action(R"({"id":"a1","prose":"x","pairs":[{"verb":"archive","thing":"item"}]})") });
    QVERIFY(unset.autonomyControls()->params().asks);
    QVERIFY(!unset.autonomyControls()->params().reachesOut);
}

QUENBY_TEST(HowOrloReadsThisTest)

#include "how_orlo_reads_this_test.moc"
