// The home dashboard's digest player over the media library (`EmbeddedAudioPlayer`): the library is loaded on
// the first `load`, never before. Each load gets a sound player of its own; the one of the load before is
// stopped and let go at once, so nothing it reports later can reach the host.
#pragma once

#include "toolkit/home_audio_player.h"

#include <QPointer>

class EmbeddedAudioPlayer;

class EmbeddedHomeAudioPlayer : public HomeAudioPlayer {
    Q_OBJECT
public:
    explicit EmbeddedHomeAudioPlayer(QObject* parent = nullptr);
    ~EmbeddedHomeAudioPlayer() override;

    int load(const QUrl& url) override;
    void play() override;
    void pause() override;
    void seek(qint64 positionMs) override;
    void stop() override;

private:
    void release();

    QPointer<EmbeddedAudioPlayer> sound_;
    int load_ = 0;
};
