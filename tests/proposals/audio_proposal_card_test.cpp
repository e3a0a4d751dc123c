#include "test_registry.h"

#include "models/interrupts/proposal_payload.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_text_field.h"
#include "theme/ui/elegant/fields/elegant_text_field_controller.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widget_helpers.h"
#include "widgets/interrupts/kinds/media_payload_kinds.h"
#include "widgets/proposals/audio_proposal_card.h"
#include "widgets/proposals/audio_video_cards_install.h"
#include "widgets/proposals/interactive_proposal_card.h"
#include "widgets/proposals/voice_sample_button.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace {

AudioProposalPayloadV1 audioCardPayload(const char* text)
{
    return *AudioProposalPayloadV1::fromJson(QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object());
}

QString audioCardWords(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("word");
    return words.join(QLatin1Char(' '));
}

QString audioCardHint(AudioProposalCard& card, const QString& key)
{
    QWidget* block = card.frame()->fieldBlock(key);
    auto* hint = block ? block->findChild<QLabel*>(QStringLiteral("proposalFieldHint")) : nullptr;
    return hint ? hint->text() : QString();
}

class AudioCardFakePlayer : public EmbeddedAudioPlayer {
public:
    using EmbeddedAudioPlayer::EmbeddedAudioPlayer;
    void load(const QUrl&) override {}
    void play() override {}
    void stop() override
    {
        ++stops;
        QMetaObject::invokeMethod(this, [this] { emit stopped(); }, Qt::QueuedConnection);
    }
    int stops = 0;
};

const char* const kAudioCardClip = R"({'proposalId': 'clip-1', 'text': 'Hello there', 'summary': 'Shop greeting',
    'voiceOptions': [{'id': 'ava', 'label': 'Ava — bright', 'description': ' Bright and clear ', 'sampleUrl': 'https://x/ava.wav'},
                     {'id': 'max', 'label': 'Max', 'sampleUrl': 'https://x/max.wav'}, {'id': 'noah', 'label': 'Noah'}]})";

} // namespace

