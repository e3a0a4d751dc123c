// The media player of the audio edit mode and the audio views: one item at a time (a local file or an
// address), optionally limited to a clip, with a volume from 0 to 2 and looping of its one item.
//
//     AudioClipPlayer* player = AudioClipPlayer::create(this);
//     const std::optional<QString> failed = co_await player->loadAndWait(QUrl::fromLocalFile(path));
//     player->setClip(1000, 4000);       // positions now count from 1000 ms of the file, duration 3000
//     player->setVolume(1.4);
//     player->play();
//
// Reports: `playingChanged`, `processingStateChanged` (loading, buffering, ready, completed: the clip or item
// played to its end), `positionChanged` and `durationChanged` (ms, inside the clip), and `positionJumped`
// after a seek. `release` stops and lets go of the item; nothing is reported afterwards.
//
// Made through the factory set at start-up (`setFactory`): the real one plays through the lazily loaded media
// library (`EmbeddedAudioClipPlayer`, toolkit/widgets/); tests set `FakeAudioClipPlayer`
// (tests/support/fake_audio_clip_player.h). Without a factory, every load fails ("No audio output is available.").
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class AudioClipPlayer : public QObject {
    Q_OBJECT
public:
    enum class ProcessingState { idle, loading, buffering, ready, completed };
    Q_ENUM(ProcessingState)

    using QObject::QObject;
    ~AudioClipPlayer() override;

    // Replaces the item; reports `loaded` or `loadFailed` once for it.
    virtual void load(const QUrl& source) = 0;
    // Limits playback to [startMs, endMs) of the item (none: its start, its end).
    virtual void setClip(std::optional<qint64> startMs, std::optional<qint64> endMs) = 0;
    // 0..2 (values outside are clamped).
    virtual void setVolume(double volume) = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // A position inside the clip.
    virtual void seek(qint64 positionMs) = 0;
    virtual void stop() = 0;
    virtual void release() = 0;

    virtual bool isPlaying() const = 0;
    virtual ProcessingState processingState() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0;

    // Loads `source` and completes when it is loaded (none) or failed (the failure's text).
    QCoro::Task<std::optional<QString>> loadAndWait(QUrl source);

    using Factory = std::function<AudioClipPlayer*(QObject* parent)>;
    static void setFactory(Factory factory);
    static AudioClipPlayer* create(QObject* parent = nullptr);

signals:
    void loaded();
    void loadFailed(const QString& description);
    void playingChanged(bool playing);
    void processingStateChanged(AudioClipPlayer::ProcessingState state);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void positionJumped(qint64 positionMs);
};
