#include "test_registry.h"

#include "fake_audio_clip_player.h"
#include "services/artifact_panel/editable_audio_artifact.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/audio/audio_clock.h"
#include "widgets/audio/audio_transport_bar.h"
#include "widgets/audio/audio_waveform_bar.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

class AudioTransportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make); }
    void cleanupTestCase() { AudioClipPlayer::setFactory({}); }

    void clockTextTable_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("tenths");
        QTest::newRow("zero") << qint64(0) << "0:00" << "0:00.0";
        QTest::newRow("62.5 s") << qint64(62500) << "1:02" << "1:02.5";
        QTest::newRow("rounds up to an hour") << qint64(3599960) << "60:00" << "60:00.0";
        QTest::newRow("half a tenth rounds away") << qint64(50) << "0:00" << "0:00.1";
    }
    void clockTextTable()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, plain);
        QFETCH(QString, tenths);
        QCOMPARE(AudioClock::formatClock(ms), plain);
        QCOMPARE(AudioClock::formatClock(ms, true), tenths);
    }

    void clockParsing()
    {
        QCOMPARE(AudioClock::parseClock("1:02.5"), std::optional<qint64>(62500));
        QCOMPARE(AudioClock::parseClock(" 75 "), std::optional<qint64>(75000));
        QCOMPARE(AudioClock::parseClock("0"), std::optional<qint64>(0));
        for (const char* bad : { "", "  ", "1:2:3", "-4", "abc", "1:-2", "-1:02", "x:10" })
            QVERIFY2(!AudioClock::parseClock(QString::fromUtf8(bad)), bad);
    }

    // A peak of 0 is a 2 px bar, a peak of 1 stops 6 px from both edges; bar i starts at W/n·i.
    void painterBarGeometry()
    {
        const QSizeF size(600, 96);
        const QRectF flat = AudioWaveformPainter::barRect(0, 600, 0.0, size);
        QCOMPARE(flat.height(), 2.0);
        QCOMPARE(flat.center().y(), 48.0);
        const QRectF full = AudioWaveformPainter::barRect(10, 600, 1.0, size);
        QCOMPARE(full.top(), 6.0);
        QCOMPARE(full.bottom(), 90.0);
        QCOMPARE(full.left(), 10.0);
        QCOMPARE(full.width(), 0.6);
        QCOMPARE(AudioWaveformPainter::barRect(0, 600, 7.0, size).height(), 84.0);
    }

    // Without peaks: the cut tint, the middle line, the shade and the play head are painted.
    void painterWithoutPeaks()
    {
        AudioWaveformPainter painter;
        painter.startFraction = 0.25;
        painter.endFraction = 0.75;
        painter.playFraction = 0.5;
        painter.idle = Qt::blue;
        painter.accent = Qt::red;
        painter.accentTint = QColor(0, 255, 0);
        painter.shade = QColor(0, 0, 0);
        painter.playHead = QColor(255, 0, 255);
        QImage image(200, 96, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        painter.paint(p, QSizeF(200, 96));
        p.end();
        QCOMPARE(image.pixelColor(60, 10), QColor(0, 255, 0));    // inside the cut
        QCOMPARE(image.pixelColor(10, 10), QColor(0, 0, 0));      // shaded before the cut
        QCOMPARE(image.pixelColor(190, 10), QColor(0, 0, 0));     // and after it
        QCOMPARE(image.pixelColor(60, 48), QColor(Qt::blue));     // the middle line
        const QColor head = image.pixelColor(100, 10); // the 1.5 px play head covers most of this pixel
        QVERIFY(head.red() > 180 && head.blue() > 180 && head.green() < 80);
    }

    void repaintsOnlyOnChange()
    {
        AudioWaveformPainter a;
        a.peaks = { 0.1, 0.2 };
        AudioWaveformPainter b = a;
        QVERIFY(!b.needsRepaint(a));
        b.playFraction = 0.1;
        QVERIFY(b.needsRepaint(a));
        AudioWaveformPainter c = a;
        c.peaks = QList<double> { 0.1, 0.2 }; // equal values, another list
        QVERIFY(c.needsRepaint(a));
    }

    // Taps left and right of the cut seek to its ends; inside, to the spot minus the cut's start.
    void tapsSeekInsideTheCut()
    {
        auto audio = make();
        audio->setTrim(10000, 40000);
        AudioWaveformBar bar(audio.get());
        bar.resize(600, AudioWaveformBar::kHeight);
        auto* player = fake(*audio);
        QCOMPARE(bar.msAt(300), qint64(30000));
        QCOMPARE(bar.msAt(-20), qint64(0));
        QCOMPARE(bar.msAt(900), qint64(60000));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(30, 50));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(590, 50));
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(300, 50));
        QCOMPARE(player->seeks, (QList<qint64> { 0, 30000, 20000 }));
    }

    // Handles sit at fraction × W − 6; drags add up and never leave the cut shorter than 100 ms.
    void dragsClampTheCut()
    {
        auto audio = make();
        AudioWaveformBar bar(audio.get());
        bar.resize(600, AudioWaveformBar::kHeight);
        bar.show();
        QCOMPARE(bar.startHandle()->leftEdge(), -6.0);
        QCOMPARE(bar.endHandle()->leftEdge(), 594.0);
        bar.dragStart(60);
        bar.dragStart(60);
        QCOMPARE(audio->params().trimStartMs(), qint64(12000));
        QCOMPARE(bar.startHandle()->leftEdge(), 114.0);
        bar.dragStart(10000);
        QCOMPARE(audio->params().trimStartMs(), qint64(59900));
        bar.dragEnd(-10000);
        QCOMPARE(audio->params().effectiveEndMs(60000), qint64(60000)); // the end stays 100 ms after the start
        bar.dragStart(-10000);
        QCOMPARE(audio->params().trimStartMs(), qint64(0));
        bar.dragEnd(-10000);
        QCOMPARE(audio->params().trimEndMs(), qint64(100));
        // The keyboard moves a handle too.
        QTest::keyClick(bar.endHandle(), Qt::Key_Right);
        QCOMPARE(audio->params().trimEndMs(), qint64(500));
    }

    // The play head follows the player, which counts from the start of the cut.
    void playHeadFollowsThePlayer()
    {
        auto audio = make();
        audio->setTrim(6000, std::nullopt);
        AudioWaveformBar bar(audio.get());
        bar.resize(600, AudioWaveformBar::kHeight);
        fake(*audio)->setPosition(6000);
        QCOMPARE(bar.painter().playFraction, 0.2);
        QCOMPARE(bar.painter().startFraction, 0.1);
        QVERIFY(bar.painter().peaks.isEmpty());
    }

    void zeroLengthTakeIsEmpty()
    {
        auto audio = std::make_unique<EditableAudioArtifact>(AudioSourceInfo { 0, 44100, 1 }, "/nowhere.wav", QList<double> {},
                                                             "https://files.example/a.mp3");
        AudioWaveformBar bar(audio.get());
        bar.resize(600, AudioWaveformBar::kHeight);
        QVERIFY(!bar.startHandle()->isVisibleTo(&bar));
        bar.dragStart(100);
        QCOMPARE(audio->params().trimStartMs(), qint64(0));
    }

    void transportShowsPositionAndCut()
    {
        auto audio = make();
        AudioTransportBar bar(audio.get(), "The original · 44.1 kHz · stereo");
        QCOMPARE(bar.positionText(), QString("0:00.0"));
        QCOMPARE(bar.durationText(), QString("  /  1:00.0"));
        audio->setTrim(2000, 12500);
        QCOMPARE(bar.durationText(), QString("  /  0:10.5"));
        fake(*audio)->setPosition(1550);
        QCOMPARE(bar.positionText(), QString("0:01.6"));
        QCOMPARE(bar.statusText(), QString());
    }

    void playButtonToggles()
    {
        auto audio = make();
        AudioTransportBar bar(audio.get(), QString());
        auto* player = fake(*audio);
        QCOMPARE(bar.playButton()->toolTip(), QString("Play"));
        QTest::keyClick(bar.playButton(), Qt::Key_Space);
        QCOMPARE(player->plays, 1);
        QCOMPARE(bar.playButton()->toolTip(), QString("Pause"));
        QTest::keyClick(bar.playButton(), Qt::Key_Space);
        QCOMPARE(player->pauses, 1);
        QCOMPARE(bar.playButton()->toolTip(), QString("Play"));
    }

    // "Reset" shows only while the voice edit differs; music level and fade alone do not count.
    void resetFollowsTheVoiceEdit()
    {
        auto audio = make();
        AudioTransportBar bar(audio.get(), QString());
        QVERIFY(!bar.isResetShown());
        audio->setMusicGainDb(-6);
        audio->setMusicFade(300);
        QVERIFY(!bar.isResetShown());
        audio->setGainDb(2.5);
        QVERIFY(bar.isResetShown());
        QTest::keyClick(bar.resetButton(), Qt::Key_Space);
        QVERIFY(!bar.isResetShown());
        QCOMPARE(audio->params().gainDb(), 0.0);
    }

private:
    static std::unique_ptr<EditableAudioArtifact> make()
    {
        return std::make_unique<EditableAudioArtifact>(AudioSourceInfo { 60000, 44100, 2 }, "/nowhere/take.wav", QList<double> {},
                                                       "https://files.example/a.mp3");
    }
    static FakeAudioClipPlayer* fake(EditableAudioArtifact& audio) { return qobject_cast<FakeAudioClipPlayer*>(audio.player()); }
};

QUENBY_TEST(AudioTransportTest)

#include "audio_transport_test.moc"
