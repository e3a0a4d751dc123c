// The bars that stand in for an input bar's text field while dictation records: the latest 32 input levels
// of the dictation service, newest on the right, each bar as tall as the square root of its level over
// 0.08 (clamped to 0..1) times the control's height, at least 2 px. Bars are 3 px wide, 6 px apart, centred.
#pragma once

#include "services/dictation/transcription_service.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class VoiceDictationWaveform : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBars = 32;
    static constexpr qreal kFullScale = 0.08;

    explicit VoiceDictationWaveform(int height, QWidget* parent = nullptr);
    VoiceDictationWaveform(int height, TranscriptionService& service, QWidget* parent = nullptr);

    // The bar heights for `levels` (oldest first) at `height`: always 32, padded on the left with the floor.
    static QList<qreal> barHeights(const QList<double>& levels, qreal height);
    // The left edge of the first bar at `width`.
    static qreal firstBarLeft(qreal width) { return (width - (kBars - 1) * 6 - 3) / 2; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TranscriptionService> service_;
    int barAreaHeight_;
};
