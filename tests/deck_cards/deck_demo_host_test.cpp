// The chat demo's deck and slide-change proposals, answered through the interrupt host card against the
// stand-in service: what the user changes on the card is what the confirm answer carries.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_chat_answers.h"
#include "seed_chat_demo_proposals.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/chat/chat_service.h"
#include "services/media/placement_catalog_service.h"
#include "state/app_lifecycle.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "toolkit/fake_clock.h"
#include "toolkit/preferences.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/interrupts/payload_kind_registry.h"
#include "widgets/proposals/presentation_edit_proposal_card.h"
#include "widgets/proposals/presentation_proposal_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The interrupt message the demo turn for `command` ends with.
Message deckDemoMessage(const QString& command)
{
    const QByteArray turn = chatDemoProposalTurn(QStringLiteral("c1"), QStringLiteral("u1"), command, 1).value_or(QByteArray());
    for (const QByteArray& line : turn.split('\n')) {
        const QJsonObject chunk = QJsonDocument::fromJson(line.mid(6)).object();
        if (!line.startsWith("data: {") || !chunk.contains(QStringLiteral("metadata")))
            continue;
        const QJsonObject json {{"id", "m-demo"}, {"conversationId", "c1"}, {"content", chunk.value("text")}, {"type", "interrupt"},
                                {"direction", "INBOUND"}, {"metadata", chunk.value("metadata")},
                                {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
        return *Message::fromJson(json);
    }
    return Message {};
}

QJsonArray deckDemoEditedPayload(const StandInRequest& request)
{
    return QJsonDocument::fromJson(request.body).object().value("resumeEvent").toObject().value("editedPayload").toArray();
}

} // namespace

class DeckDemoHostTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        fx_ = std::make_unique<ApiSessionFixture>(false);
        fx_->writeSecure(QStringLiteral("access_token"), QStringLiteral("access-1"));
        fx_->writeSecure(QStringLiteral("refresh_token"), QStringLiteral("refresh-1"));
        fx_->writeSecure(QStringLiteral("token_expires_at"), QString::number(QDateTime::currentMSecsSinceEpoch() + 3600 * 1000));
        seedDeck(fx_->service, LocalHost::General);
        fx_->service.route("POST", "/conversation/respond",
                           [](const StandInRequest& request, StandInReply& reply) { writeInterruptAnswerFollowUp(reply, request.json().toObject()); });
        folder_ = std::make_unique<QTemporaryDir>();
        Preferences::instance().useFile(folder_->filePath(QStringLiteral("preferences.ini")));
        clock_ = std::make_unique<FakeClock>(QDateTime::currentDateTimeUtc());
        lifecycle_ = std::make_unique<AppLifecycle>();
        chat_ = std::make_unique<ChatService>();
        PlacementCatalogService::instance().reset();
        registerDefaultPayloadKinds();
        installPresentationProposalCards();
    }
    void cleanup()
    {
        MediaProposalCards::instance().presentationCard = nullptr;
        MediaProposalCards::instance().presentationEditCard = nullptr;
        PlacementCatalogService::instance().reset();
        chat_.reset();
        fx_.reset();
    }

    void deckAnswerCarriesTheUsersPicks()
    {
        const Message message = deckDemoMessage(QStringLiteral("Draft a deck for spring"));
        HITLInterruptCard card(message, ChatPayloadKind::presentationProposalV1, chat_.get(), {clock_.get(), &Preferences::instance(), lifecycle_.get()});
        QVERIFY(testing_kit::showAt(&card, QSize(640, 1600)));
        auto* deck = card.findChild<PresentationProposalCard*>();
        QVERIFY(deck);
        QVERIFY(fx_->service.waitForRequest("GET", "/brand-kits/kit-spring/deck-looks"));
        QTRY_VERIFY(!deck->presets().isEmpty());
        testing_kit::click(deck->findChild<PressableWidget*>(QStringLiteral("deckLook_2")));
        QTRY_VERIFY(deck->findChild<ElegantTextField*>(QStringLiteral("deckHeading_0")));
        deck->findChild<ElegantTextField*>(QStringLiteral("deckHeading_0"))->controller()->setText(QStringLiteral("Where we are"));
        testing_kit::click(card.findChild<HitlPillButton*>(QStringLiteral("hitlApprove")));
        QVERIFY(fx_->service.waitForRequest("POST", "/conversation/respond"));
        const QJsonArray edited = deckDemoEditedPayload(*fx_->service.lastRequest("POST", "/conversation/respond"));
        QCOMPARE(edited.size(), 1);
        const QJsonObject blueprint = edited.first().toObject();
        QCOMPARE(blueprint.value("lookChoice").toString(), QStringLiteral("bold"));
        QCOMPARE(blueprint.value("effort").toString(), QStringLiteral("medium"));
        QCOMPARE(blueprint.value("placementPreset").toString(), QStringLiteral("meeting-screen"));
        QCOMPARE(blueprint.value("slides").toArray().first().toObject().value("heading").toString(), QStringLiteral("Where we are"));
    }

    void slideAddAtThreeSendsTwo()
    {
        const Message message = deckDemoMessage(QStringLiteral("Make a slide edit"));
        HITLInterruptCard card(message, ChatPayloadKind::presentationEditProposalV1, chat_.get(),
                               {clock_.get(), &Preferences::instance(), lifecycle_.get()});
        QVERIFY(testing_kit::showAt(&card, QSize(560, 700)));
        auto* field = card.findChild<ElegantTextField*>(QStringLiteral("deckEditPosition"));
        QVERIFY(field);
        testing_kit::typeText(field->editor(), QStringLiteral("3"));
        testing_kit::click(card.findChild<HitlPillButton*>(QStringLiteral("hitlApprove")));
        QVERIFY(fx_->service.waitForRequest("POST", "/conversation/respond"));
        QCOMPARE(deckDemoEditedPayload(*fx_->service.lastRequest("POST", "/conversation/respond")),
                 (QJsonArray {QJsonObject {{"artifactId", "deck-art-1"}, {"operation", "add"}, {"slideIndex", 2}, {"toIndex", QJsonValue::Null}}}));
    }

private:
    std::unique_ptr<ApiSessionFixture> fx_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<ChatService> chat_;
};

QUENBY_TEST(DeckDemoHostTest)
#include "deck_demo_host_test.moc"
