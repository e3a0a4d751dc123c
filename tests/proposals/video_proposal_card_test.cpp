#include "test_registry.h"

#include "shell/artifact_panel_calls.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_switch.h"
#include "theme/ui/elegant/pickers/elegant_image_tile_choice.h"
#include "widget_helpers.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/audio_video_cards_install.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/poster_frame_row.h"
#include "widgets/proposals/video_parts_proposal_card.h"
#include "widgets/proposals/video_proposal_card.h"
#include "widgets/proposals/voice_sample_button.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <QCoroTask>

namespace {

QJsonObject videoCardJson(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

VideoProposalPayloadV1 videoCardPayload(const char* text)
{
    return *VideoProposalPayloadV1::fromJson(videoCardJson(text));
}

QString videoCardHint(const VideoProposalCard& card, const QString& key)
{
    QWidget* block = card.frame()->fieldBlock(key);
    auto* hint = block ? block->findChild<QLabel*>(QStringLiteral("proposalFieldHint")) : nullptr;
    return hint ? hint->text() : QString();
}

template <typename T>
T* videoCardControl(const VideoProposalCard& card, const QString& key)
{
    return card.frame()->findChild<T*>(QStringLiteral("videoField_") + key);
}

const char* const kVideoCardPlan = R"({'proposalId': 'v1', 'script': 'How our sourdough is made', 'summary': 'From starter to bake',
    'durationSec': 45, 'purpose': 'explainer', 'backgroundMusic': true, 'voice': 'ava',
    'purposeOptions': [{'key': 'explainer', 'label': 'Explainer', 'means': 'Shows how it works.', 'costLine': 'About 40 credits.'},
                       {'key': 'mood', 'label': 'Mood piece', 'silent': true, 'kind': 'cinematic'},
                       {'key': 'teaser', 'label': 'Teaser', 'lengthSec': {'min': 6, 'max': 8}}],
    'materials': [{'artifactId': 'p1', 'label': 'Shop front'}, {'artifactId': 'p2', 'role': 'look'}, {'artifactId': 'p3', 'role': 'footage'}],
    'voiceOptions': [{'id': 'ava', 'label': 'Ava', 'description': 'Warm.', 'sampleUrl': 'https://x/ava.wav'}, {'id': 'max', 'label': 'Max'}]})";

} // namespace

class VideoProposalCardTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ArtifactPanelCalls::reset(); }

    void showsTheFieldsOfAVideo()
    {
        VideoProposalCard card(videoCardPayload(kVideoCardPlan), QStringLiteral("Here's the video I'd make"), 0);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 1400)));
        QCOMPARE(card.frame()->fieldKeys(),
                 (QStringList { "script", "purpose", "materials", "voice", "quality", "visualStyle", "durationSec", "aspect", "audio" }));
        QCOMPARE(videoCardHint(card, QStringLiteral("script")), QStringLiteral("The voice-over is written from this."));
        QCOMPARE(videoCardHint(card, QStringLiteral("purpose")), QStringLiteral("Shows how it works. About 40 credits."));
        QCOMPARE(videoCardHint(card, QStringLiteral("voice")), QStringLiteral("Warm."));
        QCOMPARE(videoCardHint(card, QStringLiteral("durationSec")),
                 QStringLiteral("Longer videos have less happening on screen. Under 30 seconds is the sweet spot."));
        QCOMPARE(videoCardHint(card, QStringLiteral("audio")),
                 QStringLiteral("Voice-over and music, on separate tracks \u2014 music sits under the voice."));
        QVERIFY(card.sampleButton()->isVisible());
        QCOMPARE(videoCardControl<ElegantSegmentedControl>(card, QStringLiteral("durationSec"))->params().options.size(), 4);

        // A silent kind turns the sound off, drops the voice and locks both switches.
        card.choosePurpose(QStringLiteral("mood"));
        QVERIFY(!card.edited().narration);
        QVERIFY(!card.edited().backgroundMusic);
        QVERIFY(!card.frame()->fieldKeys().contains(QStringLiteral("voice")));
        QVERIFY(!card.frame()->fieldKeys().contains(QStringLiteral("visualStyle")));
        QVERIFY(!card.sampleButton()->isVisible());
        QCOMPARE(videoCardHint(card, QStringLiteral("audio")), QStringLiteral("This one has no sound."));
        QVERIFY(!card.frame()->findChild<ElegantSwitch*>(QStringLiteral("videoVoiceOver"))->params().enabled);
        QVERIFY(!card.frame()->findChild<ElegantSwitch*>(QStringLiteral("videoBackgroundMusic"))->params().enabled);
        // Cinematic: no Square.
        QCOMPARE(videoCardControl<ElegantSegmentedControl>(card, QStringLiteral("aspect"))->params().options.size(), 2);

        // A kind with bounds clamps the length and offers one chip per second.
        card.choosePurpose(QStringLiteral("teaser"));
        QCOMPARE(card.edited().durationSec, 8);
        QVERIFY(card.edited().narration);
        QCOMPARE(videoCardControl<ElegantChoiceChips<int>>(card, QStringLiteral("durationSec"))->params().options.size(), 3);
    }

    void aKeyboardChoiceKeepsTheFocusInItsField()
    {
        VideoProposalCard card(videoCardPayload("{'script': 's'}"), QStringLiteral("Here's the video I'd make"), 0);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 1000)));
        auto* quality = videoCardControl<ElegantSegmentedControl>(card, QStringLiteral("quality"));
        QWidget* best = quality->segmentWidget(2);
        best->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), best);
        testing_kit::pressKey(best, Qt::Key_Space);
        QCOMPARE(card.edited().quality, QStringLiteral("best"));
        auto* redrawn = videoCardControl<ElegantSegmentedControl>(card, QStringLiteral("quality"));
        QVERIFY(redrawn != quality);
        QCOMPARE(QApplication::focusWidget(), redrawn->segmentWidget(2));
    }

    void aWideServerRangeIsASelect()
    {
        VideoProposalCard card(videoCardPayload(R"({'script': 's', 'durationSec': 30, 'purpose': 'long',
            'purposeOptions': [{'key': 'long', 'lengthSec': {'min': 1, 'max': 100000}}]})"),
                               QStringLiteral("Here's the video I'd make"), 0);
        auto* select = videoCardControl<ElegantSelect<int>>(card, QStringLiteral("durationSec"));
        QVERIFY(select);
        QVERIFY(select->params().options.size() <= 31);
        QCOMPARE(select->params().options.first().label, QStringLiteral("1 seconds"));
        select->params().onChanged(select->params().options.last().value);
        QCOMPARE(card.edited().durationSec, 100000);
    }

    void picksCanAllBeUntickedAndComeBackInPlace()
    {
        VideoProposalCard card(videoCardPayload(kVideoCardPlan), QStringLiteral("Here's the video I'd make"), 0);
        auto* tiles = videoCardControl<ElegantImageTileChoice>(card, QStringLiteral("materials"));
        QCOMPARE(tiles->params().tiles.at(0).badge, std::optional<QString>(QStringLiteral("The subject")));
        QCOMPARE(tiles->params().tiles.at(1).label, QStringLiteral("Picture"));
        QCOMPARE(tiles->params().tiles.at(2).badge, std::optional<QString>(QStringLiteral("Footage")));
        card.setMaterials({});
        QCOMPARE(card.editedJson().value(QStringLiteral("materials")).toArray(), QJsonArray {});
        QVERIFY(card.frame()->fieldKeys().contains(QStringLiteral("materials")));
        card.setMaterials({ QStringLiteral("p3"), QStringLiteral("p1") });
        const QJsonArray picks = card.editedJson().value(QStringLiteral("materials")).toArray();
        QCOMPARE(picks.size(), 2);
        QCOMPARE(picks.at(0).toObject().value(QStringLiteral("artifactId")).toString(), QStringLiteral("p1"));
    }

    void offersOnlyWhatTheVideoAllows()
    {
        VideoProposalCard card(videoCardPayload(R"({'script': 's', 'kind': 'cinematic', 'aspect': '1:1', 'voice': 'zed',
            'voiceOptions': [{'id': 'ava', 'sampleUrl': 'https://x/a.wav'}], 'narrationText': 'Fresh bread daily.', 'covers': 'The counter'})"),
                               QStringLiteral("Here's the video I'd make"), 0);
        QCOMPARE(card.frame()->fieldKeys(),
                 (QStringList { "narrationText", "script", "voice", "presenter", "quality", "durationSec", "aspect", "audio" }));
        QCOMPARE(card.frame()->fieldBlock(QStringLiteral("script"))->findChild<QLabel*>(QStringLiteral("proposalFieldLabel"))->text().toLower(),
                 QStringLiteral("what it shows"));
        QCOMPARE(videoCardHint(card, QStringLiteral("durationSec")),
                 QStringLiteral("Set by the script \u2014 the video runs as long as its words take to say."));
        QCOMPARE(videoCardHint(card, QStringLiteral("presenter")), QStringLiteral("Filmed scenes and pictures. No one on screen."));
        auto* shape = videoCardControl<ElegantSegmentedControl>(card, QStringLiteral("aspect"));
        QCOMPARE(shape->params().options.size(), 2);
        QCOMPARE(shape->selectedIndex(), -1);
        auto* voice = videoCardControl<ElegantSelect<QString>>(card, QStringLiteral("voice"));
        QCOMPARE(voice->params().options.last().label, QStringLiteral("The voice chosen for this video"));
        QVERIFY(!card.sampleButton()->sampleUrl());

        // A presenter on screen: no voice field, voice-over locked on.
        card.edit({ .presenter = QStringLiteral("full") });
        QCOMPARE(card.edited().style, QStringLiteral("avatar"));
        QVERIFY(!card.frame()->fieldKeys().contains(QStringLiteral("voice")));
        QCOMPARE(videoCardHint(card, QStringLiteral("presenter")), QStringLiteral("A presenter reads the words to camera."));
        QVERIFY(!card.frame()->findChild<ElegantSwitch*>(QStringLiteral("videoVoiceOver"))->params().enabled);
    }

    void theFrameOfAFilmIsWrittenBackOnlyOnceChosen()
    {
        VideoProposalCard card(videoCardPayload(R"({'script': 's', 'kind': 'cinematic', 'aspect': '9:16',
            'frameChoice': {'picked': 'f1', 'suggested': 'f1', 'options': [{'id': 'f1', 'line': 'Gold edge', 'shape': '9:16'},
                                                                            {'id': 'f2', 'shape': '16:9'}]}})"),
                               QStringLiteral("Here's the video I'd make"), 0);
        QVERIFY(card.frame()->fieldKeys().contains(QStringLiteral("frameOverrideId")));
        QVERIFY(!card.editedJson().contains(QStringLiteral("frameOverrideId")));
        auto* row = videoCardControl<PosterFrameRow>(card, QStringLiteral("frameOverrideId"));
        QCOMPARE(PosterFrameRow::readingLine(PosterFrameRowParams { .options = card.edited().frameChoice->options,
                                                                    .suggestedId = QStringLiteral("f1"),
                                                                    .shape = QStringLiteral("9:16") }),
                 QStringLiteral("Orlo suggests the frame marked: Gold edge. Tap it to add it."));
        QVERIFY(row);
        card.edit({ .frameOverrideId = QStringLiteral("f1") });
        QCOMPARE(card.editedJson().value(QStringLiteral("frameOverrideId")).toString(), QStringLiteral("f1"));
        card.edit({ .clearFrameOverride = true });
        QVERIFY(card.editedJson().value(QStringLiteral("frameOverrideId")).isNull());
        QVERIFY(card.editedJson().contains(QStringLiteral("frameOverrideId")));
        // A presenter on screen: no frame to choose.
        card.edit({ .presenter = QStringLiteral("full") });
        QVERIFY(!card.frame()->fieldKeys().contains(QStringLiteral("frameOverrideId")));
    }

    void theScriptRowOpensTheDocumentForThisConversationOnly()
    {
        QCOMPARE(VideoScriptRow::titleOf(std::nullopt, std::nullopt), QStringLiteral("The script"));
        BoundArtifact nameless;
        QCOMPARE(VideoScriptRow::titleOf(std::nullopt, nameless), QString());
        QCOMPARE(VideoScriptRow::titleOf(QStringLiteral(" Plan "), nameless), QStringLiteral("Plan"));

        VideoProposalCard withoutLink(videoCardPayload("{'script': 's', 'scriptArtifactId': 'doc-1', 'scriptArtifact': {'artifactId': 'doc-1'}}"),
                                      QStringLiteral("Here's the video I'd make"), 0);
        QCOMPARE(withoutLink.frame()->fieldKeys().first(), QStringLiteral("scriptArtifactId"));
        QVERIFY(!withoutLink.frame()->findChild<QWidget*>(QStringLiteral("videoScriptOpen")));

        QList<std::pair<BoundArtifact, std::optional<QString>>> opened;
        auto& calls = ArtifactPanelCalls::instance();
        calls.conversationId = [] { return std::optional<QString>(QStringLiteral("c-1")); };
        BoundArtifact mine;
        mine.artifactId = QStringLiteral("doc-1");
        mine.role = BoundArtifactRole::created;
        calls.boundFor = [mine](const QString& id) { return id == QLatin1String("c-1") ? QList<BoundArtifact> { mine } : QList<BoundArtifact> {}; };
        calls.openFromBoundArtifact = [&opened](QWidget*, BoundArtifact artifact, std::optional<QString> conversation) -> QCoro::Task<> {
            opened.append({ artifact, conversation });
            co_return;
        };
        const char* script = "{'script': 's', 'scriptArtifactId': '%1', 'scriptTitle': 'Script', "
                             "'scriptArtifact': {'artifactId': '%1', 'role': 'CREATED', 'downloadUrl': 'https://x/s.md', 'kind': 'markdown'}}";
        for (const char* id : { "doc-1", "doc-elsewhere" }) {
            const QByteArray json = QString::fromLatin1(script).arg(QLatin1String(id)).toLatin1();
            VideoProposalCard card(videoCardPayload(json.constData()), QStringLiteral("Here's the video I'd make"), 0);
            QVERIFY(testing_kit::showAt(&card, QSize(560, 900)));
            QVERIFY(testing_kit::clickChild(&card, QStringLiteral("videoScriptOpen")));
        }
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0).first.role, BoundArtifactRole::created);
        QCOMPARE(opened.at(0).second, std::optional<QString>(QStringLiteral("c-1")));
        QCOMPARE(opened.at(1).first.role, BoundArtifactRole::referenced);
    }

    void thePartsCardFollowsEditsAndKeepsEachPart()
    {
        QList<VideoProposalPayloadV1> parts { videoCardPayload("{'proposalId': 'a', 'script': 'First', 'durationSec': 45, 'purpose': 'p', "
                                                               "'purposeOptions': [{'key': 'p'}, {'key': 'quiet', 'silent': true}]}"),
                                              videoCardPayload("{'proposalId': 'b', 'script': 'Second', 'durationSec': 30}") };
        QList<ProposalCardKeyPtr> keys { ProposalCardKey::make(), ProposalCardKey::make() };
        VideoPartsProposalCard card(parts, keys);
        QVERIFY(testing_kit::showAt(&card, QSize(560, 1400)));
        auto* line = card.findChild<QLabel*>(QStringLiteral("videoPartsLine"));
        QCOMPARE(line->text(), QStringLiteral("2 parts \u2014 1 minute 15 seconds in total."));
        VideoProposalCard* first = card.partCard(0);
        VideoProposalCard* second = card.partCard(1);
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
        QVERIFY(first->isMultiPart());
        QCOMPARE(first->frame()->findChild<QLabel*>(QStringLiteral("proposalHeading"))->text(), QStringLiteral("Part 1 of 2"));
        // Silent kinds are left out on a part, and the purpose hint says it is for the whole video.
        QCOMPARE(videoCardControl<ElegantChoiceChips<QString>>(*first, QStringLiteral("purpose"))->params().options.size(), 1);
        QVERIFY(videoCardHint(*first, QStringLiteral("purpose")).startsWith(QStringLiteral("Applies to the whole video.")));
        // Whole-video choices live on the first part only.
        QVERIFY(!second->frame()->fieldKeys().contains(QStringLiteral("purpose")));

        // The shown part's row is drawn in the primary tone, the other one muted.
        const auto rowTone = [&card](int index) {
            return card.findChild<QWidget*>(QStringLiteral("videoPartRow_%1").arg(index))->findChildren<QLabel*>().first()->palette().color(QPalette::WindowText);
        };
        QCOMPARE(rowTone(0), AppTheme::txtPrimary(&card));
        QCOMPARE(rowTone(1), AppTheme::txtTertiary(&card));
        QVERIFY(testing_kit::clickChild(&card, QStringLiteral("videoPartRow_1")));
        QCOMPARE(card.selected(), 1);
        QTRY_VERIFY(second->isVisible());
        second->edit({ .durationSec = 60 });
        QCOMPARE(line->text(), QStringLiteral("2 parts \u2014 1 minute 45 seconds in total."));
        first->edit({ .quality = QStringLiteral("best") });
        const QList<VideoProposalPayloadV1> edited = card.composeEditedAll();
        QCOMPARE(edited.at(0).quality, QStringLiteral("best"));
        QCOMPARE(edited.at(1).durationSec, 60);

        // The host hands over fewer parts: the shown part comes back within the list.
        card.setParts({ parts.first() }, { keys.first() });
        QCOMPARE(card.selected(), 0);
        QCOMPARE(card.partCard(0), first);
        QCOMPARE(card.composeEditedAll().first().quality, QStringLiteral("best"));
    }

    void theHostSendsEveryPart()
    {
        installAudioVideoProposalCards();
        Message message;
        message.id = QStringLiteral("msg-1");
        message.interruptId = QStringLiteral("int-1");
        message.metadata = QJsonObject { { QStringLiteral("payload"),
                                           QJsonArray { videoCardJson("{'proposalId': 'a', 'script': 'One', 'durationSec': 45}"),
                                                        videoCardJson("{'proposalId': 'b', 'script': 'Two', 'durationSec': 30}") } } };
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(media_payload_kinds::renderVideoProposalBody(nullptr, message, controller));
        auto* parts = qobject_cast<VideoPartsProposalCard*>(body.get());
        QVERIFY(parts);
        parts->partCard(1)->edit({ .aspect = QStringLiteral("9:16") });
        const QByteArray answer = media_payload_kinds::composeVideoProposalConfirmEvent(nullptr, message, controller)->toJson().toJson();
        const QJsonArray sent = QJsonDocument::fromJson(answer).object().value(QStringLiteral("editedPayload")).toArray();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().value(QStringLiteral("aspect")).toString(), QStringLiteral("16:9"));
        QCOMPARE(sent.at(1).toObject().value(QStringLiteral("aspect")).toString(), QStringLiteral("9:16"));
        QVERIFY(!sent.at(1).toObject().contains(QStringLiteral("frameOverrideId")));

        // One part: the single card, under its heading.
        message.metadata = QJsonObject { { QStringLiteral("payload"), videoCardJson("{'proposalId': 'a', 'script': 'One'}") } };
        HitlPayloadController single;
        std::unique_ptr<QWidget> one(media_payload_kinds::renderVideoProposalBody(nullptr, message, single));
        auto* card = qobject_cast<VideoProposalCard*>(one.get());
        QVERIFY(card);
        QVERIFY(!card->isMultiPart());
    }
};

QUENBY_TEST(VideoProposalCardTest)
#include "video_proposal_card_test.moc"
