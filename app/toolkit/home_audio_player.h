// The player of the home dashboard's audio digests: one sound at a time, loaded from an address.
//
//     const int load = player->load(url);          // stops what played before
//     connect(player, &HomeAudioPlayer::loaded, this, [=](int which) { if (which == load) player->play(); });
//
// Every `load` gets a new number and every report carries the number of the load it belongs to, so a host
// that started another sound meanwhile drops the reports of the one it replaced (a late "finished" of the
// first sound never ends the second). After `stop` nothing more is reported for the stopped load.
//
// The real player (`EmbeddedHomeAudioPlayer`, toolkit/widgets/) plays through the media library, loaded on its
// first `load`; tests use `FakeHomeAudioPlayer` (tests/support/fake_home_audio_player.h).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class HomeAudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~HomeAudioPlayer() override;

    // Stops the sound held (no more reports of it) and starts reading `url`; the new load's number (> 0).
    virtual int load(const QUrl& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(qint64 positionMs) = 0;
    // Stops and forgets the sound held; nothing more is reported of it.
    virtual void stop() = 0;

signals:
    void loaded(int load);
    void loadFailed(int load, const QString& description);
    void positionChanged(int load, qint64 positionMs);
    void durationChanged(int load, qint64 durationMs);
    void playingChanged(int load, bool playing);
    // The sound played to its end.
    void finished(int load);
};
