// The audio edit mode's clip player (`AudioClipPlayer`) over the media library's sound player
// (`EmbeddedAudioPlayer`): the library is loaded on the first `load`, never before, and each load gets a sound
// player of its own (the one before is let go at once, so nothing it reports later reaches the host).
//
// The clip is kept here: positions and the duration count from the clip's start, reaching the clip's end
// completes the item (or starts it again from the clip's start when looping). The media framework plays no louder
// than the sound itself, so volumes above 1 play at 1 in preview; the render applies the full gain.
#pragma once

#include "toolkit/audio_clip_player.h"

#include <QPointer>

class EmbeddedAudioPlayer;

class EmbeddedAudioClipPlayer : public AudioClipPlayer {
    Q_OBJECT
public:
    explicit EmbeddedAudioClipPlayer(QObject* parent = nullptr);
    ~EmbeddedAudioClipPlayer() override;

    void load(const QUrl& source) override;
    void setClip(std::optional<qint64> startMs, std::optional<qint64> endMs) override;
    void setVolume(double volume) override;
    void setLooping(bool looping) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void stop() override;
    void release() override;

    bool isPlaying() const override { return playing_; }
    ProcessingState processingState() const override { return state_; }
    qint64 positionMs() const override { return position_; }
    qint64 durationMs() const override;

private:
    void dropSound();
    void setState(ProcessingState state);
    void onSoundPosition(qint64 ms);
    void reachEnd();

    QPointer<EmbeddedAudioPlayer> sound_;
    ProcessingState state_ = ProcessingState::idle;
    qint64 clipStart_ = 0;
    std::optional<qint64> clipEnd_;
    qint64 fullDuration_ = 0;
    qint64 position_ = 0;
    double volume_ = 1.0;
    bool looping_ = false;
    bool playing_ = false;
    bool released_ = false;
};
