#include "services/artifact_panel/artifact_player.h"

#include <QTimer>

ArtifactVideoPlayer::~ArtifactVideoPlayer() = default;
ArtifactAudioPlayer::~ArtifactAudioPlayer() = default;

namespace {

class ArtifactPlayerUnavailableVideo final : public ArtifactVideoPlayer {
public:
    using ArtifactVideoPlayer::ArtifactVideoPlayer;
    void initialize(const QString&) override
    {
        QTimer::singleShot(0, this, [this] { emit initFailed(QString::fromLatin1(ArtifactPlayers::kUnavailable)); });
    }
    void play() override { }
    void pause() override { }
    bool isPlaying() const override { return false; }
    bool hasCompleted() const override { return false; }
};

class ArtifactPlayerUnavailableAudio final : public ArtifactAudioPlayer {
public:
    using ArtifactAudioPlayer::ArtifactAudioPlayer;
    void load(const QString&) override
    {
        QTimer::singleShot(0, this, [this] { emit loadFailed(QString::fromLatin1(ArtifactPlayers::kUnavailable)); });
    }
    void play() override { }
    void pause() override { }
    bool isPlaying() const override { return false; }
};

ArtifactPlayers::VideoFactory& artifactPlayerVideoFactory()
{
    static ArtifactPlayers::VideoFactory factory;
    return factory;
}

ArtifactPlayers::AudioFactory& artifactPlayerAudioFactory()
{
    static ArtifactPlayers::AudioFactory factory;
    return factory;
}

} // namespace

void ArtifactPlayers::setVideoFactory(VideoFactory factory)
{
    artifactPlayerVideoFactory() = std::move(factory);
}

void ArtifactPlayers::setAudioFactory(AudioFactory factory)
{
    artifactPlayerAudioFactory() = std::move(factory);
}

ArtifactVideoPlayer* ArtifactPlayers::createVideo(QObject* parent)
{
    if (const auto& factory = artifactPlayerVideoFactory()) {
        if (ArtifactVideoPlayer* player = factory(parent))
            return player;
    }
    return new ArtifactPlayerUnavailableVideo(parent);
}

ArtifactAudioPlayer* ArtifactPlayers::createAudio(QObject* parent)
{
    if (const auto& factory = artifactPlayerAudioFactory()) {
        if (ArtifactAudioPlayer* player = factory(parent))
            return player;
    }
    return new ArtifactPlayerUnavailableAudio(parent);
}
