// A home audio player for tests: records what the page asks and reports only when the test says so.
//
//     auto* player = new FakeHomeAudioPlayer(parent);
//     const int load = player->lastLoad();       // after the page loaded an address
//     player->reportLoaded(load);                // the page then calls play()
//     player->reportFinished(load);
#pragma once

#include "toolkit/home_audio_player.h"

#include <QList>
#include <QUrl>

class FakeHomeAudioPlayer : public HomeAudioPlayer {
    Q_OBJECT
public:
    using HomeAudioPlayer::HomeAudioPlayer;

    int load(const QUrl& url) override
    {
        stop();
        loads.append(url);
        current_ = ++counter_;
        return current_;
    }
    void play() override
    {
        ++plays;
        if (current_)
            emit playingChanged(current_, playing_ = true);
    }
    void pause() override
    {
        ++pauses;
        if (current_)
            emit playingChanged(current_, playing_ = false);
    }
    void seek(qint64 positionMs) override { seeks.append(positionMs); }
    void stop() override
    {
        ++stops;
        playing_ = false;
        current_ = 0;
    }

    int lastLoad() const { return counter_; }
    int currentLoad() const { return current_; }
    bool isPlaying() const { return playing_; }

    void reportLoaded(int which) { emit loaded(which); }
    void reportFailed(int which) { emit loadFailed(which, QStringLiteral("unreadable")); }
    void reportPosition(int which, qint64 ms) { emit positionChanged(which, ms); }
    void reportDuration(int which, qint64 ms) { emit durationChanged(which, ms); }
    void reportPlaying(int which, bool playing) { emit playingChanged(which, playing); }
    void reportFinished(int which) { emit finished(which); }

    QList<QUrl> loads;
    QList<qint64> seeks;
    int plays = 0;
    int pauses = 0;
    int stops = 0;

private:
    int counter_ = 0;
    int current_ = 0;
    bool playing_ = false;
};
