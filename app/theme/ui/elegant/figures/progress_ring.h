// The small progress ring: a 30 by 30 ring (a faint track and an arc from the top, clockwise) with a
// caption beside it and an optional hover tooltip after 500 ms.
#pragma once

#include "theme/orlo_tokens.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class FigureTooltip;
class QPainter;

// Paints the ring into `box`: a track circle of radius (shortest side − stroke) / 2, then, for a progress
// above 0, an arc from −90 degrees clockwise over progress × 360 degrees; round caps.
namespace ElegantRingPainter {
void paint(QPainter& painter, const QRectF& box, qreal progress, const QColor& arc, const QColor& track,
           qreal strokeWidth = 3.5);
qreal radius(const QRectF& box, qreal strokeWidth = 3.5);
// Whether a ring painted with the new values differs from one painted with the old: a different progress
// (a not-a-number on either side counts as different) or a different arc or track colour.
bool shouldRepaint(qreal oldProgress, const QColor& oldArc, const QColor& oldTrack, qreal newProgress,
                   const QColor& newArc, const QColor& newTrack);
} // namespace ElegantRingPainter

struct ElegantProgressRingParams {
    double value = 0;                   // 0..1; outside is clamped, not-a-number and infinities count as 0
    QString label;
    std::optional<QString> tooltip;
    QColor color;
};

class ElegantProgressRing : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kSize = 30;
    static constexpr qreal kStrokeWidth = 3.5;
    static constexpr qreal kGap = OrloSpacing::kSm;

    explicit ElegantProgressRing(ElegantProgressRingParams params = {}, QWidget* parent = nullptr);

    const ElegantProgressRingParams& params() const { return params_; }
    void setParams(ElegantProgressRingParams params);

    static qreal clampedProgress(double value);
    // Degrees the arc sweeps (0..360).
    qreal sweepDegrees() const { return clampedProgress(params_.value) * 360; }
    QColor trackColor() const;
    FigureTooltip* tooltip() const { return tooltip_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ElegantProgressRingParams params_;
    FigureTooltip* tooltip_;
};
