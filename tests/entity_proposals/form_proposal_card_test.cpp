// The form proposal card: the blocks for new forms and edits, the change sentences, the options editors
// (one open at a time, split into unique trimmed lines), the access hint, and the payload it composes.
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/proposals/form_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"

#include <QAccessible>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

QJsonObject formTestPayload()
{
    return QJsonObject { { "mode", "create" },
                         { "spec", QJsonObject { { "title", "Sign-up" }, { "fields", QJsonArray {
                               QJsonObject { { "id", "q1" }, { "label", "Name" }, { "type", "text" }, { "required", true } },
                               QJsonObject { { "id", "q2" }, { "label", "Class" }, { "type", "single_choice" }, { "options", QJsonArray { "A", 3, "B" } } },
                               QJsonObject { { "id", "q3" }, { "label", "Colour" }, { "type", "swatch" }, { "options", QJsonArray { "red" } }, { "required", "yes" } },
                           } } } },
                         { "kind", "classes" }, { "kindOptions", QJsonArray { QJsonObject { { "kind", "events" }, { "label", "Events" } } } },
                         { "access", "TEAM" }, { "accessScope", QJsonObject { { "subtreeLabel", "Front desk" } } } };
}

QStringList formTexts(const QWidget* root, const QString& name = {})
{
    QStringList texts;
    for (const QLabel* label : root->findChildren<QLabel*>(name))
        texts.append(label->text());
    return texts;
}

} // namespace

class FormProposalCardTest : public QObject {
    Q_OBJECT
private slots:
    void aNewFormShowsItsBlocks()
    {
        FormProposalCard card(FormProposalPayloadV1::fromJson(formTestPayload()), nullptr);
        QCOMPARE(card.heading(), QStringLiteral("Here's the form I'd make"));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "spec.title", "spec.fields", "kind", "access", "destination" }));
        QVERIFY(formTexts(card.frame()).contains(QStringLiteral("QUESTIONS \u00B7 3")));
        QVERIFY(formTexts(card.frame()).contains(QStringLiteral("A new sheet in Orlo")));
        QVERIFY(formTexts(card.frame()).contains(QStringLiteral("swatch")));
        QCOMPARE(card.accessHint(), QStringLiteral("They sign in to Orlo first, so each answer carries their name. Only Front desk."));
        card.chooseAccess(QStringLiteral("ANYONE"));
        QCOMPARE(card.accessHint(), QStringLiteral("No sign-in. Best for customers and contractors."));
        QCOMPARE(formTexts(card.frame(), "formOptionsSummary"), QStringList { QStringLiteral("A \u00B7 B") });
        QVERIFY(!card.optionsController("q3"));

        auto* pill = card.frame()->findChild<FormRequiredPill*>("formRequiredPill_q1");
        QVERIFY(pill);
        QCOMPARE(pill->text(), QStringLiteral("Required"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(pill);
        QVERIFY(node && node->state().checkable && node->state().checked);
        QCOMPARE(node->role(), QAccessible::Button);
    }

    void anEditListsItsChanges()
    {
        QJsonObject payload = formTestPayload();
        payload.insert("mode", "edit");
        payload.insert("ops", QJsonArray { QJsonObject { { "op", "add" } }, QJsonObject { { "op", "replace" }, { "id", "q1" } },
                                           QJsonObject { { "op", "remove" }, { "id", "gone" } }, QJsonObject { { "op", "move" } } });
        FormProposalCard card(FormProposalPayloadV1::fromJson(payload), nullptr);
        QCOMPARE(card.heading(), QStringLiteral("Here's the change I'd make to your form"));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "ops", "spec.title", "spec.fields", "access", "destination" }));
        QCOMPARE(formTexts(card.frame()->fieldBlock("ops"), "proposalReadOnlyValue"),
                 (QStringList { "Add \u201Ca question\u201D", "Change \u201CName\u201D", "Remove \u201Cgone\u201D", "Put the questions in a new order" }));
    }

    void optionsOpenOneAtATimeAndFollowTyping()
    {
        QCOMPARE(FormProposalCard::split(QStringLiteral("a\n\n b \na")), (QStringList { "a", "b" }));
        FormProposalCard card(FormProposalPayloadV1::fromJson(formTestPayload()), nullptr);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 900)));
        QVERIFY(formTexts(card.frame(), "formOptionsLinkText").contains("2 options"));
        card.toggleOptions("q2");
        QVERIFY(card.frame()->findChild<QWidget*>("formOptionsField_q2"));
        QVERIFY(formTexts(card.frame(), "formOptionsLinkText").contains("Done"));
        card.optionsController("q2")->setText(QStringLiteral("Pottery"));
        card.toggleOptions("q2");
        QCOMPARE(card.openQuestion(), std::nullopt);
        QVERIFY(formTexts(card.frame(), "formOptionsLinkText").contains("1 option"));
    }

    void composesTheEditedPayload()
    {
        FormProposalCard card(FormProposalPayloadV1::fromJson(formTestPayload()), nullptr);
        const QJsonObject untouched = *card.composeEdited();
        const QJsonArray fields = untouched.value("spec").toObject().value("fields").toArray();
        QCOMPARE(fields.at(1).toObject().value("required"), QJsonValue(false));
        QCOMPARE(fields.at(0).toObject().value("required"), QJsonValue(true));
        QCOMPARE(untouched.value("kind").toString(), QStringLiteral("classes"));

        card.titleController()->setText(QStringLiteral("  "));
        card.labelController("q1")->setText(QStringLiteral(" Full name "));
        card.optionsController("q2")->setText(QStringLiteral("\n\n"));
        card.toggleRequired("q1");
        card.chooseKind(QStringLiteral("events"));
        const QJsonObject edited = *card.composeEdited();
        const QJsonObject blueprint = edited.value("spec").toObject();
        QCOMPARE(blueprint.value("title").toString(), QStringLiteral("Sign-up"));
        QCOMPARE(blueprint.value("fields").toArray().at(0).toObject().value("label").toString(), QStringLiteral("Full name"));
        QCOMPARE(blueprint.value("fields").toArray().at(0).toObject().value("required"), QJsonValue(false));
        QCOMPARE(blueprint.value("fields").toArray().at(1).toObject().value("options").toArray(), (QJsonArray { "A", 3, "B" }));
        QCOMPARE(edited.value("kind").toString(), QStringLiteral("events"));
        QCOMPARE(edited.value("access").toString(), QStringLiteral("TEAM"));
    }
};

QUENBY_TEST(FormProposalCardTest)

#include "form_proposal_card_test.moc"
