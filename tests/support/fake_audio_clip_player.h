// A clip player for tests: records what it is asked and plays nothing. A load reports `loaded` on the next turn
// (or `loadFailed` with `failLoads`); the test moves the position and ends the item itself.
//
//     AudioClipPlayer::setFactory(&FakeAudioClipPlayer::make);
//     auto* fake = qobject_cast<FakeAudioClipPlayer*>(artifact.player());
//     fake->play();  fake->setPosition(2500);  fake->complete();
#pragma once

#include "toolkit/audio_clip_player.h"

#include <QList>
#include <QTimer>

#include <optional>
#include <utility>

class FakeAudioClipPlayer : public AudioClipPlayer {
    Q_OBJECT
public:
    using AudioClipPlayer::AudioClipPlayer;

    static AudioClipPlayer* make(QObject* parent) { return new FakeAudioClipPlayer(parent); }
    // Every load of every fake fails while set.
    static bool& failLoads()
    {
        static bool fail = false;
        return fail;
    }

    void load(const QUrl& source) override
    {
        loads.append(source);
        state_ = ProcessingState::loading;
        const bool fail = failLoads();
        QTimer::singleShot(0, this, [this, fail] {
            if (released)
                return;
            if (fail) {
                state_ = ProcessingState::idle;
                emit loadFailed(QStringLiteral("no such sound"));
                return;
            }
            state_ = ProcessingState::ready;
            emit loaded();
        });
    }
    void setClip(std::optional<qint64> startMs, std::optional<qint64> endMs) override { clips.append({ startMs, endMs }); }
    void setVolume(double value) override { volumes.append(value); }
    void setLooping(bool value) override { looping = value; }
    void play() override
    {
        ++plays;
        setPlaying(true);
    }
    void pause() override
    {
        ++pauses;
        setPlaying(false);
    }
    void seek(qint64 positionMs) override
    {
        seeks.append(positionMs);
        position_ = positionMs;
        emit positionJumped(positionMs);
    }
    void stop() override
    {
        ++stops;
        setPlaying(false);
    }
    void release() override
    {
        released = true;
        setPlaying(false);
    }
    bool isPlaying() const override { return playing_; }
    ProcessingState processingState() const override { return state_; }
    qint64 positionMs() const override { return position_; }
    qint64 durationMs() const override { return duration_; }

    // The test's hands.
    void setPosition(qint64 ms)
    {
        position_ = ms;
        emit positionChanged(ms);
    }
    void complete()
    {
        state_ = ProcessingState::completed;
        emit processingStateChanged(state_);
    }
    std::optional<double> lastVolume() const { return volumes.isEmpty() ? std::nullopt : std::optional<double>(volumes.last()); }

    QList<QUrl> loads;
    QList<std::pair<std::optional<qint64>, std::optional<qint64>>> clips;
    QList<double> volumes;
    QList<qint64> seeks;
    bool looping = false;
    int plays = 0;
    int pauses = 0;
    int stops = 0;
    bool released = false;

private:
    void setPlaying(bool playing)
    {
        if (playing_ == playing)
            return;
        playing_ = playing;
        emit playingChanged(playing);
    }

    ProcessingState state_ = ProcessingState::idle;
    qint64 position_ = 0;
    qint64 duration_ = 0;
    bool playing_ = false;
};
