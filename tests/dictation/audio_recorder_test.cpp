#include "test_registry.h"

#include "platform/audio_recorder.h"

#include <QTest>

class AudioRecorderTest : public QObject {
    Q_OBJECT
private slots:
    // The platform recorder comes from the capture library built beside the program. Whether this machine
    // has a microphone is not known here: the recorder either records or says why, and never crashes.
    void platformRecorderRecordsOrSaysWhy()
    {
        std::unique_ptr<AudioRecorder> recorder = AudioRecorder::createPlatform();
        QVERIFY(recorder);
        QCOMPARE(AudioRecorder::platformLoadError(), QString());

        const std::optional<QString> error = recorder->start(AudioRecordingSettings {});
        if (error) {
            QVERIFY(!error->isEmpty());
            QVERIFY(!recorder->isRecording());
        } else {
            QVERIFY(recorder->isRecording());
        }
        recorder->stop();
        QVERIFY(!recorder->isRecording());
        recorder->stop();
    }
};

QUENBY_TEST(AudioRecorderTest)

#include "audio_recorder_test.moc"
