// The writing proposals end to end: the demo chat of the stand-in assistant ends a turn with a document,
// manuscript or story proposal, the transcript shows its card inside the interrupt host, the user edits
// it, and approving posts the confirm event with the edited payload (none for the manuscript).
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "transcript_testing.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/document_proposal_card.h"
#include "widgets/proposals/manuscript_edit_proposal_card.h"
#include "widgets/proposals/story_project_proposal_card.h"
#include "widgets/proposals/writing_proposal_cards.h"

#include <QJsonDocument>
#include <QTest>

#include <QCoroTask>

namespace {

HitlPillButton* transcriptPill(QWidget* card, const QString& label)
{
    for (auto* pill : card->findChildren<HitlPillButton*>())
        if (pill->label() == label && pill->isVisibleTo(card))
            return pill;
    return nullptr;
}

// The card of the newest interrupt row that holds a card of this type.
template <typename Card>
Card* transcriptCard(QWidget* body)
{
    const QList<Card*> cards = body->findChildren<Card*>();
    for (qsizetype i = cards.size() - 1; i >= 0; --i)
        if (cards.at(i)->isVisibleTo(body))
            return cards.at(i);
    return nullptr;
}

} // namespace

class WritingProposalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDefaultPayloadKinds();
        installWritingProposalCards();
    }

    void init()
    {
        QVERIFY(transcript_testing::openDemoChat(fixture_, body_));
    }

    void cleanup()
    {
        body_.reset();
        fixture_.reset();
    }

    void documentConfirmsTheEditedPayload()
    {
        const QJsonObject event = approveAfter<DocumentProposalCard>(QStringLiteral("Propose a document"), [](DocumentProposalCard* card) {
            card->titleController()->setText(QStringLiteral("  Hello, gardeners "));
            card->chooseLength(900);
        });
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject payload = edited.first().toObject();
        QCOMPARE(payload.value("title").toString(), QStringLiteral("Hello, gardeners"));
        QCOMPARE(payload.value("targetWords").toInt(), 900);
        QCOMPARE(payload.value("register").toString(), QStringLiteral("creative"));
        QCOMPARE(payload.value("proposalId").toString(), QStringLiteral("doc-demo-1"));
        QVERIFY(!payload.contains("why"));
    }

    void manuscriptConfirmsWithoutAPayload()
    {
        const QJsonObject event = approveAfter<ManuscriptEditProposalCard>(QStringLiteral("Update the manuscript"), [](ManuscriptEditProposalCard* card) {
            QCOMPARE(card->rows().size(), 3);
        });
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        QVERIFY(!event.contains("editedPayload"));
    }

    void storyConfirmsTheEditedSpec()
    {
        const QJsonObject event = approveAfter<StoryProjectProposalCard>(QStringLiteral("Start a story for me"), [](StoryProjectProposalCard* card) {
            card->toggleEditing();
            card->chapterControllers().at(1)->setText(QString());
            card->setWorkKind(StoryWorkKind::book);
        });
        const QJsonObject payload = event.value("editedPayload").toArray().first().toObject();
        QCOMPARE(payload.value("workKind").toString(), QStringLiteral("book"));
        QCOMPARE(payload.value("chapterPlan").toArray(), (QJsonArray { "Market day", "The harvest fair" }));
        QCOMPARE(payload.value("cadence").toString(), QStringLiteral("One page every week"));
        QCOMPARE(payload.value("targetDate").toString(), QStringLiteral("2027-05-01"));
        QCOMPARE(payload.value("title").toString(), QStringLiteral("Tomato Town"));
    }

private:
    // Sends the words, waits for the proposal's card and approves it after `edit`; gives the resume event sent.
    template <typename Card>
    QJsonObject approveAfter(const QString& words, const std::function<void(Card*)>& edit)
    {
        [&] { QVERIFY(QCoro::waitFor(body_->chatService()->sendMessageStreamed(words))); }();
        [&] { QTRY_VERIFY(!body_->chatService()->isStreaming()); }();
        Card* card = nullptr;
        [&] { QTRY_VERIFY((card = transcriptCard<Card>(body_.get())) != nullptr); }();
        if (!card)
            return {};
        edit(card);
        QWidget* host = transcript_testing::interruptCardAround(card);
        HitlPillButton* approve = host ? transcriptPill(host, QStringLiteral("Approve")) : nullptr;
        [&] { QVERIFY(approve && approve->canPress()); }();
        if (!approve)
            return {};
        return transcript_testing::resumeEventAfterPressing(approve, fixture_->service);
    }

    std::unique_ptr<ApiSessionFixture> fixture_;
    std::unique_ptr<ChatWidget> body_;
};

QUENBY_TEST(WritingProposalTranscriptTest)

#include "writing_proposal_transcript_test.moc"
