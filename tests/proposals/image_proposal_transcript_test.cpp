// An image proposal in a real transcript against the stand-in service: the chat demo's multi-concept
// poster shows as the image card, its edits (lines typed under a concept, a frame picked then cleared)
// survive and go back through the host's confirm, the picture row counts the library's pictures, and the
// transcript then shows the resolved bar.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/documents/picture_tile.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/image_proposal_card.h"
#include "widgets/proposals/image_proposal_cards_install.h"

#include <QJsonArray>
#include <QTest>

class ImageProposalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MediaProposalCards::instance() = {}; }

    void posterProposalRoundTripsThroughTheHost()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        seedLocalService(fx.service, LocalHost::Assistant);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        installImageProposalCards();
        ChatWidgetConfig config;
        config.conversationId = QString::fromLatin1(kChatDemoConversationId);
        config.clock = &fx.clock;
        ChatWidget body(config);
        QVERIFY(testing_kit::showAt(&body, QSize(900, 900)));
        ConversationView* view = body.conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);

        QVERIFY(QCoro::waitFor(body.chatService()->sendMessageStreamed(QStringLiteral("Make an image for the window"))));
        QTRY_VERIFY(!body.chatService()->isStreaming());
        const Message asked = body.chatService()->messages().constLast();
        QVERIFY(asked.isPendingInterrupt());
        QTRY_VERIFY(view->rowOf(asked.id) && view->rowOf(asked.id)->findChild<ImageProposalCard*>());
        ImageProposalCard* card = view->rowOf(asked.id)->findChild<ImageProposalCard*>();
        QCOMPARE(card->heading(), QStringLiteral("Here's what I'd make"));

        // As received: no frame override.
        QVERIFY(!card->editedJson().value("poster").toObject().contains("frameOverrideId"));

        // Lines typed under concept A come back after B -> A.
        for (TextEditingController* controller : card->findChildren<TextEditingController*>())
            if (controller->text() == QLatin1String("Spring sale"))
                controller->setText(QStringLiteral("Spring sale, 20% off"));
        card->pickConcept(card->edited().concepts.at(1));
        QCOMPARE(card->edited().poster->copySlots.first().text, QStringLiteral("Fresh for spring"));
        card->pickConcept(card->edited().concepts.at(0));
        QCOMPARE(card->edited().poster->copySlots.first().text, QStringLiteral("Spring sale, 20% off"));

        // Ten pictures in the library and three offered: "+7".
        QTRY_VERIFY(card->findChild<BlankPictureTile*>(QStringLiteral("stripSeeAll"))
                    && card->findChild<BlankPictureTile*>(QStringLiteral("stripSeeAll"))->params().headline == std::optional<QString>(QStringLiteral("+7")));

        // A frame picked, then cleared: an explicit null.
        testing_kit::drainEvents();
        testing_kit::click(card->frame()->findChild<PictureTile*>(QStringLiteral("stripTile_frame-1")));
        QCOMPARE(card->editedJson().value("poster").toObject().value("frameOverrideId").toString(), QStringLiteral("frame-1"));
        testing_kit::drainEvents();
        auto* noFrame = card->frame()->fieldBlock(QStringLiteral("poster.frameOverrideId"))->findChild<BlankPictureTile*>(QStringLiteral("stripBlank"));
        testing_kit::click(noFrame);

        // The host confirms with the edited payload.
        QWidget* row = view->rowOf(asked.id);
        auto* host = qobject_cast<HITLInterruptCard*>(row) ? qobject_cast<HITLInterruptCard*>(row) : row->findChild<HITLInterruptCard*>();
        QVERIFY(host);
        QVERIFY(QCoro::waitFor(host->approve()));
        const auto sent = fx.service.lastRequest("POST", "/conversation/respond");
        QVERIFY(sent);
        const QJsonObject event = sent->json().toObject().value("resumeEvent").toObject();
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject poster = edited.first().toObject().value("poster").toObject();
        QVERIFY(poster.contains("frameOverrideId") && poster.value("frameOverrideId").isNull());
        QCOMPARE(poster.value("copySlots").toArray().first().toObject().value("text").toString(), QStringLiteral("Spring sale, 20% off"));
        QCOMPARE(edited.first().toObject().value("selectedConceptId").toString(), QStringLiteral("spring-bold"));
        QCOMPARE(edited.first().toObject().value("effort").toString(), QStringLiteral("medium"));

        // The transcript shows the request as resolved.
        QTRY_VERIFY(view->rowOf(asked.id)
                    && (qobject_cast<ResolvedInterruptBar*>(view->rowOf(asked.id)) || view->rowOf(asked.id)->findChild<ResolvedInterruptBar*>()));
        QTRY_VERIFY(!body.chatService()->isStreaming());
    }
};

QUENBY_TEST(ImageProposalTranscriptTest)
#include "image_proposal_transcript_test.moc"
