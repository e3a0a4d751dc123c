// Project and check-in proposals in a real transcript against the stand-in service: the keep-or-drop
// table of a batch sends every blueprint with the dropped rows' positions, or a cancel when every row is
// dropped; a single project or check-in card sends its edited name (and action) through the host.
#include "api_session_fixture.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/interrupts/kinds/entity_payload_kinds.h"
#include "widgets/proposals/batch_proposal_table.h"
#include "widgets/proposals/entity_proposal_cards_install.h"
#include "widgets/proposals/playbook_proposal_card.h"
#include "widgets/proposals/project_proposal_card.h"
#include "widgets/proposals/routine_proposal_card.h"
#include "widgets/proposals/subject_proposal_card.h"
#include "widgets/proposals/widget_proposal_card.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

struct EntityTranscript {
    ApiSessionFixture fx;
    std::unique_ptr<ChatWidget> body;

    EntityTranscript()
    {
        seedLocalService(fx.service, LocalHost::General);
        seedLocalService(fx.service, LocalHost::Assistant);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        installEntityProposalCards();
        ChatWidgetConfig config;
        config.conversationId = QString::fromLatin1(kChatDemoConversationId);
        config.clock = &fx.clock;
        body = std::make_unique<ChatWidget>(config);
    }

    // Sends the words and waits for the interrupt's row to hold a widget of type W.
    template <typename W>
    std::pair<Message, W*> ask(const QString& words)
    {
        if (!testing_kit::showAt(body.get(), QSize(900, 1000)))
            return {};
        ConversationView* view = body->conversationView();
        if (!QTest::qWaitFor([view] { return view->showing() == ConversationView::Showing::rows; }, 20000))
            return {};
        if (!QCoro::waitFor(body->chatService()->sendMessageStreamed(words)))
            return {};
        if (!QTest::qWaitFor([this] { return !body->chatService()->isStreaming(); }, 20000))
            return {};
        const Message asked = body->chatService()->messages().constLast();
        W* found = nullptr;
        // The caller checks what was found.
        (void)QTest::qWaitFor([&] {
            QWidget* row = view->rowOf(asked.id);
            found = row ? row->findChild<W*>() : nullptr;
            return found != nullptr;
        }, 20000);
        return { asked, found };
    }

    HITLInterruptCard* hostOf(const Message& message) const
    {
        QWidget* row = body->conversationView()->rowOf(message.id);
        return qobject_cast<HITLInterruptCard*>(row) ? qobject_cast<HITLInterruptCard*>(row) : row->findChild<HITLInterruptCard*>();
    }

    QJsonObject sent() const
    {
        const auto request = fx.service.lastRequest("POST", "/conversation/respond");
        return request ? request->json().toObject().value("resumeEvent").toObject() : QJsonObject();
    }
};

} // namespace

class EntityProposalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { EntityProposalCards::instance() = {}; }

    void aProjectBatchSendsEverySpecWithTheDroppedRows()
    {
        EntityTranscript t;
        auto [asked, table] = t.ask<BatchProposalTable>(QStringLiteral("Plan the projects"));
        QVERIFY(table);
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("batchTableHeading"))->text(), QStringLiteral("Projects I'd start for you"));
        QCOMPARE(table->row(1)->findChild<QLabel*>(QStringLiteral("batchRowSubtitle"))->text(), QStringLiteral("A stamp card for regulars."));
        QTest::mouseClick(table->row(1)->findChild<BatchKeepChip*>(), Qt::LeftButton);
        QCOMPARE(table->droppedIndices(), QList<int> { 1 });
        QCOMPARE(table->row(1)->findChild<BatchKeepChip*>()->text(), QStringLiteral("Drop"));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonObject event = t.sent();
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.at(0).toObject().value("name").toString(), QStringLiteral("Web shop"));
        QCOMPARE(edited.at(1).toObject().value("name").toString(), QStringLiteral("Loyalty card"));
        QCOMPARE(event.value("droppedIndices").toArray(), QJsonArray { 1 });
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aCheckInBatchWithEveryRowDroppedIsCancelled()
    {
        EntityTranscript t;
        auto [asked, table] = t.ask<BatchProposalTable>(QStringLiteral("Set up check-ins"));
        QVERIFY(table);
        // One clock expression is not the yearly one.
        QCOMPARE(table->findChild<QLabel*>(QStringLiteral("batchTableHeading"))->text(), QStringLiteral("Check-ins I'd schedule"));
        QCOMPARE(table->row(1)->findChild<QLabel*>(QStringLiteral("batchRowTitle"))->text(), QStringLiteral("Adjusting: Stock count"));
        table->toggleKeep(0);
        table->toggleKeep(1);
        QVERIFY(table->allDropped());

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        QCOMPARE(t.sent().value("kind").toString(), QStringLiteral("cancel-proposal-v1"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aSingleProjectSendsItsEditedName()
    {
        EntityTranscript t;
        auto [asked, card] = t.ask<ProjectProposalCard>(QStringLiteral("Start one project for the shop"));
        QVERIFY(card);
        card->toggleEditing();
        card->nameController()->setText(QStringLiteral("  Summer shop refresh  "));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonObject event = t.sent();
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("name").toString(), QStringLiteral("Summer shop refresh"));
        QCOMPARE(blueprint.value("brief").toString(), QStringLiteral("New window display and signage."));
        QCOMPARE(blueprint.value("targetDate").toString(), QStringLiteral("2027-06-01"));
        QCOMPARE(blueprint.value("initialMemberLinks").toArray().size(), 2);
        QVERIFY(!event.contains("droppedIndices"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aSingleCheckInSendsItsEditedActionAndKeepsTheSchedule()
    {
        EntityTranscript t;
        auto [asked, card] = t.ask<RoutineProposalCard>(QStringLiteral("Set up a morning round-up"));
        QVERIFY(card);
        card->toggleEditing();
        card->actionController()->setText(QStringLiteral(" Send me the mentions and the weather "));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonArray edited = t.sent().value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("name").toString(), QStringLiteral("Morning round-up"));
        QCOMPARE(blueprint.value("action").toString(), QStringLiteral("Send me the mentions and the weather"));
        QCOMPARE(blueprint.value("clockCron").toString(), QStringLiteral("0 7 * * 1-5"));
        QCOMPARE(blueprint.value("timezone").toString(), QStringLiteral("Europe/Dublin"));
        QCOMPARE(blueprint.value("cadenceLabel").toString(), QStringLiteral("Weekdays at 7:00"));
        QCOMPARE(blueprint.value("intent").toString(), QStringLiteral("Start the day informed"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aSingleSubjectSendsItsEditedSpec()
    {
        EntityTranscript t;
        auto [asked, card] = t.ask<SubjectProposalCard>(QStringLiteral("Please watch a rival for me"));
        QVERIFY(card);
        card->toggleEditing();
        card->pickCategory(SubjectSpecCategory::MEDIA_OUTLET);
        card->aliasesController()->setText(QStringLiteral(" @harbourbakes, , Harbour Bakes ,@harbourbakes "));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonArray edited = t.sent().value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("name").toString(), QStringLiteral("Harbour Bakery"));
        QCOMPARE(blueprint.value("category").toString(), QStringLiteral("MEDIA_OUTLET"));
        QCOMPARE(blueprint.value("aliases").toArray(), (QJsonArray { "@harbourbakes", "Harbour Bakes", "@harbourbakes" }));
        QCOMPARE(blueprint.value("metadata").toObject().value("city").toString(), QStringLiteral("Cork"));
        QCOMPARE(blueprint.value("canonicalId").toString(), QStringLiteral("Q-harbour"));
        QVERIFY(!blueprint.contains("matchesExistingSubjectId"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void twoWidgetCardsSendTheirSpecsInOrder()
    {
        EntityTranscript t;
        auto [asked, first] = t.ask<WidgetProposalCard>(QStringLiteral("Add a dashboard tile for the rival"));
        QVERIFY(first);
        const auto cards = t.body->conversationView()->rowOf(asked.id)->findChildren<WidgetProposalCard*>();
        QCOMPARE(cards.size(), 2);
        // Only the second is edited: a size picked and its focus rewritten.
        cards.at(1)->toggleEditing();
        cards.at(1)->pickSize(WidgetSize::large);
        cards.at(1)->focusController()->setText(QStringLiteral("  Empty Saturday slots  "));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonArray edited = t.sent().value("editedPayload").toArray();
        QCOMPARE(edited.size(), 2);
        const QJsonObject one = edited.at(0).toObject();
        QCOMPARE(one.value("shapeId").toString(), QStringLiteral("common.competitors"));
        QCOMPARE(one.value("synthesisFocus").toString(), QStringLiteral("Their prices and new products."));
        QVERIFY(!one.contains("size"));
        const QJsonObject two = edited.at(1).toObject();
        QCOMPARE(two.value("size").toString(), QStringLiteral("large"));
        QCOMPARE(two.value("synthesisFocus").toString(), QStringLiteral("Empty Saturday slots"));
        QCOMPARE(two.value("order").toInt(), 2);
        QCOMPARE(two.value("updatesWidgetId").toString(), QStringLiteral("w-9"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aConflictingRuleSendsItsResolution()
    {
        EntityTranscript t;
        auto [asked, card] = t.ask<PlaybookProposalCard>(QStringLiteral("Add a house rule about meetings"));
        QVERIFY(card);
        QVERIFY(card->frame()->findChild<QWidget*>(QStringLiteral("playbookConflict_0")));
        QVERIFY(!card->frame()->findChild<QWidget*>(QStringLiteral("playbookConflict_1")));
        card->pickResolution(PlaybookConflictResolution::keepOld);
        card->toggleEditing();
        card->pickScope(PlaybookScope::operations);
        card->contentController()->setText(QStringLiteral(" No meetings before 10 AM on weekdays "));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonArray edited = t.sent().value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject entry = edited.first().toObject();
        QCOMPARE(entry.value("conflictResolution").toString(), QStringLiteral("keep-old"));
        const QJsonObject blueprint = entry.value("spec").toObject();
        QCOMPARE(blueprint.value("content").toString(), QStringLiteral("No meetings before 10 AM on weekdays"));
        QCOMPARE(blueprint.value("scope").toString(), QStringLiteral("operations"));
        QVERIFY(!blueprint.contains("subjectId"));
        // The validity goes back although the scope is no longer temporary; the unreadable start is left out.
        QCOMPARE(blueprint.value("validity").toObject(), (QJsonObject { { "until", "2027-04-30T00:00:00.000Z" } }));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }
};

QUENBY_TEST(EntityProposalTranscriptTest)
#include "entity_proposal_transcript_test.moc"
