#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "widgets/decisions/rule_autonomy_controls.h"

#include <QLabel>
#include <QTest>

namespace {

QString autonomyText(QWidget* root, const char* name)
{
    auto* label = root->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

} // namespace

// "Ask me before acting": its sub-line, its lock, what a turn of the switch and a chip report.
class RuleAutonomyControlsTest : public QObject {
    Q_OBJECT
private slots:
    void subLines_data();
    void subLines();
    void switchReportsAndLocks();
    void barChips();
};

void RuleAutonomyControlsTest::subLines_data()
{
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<bool>("needsSteps");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("reachesOut");
    QTest::addColumn<QString>("line");
    QTest::newRow("reading wins") << true << true << true << "r" << false << "Orlo is reading this…";
    QTest::newRow("needs steps") << true << false << true << "r" << false << "Pick the steps first";
    QTest::newRow("reason line") << false << false << false << "Because." << false << "Because.";
    QTest::newRow("asks") << true << false << false << "" << true << "You approve each one before it happens.";
    QTest::newRow("alone, reaches out") << false << false << false << "" << true
                                        << "This reaches other people without you seeing it first.";
    QTest::newRow("alone, own records") << false << false << false << "" << false << "Only changes your own records.";
}

void RuleAutonomyControlsTest::subLines()
{
    QFETCH(bool, asks);
    QFETCH(bool, reading);
    QFETCH(bool, needsSteps);
    QFETCH(QString, reason);
    QFETCH(bool, reachesOut);
    QFETCH(QString, line);
    RuleAutonomyControlsParams params { .asks = asks, .reading = reading, .needsSteps = needsSteps, .reachesOut = reachesOut };
    if (!reason.isEmpty())
        params.reasonLine = reason;
    RuleAutonomyControls controls(params);
    QCOMPARE(autonomyText(&controls, "autonomySubLine"), line);
    // The confidence chips show only for an unlocked action that runs alone without a reason line.
    const bool chips = !asks && reason.isEmpty() && !reading && !needsSteps;
    QCOMPARE(controls.findChild<ElegantChoiceChipsView*>(QStringLiteral("autonomyBars")) != nullptr, chips);
}

void RuleAutonomyControlsTest::switchReportsAndLocks()
{
    QList<QPair<bool, std::optional<int>>> reports;
    RuleAutonomyControlsParams params { .asks = false, .bar = 80,
                                        .onChanged = [&](bool asks, std::optional<int> bar) { reports.append({ asks, bar }); } };
    RuleAutonomyControls controls(params);
    QVERIFY(testing_kit::showAt(&controls, QSize(480, 300)));
    testing_kit::click(controls.autonomySwitch());
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.last().first, true);
    QCOMPARE(reports.last().second, std::nullopt);

    params.asks = true;
    controls.setParams(params);
    testing_kit::click(controls.autonomySwitch());
    QCOMPARE(reports.last(), qMakePair(false, std::optional<int>(80)));

    params.needsSteps = true;
    controls.setParams(params);
    QVERIFY(!controls.autonomySwitch()->params().enabled);
    QCOMPARE(controls.switchTooltip(), QStringLiteral("Pick the steps first — then it can run on its own"));
    testing_kit::click(controls.autonomySwitch());
    QCOMPARE(reports.size(), 2);

    params.needsSteps = false;
    params.error = QStringLiteral("Only the owner can change this.");
    controls.setParams(params);
    QCOMPARE(autonomyText(&controls, "autonomyError"), QStringLiteral("Only the owner can change this."));
    QVERIFY(controls.switchTooltip().isEmpty());
}

void RuleAutonomyControlsTest::barChips()
{
    std::optional<int> picked;
    RuleAutonomyControlsParams params { .asks = false, .bar = 75, .onChanged = [&](bool asks, std::optional<int> bar) {
        QVERIFY(!asks);
        picked = bar;
    } };
    RuleAutonomyControls controls(params);
    auto* chips = controls.findChild<ElegantChoiceChips<int>*>(QStringLiteral("autonomyBars"));
    QVERIFY(chips);
    QStringList labels;
    for (const auto& option : chips->params().options)
        labels.append(option.label);
    QCOMPARE(labels, QStringList({ "60%", "75%", "80%", "90%", "95%" }));
    QCOMPARE(chips->params().value, std::optional<int>(75));
    QVERIFY(autonomyText(&controls, "autonomyUsualBar").isEmpty());
    chips->pick(4);
    QCOMPARE(picked, std::optional<int>(95));

    params.bar = std::nullopt;
    params.enabled = false;
    controls.setParams(params);
    chips = controls.findChild<ElegantChoiceChips<int>*>(QStringLiteral("autonomyBars"));
    QCOMPARE(chips->opacity(), 0.5);
    QCOMPARE(autonomyText(&controls, "autonomyUsualBar"), QStringLiteral("Orlo uses its usual bar until you pick one."));
}

QUENBY_TEST(RuleAutonomyControlsTest)

#include "rule_autonomy_controls_test.moc"
