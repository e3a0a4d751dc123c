// The waveform strip of the studio audio editor, under the transport bar: the take's peaks, the cut (tinted,
// with the outside shaded), the play head and two drag handles for the ends of the cut. A tap seeks the
// preview player (which is clipped to the cut, so the bar converts take positions to cut positions); a
// handle drag calls `setTrim`, and the cut always keeps at least 100 ms. The bar re-reads the artifact on
// each of its notifications, so successive drag steps add up.
//
//     auto* bar = new AudioWaveformBar(artifact);          // 96 px high, full width
//
// `AudioWaveformPainter` draws from plain values and says whether a new value needs a repaint.
// Tests: tests/audio_views/audio_transport_test.cpp; shots: AudioTransportGallery.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class AudioClipPlayer;
class EditableAudioArtifact;
class QPainter;

struct AudioWaveformPainter {
    QList<double> peaks;
    double startFraction = 0;
    double endFraction = 1;
    double playFraction = 0;
    QColor idle;       // bars outside the cut, and the middle line without peaks
    QColor accent;     // bars inside the cut
    QColor accentTint; // the cut's fill
    QColor shade;      // outside the cut
    QColor playHead;

    static constexpr qreal kEdge = 6;
    void paint(QPainter& painter, const QSizeF& size) const;
    // Bar i of n: x = W/n·i, width W/n·0.6, half-height peak·(H/2 − 6) clamped to 1 .. H/2 − 6, centred.
    static QRectF barRect(int index, int count, double peak, const QSizeF& size);
    // The fractions changed or the peaks are another list.
    bool needsRepaint(const AudioWaveformPainter& old) const;
};

// A 12 px wide drag column with a 4 px accent bar; arrow keys move it by 4 px.
class AudioWaveformHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 12;
    static constexpr int kKeyStep = 4;
    AudioWaveformHandle(QString accessibleName, std::function<void(qreal dx)> onDrag, QWidget* parent = nullptr);
    void setLeftEdge(qreal left);
    qreal leftEdge() const { return left_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(qreal)> onDrag_;
    qreal left_ = 0;
    qreal lastX_ = 0;
    bool dragging_ = false;
};

class AudioWaveformBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 96;
    static constexpr qint64 kMinCutMs = 100;

    explicit AudioWaveformBar(EditableAudioArtifact* artifact, QWidget* parent = nullptr);

    const AudioWaveformPainter& painter() const { return painter_; }
    AudioWaveformHandle* startHandle() const { return start_; }
    AudioWaveformHandle* endHandle() const { return end_; }
    int paintCount() const { return paints_; }

    // The take position (ms) under x, and a seek to a take position (clamped into the cut).
    qint64 msAt(qreal x) const;
    void seekTo(qint64 ms);
    void dragStart(qreal dx);
    void dragEnd(qreal dx);

    QSize sizeHint() const override { return { 400, kHeight }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void setPosition(qint64 positionMs);
    void apply(AudioWaveformPainter next);

    QPointer<EditableAudioArtifact> artifact_;
    AudioWaveformPainter painter_;
    AudioWaveformHandle* start_;
    AudioWaveformHandle* end_;
    qint64 positionMs_ = 0;
    int paints_ = 0;
};
