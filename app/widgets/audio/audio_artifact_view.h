// What the artifact panel shows for audio opened read-only: on the document canvas, a card (at most 480 px
// wide) with a large play/pause circle and a scrubber, both following the `AudioArtifact`'s player.
//
// Signed links expire: when the artifact reports an error and the view knows a refresh URL or a backend id,
// it heals once per failure: after the current frame it asks for a fresh address (`Refresher`; the panel's
// `refreshArtifactUrl`), reloads the artifact from it and shows "Loading audio…" meanwhile. A failure while a
// heal was already attempted, a refresh without an answer, or nothing to refresh with shows
// "Couldn't play audio". The attempt is forgotten once the artifact plays again without error. A heal that
// finishes after the view is gone changes nothing (generation counter and a guarded pointer).
//
//     ArtifactPanelBodyRegistry::add(&AudioArtifactView::panelBody);   // at start-up (registerAudioArtifactView)
//
// Tests: tests/audio_views/audio_artifact_view_test.cpp; shots: AudioPlayerViewGallery.
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class ArtifactAudioPlayer;
class ArtifactViewModeController;
class AudioArtifact;
class CircularLoader;
class ThemedLabel;
struct OpenArtifact;

namespace AudioPlayerText {
// "03:07", or "1:02:03" from one hour on (whole seconds).
QString formatPlayerTime(qint64 ms);
} // namespace AudioPlayerText

// A 64 px accent circle: a white spinner while the player loads or buffers, else a white pause or play icon.
class AudioPlayPauseCircle : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 64;
    explicit AudioPlayPauseCircle(ArtifactAudioPlayer* player, QWidget* parent = nullptr);
    bool isSpinnerShown() const;
    bool showsPause() const;
    QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return kSize / 2.0; }

private:
    void refresh();
    QPointer<ArtifactAudioPlayer> player_;
    CircularLoader* spinner_;
};

// The seek slider with the position and duration under its ends. Disabled until the duration is known.
class AudioScrubber : public QWidget {
    Q_OBJECT
public:
    explicit AudioScrubber(ArtifactAudioPlayer* player, QWidget* parent = nullptr);
    qint64 maximum() const { return maximum_; }
    qint64 value() const { return value_; }
    QString positionText() const;
    QString durationText() const;
    // A user's move of the slider to `value` (ms): the player seeks there.
    void moveTo(qint64 value);
    qint64 valueAt(qreal x) const;
    QSize sizeHint() const override { return { 320, 44 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void sync();
    QRectF track() const;
    QPointer<ArtifactAudioPlayer> player_;
    qint64 durationMs_ = 0;
    qint64 positionMs_ = 0;
    qint64 maximum_ = 1;
    qint64 value_ = 0;
    bool dragging_ = false;
};

class AudioArtifactView : public QWidget {
    Q_OBJECT
public:
    // A fresh address for the backend id / refresh URL; none when there is none. `stillShown` tells whether
    // the asking view is still there.
    using Refresher = std::function<QCoro::Task<std::optional<QString>>(
        std::optional<QString> backendId, std::optional<QString> refreshUrl, std::function<bool()> stillShown)>;

    AudioArtifactView(AudioArtifact* artifact, std::optional<QString> backendArtifactId, std::optional<QString> refreshUrl,
                      Refresher refresher, QWidget* parent = nullptr);
    ~AudioArtifactView() override;

    // The panel body for an open audio artifact (null for anything else); refreshes through the live
    // panel controller.
    static QWidget* panelBody(const OpenArtifact& open, ArtifactViewModeController* mode, QWidget* parent);

    enum class Shown { loading, error, player };
    Shown shown() const { return shown_; }
    bool healAttempted() const { return healAttempted_; }
    bool isHealing() const { return healing_; }
    AudioPlayPauseCircle* circle() const { return circle_; }
    AudioScrubber* scrubber() const { return scrubber_; }
    QWidget* card() const { return card_; }
    QWidget* loadingView() const { return loading_; }
    QWidget* errorView() const { return error_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    static QCoro::Task<> handleError(QPointer<AudioArtifactView> self, int generation);

    QPointer<AudioArtifact> artifact_;
    std::optional<QString> backendArtifactId_;
    std::optional<QString> refreshUrl_;
    Refresher refresher_;
    bool healAttempted_ = false;
    bool healing_ = false;
    int generation_ = 0;
    Shown shown_ = Shown::loading;
    QWidget* loading_;
    QWidget* error_;
    QWidget* card_;
    AudioPlayPauseCircle* circle_;
    AudioScrubber* scrubber_;
};

// Adds the view to the panel's body builders (called once at start-up).
void registerAudioArtifactView();
