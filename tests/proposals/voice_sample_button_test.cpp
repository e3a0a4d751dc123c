#include "test_registry.h"

#include "event_helpers.h"
#include "theme/toast.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "toolkit/widgets/embedded_web_media.h"
#include "widget_helpers.h"
#include "widgets/proposals/voice_sample_button.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace {

// A player that records what it was asked and answers only when the test says so.
class SampleFakePlayer : public EmbeddedAudioPlayer {
public:
    using EmbeddedAudioPlayer::EmbeddedAudioPlayer;
    void load(const QUrl& url) override { loads.append(url); }
    void play() override { ++plays; }
    void stop() override
    {
        ++stops;
        QMetaObject::invokeMethod(this, [this] { emit stopped(); }, Qt::QueuedConnection);
    }

    QList<QUrl> loads;
    int plays = 0;
    int stops = 0;
};

// Hands out fake players and keeps them for the test; puts the default back at the end.
struct SampleFakePlayers {
    QList<QPointer<SampleFakePlayer>> made;
    SampleFakePlayers()
    {
        VoiceSampleButton::playerFactory() = [this](QObject* parent) {
            auto* player = new SampleFakePlayer(parent);
            made.append(player);
            return player;
        };
    }
    ~SampleFakePlayers() { VoiceSampleButton::playerFactory() = nullptr; }
};

} // namespace

class VoiceSampleButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init() { resetToastQueue(); }

    void namesTheVoice_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("cut before the dash") << QStringLiteral("Ava \u2014 bright and clear") << QStringLiteral("Hear Ava");
        QTest::newRow("trimmed") << QStringLiteral("  Max  ") << QStringLiteral("Hear Max");
        QTest::newRow("no name") << QStringLiteral(" \u2014 calm") << QStringLiteral("Hear this voice");
    }

    void namesTheVoice()
    {
        QFETCH(QString, label);
        QFETCH(QString, tooltip);
        QWidget host;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), label, &host);
        QCOMPARE(button->iconButton()->params().tooltip, tooltip);
        QCOMPARE(button->iconButton()->accessibleName(), tooltip);
    }

    void takesNoSpaceWithoutASample()
    {
        QWidget host;
        auto* button = new VoiceSampleButton(std::nullopt, QStringLiteral("Ava"), &host);
        host.show();
        QVERIFY(!button->isVisible());
        button->setSample(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"));
        QVERIFY(button->isVisible());
    }

    void playsAfterLoadingAndStopsOnASecondPress()
    {
        SampleFakePlayers players;
        QWidget host;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"), &host);
        QVERIFY(testing_kit::showAt(&host, QSize(200, 100)));
        testing_kit::click(button->iconButton());
        QVERIFY(button->isPlaying());
        QCOMPARE(button->iconButton()->params().tooltip, QStringLiteral("Stop"));
        QVERIFY(button->iconButton()->params().active);
        QCOMPARE(VoiceSampleButton::playingNow(), button);
        SampleFakePlayer* player = players.made.first();
        QCOMPARE(player->loads, QList<QUrl> { QUrl(QStringLiteral("https://x/a.wav")) });
        QCOMPARE(player->plays, 0);
        emit player->loaded();
        QCOMPARE(player->plays, 1);

        testing_kit::click(button->iconButton());
        QCOMPARE(player->stops, 1);
        QCOMPARE(VoiceSampleButton::playingNow(), nullptr);
        QTRY_VERIFY(!button->isPlaying());
        QCOMPARE(button->iconButton()->params().tooltip, QStringLiteral("Hear Ava"));
    }

    void aSecondSampleStopsTheFirst()
    {
        SampleFakePlayers players;
        QWidget host;
        auto* first = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"), &host);
        auto* second = new VoiceSampleButton(QStringLiteral("https://x/m.wav"), QStringLiteral("Max"), &host);
        first->press();
        emit players.made.at(0)->loaded();
        second->press();
        QCOMPARE(players.made.at(0)->stops, 1);
        QCOMPARE(VoiceSampleButton::playingNow(), second);
        QTRY_VERIFY(!first->isPlaying());
        QVERIFY(second->isPlaying());
        // The first one's load answering late starts nothing.
        emit players.made.at(0)->loaded();
        QCOMPARE(players.made.at(0)->plays, 1);
    }

    void aLoadThatEndsAfterAStopPlaysNothing()
    {
        SampleFakePlayers players;
        QWidget host;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"), &host);
        button->press();
        button->press();
        QTRY_VERIFY(!button->isPlaying());
        emit players.made.first()->loaded();
        QCOMPARE(players.made.first()->plays, 0);
    }

    void aFailedLoadShowsTheErrorAndFreesTheSlot()
    {
        SampleFakePlayers players;
        QWidget host;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/gone.wav"), QStringLiteral("Ava"), &host);
        QVERIFY(testing_kit::showAt(&host, QSize(200, 100)));
        button->press();
        emit players.made.first()->loadFailed(QStringLiteral("404"));
        QVERIFY(!button->isPlaying());
        QCOMPARE(VoiceSampleButton::playingNow(), nullptr);
        QCOMPARE(ToastQueue::instance().items().size(), qsizetype(1));
        QCOMPARE(ToastQueue::instance().items().first()->title, QStringLiteral("Couldn't play the sample"));
        QCOMPARE(ToastQueue::instance().items().first()->message,
                 std::optional<QString>(QStringLiteral("Something went wrong on my end. Give it another try in a moment.")));
    }

    void theEndOfTheSampleAndANewAddressEndPlaying()
    {
        SampleFakePlayers players;
        QWidget host;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"), &host);
        button->press();
        emit players.made.first()->loaded();
        emit players.made.first()->finished();
        QVERIFY(!button->isPlaying());
        QCOMPARE(VoiceSampleButton::playingNow(), nullptr);

        button->press();
        button->setSample(QStringLiteral("https://x/m.wav"), QStringLiteral("Max"));
        QCOMPARE(players.made.first()->stops, 1);
        QTRY_VERIFY(!button->isPlaying());
        QCOMPARE(button->iconButton()->params().tooltip, QStringLiteral("Hear Max"));
    }

    void goingAwayFreesTheSlot()
    {
        SampleFakePlayers players;
        auto* host = new QWidget;
        auto* button = new VoiceSampleButton(QStringLiteral("https://x/a.wav"), QStringLiteral("Ava"), host);
        button->press();
        QCOMPARE(VoiceSampleButton::playingNow(), button);
        delete host;
        QCOMPARE(VoiceSampleButton::playingNow(), nullptr);
        QVERIFY(players.made.first().isNull());
    }
};

QUENBY_TEST(VoiceSampleButtonTest)
#include "voice_sample_button_test.moc"
