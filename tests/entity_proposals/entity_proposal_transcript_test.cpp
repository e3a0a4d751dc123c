// The entity proposals end to end: the demo chat of the stand-in assistant ends a turn with a proposal,
// the transcript shows its cards inside the interrupt host, the user edits one, and approving posts the
// confirm event with every card's edited blueprint in payload order.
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
#include "widgets/interrupts/kinds/entity_payload_kinds.h"
#include "widgets/proposals/entity_proposal_cards_install.h"
#include "widgets/proposals/form_proposal_card.h"
#include "widgets/proposals/goal_proposal_card.h"
#include "widgets/proposals/input_stream_proposal_card.h"
#include "widgets/proposals/mandate_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <QCoroTask>

namespace {

HitlPillButton* entityTranscriptPill(QWidget* host, const QString& label)
{
    for (auto* pill : host->findChildren<HitlPillButton*>())
        if (pill->label() == label && pill->isVisibleTo(host))
            return pill;
    return nullptr;
}

template <typename Card>
QList<Card*> entityTranscriptCards(QWidget* body)
{
    QList<Card*> shown;
    for (Card* card : body->findChildren<Card*>())
        if (card->isVisibleTo(body))
            shown.append(card);
    return shown;
}

} // namespace

class EntityProposalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDefaultPayloadKinds();
        installEntityProposalCards();
        // The host offers watched sources only with a keep-or-drop table for two or more; one source
        // never reaches it, so a plain frame stands in where the table is not built into this process.
        auto& cards = EntityProposalCards::instance();
        if (!cards.batchTable)
            cards.batchTable = [](const QString&, const QList<BatchProposalRow>&, const ProposalCardKeyPtr&) { return new QWidget; };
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

    void goalsConfirmTheEditedSpecs()
    {
        const QJsonObject event = approveAfter<GoalProposalCard>(QStringLiteral("Propose a goal"), 2, [](const QList<GoalProposalCard*>& cards) {
            QCOMPARE(cards.at(1)->heading(), QStringLiteral("Here's what I drafted for you"));
            cards.at(0)->toggleEditing();
            cards.at(0)->nameController()->setText(QStringLiteral(" Grow weekend sales "));
            cards.at(0)->chooseHorizonKind(GoalHorizonKind::window);
        });
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.at(0).toObject().value("name").toString(), QStringLiteral("Grow weekend sales"));
        QCOMPARE(edited.at(0).toObject().value("horizonKind").toString(), QStringLiteral("window"));
        QCOMPARE(edited.at(0).toObject().value("targetValue").toDouble(), 12000.0);
        QCOMPARE(edited.at(1).toObject().value("name").toString(), QStringLiteral("Answer reviews within a day"));
        QCOMPARE(edited.at(1).toObject().value("derivation").toObject(), QJsonObject());
    }

    void decisionsConfirmTheEditedSpec()
    {
        const QJsonObject event = approveAfter<MandateProposalCard>(QStringLiteral("Set a standing rule"), 1, [](const QList<MandateProposalCard*>& cards) {
            QCOMPARE(cards.first()->heading(), QStringLiteral("Here's what I'd add to the decision"));
            cards.first()->toggleEditing();
            cards.first()->conditionController()->setText(QStringLiteral(" A rival launches "));
            cards.first()->choosePriority(MandateSpecPriority::LOW);
        });
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("condition").toString(), QStringLiteral("A rival launches"));
        QCOMPARE(blueprint.value("priority").toString(), QStringLiteral("LOW"));
        QCOMPARE(blueprint.value("actionType").toString(), QStringLiteral("DRAFT"));
        QCOMPARE(blueprint.value("boundTo").toArray(), (QJsonArray { "twitter.layer2" }));
    }

    void aWatchedSourceConfirmsTheEditedSpec()
    {
        const QJsonObject event = approveAfter<InputStreamProposalCard>(QStringLiteral("Please watch source for me"), 1,
                                                                        [](const QList<InputStreamProposalCard*>& cards) {
                                                                            cards.first()->toggleEditing();
                                                                            cards.first()->cadenceController()->setText(QStringLiteral("30"));
                                                                        });
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("cadenceMinutes").toInt(), 30);
        QCOMPARE(blueprint.value("source").toString(), QStringLiteral("@rival_bakery"));
        QCOMPARE(blueprint.value("kind").toString(), QStringLiteral("POLL"));
        QCOMPARE(blueprint.value("tags").toArray(), (QJsonArray { "competitors" }));
    }

    void aFormConfirmsTheEditedPayload()
    {
        const QJsonObject event = approveAfter<FormProposalCard>(QStringLiteral("Make a new form for the classes"), 1, [](const QList<FormProposalCard*>& cards) {
            cards.first()->labelController("q2")->setText(QStringLiteral("Which class would you like?"));
            cards.first()->toggleRequired("q2");
            cards.first()->chooseAccess(QStringLiteral("TEAM"));
        });
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject payload = edited.first().toObject();
        const QJsonObject question = payload.value("spec").toObject().value("fields").toArray().at(1).toObject();
        QCOMPARE(question.value("label").toString(), QStringLiteral("Which class would you like?"));
        QCOMPARE(question.value("required"), QJsonValue(true));
        QCOMPARE(payload.value("access").toString(), QStringLiteral("TEAM"));
        QCOMPARE(payload.value("proposalId").toString(), QStringLiteral("form-demo-1"));
    }

private:
    // Sends the words, waits for `count` cards of the proposal and approves them after `edit`; gives the
    // resume event sent.
    template <typename Card>
    QJsonObject approveAfter(const QString& words, int count, const std::function<void(const QList<Card*>&)>& edit)
    {
        [&] { QVERIFY(QCoro::waitFor(body_->chatService()->sendMessageStreamed(words))); }();
        [&] { QTRY_VERIFY(!body_->chatService()->isStreaming()); }();
        [&] { QTRY_COMPARE(entityTranscriptCards<Card>(body_.get()).size(), count); }();
        const QList<Card*> cards = entityTranscriptCards<Card>(body_.get());
        if (cards.size() != count)
            return {};
        edit(cards);
        QWidget* host = transcript_testing::interruptCardAround(cards.first());
        HitlPillButton* approve = host ? entityTranscriptPill(host, QStringLiteral("Approve")) : nullptr;
        [&] { QVERIFY(approve && approve->canPress()); }();
        if (!approve)
            return {};
        return transcript_testing::resumeEventAfterPressing(approve, fixture_->service);
    }

    std::unique_ptr<ApiSessionFixture> fixture_;
    std::unique_ptr<ChatWidget> body_;
};

QUENBY_TEST(EntityProposalTranscriptTest)

#include "entity_proposal_transcript_test.moc"
