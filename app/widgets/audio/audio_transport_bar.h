// The transport row of the studio audio editor (40 px): a round play/pause button bound to the preview
// player, "position  /  cut length" with tenths, the render status (an error line, or a 12 px spinner showing
// the render's progress once it reports one and "Building…"), the page's label text (the take's name, rate and
// channels) and "Reset" while the voice edit differs from the untouched take. It re-reads the artifact on each
// notification and follows the player's position (which counts from the start of the cut).
//
// Tests: tests/audio_views/audio_transport_test.cpp; shots: AudioTransportGallery.
#pragma once

#include "theme/pressable_widget.h"

#include <QPointer>
#include <QWidget>

class AudioClipPlayer;
class CircularLoader;
class EditableAudioArtifact;
class QLabel;
class TextActionButton;
class ThemedLabel;

// A round button that shows pause while the player plays and play otherwise; a press toggles.
class AudioTransportPlayButton : public PressableWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 32;
    explicit AudioTransportPlayButton(AudioClipPlayer* player, QWidget* parent = nullptr);
    bool showsPause() const;
    QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;
    qreal focusRingRadius() const override { return kSize / 2.0; }

private:
    void refresh();
    QPointer<AudioClipPlayer> player_;
};

// A small ring: the share done once `progress` is above 0, else a spinning arc.
class AudioRenderSpinner : public QWidget {
    Q_OBJECT
public:
    explicit AudioRenderSpinner(int size, QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return progress_; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    CircularLoader* loader_;
};

class AudioTransportBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;
    AudioTransportBar(EditableAudioArtifact* artifact, QString label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    AudioTransportPlayButton* playButton() const { return play_; }
    // "1:02.5" and "  /  0:10.0".
    QString positionText() const;
    QString durationText() const;
    // The status shown now: the render error's text, "Building…", or empty.
    QString statusText() const;
    AudioRenderSpinner* spinner() const { return spinner_; }
    TextActionButton* resetButton() const { return reset_; }
    bool isResetShown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void setPosition(qint64 positionMs);

    QPointer<EditableAudioArtifact> artifact_;
    AudioTransportPlayButton* play_;
    ThemedLabel* position_;
    ThemedLabel* duration_;
    QWidget* errorIcon_;
    QWidget* errorText_;
    QString errorMessage_;
    AudioRenderSpinner* spinner_;
    ThemedLabel* building_;
    ThemedLabel* label_;
    TextActionButton* reset_;
    qint64 positionMs_ = 0;
};
