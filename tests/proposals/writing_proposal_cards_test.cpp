// The cards of the writing proposals, built from payload maps as the host builds them: what each shows,
// what each choice and edit does, and the payload each hands back (a document's edited payload, a story's
// edited blueprint). The manuscript card only shows its changes and opens their previews.
#include "widgets/markdown/unified_markdown_widget.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "models/interrupts/media_proposal_items.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "toolkit/fake_clock.h"
#include "utils/json_writer.h"
#include "widgets/proposals/document_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/proposal_field_controls.h"
#include "widgets/proposals/story_project_proposal_card.h"
#include "widgets/proposals/writing_proposal_cards.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <QCoroTask>

#include <memory>

namespace {

QJsonObject cardsJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

MediaProposalItem cardsItem(const char* text)
{
    return { cardsJson(text), {} };
}

QByteArray cardsBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The text of the first label with this object name inside `root`.
QString cardsText(QWidget* root, const char* name)
{
    if (auto* markdown = root ? root->findChild<UnifiedMarkdownWidget*>(QLatin1String(name)) : nullptr)
        return markdown->content();
    QLabel* label = root ? root->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

// The frame a card drew last (an old one may still wait for its deletion).
InteractiveProposalCard* cardsFrame(QWidget* card)
{
    if (auto* document = qobject_cast<DocumentProposalCard*>(card))
        return document->frame();
    if (auto* story = qobject_cast<StoryProjectProposalCard*>(card))
        return story->frame();
    return card->findChild<InteractiveProposalCard*>();
}

QString cardsHint(QWidget* card, const QString& key)
{
    InteractiveProposalCard* frame = cardsFrame(card);
    QWidget* block = frame ? frame->fieldBlock(key) : nullptr;
    return block ? cardsText(block, "proposalFieldHint") : QString();
}

template <typename T>
T* cardsControl(QWidget* card, const char* name)
{
    InteractiveProposalCard* frame = cardsFrame(card);
    return frame ? frame->findChild<T*>(QLatin1String(name)) : nullptr;
}

} // namespace

class WritingProposalCardsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        setElegantPickerClock(nullptr);
    }

    // ---- document -------------------------------------------------------------------------------

    void documentFromABriefAlone()
    {
        std::unique_ptr<QWidget> card(writing_proposal_cards::documentCard(cardsItem("{'brief': 'A welcome letter'}"), ProposalCardKey::make()));
        auto* document = qobject_cast<DocumentProposalCard*>(card.get());
        QVERIFY(document);
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 700)));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeading"), QStringLiteral("Here's the document I'd write"));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeroTitle"), QStringLiteral("Untitled"));
        QCOMPARE(cardsFrame(card.get())->fieldKeys(), (QStringList { "brief", "title", "quality", "register", "targetWords" }));
        QCOMPARE(cardsHint(card.get(), "targetWords"), QString::fromUtf8("900 words \u00b7 ~4 min to read"));
        QCOMPARE(cardsHint(card.get(), "quality"), DocumentProposalPayloadV1::qualities().at(1).description);
        QVERIFY(cardsText(cardsFrame(card.get()), "documentBrief").contains(QLatin1String("A welcome letter")));
        auto* lengths = cardsControl<ElegantSegmentedControl>(card.get(), "documentLengthSegments");
        QVERIFY(lengths);
        QCOMPARE(lengths->selectedIndex(), 1);
        QVERIFY(!cardsControl<QWidget>(card.get(), "documentLengthSelect"));
    }

    void documentUnreadablePayloadShowsTheApology()
    {
        std::unique_ptr<QWidget> card(writing_proposal_cards::documentCard(cardsItem("{'brief': 'b', 'title': 3}"), ProposalCardKey::make()));
        QVERIFY(!qobject_cast<DocumentProposalCard*>(card.get()));
        QCOMPARE(qobject_cast<QLabel*>(card.get())->text(),
                 QStringLiteral("I planned a document but couldn't load its details here. Please try again."));
    }

    void documentLengthChooserFollowsTheChoice()
    {
        DocumentProposalCard card(*DocumentProposalPayloadV1::fromJson(cardsJson("{'brief': 'b', 'documentKind': 'Radio Script', 'targetWords': 1200}")),
                                  ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        QCOMPARE(cardsText(cardsFrame(&card), "proposalHeading"), QStringLiteral("Here's the Radio Script I'd write"));
        QCOMPARE(cardsHint(&card, "targetWords"), QString::fromUtf8("1200 words \u00b7 ~8 min spoken"));
        auto* select = cardsControl<ElegantSelect<int>>(&card, "documentLengthSelect");
        QVERIFY(select);
        QStringList labels;
        for (const auto& option : select->params().options)
            labels << option.label;
        QCOMPARE(labels, (QStringList { "400 words", "900 words", "1200 words", "1500 words", "3000 words" }));
        QCOMPARE(ElegantSelect<int>::shownText(select->params()), QStringLiteral("1200 words"));

        select->params().onChanged(900);
        QTRY_VERIFY(cardsControl<ElegantSegmentedControl>(&card, "documentLengthSegments"));
        auto* segments = cardsControl<ElegantSegmentedControl>(&card, "documentLengthSegments");
        QCOMPARE(segments->params().options.size(), 4);
        QCOMPARE(segments->selectedIndex(), 1);
        QCOMPARE(cardsHint(&card, "targetWords"), QString::fromUtf8("900 words \u00b7 ~6 min spoken"));
        // A tap on a segment chooses it.
        testing_kit::click(segments->segmentWidget(3));
        QTRY_COMPARE(card.edited().targetWords, 3000);
        QCOMPARE(card.composeEdited().targetWords, 3000);
    }

    void documentQualityAndRegister()
    {
        DocumentProposalCard card(*DocumentProposalPayloadV1::fromJson(cardsJson("{'brief': 'b', 'quality': 'premium', 'register': 'creative'}")),
                                  ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        QCOMPARE(cardsControl<ElegantSegmentedControl>(&card, "documentQuality")->selectedIndex(), -1);
        QCOMPARE(cardsHint(&card, "quality"), QString());
        QCOMPARE(cardsHint(&card, "register"), DocumentProposalPayloadV1::registers().at(1).description);
        // Unchosen, the unknown quality goes back as it came.
        QCOMPARE(card.editedJson().value("quality").toString(), QStringLiteral("premium"));

        testing_kit::click(cardsControl<ElegantSegmentedControl>(&card, "documentQuality")->segmentWidget(2));
        QTRY_COMPARE(card.edited().quality, QStringLiteral("best"));
        QTRY_COMPARE(cardsHint(&card, "quality"), DocumentProposalPayloadV1::qualities().at(2).description);
        testing_kit::click(cardsControl<ElegantSegmentedControl>(&card, "documentRegister")->segmentWidget(2));
        QTRY_COMPARE(card.edited().writingRegister, QStringLiteral("highly-creative"));
        QCOMPARE(card.editedJson().value("register").toString(), QStringLiteral("highly-creative"));
    }

    // A choice made from the keyboard redraws the card and leaves the focus on the same control.
    void documentKeyboardChoiceKeepsTheFocus()
    {
        DocumentProposalCard card(*DocumentProposalPayloadV1::fromJson(cardsJson("{'brief': 'b'}")), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        QWidget* best = cardsControl<ElegantSegmentedControl>(&card, "documentQuality")->segmentWidget(2);
        best->setFocus(Qt::TabFocusReason);
        QVERIFY(best->hasFocus());
        InteractiveProposalCard* before = card.frame();
        testing_kit::pressKey(best, Qt::Key_Space);
        QTRY_COMPARE(card.edited().quality, QStringLiteral("best"));
        QVERIFY(card.frame() != before);
        QTRY_COMPARE(QApplication::focusWidget(), cardsControl<ElegantSegmentedControl>(&card, "documentQuality")->segmentWidget(2));
    }

    void documentTitleField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("emptied keeps the proposed title") << "" << "Spring letter";
        QTest::newRow("spaces keep the proposed title") << "   " << "Spring letter";
        QTest::newRow("typed title sent trimmed") << "  Summer letter " << "Summer letter";
    }

    void documentTitleField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        DocumentProposalCard card(*DocumentProposalPayloadV1::fromJson(cardsJson(
                                      "{'proposalId': 'd1', 'brief': 'b', 'summary': '', 'title': 'Spring letter', 'why': {'title': 'Seasonal'}}")),
                                  ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        card.titleController()->setText(typed);
        // The hero title stays the proposal's.
        QCOMPARE(cardsText(cardsFrame(&card), "proposalHeroTitle"), QStringLiteral("Spring letter"));
        QCOMPARE(card.composeEdited().title, sent);
        QCOMPARE(cardsBytes(card.editedJson()),
                 QByteArray(R"({"brief":"b","documentKind":"document","proposalId":"d1","quality":"good","register":"straightforward",)"
                            R"("targetWords":900,"title":")") + sent.toUtf8() + "\"}");
    }

    // ---- manuscript -----------------------------------------------------------------------------

    void manuscriptListsTheReadableChanges()
    {
        std::unique_ptr<QWidget> card(writing_proposal_cards::manuscriptEditCard(cardsItem(
            "{'proposalId': 'm1', 'artifactId': 'a1', 'documentTitle': 'The Lighthouse', 'summary': '  Tighten the opening  ',"
            " 'changes': [7, {'operation': 'split', 'summary': 'x'},"
            "             {'operation': 'add', 'summary': 'Add a prologue', 'body': '## Prologue\\n\\nThe lamp went dark.'},"
            "             {'operation': 'remove', 'summary': 'Drop the epilogue', 'body': '   '}]}")));
        auto* manuscript = qobject_cast<ManuscriptEditProposalCard*>(card.get());
        QVERIFY(manuscript);
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 600)));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeading"), QStringLiteral("Update chapters in \"The Lighthouse\"?"));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeardText"), QStringLiteral("Tighten the opening"));
        QCOMPARE(cardsText(cardsFrame(card.get())->fieldBlock("changes"), "proposalFieldLabel").toLower(), QStringLiteral("2 changes"));
        const QList<ManuscriptChangeRow*> rows = manuscript->rows();
        QCOMPARE(rows.size(), 2);

        ManuscriptChangeRow* prologue = rows.at(0);
        QVERIFY(prologue->canPress());
        QVERIFY(!prologue->preview()->isVisible());
        testing_kit::click(prologue, QPoint(4, 8));
        QVERIFY(prologue->isOpen());
        QTRY_VERIFY(prologue->preview()->isVisible());
        QVERIFY(prologue->preview()->findChild<UnifiedMarkdownWidget*>()->content().contains(QLatin1String("The lamp went dark.")));
        testing_kit::pressKey(prologue, Qt::Key_Space);
        QVERIFY(!prologue->isOpen());

        ManuscriptChangeRow* epilogue = rows.at(1);
        QVERIFY(!epilogue->hasPreview());
        QVERIFY(!epilogue->canPress());
        testing_kit::click(epilogue);
        QVERIFY(!epilogue->isOpen());
        QVERIFY(!epilogue->preview());
    }

    void manuscriptWithoutChangesOrQuote()
    {
        ManuscriptEditProposalCard card(*ManuscriptEditProposalPayloadV1::fromJson(
            cardsJson("{'proposalId': 'm1', 'artifactId': 'a1', 'documentTitle': 'Notes', 'summary': '  '}")));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 400)));
        QCOMPARE(cardsText(cardsFrame(&card), "proposalHeardText"), QString());
        QCOMPARE(cardsText(cardsFrame(&card)->fieldBlock("changes"), "proposalFieldLabel").toLower(), QStringLiteral("0 changes"));
        QVERIFY(card.rows().isEmpty());
        QCOMPARE(ManuscriptEditProposalCard::changesLabel(1), QStringLiteral("1 change"));
    }

    // ---- story ----------------------------------------------------------------------------------

    void storyLeastPayloadReadOnly()
    {
        std::unique_ptr<QWidget> card(writing_proposal_cards::storyProjectCard(cardsItem("{'proposalId': 's1', 'title': '  '}"),
                                                                                QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make()));
        auto* story = qobject_cast<StoryProjectProposalCard*>(card.get());
        QVERIFY(story);
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 700)));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeading"), QStringLiteral("Here's what I'd start for you"));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeroTitle"), QStringLiteral("New story"));
        QCOMPARE(cardsFrame(card.get())->fieldKeys(), (QStringList { "workKind", "premise", "characters", "setting", "visualStyle", "chapterPlan" }));
        QCOMPARE(cardsHint(card.get(), "chapterPlan"), QString());
        auto* toggle = cardsControl<ProposalEditModeToggle>(card.get(), "storyEditToggle");
        QCOMPARE(toggle->text(), QStringLiteral("Edit"));

        testing_kit::click(toggle);
        QVERIFY(story->isEditing());
        QTRY_COMPARE(cardsFrame(card.get())->fieldKeys(), (QStringList { "workKind", "title", "premise", "characters", "setting", "visualStyle",
                                                                          "chapterPlan", "cadence", "targetDate" }));
        QCOMPARE(cardsControl<ProposalEditModeToggle>(card.get(), "storyEditToggle")->text(), QStringLiteral("Done editing"));
        QCOMPARE(cardsHint(card.get(), "chapterPlan"), QStringLiteral("The planned reading order."));
        QCOMPARE(cardsControl<StoryDateField>(card.get(), "storyDateField")->shownText(), QStringLiteral("Not set"));
        QCOMPARE(cardsBytes(story->editedJson()),
                 QByteArray(R"({"chapterPlan":[],"characters":"","premise":"","proposalId":"s1","setting":"","title":"","visualStyle":"","workKind":"story"})"));
    }

    // The edit toggle and a chapter's remove button work from the keyboard and keep the focus in place.
    void storyKeyboardKeepsTheFocus()
    {
        StoryProjectProposalCard card(*StoryProjectProposalPayloadV1::fromJson(cardsJson("{'proposalId': 's1', 'title': 't', 'chapterPlan': ['A', 'B', 'C']}")),
                                      QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 1000)));
        auto* toggle = cardsControl<ProposalEditModeToggle>(&card, "storyEditToggle");
        toggle->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(toggle, Qt::Key_Space);
        QVERIFY(card.isEditing());
        QTRY_COMPARE(QApplication::focusWidget(), cardsControl<QWidget>(&card, "storyEditToggle"));

        QTRY_VERIFY(cardsControl<QWidget>(&card, "storyRemoveChapter_1")->isVisible());
        QWidget* remove = cardsControl<QWidget>(&card, "storyRemoveChapter_1");
        remove->setFocus(Qt::TabFocusReason);
        testing_kit::pressKey(remove, Qt::Key_Return);
        QTRY_COMPARE(card.chapterControllers().size(), 2);
        QCOMPARE(card.composeEditedSpec().chapterPlan, (QStringList { "A", "C" }));
        QTRY_COMPARE(QApplication::focusWidget(), cardsControl<QWidget>(&card, "storyRemoveChapter_1"));
    }

    void storyKindListSetsTheKind()
    {
        StoryProjectProposalCard card(*StoryProjectProposalPayloadV1::fromJson(cardsJson("{'proposalId': 's1', 'title': ''}")),
                                      QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 900)));
        card.toggleEditing();
        auto* kind = cardsControl<StoryWorkKindField>(&card, "storyKindField");
        QVERIFY(kind);
        QTRY_VERIFY(kind->isVisible());
        testing_kit::click(kind);
        QVERIFY(!kind->list().isDismissed());
        ElegantPopupMenu* menu = kind->list().menu();
        QVERIFY(menu);
        QCOMPARE(menu->shownLabel(2), QStringLiteral("Story"));
        QVERIFY(menu->isTicked(2));
        menu->choose(0);
        QTRY_COMPARE(card.workKind(), StoryWorkKind::comic);
        // A list still open when its field goes (the card redrawn) closes with it.
        QTRY_VERIFY(cardsControl<StoryWorkKindField>(&card, "storyKindField")->isVisible());
        testing_kit::click(cardsControl<StoryWorkKindField>(&card, "storyKindField"));
        const ElegantPopupHandle open = cardsControl<StoryWorkKindField>(&card, "storyKindField")->list();
        QVERIFY(!open.isDismissed());
        card.addChapter();
        QTRY_VERIFY(open.isDismissed());
        QTRY_COMPARE(cardsText(cardsFrame(&card), "proposalHeroTitle"), QStringLiteral("New comic"));
        card.setWorkKind(StoryWorkKind::story);
        QTRY_COMPARE(cardsText(cardsFrame(&card), "proposalHeroTitle"), QStringLiteral("New story"));
        // A typed title becomes the hero at the next redraw.
        card.titleController()->setText(QStringLiteral("  Tides "));
        card.toggleEditing();
        QTRY_COMPARE(cardsText(cardsFrame(&card), "proposalHeroTitle"), QStringLiteral("Tides"));
    }

    void storyChapters()
    {
        StoryProjectProposalCard card(*StoryProjectProposalPayloadV1::fromJson(cardsJson(
                                          "{'proposalId': 's1', 'title': 'Tides', 'chapterPlan': ['One', 'Two', 'Three'], 'cadence': 'Weekly'}")),
                                      QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 1000)));
        card.toggleEditing();
        card.chapterControllers().at(1)->setText(QStringLiteral("   "));
        QCOMPARE(card.composeEditedSpec().chapterPlan, (QStringList { "One", "Three" }));

        QTRY_VERIFY(cardsControl<QWidget>(&card, "storyRemoveChapter_0"));
        testing_kit::click(cardsControl<QWidget>(&card, "storyRemoveChapter_0"));
        QTRY_COMPARE(card.chapterControllers().size(), 2);
        QCOMPARE(card.composeEditedSpec().chapterPlan, (QStringList { "Three" }));

        QTRY_VERIFY(cardsControl<QWidget>(&card, "storyAddChapter"));
        testing_kit::click(cardsControl<QWidget>(&card, "storyAddChapter"));
        QTRY_COMPARE(card.chapterControllers().size(), 3);
        QTRY_VERIFY(cardsControl<QWidget>(&card, "storyChapterField_2"));
        QCOMPARE(card.composeEditedSpec().chapterPlan, (QStringList { "Three" }));

        // An emptied cadence is left out, and the read-only card no longer shows it.
        card.cadenceController()->setText(QStringLiteral("  "));
        QVERIFY(!card.editedJson().contains("cadence"));
        card.toggleEditing();
        QTRY_VERIFY(!cardsFrame(&card)->fieldKeys().contains("cadence"));
        QVERIFY(!cardsFrame(&card)->fieldKeys().contains("title"));
        card.titleController()->clear();
        QCOMPARE(card.editedJson().value("title").toString(), QString());
    }

    void storyTargetDate_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QDate>("opensOn");
        QTest::newRow("a past date opens on today") << "2025-01-01" << QDate(2026, 6, 10);
        QTest::newRow("a future date opens on it") << "2027-02-01" << QDate(2027, 2, 1);
        QTest::newRow("beyond the last date opens on the last") << "2040-01-01" << QDate(2031, 1, 1);
    }

    void storyTargetDate()
    {
        QFETCH(QString, proposed);
        QFETCH(QDate, opensOn);
        FakeClock clock(QDateTime(QDate(2026, 6, 10), QTime(12, 0)));
        setElegantPickerClock(&clock);
        QJsonObject json = cardsJson("{'proposalId': 's1', 'title': 'Tides'}");
        json.insert("targetDate", proposed);
        auto card = std::make_unique<StoryProjectProposalCard>(*StoryProjectProposalPayloadV1::fromJson(json),
                                                               QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(card.get(), QSize(520, 1000)));
        QCOMPARE(cardsText(cardsFrame(card.get()), "proposalHeroTitle"), QStringLiteral("Tides"));
        QVERIFY(cardsFrame(card.get())->fieldKeys().contains("targetDate"));
        // Confirming without picking sends the proposed text unchanged.
        QCOMPARE(card->editedJson().value("targetDate").toString(), proposed);

        card->toggleEditing();
        QTRY_VERIFY(cardsControl<StoryDateField>(card.get(), "storyDateField"));
        testing_kit::click(cardsControl<StoryDateField>(card.get(), "storyDateField"));
        ElegantDatePickerDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = card->window()->findChild<ElegantDatePickerDialog*>()) != nullptr);
        QCOMPARE(dialog->selected(), opensOn);
        QVERIFY(testing_kit::clickChild(dialog->window(), QStringLiteral("ElegantDatePickerDone")));
        QTRY_COMPARE(card->targetDate(), std::optional<QString>(story_target_date::store(opensOn)));
        QTRY_COMPARE(cardsControl<StoryDateField>(card.get(), "storyDateField")->shownText(), story_target_date::format(story_target_date::store(opensOn)));
    }

    void storyPickedDateIsStoredAndShown()
    {
        StoryProjectProposalCard card(*StoryProjectProposalPayloadV1::fromJson(cardsJson("{'proposalId': 's1', 'title': 'Tides'}")),
                                      QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
        QVERIFY(testing_kit::showAt(&card, QSize(520, 900)));
        QVERIFY(!cardsFrame(&card)->fieldKeys().contains("targetDate"));
        card.setTargetDate(QDate(2026, 3, 5));
        QCOMPARE(card.editedJson().value("targetDate").toString(), QStringLiteral("2026-03-05"));
        QTRY_VERIFY(cardsFrame(&card)->fieldKeys().contains("targetDate"));
        QCOMPARE(cardsText(cardsFrame(&card)->fieldBlock("targetDate"), "proposalReadOnlyValue"), QStringLiteral("5 Mar 2026"));
    }
};

QUENBY_TEST(WritingProposalCardsTest)

#include "writing_proposal_cards_test.moc"
