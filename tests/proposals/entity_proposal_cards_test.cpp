// The keep-or-drop table and the project and check-in cards on their own: what each mode shows, the
// wordings that fall back, and what the host reads from them.
#include "test_registry.h"
#include "widget_helpers.h"

#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/playbook_proposal_card.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/routine_proposal_card.h"
#include "widgets/proposals/subject_proposal_card.h"
#include "widgets/proposals/widget_proposal_card.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace {

QString heroOf(const QWidget* card)
{
    const auto* hero = card->findChild<QLabel*>(QStringLiteral("proposalHeroTitle"));
    return hero && hero->isVisibleTo(card->window()) ? hero->text() : QString();
}

RoutineProposalItem routineItem(const QJsonObject& entry)
{
    return *RoutineProposalItem::read(entry);
}

} // namespace

class EntityProposalCardsTest : public QObject {
    Q_OBJECT
private slots:
    void aRowTogglesBetweenKeepAndDrop()
    {
        BatchProposalTable table(QStringLiteral("Projects I'd start for you"),
                                 { { QStringLiteral("A") }, { QStringLiteral("B") }, { QStringLiteral("C") }, { QStringLiteral("D") }, { QStringLiteral("E") } });
        QVERIFY(!table.allDropped());
        QVERIFY(table.droppedIndices().isEmpty());
        table.toggleKeep(1);
        table.toggleKeep(3);
        QCOMPARE(table.droppedIndices(), (QList<int> { 1, 3 }));
        QCOMPARE(table.row(1)->shownOpacity(), 0.45);
        QVERIFY(table.row(1)->isShaded());
        QVERIFY(!table.row(2)->isShaded());
        // Keeping it again by keyboard.
        auto* chip = table.row(1)->findChild<BatchKeepChip*>();
        QVERIFY(!chip->accessibleName().isEmpty());
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Space);
        QCOMPARE(chip->text(), QStringLiteral("Keep"));
        QCOMPARE(table.row(1)->shownOpacity(), 1.0);
        QCOMPARE(table.droppedIndices(), QList<int> { 3 });
        for (int i : { 0, 1, 2, 4 })
            table.toggleKeep(i);
        QVERIFY(table.allDropped());
    }

    void theSameKeyGivesTheSameTableBack()
    {
        const auto key = ProposalCardKey::make();
        const QList<BatchProposalRow> rows { { QStringLiteral("A") }, { QStringLiteral("B") } };
        std::unique_ptr<QWidget> first(BatchProposalTable::forRows(QStringLiteral("T"), rows, key));
        static_cast<BatchProposalTable*>(first.get())->toggleKeep(0);
        QCOMPARE(BatchProposalTable::forRows(QStringLiteral("T"), rows, key), first.get());
        QCOMPARE(key->live<BatchProposalTableState>()->droppedIndices(), QList<int> { 0 });
    }

    void detailsOpenOnlyFromTheChevronAndUnknownPlatformsDrawNothing()
    {
        BatchProposalRow subject { QStringLiteral("Acme"), QStringLiteral("Organisation"), std::nullopt, { QStringLiteral("matched: Q42") },
                                   { QStringLiteral("no-such-network") } };
        BatchProposalTable table(QStringLiteral("Who and what I'll watch for you"), { subject, { QStringLiteral("Plain") } });
        QVERIFY(testing_kit::showAt(&table, QSize(500, 300)));
        BatchTableRow* row = table.row(0);
        QVERIFY(!row->findChild<QWidget*>(QStringLiteral("batchRowPlatforms")));
        QVERIFY(!row->findChild<QWidget*>(QStringLiteral("batchRowDetails"))->isVisible());
        QTest::mouseClick(row->findChild<PressableWidget*>(QStringLiteral("batchRowChevron")), Qt::LeftButton);
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("batchRowDetails"))->isVisible());
        // A dropped row can still open and close.
        table.toggleKeep(0);
        row->toggleExpanded();
        QVERIFY(!row->isExpanded());
        QVERIFY(!table.row(1)->findChild<QWidget*>(QStringLiteral("batchRowChevron")));
        QCOMPARE(row->findChild<QLabel*>(QStringLiteral("batchRowTitle"))->text(), QStringLiteral("Acme"));
    }

    void targetDatesAndMemberKinds_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << "2026-03-05" << "5 Mar 2026";
        QTest::newRow("date-time, no zone shift") << "2026-12-31T23:30:00-05:00" << "31 Dec 2026";
        QTest::newRow("words") << "next spring" << "next spring";
    }
    void targetDatesAndMemberKinds()
    {
        QFETCH(QString, given);
        QFETCH(QString, shown);
        QCOMPARE(project_proposal::formatTargetDate(given), shown);
        QCOMPARE(project_proposal::memberKindLabel(QStringLiteral("routine")), QStringLiteral("Scheduled check-in"));
        QCOMPARE(project_proposal::memberKindLabel(QStringLiteral("NOTE")), QStringLiteral("NOTE"));
        QCOMPARE(project_proposal::memberKindGlyph(QStringLiteral("deal")), project_proposal::memberKindGlyph(QStringLiteral("NOTE")));
    }

    void aProjectShowsItsNameAsHeroUntilEdited()
    {
        const QJsonObject blueprint { { "name", " Web shop " }, { "brief", "   " }, { "targetDate", "2026-03-05" },
                                 { "initialMemberLinks", QJsonArray { QJsonObject { { "memberKind", "deal" }, { "memberId", "d" }, { "memberName", "Big deal" } },
                                                                      QJsonObject { { "memberKind", "task" }, { "memberId", "t" } } } } };
        auto item = ProjectProposalItem::read({ { "proposalIndexId", "p" }, { "reasoning", "Because." }, { "spec", blueprint },
                                                { "ambiguities", QJsonArray { QJsonObject { { "field", "x" }, { "question", "When?" } }, QJsonObject { { "question", "skipped" } } } } });
        QVERIFY(item);
        ProjectProposalCard card(*item, QStringLiteral("Here's a project I'd set up for you"));
        QVERIFY(testing_kit::showAt(&card, QSize(600, 700)));
        QCOMPARE(heroOf(&card), QStringLiteral("Web shop"));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "targetDate", "members" }));
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("projectMemberChip_0")));
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("projectMemberChip_1")));
        QCOMPARE(card.findChild<QWidget*>(QStringLiteral("projectClarify"))->findChildren<QLabel*>().size() >= 1, true);
        QVERIFY(!card.findChild<QLabel*>(QStringLiteral("proposalHeardText")));

        card.toggleEditing();
        InteractiveProposalCard* frame = card.frame();
        QCOMPARE(frame->fieldKeys().first(), QStringLiteral("name"));
        QVERIFY(!frame->findChild<QLabel*>(QStringLiteral("proposalHeroTitle")));
        QCOMPARE(frame->findChild<QLabel*>(QStringLiteral("proposalHeardText"))->text(), QStringLiteral("Because."));
        QCOMPARE(card.blueprint(), blueprint);
    }

    void aCheckInInReadMode()
    {
        RoutineProposalCard card(routineItem({ { "proposalIndexId", "r" },
                                               { "spec", QJsonObject { { "name", "Round-up" }, { "action", "Summarise" }, { "clockCron", "0 7 * * *" }, { "intent", " " } } } }));
        QVERIFY(testing_kit::showAt(&card, QSize(600, 500)));
        QCOMPARE(heroOf(&card), QStringLiteral("Round-up"));
        QCOMPARE(card.frame()->fieldKeys(), QStringList { "action" });
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));
    }

    void anAdjustmentFallsBackToTheExistingNameAndAFixedNote()
    {
        RoutineProposalCard card(routineItem({ { "proposalIndexId", "r" }, { "disposition", "adjust-existing" }, { "existingRoutineName", " Stock count " },
                                               { "spec", QJsonObject { { "name", "Stock" }, { "action", " Count it " }, { "clockCron", "0 9 * * 5" } } } }));
        QVERIFY(testing_kit::showAt(&card, QSize(600, 500)));
        QVERIFY(card.findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));
        QCOMPARE(card.frame()->fieldKeys(), QStringList { "adjustmentNote" });
        card.nameController()->setText(QStringLiteral("  "));
        QCOMPARE(card.heroTitle(), QStringLiteral("Adjusting: Stock count"));
        card.toggleEditing();
        // The action of an adjustment is not offered and goes back as proposed.
        QVERIFY(!card.findChild<QWidget*>(QStringLiteral("routineActionField")));
        QCOMPARE(card.actionText(), QStringLiteral(" Count it "));
        QCOMPARE(card.nameText(), QStringLiteral("  "));

        RoutineProposalCard capitals(routineItem({ { "proposalIndexId", "r" }, { "disposition", "ADJUST-EXISTING" },
                                                   { "spec", QJsonObject { { "name", "N" }, { "action", "A" }, { "clockCron", "* * * * *" } } } }));
        QVERIFY(!capitals.findChild<QWidget*>(QStringLiteral("routineAdjustmentChip")));
    }

    void subjectSpecsReadAndWriteTolerantly()
    {
        QCOMPARE(subject_spec_category::fromString(QStringLiteral("area")), SubjectSpecCategory::AREA);
        QCOMPARE(subject_spec_category::fromString(QStringLiteral("Media_Outlet")), SubjectSpecCategory::MEDIA_OUTLET);
        QCOMPARE(subject_spec_category::fromString(QStringLiteral("planet")), SubjectSpecCategory::OTHER);
        QCOMPARE(subject_spec_category::fromString(std::nullopt), SubjectSpecCategory::OTHER);
        const SubjectSpec blueprint = SubjectSpec::fromJson({ { "name", 7 }, { "aliases", "not a list" }, { "metadata", "x" }, { "canonicalId", 3 } });
        QCOMPARE(blueprint.name, QString());
        const QJsonObject json = blueprint.toJson();
        QCOMPARE(json.value("aliases").toArray(), QJsonArray());
        QCOMPARE(json.value("metadata").toObject(), QJsonObject());
        QCOMPARE(json.value("category").toString(), QStringLiteral("OTHER"));
        QVERIFY(!json.contains("canonicalId"));
        QCOMPARE(subject_proposal::splitAliases(QStringLiteral("   ")), QStringList());
        QCOMPARE(subject_proposal::splitAliases(QStringLiteral(" a ,, b,a ")), (QStringList { "a", "b", "a" }));
        QCOMPARE(subjectProposalDispositionFromWire(QStringLiteral("Match-Existing")), SubjectProposalDisposition::matchExisting);
    }

    void aSubjectProposedAsAnAreaKeepsItUntilAnotherIsPicked()
    {
        SubjectEnvelope envelope;
        envelope.blueprint = { { "name", "Kitchen" }, { "category", "AREA" }, { "canonicalId", "  " } };
        envelope.disposition = SubjectProposalDisposition::matchExisting;
        envelope.matchesExistingSubjectName = QStringLiteral(" Kitchen ops ");
        SubjectProposalCard card(envelope, QStringLiteral("Here's the entity I'm setting up to watch"));
        QVERIFY(testing_kit::showAt(&card, QSize(600, 600)));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("proposalHeading"))->text(), QStringLiteral("I already track this \u2014 confirm to keep using it"));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("subjectMatchSentence"))->text(),
                 QStringLiteral("I already know \"Kitchen ops\" \u2014 using the existing entry. Confirm to proceed."));
        QCOMPARE(card.findChild<ElegantToneChip*>(QStringLiteral("subjectCategoryChip"))->label(), QStringLiteral("Business area"));
        QVERIFY(!card.frame()->fieldKeys().contains("canonicalId"));
        QCOMPARE(heroOf(&card), QStringLiteral("Kitchen"));

        card.toggleEditing();
        testing_kit::drainEvents();
        const auto chips = card.frame()->findChildren<ElegantChoiceChip*>();
        QCOMPARE(chips.size(), 11);
        QVERIFY(std::none_of(chips.begin(), chips.end(), [](const ElegantChoiceChip* chip) { return chip->params().selected; }));
        QCOMPARE(card.composeEditedSpec().category, SubjectSpecCategory::AREA);
        card.nameController()->setText(QString());
        QCOMPARE(card.editedJson().value("name").toString(), QString());
        QTest::mouseClick(card.frame()->findChild<ElegantChoiceChip*>(QStringLiteral("subjectCategory_TOPIC")), Qt::LeftButton);
        QCOMPARE(card.composeEditedSpec().category, SubjectSpecCategory::TOPIC);
    }

    void widgetSpecsReadTolerantly()
    {
        const WidgetSpec spaces = WidgetSpec::fromJson({ { "shapeId", "   " }, { "size", "LARGE" }, { "order", 3.7 } });
        QCOMPARE(spaces.shapeId, QStringLiteral("generic.subject-pulse"));
        QCOMPARE(WidgetSpec::shapeLabel(spaces.shapeId), QStringLiteral("Subject pulse"));
        QCOMPARE(WidgetSpec::shapeLabel(QStringLiteral("farm.silo")), QStringLiteral("farm.silo"));
        QCOMPARE(spaces.size, WidgetSize::large);
        QCOMPARE(spaces.order, qint64(3));
        const WidgetSpec odd = WidgetSpec::fromJson({ { "size", "huge" }, { "order", "3" } });
        QVERIFY(!odd.size);
        QVERIFY(!odd.order);
        const QJsonObject json = odd.toJson();
        QVERIFY(json.contains("subjectId") && json.contains("synthesisFocus") && json.contains("actionPolicy"));
        QVERIFY(!json.contains("size") && !json.contains("order") && !json.contains("updatesWidgetId"));
    }

    void aWidgetWithoutSizeShowsMediumButSendsNoneUntilPicked()
    {
        WidgetEnvelope envelope;
        envelope.blueprint = { { "subjectId", "s-1" }, { "synthesisFocus", " Prices " } };
        envelope.disposition = WidgetProposalDisposition::update;
        envelope.existingWidgetName = QStringLiteral(" Rivals ");
        WidgetProposalCard card(envelope);
        QVERIFY(testing_kit::showAt(&card, QSize(600, 700)));
        QCOMPARE(heroOf(&card), QStringLiteral("Rivals"));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("widgetSubject"))->accessibleName(), QStringLiteral("(unknown Subject)"));
        QCOMPARE(card.findChild<ElegantToneChip*>(QStringLiteral("widgetSizeChip"))->label(), QStringLiteral("medium"));
        QVERIFY(!card.editedSpec().contains("size"));
        QCOMPARE(card.editedSpec().value("synthesisFocus").toString(), QStringLiteral("Prices"));
        card.toggleEditing();
        testing_kit::drainEvents();
        QTest::mouseClick(card.frame()->findChild<ElegantChoiceChip*>(QStringLiteral("widgetSize_medium")), Qt::LeftButton);
        QCOMPARE(card.editedSpec().value("size").toString(), QStringLiteral("medium"));

        WidgetProposalCard fresh(WidgetEnvelope {});
        QCOMPARE(fresh.findChild<QLabel*>(QStringLiteral("widgetSubject"))->accessibleName(), QStringLiteral("(new \u2014 will create on confirm)"));
    }

    void playbookScopesAndDates()
    {
        QCOMPARE(PlaybookSpec::fromJson({ { "scope", "Temporary" } }).scope, PlaybookScope::business);
        QCOMPARE(PlaybookSpec::fromJson({ { "scope", "brandVoice" } }).scope, PlaybookScope::brandVoice);
        QCOMPARE(PlaybookSpec::fromJson({}).scope, PlaybookScope::business);
        const QJsonObject json = PlaybookSpec::fromJson({ { "content", "c" }, { "customTag", "" }, { "updatesNoteId", "" }, { "mergesIntoNoteId", "m" } }).toJson();
        QVERIFY(!json.contains("customTag") && !json.contains("updatesNoteId") && !json.contains("subjectId"));
        QCOMPARE(json.value("mergesIntoNoteId").toString(), QStringLiteral("m"));
        QCOMPARE(PlaybookValidity::fromJson({ { "until", "2026-04-30T10:00:00Z" } }).describe(), QStringLiteral("Until 30 Apr 2026"));
        QCOMPARE(PlaybookValidity::fromJson({ { "from", "2026-03-01T00:00:00+02:00" }, { "until", "2026-04-30T10:00:00Z" } }).describe(),
                 QStringLiteral("From 1 Mar 2026  \u00b7  Until 30 Apr 2026"));
        QCOMPARE(PlaybookValidity {}.describe(), QStringLiteral("No sunset date set"));
        QCOMPARE(PlaybookProposalCard::anchorText(QStringLiteral("abcde")), QStringLiteral("Subject abcde\u2026"));
        QCOMPARE(PlaybookProposalCard::anchorText(QStringLiteral("abcdefghijk")), QStringLiteral("Subject abcdefgh\u2026"));
        QCOMPARE(PlaybookProposalCard::anchorText(QStringLiteral("  ")), QStringLiteral("Generic (applies broadly)"));
    }

    void aPlaybookCardShowsScopeValidityAndItsFooters()
    {
        PlaybookEnvelope custom;
        custom.blueprint = { { "content", "Call suppliers on Mondays" }, { "scope", "custom" }, { "customTag", " " } };
        PlaybookProposalCard plain(custom);
        QCOMPARE(plain.frame()->findChild<ElegantToneChip*>(QStringLiteral("playbookScopeChip"))->label(), QStringLiteral("Custom"));
        QVERIFY(!plain.frame()->fieldKeys().contains("validity"));
        plain.toggleEditing();
        plain.pickScope(PlaybookScope::temporary);
        QCOMPARE(plain.frame()->findChild<QLabel*>(QStringLiteral("playbookValidity"))->text(), QStringLiteral("No sunset date set"));
        QVERIFY(!plain.composeEditedPayload().contains("conflictResolution"));

        PlaybookEnvelope merge;
        merge.blueprint = { { "content", "Reply within a day" } };
        merge.disposition = PlaybookProposalDisposition::mergeIntoExisting;
        PlaybookProposalCard noText(merge);
        QVERIFY(!noText.frame()->findChild<QWidget*>(QStringLiteral("playbookMergeBefore")));
        merge.existingNoteContent = QStringLiteral(" Reply quickly ");
        PlaybookProposalCard withText(merge);
        withText.contentController()->setText(QStringLiteral("Reply within two hours"));
        withText.toggleEditing();
        QVERIFY(withText.frame()->findChild<QWidget*>(QStringLiteral("playbookMergeAfter"))->findChild<QLabel*>()->text() == QStringLiteral("Reply within two hours"));

        PlaybookEnvelope conflict;
        conflict.blueprint = { { "content", "x" } };
        conflict.disposition = PlaybookProposalDisposition::conflictsWithExisting;
        PlaybookProposalCard bare(conflict);
        QVERIFY(!bare.frame()->findChild<QWidget*>(QStringLiteral("playbookResolution_keep-new")));
        QCOMPARE(bare.composeEditedPayload().value("conflictResolution").toString(), QStringLiteral("keep-new"));
    }

    // Each card's answer goes out with its keys in the wire order, whatever order the proposal used.
    void answersKeepTheWireOrder()
    {
        SubjectEnvelope subject;
        subject.blueprint = { { "matchesExistingSubjectId", "s-9" }, { "canonicalId", "Q-1" }, { "metadata", QJsonObject { { "city", "Cork" } } },
                         { "category", "organization" }, { "aliases", QJsonArray { "@harbour" } }, { "name", "Harbour" } };
        SubjectProposalCard subjectCard(subject, QString());
        subjectCard.nameController()->setText(QStringLiteral(" Harbour Bakery "));
        QCOMPARE(subjectCard.composeEditedSpec().toOrderedJson().toJson(),
                 QByteArray(R"({"name":"Harbour Bakery","aliases":["@harbour"],"category":"ORGANIZATION","metadata":{"city":"Cork"},)"
                            R"("canonicalId":"Q-1","matchesExistingSubjectId":"s-9"})"));

        WidgetEnvelope widget;
        widget.blueprint = { { "updatesWidgetId", "w-9" }, { "order", 2 }, { "size", "large" }, { "actionPolicy", "Suggest only" },
                        { "synthesisFocus", "Prices" }, { "subjectId", "s-1" }, { "shapeId", "common.competitors" } };
        WidgetProposalCard widgetCard(widget);
        QCOMPARE(widgetCard.composeEditedSpec().toOrderedJson().toJson(),
                 QByteArray(R"({"shapeId":"common.competitors","subjectId":"s-1","synthesisFocus":"Prices","actionPolicy":"Suggest only",)"
                            R"("size":"large","order":2,"updatesWidgetId":"w-9"})"));

        PlaybookEnvelope playbook;
        playbook.blueprint = { { "mergesIntoNoteId", "n-2" }, { "updatesNoteId", "n-1" }, { "customTag", "ops" },
                          { "validity", QJsonObject { { "until", "2027-04-30T00:00:00.000Z" }, { "from", "2027-03-01T09:30:00.000Z" } } },
                          { "subjectId", "s-1" }, { "scope", "temporary" }, { "content", "No meetings before 10" } };
        playbook.disposition = PlaybookProposalDisposition::conflictsWithExisting;
        PlaybookProposalCard playbookCard(playbook);
        QCOMPARE(playbookCard.composeEditedOrderedPayload().toJson(),
                 QByteArray(R"({"spec":{"content":"No meetings before 10","scope":"temporary","subjectId":"s-1",)"
                            R"("validity":{"from":"2027-03-01T09:30:00.000Z","until":"2027-04-30T00:00:00.000Z"},)"
                            R"("customTag":"ops","updatesNoteId":"n-1","mergesIntoNoteId":"n-2"},"conflictResolution":"keep-new"})"));
        // What the host reads holds the same.
        QCOMPARE(playbookCard.composeEditedPayload(), QJsonDocument::fromJson(playbookCard.composeEditedOrderedPayload().toJson()).object());
    }
};

QUENBY_TEST(EntityProposalCardsTest)
#include "entity_proposal_cards_test.moc"
