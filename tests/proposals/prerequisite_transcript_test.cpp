// The prerequisite cards end to end: the demo chat of the stand-in assistant ends a turn with a
// prerequisite, the transcript shows its card inside the interrupt host, the user answers it there, and
// the host posts the card's edited payload (or the cancel event).
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "transcript_testing.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_cards_install.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

#include <QJsonDocument>
#include <QTest>

#include <QCoroTask>

namespace {

template <typename Card>
Card* prerequisiteTranscriptCard(QWidget* body)
{
    for (Card* card : body->findChildren<Card*>())
        if (card->isVisibleTo(body))
            return card;
    return nullptr;
}

// The host's pill `label`, or its quiet action of that object name.
PressableWidget* prerequisiteTranscriptPill(QWidget* card, const QString& label)
{
    QWidget* host = card;
    while (host && !qobject_cast<HITLInterruptCard*>(host))
        host = host->parentWidget();
    if (!host)
        return nullptr;
    for (auto* pill : host->findChildren<HitlPillButton*>())
        if (pill->label() == label && pill->isVisibleTo(host))
            return pill;
    return host->findChild<PressableWidget*>(label);
}

} // namespace

class PrerequisiteTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDefaultPayloadKinds();
        installPrerequisiteCards();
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

    void aConnectionIsSavedForLater()
    {
        auto* card = ask<ConnectionPrerequisiteCard>(QStringLiteral("Connect my mailbox"));
        QVERIFY(card);
        QCOMPARE(card->ask(), ConnectionPrerequisiteAsk::connect);
        const QJsonObject event = answer(card, QStringLiteral("Save for later"));
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-prerequisite-v1"));
        QCOMPARE(event.value("editedPayload").toObject(), (QJsonObject { { "provider", "gmail" } }));
    }

    void aDefaultMailboxAskIsClosedWithDone()
    {
        auto* card = ask<ConnectionPrerequisiteCard>(QStringLiteral("Pick a default mailbox"));
        QVERIFY(card);
        QCOMPARE(card->ask(), ConnectionPrerequisiteAsk::chooseDefault);
        QVERIFY(!card->findChild<PrerequisiteTintBox*>(QStringLiteral("prerequisiteConnectTile")));
        const QJsonObject event = answer(card, QStringLiteral("hitlDone"));
        QCOMPARE(event.value("kind").toString(), QStringLiteral("cancel-prerequisite-v1"));
        QVERIFY(!event.contains("editedPayload"));
    }

    void aSourceIsPickedAmongCandidates()
    {
        auto* card = ask<SourceAdapterPrerequisiteCard>(QStringLiteral("Use my sales feed"));
        QVERIFY(card);
        QCOMPARE(card->selectedCandidateId(), QStringLiteral("src-till"));
        QList<SourceAdapterCandidateRow*> rows = card->findChildren<SourceAdapterCandidateRow*>();
        QCOMPARE(rows.size(), 3);
        testing_kit::click(rows.at(1));
        testing_kit::drainEvents();
        testing_kit::saveShot(body_.get(), QStringLiteral("prerequisite_transcript_source"));
        const QJsonObject event = answer(card, QStringLiteral("Approve"));
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-prerequisite-v1"));
        QCOMPARE(event.value("editedPayload").toObject(),
                 (QJsonObject { { "adapterKind", "erp_query" }, { "sourceIntent", "Track weekly sales by shop" }, { "selectedCandidateId", "src-orders" } }));
    }

    void aSubjectIsCreatedAsCorrected()
    {
        auto* card = ask<SubjectCreatePrerequisiteCard>(QStringLiteral("Track a new subject for me"));
        QVERIFY(card);
        card->nameController()->setText(QStringLiteral(" Harbour Bakery Ltd "));
        auto* picker = card->findChild<ElegantSelect<QString>*>(QStringLiteral("subjectCreateKindPicker"));
        QVERIFY(picker);
        picker->params().onChanged(QStringLiteral("MEDIA_OUTLET"));
        const QJsonObject event = answer(card, QStringLiteral("Approve"));
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-prerequisite-v1"));
        QCOMPARE(event.value("editedPayload").toObject(),
                 (QJsonObject { { "category", "MEDIA_OUTLET" }, { "proposedName", "Harbour Bakery Ltd" },
                                { "hintFields", QJsonObject { { "city", "Cork" }, { "website", QJsonValue() } } } }));
    }

    void aSubjectIsDeclined()
    {
        auto* card = ask<SubjectCreatePrerequisiteCard>(QStringLiteral("Track a new subject for me"));
        QVERIFY(card);
        const QJsonObject event = answer(card, QStringLiteral("Decline"));
        QCOMPARE(event.value("kind").toString(), QStringLiteral("cancel-prerequisite-v1"));
        QVERIFY(!event.contains("editedPayload"));
    }

private:
    // Sends the words and waits for the card of the prerequisite.
    template <typename Card>
    Card* ask(const QString& words)
    {
        [&] { QVERIFY(QCoro::waitFor(body_->chatService()->sendMessageStreamed(words))); }();
        [&] { QTRY_VERIFY(!body_->chatService()->isStreaming()); }();
        [&] { QTRY_VERIFY(prerequisiteTranscriptCard<Card>(body_.get())); }();
        return prerequisiteTranscriptCard<Card>(body_.get());
    }

    // Presses the host's action `label` under `card`; gives the resume event sent.
    QJsonObject answer(QWidget* card, const QString& label)
    {
        PressableWidget* pill = prerequisiteTranscriptPill(card, label);
        [&] { QVERIFY(pill && pill->canPress()); }();
        if (!pill)
            return {};
        return transcript_testing::resumeEventAfterPressing(pill, fixture_->service);
    }

    std::unique_ptr<ApiSessionFixture> fixture_;
    std::unique_ptr<ChatWidget> body_;
};

QUENBY_TEST(PrerequisiteTranscriptTest)

#include "prerequisite_transcript_test.moc"
