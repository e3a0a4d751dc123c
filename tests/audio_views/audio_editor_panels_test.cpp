#include "test_registry.h"

#include "fake_audio_clip_player.h"
#include "services/artifact_panel/editable_audio_artifact.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/audio/audio_editor_panels.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

class AudioEditorPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make); }
    void cleanupTestCase() { AudioClipPlayer::setFactory({}); }

    // Typed times keep the cut at least 100 ms long; unparsable text changes nothing.
    void typedTimesClampTheCut()
    {
        auto audio = make(60000);
        AudioTrimControls trim(audio.get());
        QCOMPARE(trim.startField()->field()->text(), QString("0:00.0"));
        QCOMPARE(trim.endField()->field()->text(), QString("1:00.0"));
        trim.submitStart("1:05");
        QCOMPARE(audio->params().trimStartMs(), qint64(59900));
        trim.submitStart("2");
        QCOMPARE(audio->params().trimStartMs(), qint64(2000));
        trim.submitEnd("0");
        QCOMPARE(audio->params().trimEndMs(), qint64(2100));
        QCOMPARE(trim.summaryText(), QString("The cut is 0:00.1 of 1:00.0. Drag the handles on the waveform, or type a time."));
        for (const char* bad : { "abc", "1:2:3", "-4" }) {
            trim.startField()->field()->setText(bad);
            trim.submitStart(bad);
            trim.submitEnd(bad);
            QCOMPARE(audio->params().trimStartMs(), qint64(2000));
            QCOMPARE(audio->params().trimEndMs(), qint64(2100));
            QCOMPARE(trim.startField()->field()->text(), QString("0:02.0"));
        }
    }

    void focusedFieldIsNotOverwritten()
    {
        auto audio = make(60000);
        AudioTrimControls trim(audio.get());
        trim.show();
        trim.activateWindow();
        trim.startField()->field()->setFocus();
        QTRY_VERIFY(trim.startField()->field()->hasFocus());
        trim.startField()->field()->setText("0:1");
        audio->setTrim(5000, 20000);
        QCOMPARE(trim.startField()->field()->text(), QString("0:1"));
        QCOMPARE(trim.endField()->field()->text(), QString("0:20.0"));
        QTest::keyClick(trim.startField()->field(), Qt::Key_Return);
        QCOMPARE(audio->params().trimStartMs(), qint64(1000));
    }

    void wholeClipAndPlayTheCut()
    {
        auto audio = make(60000);
        AudioTrimControls trim(audio.get());
        QVERIFY(!trim.wholeButton()->isEnabledButton());
        audio->setTrim(std::nullopt, 30000);
        QVERIFY(trim.wholeButton()->isEnabledButton());
        QTest::keyClick(trim.wholeButton(), Qt::Key_Space);
        QCOMPARE(audio->params().trimEndMs(), qint64(0));
        QVERIFY(!trim.wholeButton()->isEnabledButton());
        QTest::keyClick(trim.playButton(), Qt::Key_Space);
        auto* player = qobject_cast<FakeAudioClipPlayer*>(audio->player());
        QCOMPARE(player->seeks, (QList<qint64> { 0 }));
        QCOMPARE(player->plays, 1);
    }

    void fadeRangesFollowTheCut_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("top");
        QTest::newRow("4 s") << qint64(4000) << 2000.0;
        QTest::newRow("60 s") << qint64(60000) << 10000.0;
        QTest::newRow("empty") << qint64(0) << 1.0;
    }
    void fadeRangesFollowTheCut()
    {
        QFETCH(qint64, duration);
        QFETCH(double, top);
        auto audio = make(duration);
        AudioLevelsControls levels(audio.get());
        QCOMPARE(levels.fadeIn()->maximum(), top);
        QCOMPARE(levels.fadeOut()->maximum(), top);
    }

    void levelsEditAndExplain()
    {
        auto audio = make(4000);
        audio->setFadeOut(3500); // longer than the range: shown at its end, left as it is
        AudioLevelsControls levels(audio.get());
        QCOMPARE(levels.fadeOut()->value(), 2000.0);
        QCOMPARE(levels.fadeOut()->valueText(), QString("2.0 s"));
        QCOMPARE(audio->params().fadeOutMs(), qint64(3500));
        QCOMPARE(levels.volume()->valueText(), QString("+0.0 dB"));
        levels.volume()->moveTo(-3.5);
        QCOMPARE(audio->params().gainDb(), -3.5);
        QCOMPARE(levels.volume()->valueText(), QString("-3.5 dB"));
        QCOMPARE(levels.noteText(), QString("You'll hear the fades once you save. Saves as .m4a."));
        QTest::keyClick(levels.evenOut(), Qt::Key_Space);
        QVERIFY(audio->params().normalize());
        QVERIFY(levels.evenOut()->isOn());
        QCOMPARE(levels.noteText(), QString("You'll hear the fades and the evened-out volume once you save. Saves as .m4a."));
        QCOMPARE(AudioLevelsControls::previewNote(true, true, true),
                 QString("You'll hear the fades, the evened-out volume and the reverse once you save. Saves as .m4a."));
        QCOMPARE(AudioLevelsControls::previewNote(false, false, false),
                 QString("Volume plays live here. Fades and evening out land when you save. Saves as .m4a."));
    }

    void musicWithoutABed()
    {
        auto audio = make(60000);
        int chosen = 0;
        AudioMusicControls music(audio.get(), [&chosen] { ++chosen; }, false);
        QVERIFY(!music.bedRow()->isVisibleTo(&music));
        QCOMPARE(music.chooseButton()->text(), QString("Choose from your files"));
        QTest::keyClick(music.chooseButton(), Qt::Key_Space);
        QCOMPARE(chosen, 1);
        music.setBusy(true);
        QCOMPARE(music.chooseButton()->text(), QString("Bringing it in…"));
        QVERIFY(!music.chooseButton()->isEnabledButton());
    }

private:
    static std::unique_ptr<EditableAudioArtifact> make(qint64 durationMs)
    {
        return std::make_unique<EditableAudioArtifact>(AudioSourceInfo { durationMs, 44100, 2 }, "/nowhere/take.wav", QList<double> {},
                                                       "https://files.example/a.mp3");
    }
};

QUENBY_TEST(AudioEditorPanelsTest)

#include "audio_editor_panels_test.moc"
