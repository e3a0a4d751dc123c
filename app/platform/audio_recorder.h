// Microphone capture as a stream of raw PCM chunks, behind an interface so that the core never links the
// media framework and tests feed chunks of their own.
//
//     std::unique_ptr<AudioRecorder> recorder = AudioRecorder::createPlatform();  // loads the capture library
//     if (!co_await recorder->requestPermission()) ...
//     connect(recorder.get(), &AudioRecorder::chunk, this, [](const QByteArray& pcm) { ... });
//     if (const auto error = recorder->start(AudioRecordingSettings {})) ... *error says why
//     recorder->stop();
//
// `chunk` carries the bytes exactly as the device delivered them, in the settings' format (16-bit
// little-endian samples); a chunk may hold an odd number of bytes. `streamError` reports a failure after a
// successful start (the device went away); the recorder has stopped by then.
//
// The platform recorder lives in the library `quenby_audiocapture` (audiocapture/), loaded from the
// program's folder on the first createPlatform() call, so neither the start-up nor a composer that is merely
// shown loads the media framework. When the library cannot be loaded, the recorder it gives starts with a
// clear error instead; a machine without a microphone likewise fails at start with a message, never a crash.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

// What a dictation records: raw PCM, signed 16-bit little-endian, 16 kHz, one channel. The voice
// processing flags are asked for; a platform without those controls records without them.
struct AudioRecordingSettings {
    int sampleRate = 16000;
    int channelCount = 1;
    int bitRate = 128000;
    bool autoGain = true;
    bool echoCancel = true;
    bool noiseSuppress = true;
};

class AudioRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioRecorder() override;

    // Whether the microphone may be used (asks the user where the platform does).
    virtual QCoro::Task<bool> requestPermission() = 0;
    // Prepares the platform's audio session for recording speech; the reason when that failed.
    virtual std::optional<QString> activateSession() { return std::nullopt; }
    // Starts capturing; the reason when it could not. Starting again restarts the capture.
    virtual std::optional<QString> start(const AudioRecordingSettings& settings) = 0;
    // Stops capturing; nothing when not capturing. No chunk follows.
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;

    // The recorder of this platform (see the top of this file).
    static std::unique_ptr<AudioRecorder> createPlatform();
    // Why the capture library could not be loaded; empty when it was, or before the first try.
    static QString platformLoadError();
    // The exported function of the capture library that makes a recorder (`AudioRecorder* ()`).
    static constexpr const char* kFactorySymbol = "quenbyCreateAudioRecorder";

signals:
    void chunk(const QByteArray& pcm);
    void streamError(const QString& message);
};
