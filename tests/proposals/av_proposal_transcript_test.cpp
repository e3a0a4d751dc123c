// Voice clip and video proposals in a real transcript against the stand-in service: the chat demo's
// two-part video shows as the parts card with its total, an edit of a part moves the total and goes
// back through the host's confirm with both parts; the clip's edits go back likewise; the demo voices'
// samples are served as WAV files.
#include "api_session_fixture.h"
#include "event_helpers.h"
#include "local_service_seeds.h"
#include "seed_av_proposals.h"
#include "seed_chat_demo.h"
#include "test_registry.h"
#include "widget_helpers.h"

#include "services/auth/auth_service.h"
#include "services/chat/chat_service.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/chat/conversation_view.h"
#include "widgets/chat/resolved_interrupt_bar.h"
#include "widgets/interrupts/hitl_interrupt_card.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/audio_proposal_card.h"
#include "widgets/proposals/audio_video_cards_install.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_card.h"

#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

struct AvTranscript {
    ApiSessionFixture fx;
    std::unique_ptr<ChatWidget> body;

    AvTranscript()
    {
        seedLocalService(fx.service, LocalHost::General);
        seedLocalService(fx.service, LocalHost::Assistant);
        fx.storeTokens(QStringLiteral("access-1"), QStringLiteral("refresh-1"), 3600 * 1000);
        installAudioVideoProposalCards();
        ChatWidgetConfig config;
        config.conversationId = QString::fromLatin1(kChatDemoConversationId);
        config.clock = &fx.clock;
        body = std::make_unique<ChatWidget>(config);
    }

    HITLInterruptCard* hostOf(const Message& message) const
    {
        QWidget* row = body->conversationView()->rowOf(message.id);
        return qobject_cast<HITLInterruptCard*>(row) ? qobject_cast<HITLInterruptCard*>(row) : row->findChild<HITLInterruptCard*>();
    }

    QJsonObject confirmSent() const
    {
        const auto sent = fx.service.lastRequest("POST", "/conversation/respond");
        return sent ? sent->json().toObject().value("resumeEvent").toObject() : QJsonObject();
    }
};

} // namespace

class AvProposalTranscriptTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { MediaProposalCards::instance() = {}; }

    void aVideoInTwoPartsRoundTripsThroughTheHost()
    {
        AvTranscript t;
        QVERIFY(testing_kit::showAt(t.body.get(), QSize(900, 1000)));
        ConversationView* view = t.body->conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);
        QVERIFY(QCoro::waitFor(t.body->chatService()->sendMessageStreamed(QStringLiteral("Make a video about our bread"))));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
        const Message asked = t.body->chatService()->messages().constLast();
        QVERIFY(asked.isPendingInterrupt());
        QTRY_VERIFY(view->rowOf(asked.id) && view->rowOf(asked.id)->findChild<VideoPartsProposalCard*>());
        auto* parts = view->rowOf(asked.id)->findChild<VideoPartsProposalCard*>();
        auto* line = parts->findChild<QLabel*>(QStringLiteral("videoPartsLine"));
        QCOMPARE(line->text(), QStringLiteral("2 parts \u2014 1 minute 15 seconds in total."));

        parts->select(1);
        parts->partCard(1)->edit({ .durationSec = 15 });
        QCOMPARE(line->text(), QStringLiteral("2 parts \u2014 1 minute in total."));
        parts->partCard(0)->setMaterials({ QStringLiteral("pic-2") });

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonObject event = t.confirmSent();
        QCOMPARE(event.value("kind").toString(), QStringLiteral("confirm-proposal-v1"));
        const QJsonArray edited = event.value("editedPayload").toArray();
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.at(0).toObject().value("proposalId").toString(), QStringLiteral("vid-demo-1"));
        QCOMPARE(edited.at(0).toObject().value("materials").toArray().size(), 1);
        QCOMPARE(edited.at(1).toObject().value("durationSec").toInt(), 15);
        QVERIFY(!edited.at(1).toObject().contains("voiceOptions"));
        QTRY_VERIFY(view->rowOf(asked.id)
                    && (qobject_cast<ResolvedInterruptBar*>(view->rowOf(asked.id)) || view->rowOf(asked.id)->findChild<ResolvedInterruptBar*>()));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void aVoiceClipRoundTripsThroughTheHost()
    {
        AvTranscript t;
        QVERIFY(testing_kit::showAt(t.body.get(), QSize(900, 1000)));
        ConversationView* view = t.body->conversationView();
        QTRY_COMPARE(view->showing(), ConversationView::Showing::rows);
        QVERIFY(QCoro::waitFor(t.body->chatService()->sendMessageStreamed(QStringLiteral("Record an audio greeting"))));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
        const Message asked = t.body->chatService()->messages().constLast();
        QTRY_VERIFY(view->rowOf(asked.id) && view->rowOf(asked.id)->findChild<AudioProposalCard*>());
        auto* card = view->rowOf(asked.id)->findChild<AudioProposalCard*>();
        card->wordsController()->setText(QStringLiteral("Good morning from the bakery."));
        card->chooseVoice(QStringLiteral("max"));

        QVERIFY(QCoro::waitFor(t.hostOf(asked)->approve()));
        const QJsonArray edited = t.confirmSent().value("editedPayload").toArray();
        QCOMPARE(edited.size(), 1);
        const QJsonObject clip = edited.first().toObject();
        QCOMPARE(clip.value("text").toString(), QStringLiteral("Good morning from the bakery."));
        QCOMPARE(clip.value("voice").toString(), QStringLiteral("max"));
        QCOMPARE(clip.value("direction").toString(), QStringLiteral("Warm and unhurried"));
        QVERIFY(!clip.contains("summary"));
        QTRY_VERIFY(!t.body->chatService()->isStreaming());
    }

    void theDemoVoicesHaveSamples()
    {
        ApiSessionFixture fx;
        seedLocalService(fx.service, LocalHost::General);
        QNetworkAccessManager network;
        for (const auto& [file, status] : { std::pair { "ava.wav", 200 }, std::pair { "noah.wav", 404 } }) {
            std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(fx.service.url(QStringLiteral("/demo/voice/") + QLatin1String(file)))));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(finished.wait(5000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
            if (status == 200) {
                const QByteArray wav = reply->readAll();
                QVERIFY(wav.startsWith("RIFF"));
                QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
                QCOMPARE(wav, avDemoVoiceWav(440, 600));
            }
        }
    }
};

QUENBY_TEST(AvProposalTranscriptTest)
#include "av_proposal_transcript_test.moc"
