#include "toolkit/widgets/embedded_audio_clip_player.h"

#include "toolkit/log_categories.h"
#include "toolkit/widgets/embedded_web_media.h"

#include <QTimer>

#include <algorithm>

EmbeddedAudioClipPlayer::EmbeddedAudioClipPlayer(QObject* parent)
    : AudioClipPlayer(parent)
{
}

EmbeddedAudioClipPlayer::~EmbeddedAudioClipPlayer()
{
    dropSound();
}

void EmbeddedAudioClipPlayer::dropSound()
{
    if (!sound_)
        return;
    EmbeddedAudioPlayer* sound = sound_;
    sound_.clear();
    disconnect(sound, nullptr, this, nullptr);
    sound->stop();
    sound->deleteLater();
}

void EmbeddedAudioClipPlayer::setState(ProcessingState state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit processingStateChanged(state);
}

qint64 EmbeddedAudioClipPlayer::durationMs() const
{
    const qint64 end = clipEnd_ ? std::min(*clipEnd_, fullDuration_ > 0 ? fullDuration_ : *clipEnd_) : fullDuration_;
    return std::max<qint64>(end - clipStart_, 0);
}

void EmbeddedAudioClipPlayer::load(const QUrl& source)
{
    if (released_)
        return;
    dropSound();
    playing_ = false;
    position_ = 0;
    fullDuration_ = 0;
    setState(ProcessingState::loading);
    EmbeddedWebMediaFactory* factory = EmbeddedWebMedia::factory();
    EmbeddedAudioPlayer* sound = factory ? factory->createAudioPlayer(this) : nullptr;
    if (!sound) {
        const QString why = factory ? QStringLiteral("this build cannot play sound") : EmbeddedWebMedia::errorString();
        QTimer::singleShot(0, this, [this, why] {
            setState(ProcessingState::idle);
            emit loadFailed(why);
        });
        return;
    }
    sound_ = sound;
    connect(sound, &EmbeddedAudioPlayer::loaded, this, [this] {
        if (sound_) {
            fullDuration_ = std::max(fullDuration_, sound_->durationMs());
            if (clipStart_ > 0)
                sound_->seek(clipStart_);
            sound_->setVolume(std::min(volume_, 1.0));
            sound_->setLooping(looping_ && !clipEnd_ && clipStart_ == 0);
        }
        setState(ProcessingState::ready);
        emit durationChanged(durationMs());
        emit loaded();
    });
    connect(sound, &EmbeddedAudioPlayer::loadFailed, this, [this](const QString& description) {
        setState(ProcessingState::idle);
        emit loadFailed(description);
    });
    connect(sound, &EmbeddedAudioPlayer::durationChanged, this, [this](qint64 ms) {
        fullDuration_ = ms;
        emit durationChanged(durationMs());
    });
    connect(sound, &EmbeddedAudioPlayer::positionChanged, this, &EmbeddedAudioClipPlayer::onSoundPosition);
    connect(sound, &EmbeddedAudioPlayer::playingChanged, this, [this](bool playing) {
        if (playing_ == playing)
            return;
        playing_ = playing;
        emit playingChanged(playing);
    });
    connect(sound, &EmbeddedAudioPlayer::bufferingChanged, this, [this](bool buffering) {
        if (state_ == ProcessingState::ready || state_ == ProcessingState::buffering)
            setState(buffering ? ProcessingState::buffering : ProcessingState::ready);
    });
    connect(sound, &EmbeddedAudioPlayer::finished, this, [this] { reachEnd(); });
    sound->load(source);
}

void EmbeddedAudioClipPlayer::onSoundPosition(qint64 ms)
{
    if (clipEnd_ && ms >= *clipEnd_) {
        reachEnd();
        return;
    }
    position_ = std::clamp<qint64>(ms - clipStart_, 0, durationMs());
    emit positionChanged(position_);
}

void EmbeddedAudioClipPlayer::reachEnd()
{
    if (!sound_)
        return;
    if (looping_) {
        sound_->seek(clipStart_);
        sound_->play();
        position_ = 0;
        emit positionJumped(0);
        return;
    }
    sound_->pause();
    position_ = durationMs();
    emit positionChanged(position_);
    setState(ProcessingState::completed);
}

void EmbeddedAudioClipPlayer::setClip(std::optional<qint64> startMs, std::optional<qint64> endMs)
{
    clipStart_ = std::max<qint64>(startMs.value_or(0), 0);
    clipEnd_ = endMs;
    if (sound_)
        sound_->setLooping(looping_ && !clipEnd_ && clipStart_ == 0);
    emit durationChanged(durationMs());
    if (sound_ && state_ != ProcessingState::loading && state_ != ProcessingState::idle) {
        const qint64 absolute = sound_->positionMs();
        if (absolute < clipStart_ || (clipEnd_ && absolute >= *clipEnd_))
            seek(0);
    }
}

void EmbeddedAudioClipPlayer::setVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 2.0);
    if (sound_)
        sound_->setVolume(std::min(volume_, 1.0));
}

void EmbeddedAudioClipPlayer::setLooping(bool looping)
{
    looping_ = looping;
    // The clip's own end is handled here; the sound loops by itself only when the clip runs to its end.
    if (sound_)
        sound_->setLooping(looping && !clipEnd_ && clipStart_ == 0);
}

void EmbeddedAudioClipPlayer::play()
{
    if (!sound_)
        return;
    if (state_ == ProcessingState::completed) {
        setState(ProcessingState::ready);
        seek(0);
    }
    sound_->play();
}

void EmbeddedAudioClipPlayer::pause()
{
    if (sound_)
        sound_->pause();
}

void EmbeddedAudioClipPlayer::seek(qint64 positionMs)
{
    if (!sound_)
        return;
    const qint64 inside = std::clamp<qint64>(positionMs, 0, std::max<qint64>(durationMs(), 0));
    if (state_ == ProcessingState::completed && inside < durationMs())
        setState(ProcessingState::ready);
    sound_->seek(clipStart_ + inside);
    position_ = inside;
    emit positionJumped(inside);
}

void EmbeddedAudioClipPlayer::stop()
{
    if (sound_)
        sound_->pause();
    seek(0);
}

void EmbeddedAudioClipPlayer::release()
{
    released_ = true;
    dropSound();
    playing_ = false;
    setState(ProcessingState::idle);
}
