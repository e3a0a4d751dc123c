// The goal proposal card: what it shows read-only and while editing, the summaries (numbers, units,
// horizon dates), chips applying at once, and the blueprint it composes from typed texts.
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/interrupts/entity_proposal_items.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/proposals/goal_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "utils/json_writer.h"

#include <QJsonArray>

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

QJsonObject goalTestWire()
{
    return QJsonObject { { "name", "  Grow weekly sales " }, { "anchorSubjectId", "self" }, { "metricName", "Sales" },
                         { "metricUnit", "orders" }, { "targetValue", 5000 }, { "derivation", QJsonObject { { "from", "talk" } } } };
}

QStringList goalTestTexts(const QWidget* root, const QString& name)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(name))
        if (label->isVisibleTo(root))
            texts.append(label->text());
    return texts;
}

QString goalFieldText(GoalProposalCard* card, const QString& key)
{
    QWidget* block = card->frame()->fieldBlock(key);
    if (!block)
        return QStringLiteral("<none>");
    QStringList texts = goalTestTexts(block, QStringLiteral("proposalReadOnlyValue"));
    texts += goalTestTexts(block, QStringLiteral("proposalReadOnlyMore"));
    return texts.join(QLatin1Char('|'));
}

ProposalChoiceChip* goalChip(GoalProposalCard* card, const QString& label)
{
    for (auto* chip : card->frame()->findChildren<ProposalChoiceChip*>())
        if (chip->label() == label)
            return chip;
    return nullptr;
}

} // namespace

class GoalProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void readOnlyShowsTheNameAsHeroAndTheSummaries()
    {
        GoalProposalCard card(GoalSpec::fromJson(goalTestWire()), std::nullopt, ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(560, 500)));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "metric", "target", "horizon" }));
        QCOMPARE(goalTestTexts(&card, "proposalHeading"), QStringList { "Here's what I drafted for you" });
        QCOMPARE(goalTestTexts(&card, "proposalHeroTitle"), QStringList { "Grow weekly sales" });
        QCOMPARE(goalFieldText(&card, "metric"), QStringLiteral("Sales|Higher is better"));
        QCOMPARE(goalFieldText(&card, "target"), QStringLiteral("5,000 orders"));
        QCOMPARE(goalFieldText(&card, "horizon"), QStringLiteral("Ongoing"));
    }

    void summaries_data()
    {
        QTest::addColumn<QJsonObject>("wire");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("target");
        QTest::newRow("no metric, no value") << QJsonObject { { "targetKind", "numeric" } } << QString() << QString();
        QTest::newRow("unit stands in, fraction ungrouped")
            << QJsonObject { { "metricUnit", " kg " }, { "metricDirection", "LOWER-IS-BETTER" }, { "targetValue", 12.5 } }
            << QStringLiteral("kg\nLower is better") << QStringLiteral("12.5 kg");
        QTest::newRow("qualitative") << QJsonObject { { "metricName", "Mood" }, { "targetKind", "qualitative" }, { "targetValue", 3 },
                                                      { "targetDescription", " Calm regulars " } }
                                     << QStringLiteral("Mood\nHigher is better") << QStringLiteral("Calm regulars");
    }
    void summaries()
    {
        QFETCH(QJsonObject, wire);
        QFETCH(QString, metric);
        QFETCH(QString, target);
        const GoalSpec blueprint = GoalSpec::fromJson(wire);
        QCOMPARE(GoalProposalCard::metricSummary(blueprint), metric);
        QCOMPARE(GoalProposalCard::targetSummary(blueprint), target);
    }

    void horizonSummaries_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("shown");
        const QDate today(2026, 6, 15);
        const QDateTime midnight(today, QTime(0, 0));
        const QDateTime end(QDate(2026, 12, 31), QTime(0, 0));
        QTest::newRow("three days ago") << QStringLiteral("window") << midnight.addDays(-3) << end << QStringLiteral("Today  \u2192  31 Dec 2026");
        QTest::newRow("later today") << QStringLiteral("window") << midnight.addSecs(20 * 3600) << end << QStringLiteral("Today  \u2192  31 Dec 2026");
        QTest::newRow("midnight eight days ago") << QStringLiteral("window") << midnight.addDays(-8) << end << QStringLiteral("7 Jun 2026  \u2192  31 Dec 2026");
        QTest::newRow("noon eight days ago") << QStringLiteral("window") << midnight.addDays(-8).addSecs(12 * 3600) << end << QStringLiteral("Today  \u2192  31 Dec 2026");
        QTest::newRow("tomorrow, no end") << QStringLiteral("window") << midnight.addDays(1) << QDateTime() << QStringLiteral("16 Jun 2026  \u2192  ?");
        QTest::newRow("no dates") << QStringLiteral("window") << QDateTime() << QDateTime() << QString();
        QTest::newRow("lifespan") << QStringLiteral("lifespan_of_anchor") << QDateTime() << QDateTime() << QStringLiteral("For this anchor's lifespan");
    }
    void horizonSummaries()
    {
        QFETCH(QString, kind);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, shown);
        GoalSpec blueprint;
        blueprint.horizonKind = goalHorizonKindFromWire(kind);
        if (start.isValid())
            blueprint.horizonStart = start;
        if (end.isValid())
            blueprint.horizonEnd = end;
        QCOMPARE(GoalProposalCard::horizonSummary(blueprint, QDate(2026, 6, 15)), shown);
    }

    void editorsStartFromTheSpec()
    {
        QCOMPARE(GoalProposalCard::targetValueText(168), QStringLiteral("168.0"));
        QCOMPARE(GoalProposalCard::targetValueText(12.5), QStringLiteral("12.5"));
        QCOMPARE(GoalProposalCard::targetValueText(std::nullopt), QString());
    }

    void anUpdateCarriesTheBadge()
    {
        QJsonObject wire = goalTestWire();
        wire.insert("updatesGoalId", "g-1");
        GoalProposalCard card(GoalSpec::fromJson(wire), std::nullopt, nullptr);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 500)));
        QCOMPARE(card.heading(), QStringLiteral("Here's the update I drafted"));
        QVERIFY(goalTestTexts(&card, {}).contains(QStringLiteral("I found this goal already \u2014 I'll update it in place.")));
        GoalProposalCard named(GoalSpec::fromJson(wire), QStringLiteral(" Sales goal "), nullptr);
        QVERIFY(goalTestTexts(&named, {}).contains(QStringLiteral("I found \"Sales goal\" already \u2014 I'll update it in place.")));
    }

    void editingKeepsTypedTextsAndChipsApplyAtOnce()
    {
        GoalProposalCard card(GoalSpec::fromJson(goalTestWire()), std::nullopt, nullptr);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 700)));
        card.toggleEditing();
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "name", "metric", "target", "horizon" }));
        QVERIFY(goalTestTexts(&card, "proposalHeroTitle").isEmpty());
        QVERIFY(card.findChild<QWidget*>("goalTargetValueField"));
        card.metricNameController()->setText(QStringLiteral("Orders"));

        ProposalChoiceChip* lower = goalChip(&card, QStringLiteral("lower is better"));
        QVERIFY(lower && !lower->isCurrent());
        testing_kit::click(lower);
        QCOMPARE(card.editedSpec().metricDirection, GoalMetricDirection::lowerIsBetter);
        QVERIFY(goalChip(&card, QStringLiteral("lower is better"))->isCurrent());
        testing_kit::click(goalChip(&card, QStringLiteral("Qualitative")));
        QVERIFY(card.findChild<QWidget*>("goalTargetDescField"));
        QCOMPARE(card.metricNameController()->text(), QStringLiteral("Orders"));

        card.toggleEditing();
        // The summary shows the chip choice but the proposed metric name until the answer is composed.
        QCOMPARE(goalFieldText(&card, "metric"), QStringLiteral("Sales|Lower is better"));
        QCOMPARE(card.composeEditedSpec().metricName, QStringLiteral("Orders"));
    }

    void composingReadsTheTypedTexts()
    {
        GoalProposalCard card(GoalSpec::fromJson(goalTestWire()), std::nullopt, nullptr);
        card.nameController()->setText(QStringLiteral("   "));
        card.metricUnitController()->setText(QString());
        card.targetValueController()->setText(QStringLiteral("1,200"));
        card.targetDescController()->setText(QStringLiteral("  Busy weekends "));
        const QJsonObject json = card.editedJson();
        QCOMPARE(json.value("name").toString(), QString());
        QCOMPARE(json.value("metricUnit").toString(), QStringLiteral("orders"));
        QCOMPARE(json.value("targetValue").toDouble(), 5000.0);
        QCOMPARE(json.value("targetDescription").toString(), QStringLiteral("Busy weekends"));
        QCOMPARE(json.value("derivation").toObject(), (QJsonObject { { "from", "talk" } }));
        card.targetValueController()->setText(QStringLiteral(" 7.5 "));
        QCOMPARE(card.editedJson().value("targetValue").toDouble(), 7.5);
    }

    // The confirmed blueprint goes out with its keys in the wire order, whatever order the proposal used.
    void theComposedSpecKeepsTheWireOrder()
    {
        const QJsonObject scrambled { { "updatesGoalId", "g-7" }, { "derivation", QJsonObject { { "from", "talk" } } }, { "derivationRaw", "talk" },
                                      { "horizonEnd", "2027-03-31" }, { "horizonStart", "2026-04-01" }, { "horizonKind", "window" },
                                      { "targetDescription", "Busy weekends" }, { "targetValue", 5000 }, { "targetKind", "numeric" },
                                      { "metricDirection", "lower_is_better" }, { "metricUnit", "orders" }, { "metricName", "Sales" },
                                      { "parentGoalId", "p-1" }, { "touches", QJsonArray { "shop" } }, { "anchorSubjectId", "self" }, { "name", "Grow" } };
        GoalProposalCard card(GoalSpec::fromJson(scrambled), std::nullopt, nullptr);
        card.nameController()->setText(QStringLiteral(" Grow weekly sales "));
        QCOMPARE(card.composeEditedSpec().toOrderedJson().toJson(),
                 QByteArray(R"({"name":"Grow weekly sales","anchorSubjectId":"self","touches":["shop"],"parentGoalId":"p-1","metricName":"Sales",)"
                            R"("metricUnit":"orders","metricDirection":"lower_is_better","targetKind":"numeric","targetValue":5000,)"
                            R"("targetDescription":"Busy weekends","horizonKind":"window","horizonStart":"2026-04-01T00:00:00.000",)"
                            R"("horizonEnd":"2027-03-31T00:00:00.000","derivationRaw":"talk","derivation":{"from":"talk"},"updatesGoalId":"g-7"})"));
        GoalProposalCard bare(GoalSpec::fromJson({ { "name", "Grow" }, { "anchorSubjectId", "self" } }), std::nullopt, nullptr);
        QCOMPARE(bare.composeEditedSpec().toOrderedJson().toJson(),
                 QByteArray(R"({"name":"Grow","anchorSubjectId":"self","touches":[],"metricName":"","metricDirection":"higher_is_better",)"
                            R"("targetKind":"numeric","horizonKind":"ongoing","derivation":{}})"));
    }

    void aLiveKeyKeepsItsCard()
    {
        const ProposalCardKeyPtr key = ProposalCardKey::make();
        const GoalProposalItem item { std::nullopt, goalTestWire() };
        std::unique_ptr<QWidget> first(GoalProposalCard::forItem(item, {}, key));
        QCOMPARE(GoalProposalCard::forItem(item, {}, key), first.get());
        QCOMPARE(key->live<EditedProposalCard>(), dynamic_cast<EditedProposalCard*>(first.get()));
    }
};

QUENBY_TEST(GoalProposalCardTest)

#include "goal_proposal_card_test.moc"
