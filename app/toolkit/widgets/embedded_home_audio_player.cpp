#include "toolkit/widgets/embedded_home_audio_player.h"

#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"

#include <QTimer>

EmbeddedHomeAudioPlayer::EmbeddedHomeAudioPlayer(QObject* parent)
    : HomeAudioPlayer(parent)
{
}

EmbeddedHomeAudioPlayer::~EmbeddedHomeAudioPlayer()
{
    release();
}

int EmbeddedHomeAudioPlayer::load(const QUrl& url)
{
    release();
    const int which = ++load_;
    EmbeddedWebMediaFactory* factory = EmbeddedWebMedia::factory();
    EmbeddedAudioPlayer* sound = factory ? factory->createAudioPlayer(this) : nullptr;
    if (!sound) {
        const QString why = factory ? QStringLiteral("this build cannot play sound") : EmbeddedWebMedia::errorString();
        qCWarning(lcUi) << "home audio player unavailable:" << why;
        // Reported after this call returns, like every other report.
        QTimer::singleShot(0, this, [this, which, why] { emit loadFailed(which, why); });
        return which;
    }
    sound_ = sound;
    connect(sound, &EmbeddedAudioPlayer::loaded, this, [this, which] { emit loaded(which); });
    connect(sound, &EmbeddedAudioPlayer::loadFailed, this,
            [this, which](const QString& description) { emit loadFailed(which, description); });
    connect(sound, &EmbeddedAudioPlayer::positionChanged, this,
            [this, which](qint64 ms) { emit positionChanged(which, ms); });
    connect(sound, &EmbeddedAudioPlayer::durationChanged, this,
            [this, which](qint64 ms) { emit durationChanged(which, ms); });
    connect(sound, &EmbeddedAudioPlayer::playingChanged, this,
            [this, which](bool playing) { emit playingChanged(which, playing); });
    connect(sound, &EmbeddedAudioPlayer::finished, this, [this, which] { emit finished(which); });
    sound->load(url);
    return which;
}

void EmbeddedHomeAudioPlayer::play()
{
    if (sound_)
        sound_->play();
}

void EmbeddedHomeAudioPlayer::pause()
{
    if (sound_)
        sound_->pause();
}

void EmbeddedHomeAudioPlayer::seek(qint64 positionMs)
{
    if (sound_)
        sound_->seek(positionMs);
}

void EmbeddedHomeAudioPlayer::stop()
{
    release();
}

void EmbeddedHomeAudioPlayer::release()
{
    if (!sound_)
        return;
    EmbeddedAudioPlayer* sound = sound_;
    sound_ = nullptr;
    sound->disconnect(this);
    sound->stop();
    sound->deleteLater();
}
