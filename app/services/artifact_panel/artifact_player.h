// The players behind the panel's video and audio artifacts, as interfaces, so that the core never links the
// media framework and tests drive players of their own.
//
//     ArtifactPlayers::setVideoFactory([](QObject* parent) { return new MyVideoPlayer(parent); });
//     ArtifactVideoPlayer* player = ArtifactPlayers::createVideo(owner);   // the installed factory's, or a stand-in
//     connect(player, &ArtifactVideoPlayer::initialized, ...);
//     player->initialize(url);
//
// A video player reports `initialized` once the first picture can be shown, or `initFailed` with a description;
// after that `playbackError` when playing breaks (`hasCompleted()` tells whether it had played to its end). An
// audio player reports `loaded` or `loadFailed` for each `load`, and its playing, busy, position and duration
// changes as they come. The application installs players made from the
// embedded web-media library at start-up (app/startup/artifact_panel_wiring.cpp); without an installed factory
// the stand-in players fail every load with "Playback isn't available in this build.", so a panel without a
// media library shows the failed state instead of hanging.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ArtifactVideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ArtifactVideoPlayer() override;

    // Starts loading `url`; one of `initialized` or `initFailed` follows on a later turn.
    virtual void initialize(const QString& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    // The player has played its source to the end.
    virtual bool hasCompleted() const = 0;
    // The object that draws the picture (a widget of the view layer), or nullptr; views cast it.
    virtual QObject* surface() const { return nullptr; }
    // Where playing is and how long the video runs (milliseconds; 0 when the player does not know), and a
    // jump to a place. `progressChanged` follows changes of either and of the playing state.
    virtual qint64 positionMs() const { return 0; }
    virtual qint64 durationMs() const { return 0; }
    virtual void seek(qint64 positionMs) { Q_UNUSED(positionMs); }

signals:
    void progressChanged();
    void initialized();
    void initFailed(const QString& description);
    void playbackError(const QString& description);
};

class ArtifactAudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ArtifactAudioPlayer() override;

    // Loads `url`; one of `loaded` or `loadFailed` follows on a later turn.
    virtual void load(const QString& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    // Where playback is and how long the sound is, in ms (0 until known); a move inside the sound (players
    // that cannot seek ignore it).
    virtual qint64 positionMs() const { return 0; }
    virtual qint64 durationMs() const { return 0; }
    virtual void seek(qint64 positionMs) { Q_UNUSED(positionMs); }
    // A load not answered yet, or waiting for data.
    virtual bool isBusy() const { return false; }

signals:
    void loaded();
    void loadFailed(const QString& description);
    void playingChanged(bool playing);
    void busyChanged(bool busy);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
};

namespace ArtifactPlayers {
using VideoFactory = std::function<ArtifactVideoPlayer*(QObject* parent)>;
using AudioFactory = std::function<ArtifactAudioPlayer*(QObject* parent)>;

// Empty factories put the stand-in players back.
void setVideoFactory(VideoFactory factory);
void setAudioFactory(AudioFactory factory);

// A new player owned by `parent`; never null.
ArtifactVideoPlayer* createVideo(QObject* parent);
ArtifactAudioPlayer* createAudio(QObject* parent);

// What the stand-in players report.
inline constexpr const char* kUnavailable = "Playback isn't available in this build.";
} // namespace ArtifactPlayers