class AudioProposalCardTest : public QObject {
    Q_OBJECT

private slots:
    void saysHowLongTheWordsTake_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("only white space") << QStringLiteral(" \n\t ") << QStringLiteral("Nothing to say yet.");
        QTest::newRow("one word rounds to nothing") << audioCardWords(1) << QStringLiteral("Nothing to say yet.");
        QTest::newRow("two words: 1 seconds") << audioCardWords(2) << QStringLiteral("About 1 seconds of speech.");
        QTest::newRow("150 words") << audioCardWords(150) << QStringLiteral("About 1 minute of speech.");
        QTest::newRow("151 words round down") << audioCardWords(151) << QStringLiteral("About 1 minute of speech.");
        QTest::newRow("152 words") << audioCardWords(152) << QStringLiteral("About 1 minute 1 seconds of speech.");
        QTest::newRow("225 words") << audioCardWords(225) << QStringLiteral("About 1 minute 30 seconds of speech.");
        QTest::newRow("runs of white space") << QStringLiteral("  a \n\n b\t\tc  ") << QStringLiteral("About 1 seconds of speech.");
        QTest::newRow("two minutes") << audioCardWords(300) << QStringLiteral("About 2 minutes of speech.");
    }

    void saysHowLongTheWordsTake()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        QCOMPARE(AudioProposalCard::lengthLine(AudioProposalCard::estimateSeconds(text)), line);
    }

    void showsTheClip()
    {
        AudioProposalCard card(audioCardPayload(kAudioCardClip), QStringLiteral("Here's the clip I'd record"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        QCOMPARE(card.frame()->fieldKeys(), (QStringList { "text", "direction", "voice" }));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("proposalHeroTitle"))->text(), QStringLiteral("Shop greeting"));
        QCOMPARE(audioCardHint(card, QStringLiteral("text")), QStringLiteral("About 1 seconds of speech."));
        QCOMPARE(audioCardHint(card, QStringLiteral("voice")), QStringLiteral("Bright and clear"));
        QVERIFY(card.sampleButton()->isVisible());
        QCOMPARE(card.sampleButton()->sampleUrl(), std::optional<QString>(QStringLiteral("https://x/ava.wav")));

        // No summary: "Voice clip"; no options: no Voice field, and the voice goes out empty.
        AudioProposalCard bare(audioCardPayload("{'text': 'Hi'}"), QStringLiteral("Here's the clip I'd record"));
        QCOMPARE(bare.frame()->fieldKeys(), (QStringList { "text", "direction" }));
        QCOMPARE(bare.findChild<QLabel*>(QStringLiteral("proposalHeroTitle"))->text(), QStringLiteral("Voice clip"));
        QCOMPARE(bare.editedJson().value(QStringLiteral("voice")).toString(), QString());
    }

    void typingWritesAtOnceAndRedrawsOnlyWhenTheEstimateMoves()
    {
        AudioProposalCard card(audioCardPayload(kAudioCardClip), QStringLiteral("Here's the clip I'd record"));
        QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
        const int drawn = card.drawCount();
        auto* words = card.findChild<ElegantTextField*>(QStringLiteral("audioWords"));
        card.wordsController()->setText(QStringLiteral("Hello there!"));
        QCOMPARE(card.edited().text, QStringLiteral("Hello there!"));
        QCOMPARE(card.drawCount(), drawn);

        QPlainTextEdit* editor = qobject_cast<QPlainTextEdit*>(words->editor());
        QVERIFY(editor);
        editor->moveCursor(QTextCursor::End);
        testing_kit::typeText(editor, QStringLiteral(" Come in"));
        QCOMPARE(card.edited().text, QStringLiteral("Hello there! Come in"));
        QCOMPARE(card.drawCount(), drawn + 1);
        QCOMPARE(audioCardHint(card, QStringLiteral("text")), QStringLiteral("About 2 seconds of speech."));
        // The editor lives on through the redraw, with the caret.
        QTRY_VERIFY(words->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);

        card.directionController()->setText(QStringLiteral("  softly "));
        QCOMPARE(card.editedJson().value(QStringLiteral("direction")).toString(), QStringLiteral("  softly "));
        QCOMPARE(card.editedJson().value(QStringLiteral("text")).toString(), QStringLiteral("Hello there! Come in"));
    }

    void sendsWhatItReadWhenUntouched_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("edited");
        QTest::newRow("no direction, first voice")
            << QByteArray("{'proposalId': 'p', 'text': 'Hi', 'voiceOptions': [{'id': 'ava'}], 'estimatedSec': 3, 'why': {'a': 'b'}}")
            << QByteArray(R"({"direction":"","proposalId":"p","text":"Hi","voice":"ava"})");
        QTest::newRow("direction trimmed, language kept")
            << QByteArray("{'proposalId': 'p', 'text': '', 'direction': ' slowly ', 'languageCode': 'de'}")
            << QByteArray(R"({"direction":"slowly","languageCode":"de","proposalId":"p","text":"","voice":""})");
    }

    void sendsWhatItReadWhenUntouched()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, edited);
        AudioProposalCard card(audioCardPayload(json.constData()), QStringLiteral("Here's the clip I'd record"));
        QCOMPARE(QJsonDocument(card.editedJson()).toJson(QJsonDocument::Compact), edited);
    }

    void offersAVoiceThatIsNotAmongTheOptions()
    {
        AudioProposalCard card(audioCardPayload("{'text': 'Hi', 'voice': 'zed', 'voiceOptions': [{'id': 'ava', 'sampleUrl': 'https://x/a.wav'}]}"),
                               QStringLiteral("Here's the clip I'd record"));
        auto* select = card.findChild<ElegantSelect<QString>*>(QStringLiteral("audioVoice"));
        QCOMPARE(select->params().options.size(), 2);
        QCOMPARE(select->params().options.last().label, QStringLiteral("The voice chosen for this clip"));
        QVERIFY(!card.sampleButton()->sampleUrl());
        QCOMPARE(audioCardHint(card, QStringLiteral("voice")), QString());
    }

    void choosingAnotherVoiceStopsItsSample()
    {
        QList<QPointer<AudioCardFakePlayer>> players;
        VoiceSampleButton::playerFactory() = [&players](QObject* parent) {
            auto* player = new AudioCardFakePlayer(parent);
            players.append(player);
            return player;
        };
        {
            AudioProposalCard card(audioCardPayload(kAudioCardClip), QStringLiteral("Here's the clip I'd record"));
            QVERIFY(testing_kit::showAt(&card, QSize(520, 700)));
            VoiceSampleButton* sample = card.sampleButton();
            sample->press();
            QVERIFY(sample->isPlaying());
            // Typing that redraws the card keeps the sample going.
            card.wordsController()->setText(audioCardWords(40));
            QVERIFY(sample->isPlaying());
            QCOMPARE(card.sampleButton(), sample);

            card.chooseVoice(QStringLiteral("max"));
            QCOMPARE(players.first()->stops, 1);
            QTRY_VERIFY(!sample->isPlaying());
            QCOMPARE(sample->sampleUrl(), std::optional<QString>(QStringLiteral("https://x/max.wav")));
            QCOMPARE(card.editedJson().value(QStringLiteral("voice")).toString(), QStringLiteral("max"));

            // Choosing from the keyboard leaves the focus on the (new) select.
            card.frame()->findChild<ElegantSelectBase*>(QStringLiteral("audioVoice"))->trigger()->setFocus();
            card.chooseVoice(QStringLiteral("noah"));
            QCOMPARE(QApplication::focusWidget(), card.frame()->findChild<ElegantSelectBase*>(QStringLiteral("audioVoice"))->trigger());
            QVERIFY(!sample->isVisible());
        }
        VoiceSampleButton::playerFactory() = nullptr;
    }

    void theHostKeepsTheCardAndSendsItsEdits()
    {
        installAudioVideoProposalCards();
        Message message;
        message.id = QStringLiteral("msg-1");
        message.interruptId = QStringLiteral("int-1");
        message.metadata = QJsonObject { { QStringLiteral("payload"),
                                           QJsonArray { QJsonDocument::fromJson(QByteArray(kAudioCardClip).replace('\'', '"')).object() } } };
        HitlPayloadController controller;
        std::unique_ptr<QWidget> body(media_payload_kinds::renderAudioProposalBody(nullptr, message, controller));
        auto* card = qobject_cast<AudioProposalCard*>(body.get());
        QVERIFY(card);
        card->wordsController()->setText(QStringLiteral("Good morning"));
        // The same proposal again gives the same card, edits and all.
        QWidget* again = media_payload_kinds::renderAudioProposalBody(nullptr, message, controller);
        QCOMPARE(again, card);
        QCOMPARE(media_payload_kinds::composeAudioProposalConfirmEvent(nullptr, message, controller)->toJson().toJson(),
                 QByteArray(R"({"kind":"confirm-proposal-v1","proposalId":"int-1","editedPayload":[)"
                            R"({"direction":"","proposalId":"clip-1","text":"Good morning","voice":"ava"}]})"));
        // A payload of the wrong shape gets the host's line.
        message.metadata = QJsonObject { { QStringLiteral("payload"), QJsonObject { { "text", "Hi" }, { "voice", 3 } } } };
        std::unique_ptr<QWidget> apology(media_payload_kinds::renderAudioProposalBody(nullptr, message, controller));
        QCOMPARE(apology->objectName(), QStringLiteral("proposalApology"));
    }
};

QUENBY_TEST(AudioProposalCardTest)
#include "audio_proposal_card_test.moc"
