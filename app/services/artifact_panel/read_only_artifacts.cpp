#include "services/artifact_panel/read_only_artifacts.h"

#include "services/artifact_panel/artifact_player.h"
#include "toolkit/log_categories.h"

#include <QDebug>

ImageArtifact::ImageArtifact(QString url, QObject* parent)
    : Artifact(parent)
    , url_(url)
    , currentUrl_(std::move(url))
{
}

void ImageArtifact::reloadFrom(const QString& freshUrl)
{
    if (disposed_)
        return;
    currentUrl_ = freshUrl;
    notifyListeners();
}

void ImageArtifact::dispose()
{
    disposed_ = true;
    disconnect(this, nullptr, nullptr, nullptr);
}

VideoArtifact::VideoArtifact(QString url, QObject* parent)
    : Artifact(parent)
    , url_(url)
    , fingerprint_(QStringLiteral("video:") + url)
    , currentUrl_(url)
{
    start(url);
}

VideoArtifact::~VideoArtifact()
{
    delete player_.data();
}

void VideoArtifact::start(const QString& url)
{
    const int generation = ++initGeneration_;
    ArtifactVideoPlayer* player = ArtifactPlayers::createVideo(this);
    player_ = player;
    connect(player, &ArtifactVideoPlayer::initialized, this, [this, generation] {
        if (disposed_ || generation != initGeneration_)
            return;
        initialized_ = true;
        hasError_ = false;
        reloading_ = false;
        if (player_)
            player_->play();
        notifyListeners();
    });
    connect(player, &ArtifactVideoPlayer::initFailed, this, [this, generation, url](const QString& error) {
        qCDebug(lcArtifacts).noquote() << QStringLiteral("[VideoArtifact] init failed for %1: %2").arg(url, error);
        if (disposed_ || generation != initGeneration_)
            return;
        reloading_ = false;
        hasError_ = true;
        notifyListeners();
    });
    connect(player, &ArtifactVideoPlayer::playbackError, this, [this, player](const QString& description) {
        if (player->hasCompleted())
            return;
        qCDebug(lcArtifacts).noquote()
            << QStringLiteral("[VideoArtifact] playback failed for %1: %2").arg(currentUrl_, description);
        fail();
    });
    player->initialize(url);
}

void VideoArtifact::fail()
{
    if (hasError_ || disposed_)
        return;
    hasError_ = true;
    notifyListeners();
}

void VideoArtifact::reloadFrom(const QString& freshUrl)
{
    if (disposed_)
        return;
    currentUrl_ = freshUrl;
    reloading_ = true;
    if (player_) {
        player_->disconnect(this);
        player_->deleteLater();
    }
    initialized_ = false;
    start(freshUrl);
}

void VideoArtifact::onVisibilityChanged(bool visible)
{
    if (!visible && initialized_ && player_ && player_->isPlaying())
        player_->pause();
}

void VideoArtifact::dispose()
{
    disposed_ = true;
    if (player_) {
        player_->disconnect(this);
        player_->deleteLater();
    }
    disconnect(this, nullptr, nullptr, nullptr);
}

AudioArtifact::AudioArtifact(QString url, QObject* parent)
    : Artifact(parent)
    , url_(url)
    , fingerprint_(QStringLiteral("audio:") + url)
    , currentUrl_(url)
{
    ArtifactAudioPlayer* player = ArtifactPlayers::createAudio(this);
    player_ = player;
    connect(player, &ArtifactAudioPlayer::loaded, this, [this] {
        if (disposed_)
            return;
        if (player_)
            player_->play();
        hasError_ = false;
        reloading_ = false;
        notifyListeners();
    });
    connect(player, &ArtifactAudioPlayer::loadFailed, this, [this](const QString&) {
        if (disposed_)
            return;
        hasError_ = true;
        reloading_ = false;
        notifyListeners();
    });
    player->load(url);
}

AudioArtifact::~AudioArtifact()
{
    delete player_.data();
}

void AudioArtifact::reloadFrom(const QString& freshUrl)
{
    if (disposed_)
        return;
    currentUrl_ = freshUrl;
    reloading_ = true;
    if (player_)
        player_->load(freshUrl);
}

void AudioArtifact::dispose()
{
    disposed_ = true;
    if (player_) {
        player_->disconnect(this);
        player_->deleteLater();
    }
    disconnect(this, nullptr, nullptr, nullptr);
}

UrlOnlyArtifact::UrlOnlyArtifact(QString kind, QString url, QObject* parent)
    : Artifact(parent)
    , kind_(std::move(kind))
    , url_(std::move(url))
{
}

ServerDocumentArtifact::ServerDocumentArtifact(QString kind, QString backendArtifactId, QString title, QString downloadUrl,
                                               std::optional<QString> serverFingerprint, QObject* parent)
    : Artifact(parent)
    , kind_(std::move(kind))
    , backendArtifactId_(std::move(backendArtifactId))
    , title_(std::move(title))
    , downloadUrl_(std::move(downloadUrl))
    , serverFingerprint_(std::move(serverFingerprint))
{
}

QString ServerDocumentArtifact::fingerprint() const
{
    return kind_ + QLatin1Char(':') + backendArtifactId_ + QLatin1Char(':')
        + serverFingerprint_.value_or(QStringLiteral("unknown"));
}

void ServerDocumentArtifact::forgetFingerprint()
{
    serverFingerprint_.reset();
    notifyListeners();
}

void ServerDocumentArtifact::storeAfterSave(const QString& fingerprint, const QString& downloadUrl)
{
    serverFingerprint_ = fingerprint;
    downloadUrl_ = downloadUrl;
    notifyListeners();
}
