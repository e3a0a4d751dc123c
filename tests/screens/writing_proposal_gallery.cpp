// The cards of the writing proposals in both themes: a document (with the length select), chapter changes
// to a manuscript (one preview open), and a story project read-only and while editing.
#include "card_gallery.h"
#include "event_helpers.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "theme/active_theme.h"
#include "theme/app_theme.h"
#include "widgets/proposals/document_proposal_card.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/story_project_proposal_card.h"

#include <QJsonDocument>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

const char* const kWritingGalleryStory =
    "{'proposalId': 's1', 'workKind': 'comic', 'title': 'Tomato Town', 'premise': 'A greenhouse where the vegetables run the market.',"
    " 'characters': 'Pip the tomato, Mayor Leek', 'setting': 'A glass town at the edge of an allotment', 'visualStyle': '',"
    " 'chapterPlan': ['Market day', 'The frost', 'The harvest fair'], 'cadence': 'One page every week', 'targetDate': '2027-05-01'}";

} // namespace

// With QUENBY_SHOTS_DIR set, saves each card in both themes.
class WritingProposalGalleryTest : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase()
    {
        ActiveTheme::instance().setDark(false, false);
    }

    void cards()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        const QList<card_gallery::Shot> shots {
            { QStringLiteral("writing_document"), 860, [] {
                 return new DocumentProposalCard(*DocumentProposalPayloadV1::fromJson(card_gallery::json(
                                                     "{'proposalId': 'd1', 'brief': 'b', 'summary': 'A warm **welcome letter**: what the club does, "
                                                     "when it meets and who to ask.', 'title': 'Welcome to the club', 'documentKind': 'letter', "
                                                     "'quality': 'good', 'register': 'creative', 'targetWords': 1200}")),
                                                 ProposalCardKey::make());
             } },
            { QStringLiteral("writing_manuscript"), 860, [] {
                 auto* card = new ManuscriptEditProposalCard(*ManuscriptEditProposalPayloadV1::fromJson(card_gallery::json(
                     "{'proposalId': 'm1', 'artifactId': 'a1', 'documentTitle': 'The Lighthouse Keeper', 'summary': 'Tighten the opening and move the storm earlier.',"
                     " 'changes': [{'operation': 'add', 'summary': 'Add a short prologue on the night of the storm', 'body': '## Prologue\\n\\nThe lamp went dark at ten past two.'},"
                     " {'operation': 'replace', 'summary': 'Rewrite chapter 1 in the present tense', 'body': 'She *climbs* the stairs.'},"
                     " {'operation': 'retitle', 'summary': 'Rename chapter 2 to Salt'},"
                     " {'operation': 'remove', 'summary': 'Drop the epilogue'},"
                     " {'operation': 'reorder', 'summary': 'Move the storm chapter before the wedding', 'toIndex': 2}]}")));
                 card->rows().first()->click();
                 return card;
             } },
            { QStringLiteral("writing_story_read"), 860, [] {
                 return new StoryProjectProposalCard(*StoryProjectProposalPayloadV1::fromJson(card_gallery::json(kWritingGalleryStory)),
                                                     QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
             } },
            { QStringLiteral("writing_story_edit"), 1180, [] {
                 auto* card = new StoryProjectProposalCard(*StoryProjectProposalPayloadV1::fromJson(card_gallery::json(kWritingGalleryStory)),
                                                           QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
                 card->toggleEditing();
                 return card;
             } },
        };
        for (const card_gallery::Shot& shot : shots) {
            card_gallery::saveInBothThemes(shot);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The list of kinds open under the Type field.
    void storyKinds()
    {
        if (qEnvironmentVariableIsEmpty("QUENBY_SHOTS_DIR"))
            QSKIP("QUENBY_SHOTS_DIR is not set");
        for (const bool dark : { false, true }) {
            ActiveTheme::instance().setDark(dark, false);
            card_gallery::Page page;
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(24, 24, 24, 24);
            auto* card = new StoryProjectProposalCard(*StoryProjectProposalPayloadV1::fromJson(card_gallery::json(kWritingGalleryStory)),
                                                      QStringLiteral("Here's what I'd start for you"), ProposalCardKey::make());
            column->addWidget(card);
            column->addStretch(1);
            QVERIFY(testing_kit::showAt(&page, QSize(560, 760)));
            card->toggleEditing();
            testing_kit::drainEvents();
            auto* kind = card->frame()->findChild<StoryWorkKindField*>();
            QVERIFY(kind && kind->isVisible());
            testing_kit::click(kind);
            testing_kit::drainEvents();
            testing_kit::settleAnimations();
            testing_kit::saveShot(&page, dark ? QStringLiteral("writing_story_kinds_dark") : QStringLiteral("writing_story_kinds_light"));
            kind->list().dismiss();
        }
    }
};

QUENBY_TEST(WritingProposalGalleryTest)

#include "writing_proposal_gallery.moc"
