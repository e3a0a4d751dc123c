// The decision proposal card: headings and badges per disposition, the read-only chips, the chips that
// apply at once while editing, and the blueprint composed from the typed texts.
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/mandate_proposal_card.h"
#include "widgets/proposals/proposal_choice_chip.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

MandateProposalCardInputs mandateTestInputs(MandateProposalDisposition disposition = MandateProposalDisposition::create)
{
    MandateProposalCardInputs inputs;
    inputs.blueprint = MandateSpec::fromJson(QJsonObject { { "name", " Watch launches " }, { "condition", "A competitor launches" }, { "action", "" },
                                                      { "priority", "urgent" } });
    inputs.disposition = disposition;
    return inputs;
}

QStringList mandateTestTexts(const QWidget* root)
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root))
            texts.append(label->text());
    return texts;
}

QStringList mandateChipLabels(QWidget* block)
{
    QStringList labels;
    for (const ElegantToneChip* chip : block->findChildren<ElegantToneChip*>())
        labels.append(chip->label() + (chip->isSolid() ? QStringLiteral("*") : QString()));
    return labels;
}

} // namespace

class MandateProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void readOnlyShowsTheRule()
    {
        MandateProposalCard card(mandateTestInputs(), nullptr);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 600)));
        QCOMPARE(card.heading(), QStringLiteral("Here's the decision I drafted"));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "condition", "action", "boundTo", "priority", "actionType", "requiresApproval" }));
        const QStringList texts = mandateTestTexts(&card);
        QVERIFY(texts.contains("Watch launches"));
        QVERIFY(texts.contains("(observe only)"));
        QVERIFY(texts.contains("Anywhere"));
        QCOMPARE(mandateChipLabels(card.frame()->fieldBlock("priority")), QStringList { "urgent" });
        QCOMPARE(card.frame()->fieldBlock("priority")->findChild<ElegantToneChip*>()->tone(), ElegantTone::critical);
        QCOMPARE(mandateChipLabels(card.frame()->fieldBlock("actionType")), QStringList { "Notify me" });
        QCOMPARE(mandateChipLabels(card.frame()->fieldBlock("requiresApproval")), QStringList { "Auto" });
    }

    void badgesFollowTheDisposition()
    {
        MandateProposalCard update(mandateTestInputs(MandateProposalDisposition::update), nullptr);
        QCOMPARE(update.heading(), QStringLiteral("Here's the update I drafted"));
        QVERIFY(mandateTestTexts(&update).contains(QStringLiteral("I found this decision already \u2014 I'll update it in place.")));
        MandateProposalCardInputs inputs = mandateTestInputs(MandateProposalDisposition::extend);
        inputs.boundToAddenda = QStringList { "linkedin", "news.layer3" };
        MandateProposalCard extend(inputs, nullptr);
        QCOMPARE(extend.heading(), QStringLiteral("Here's what I'd add to the decision"));
        QWidget* badge = extend.findChild<QWidget*>("mandateExtendBadge");
        QVERIFY(badge);
        QVERIFY(mandateTestTexts(badge).contains(QStringLiteral("I'm extending this decision \u2014 adding LinkedIn and News (alerts).")));
        QCOMPARE(mandateChipLabels(badge), (QStringList { "LinkedIn", "News (alerts)" }));
    }

    void editingAppliesChipsAndComposesTexts()
    {
        MandateProposalCard card(mandateTestInputs(), nullptr);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 900)));
        card.toggleEditing();
        QCOMPARE(card.frame()->fieldKeys().first(), QStringLiteral("name"));
        QCOMPARE(mandateChipLabels(card.frame()->fieldBlock("priority")), (QStringList { "low", "medium", "high", "urgent*" }));
        ProposalChoiceChip* ask = nullptr;
        for (auto* chip : card.frame()->findChildren<ProposalChoiceChip*>())
            if (chip->label() == QLatin1String("Ask first"))
                ask = chip;
        QVERIFY(ask);
        testing_kit::click(ask);
        QVERIFY(card.editedSpec().requiresApproval);
        card.chooseActionType(MandateActionType::ESCALATE);
        card.actionController()->setText(QStringLiteral("  Call the owner "));
        card.nameController()->setText(QString());
        card.toggleEditing();
        // The typed action shows read-only; the chip keeps the proposed (empty) action's type label.
        QVERIFY(mandateTestTexts(card.frame()).contains("Call the owner"));
        QCOMPARE(mandateChipLabels(card.frame()->fieldBlock("actionType")), QStringList { "Escalate to a human" });
        const QJsonObject json = card.editedJson();
        QCOMPARE(json.value("name").toString(), QString());
        QCOMPARE(json.value("action").toString(), QStringLiteral("Call the owner"));
        QCOMPARE(json.value("actionType").toString(), QStringLiteral("ESCALATE"));
        QCOMPARE(json.value("requiresApproval").toBool(), true);
        QCOMPARE(json.value("boundTo").toArray(), QJsonArray());
    }

    // The confirmed blueprint goes out with its keys in the wire order, whatever order the proposal used.
    void theComposedSpecKeepsTheWireOrder()
    {
        MandateProposalCardInputs inputs;
        inputs.blueprint = MandateSpec::fromJson(QJsonObject {
            { "boundToAddenda", QJsonArray { "linkedin" } }, { "extendsMandateId", "m-2" }, { "updatesMandateId", "m-1" },
            { "anchorSubjectIds", QJsonArray { "s-1" } }, { "requiresApproval", true }, { "priority", "high" }, { "actionType", "draft" },
            { "boundTo", QJsonArray { "twitter.layer2" } }, { "description", "Launch watch" }, { "action", "Draft a note" },
            { "condition", "A rival launches" }, { "name", "Watch launches" } });
        MandateProposalCard card(inputs, nullptr);
        card.conditionController()->setText(QStringLiteral(" A rival launches a product "));
        QCOMPARE(card.composeEditedSpec().toOrderedJson().toJson(),
                 QByteArray(R"({"name":"Watch launches","condition":"A rival launches a product","action":"Draft a note","description":"Launch watch",)"
                            R"("boundTo":["twitter.layer2"],"actionType":"DRAFT","priority":"HIGH","requiresApproval":true,"anchorSubjectIds":["s-1"],)"
                            R"("updatesMandateId":"m-1","extendsMandateId":"m-2","boundToAddenda":["linkedin"]})"));
    }
};

QUENBY_TEST(MandateProposalCardTest)

#include "mandate_proposal_card_test.moc"
