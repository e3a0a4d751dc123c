#include "toolkit/audio_clip_player.h"

#include "toolkit/completer.h"

#include <QPointer>

#include <memory>

namespace {

// The player of a build without a media library: every load fails on a later turn.
class AudioClipPlayerUnavailable final : public AudioClipPlayer {
public:
    using AudioClipPlayer::AudioClipPlayer;
    void load(const QUrl&) override
    {
        QMetaObject::invokeMethod(
            this, [this] { emit loadFailed(QStringLiteral("No audio output is available.")); }, Qt::QueuedConnection);
    }
    void setClip(std::optional<qint64>, std::optional<qint64>) override { }
    void setVolume(double) override { }
    void setLooping(bool) override { }
    void play() override { }
    void pause() override { }
    void seek(qint64) override { }
    void stop() override { }
    void release() override { }
    bool isPlaying() const override { return false; }
    ProcessingState processingState() const override { return ProcessingState::idle; }
    qint64 positionMs() const override { return 0; }
    qint64 durationMs() const override { return 0; }
};

AudioClipPlayer::Factory& audioClipPlayerFactory()
{
    static AudioClipPlayer::Factory factory;
    return factory;
}

} // namespace

AudioClipPlayer::~AudioClipPlayer() = default;

QCoro::Task<std::optional<QString>> AudioClipPlayer::loadAndWait(QUrl source)
{
    Completer<std::optional<QString>> outcome;
    QPointer<AudioClipPlayer> self(this);
    auto guard = std::make_shared<QObject>();
    connect(this, &AudioClipPlayer::loaded, guard.get(), [outcome] { outcome.complete(std::nullopt); });
    connect(this, &AudioClipPlayer::loadFailed, guard.get(), [outcome](const QString& text) { outcome.complete(text); });
    connect(this, &QObject::destroyed, guard.get(), [outcome] { outcome.complete(QStringLiteral("The player was released.")); });
    load(source);
    const std::optional<QString> result = co_await outcome.wait();
    co_return result;
}

void AudioClipPlayer::setFactory(Factory factory)
{
    audioClipPlayerFactory() = std::move(factory);
}

AudioClipPlayer* AudioClipPlayer::create(QObject* parent)
{
    if (const Factory& factory = audioClipPlayerFactory()) {
        if (AudioClipPlayer* player = factory(parent))
            return player;
    }
    return new AudioClipPlayerUnavailable(parent);
}
