// A small spinning ring: a faint full circle with a 108° arc whose start travels 288° per cycle.
#pragma once

#include "theme/orlo_tokens.h"

#include <QColor>
#include <QWidget>

#include <optional>

class AnimatedValue;

struct CircularLoaderParams {
    int size = 22;
    qreal strokeWidth = 2;
    QColor color = OrloTokens::light().accent;
    int cycleMs = 1200;
    // Colour of the full circle under the arc; absent: `color` at alpha 0x4D. Transparent hides it.
    std::optional<QColor> trackColor;
};

class CircularLoader : public QWidget {
    Q_OBJECT
public:
    explicit CircularLoader(CircularLoaderParams params = {}, QWidget* parent = nullptr);

    const CircularLoaderParams& params() const { return params_; }
    void setParams(const CircularLoaderParams& params);
    // The clock value v in 0..1 (set by the running clock; tests may set it).
    qreal phase() const;
    void setPhase(qreal v);
    bool isSpinning() const;

    // Start of the arc in degrees clockwise from three o'clock for clock value v: v × 288° − 90°.
    static qreal arcStartDegrees(qreal v);
    static constexpr qreal kArcSweepDegrees = 108.0;
    // Paints the ring into `square` (the ring's outer edge touches it).
    static void paintRing(QPainter& painter, const QRectF& square, qreal v, qreal strokeWidth, const QColor& color,
                          const QColor& track);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CircularLoaderParams params_;
    AnimatedValue* clock_ = nullptr;
    qreal manualPhase_ = 0;
};
