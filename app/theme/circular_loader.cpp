#include "theme/circular_loader.h"

#include "theme/animated_value.h"
#include "theme/color_math.h"

#include <QPainter>
#include <QPainterPath>

CircularLoader::CircularLoader(CircularLoaderParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setFixedSize(params_.size, params_.size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircularLoader::setParams(const CircularLoaderParams& params)
{
    const int oldCycle = params_.cycleMs;
    params_ = params;
    setFixedSize(params_.size, params_.size);
    if (clock_ && oldCycle != params_.cycleMs)
        clock_->setDuration(params_.cycleMs);
    update();
}

qreal CircularLoader::phase() const { return clock_ ? clock_->value() : manualPhase_; }

void CircularLoader::setPhase(qreal v)
{
    if (clock_) {
        delete clock_;
        clock_ = nullptr;
    }
    manualPhase_ = v;
    update();
}

bool CircularLoader::isSpinning() const { return clock_ && clock_->isRunning(); }

qreal CircularLoader::arcStartDegrees(qreal v) { return v * 360.0 * 0.8 - 90.0; }

void CircularLoader::paintRing(QPainter& painter, const QRectF& square, qreal v, qreal strokeWidth,
                               const QColor& color, const QColor& track)
{
    const qreal d = std::min(square.width(), square.height()) - strokeWidth;
    if (d <= 0)
        return;
    const QRectF circle(square.center().x() - d / 2, square.center().y() - d / 2, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    if (track.alpha() > 0) {
        painter.setPen(QPen(track, strokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(circle);
    }
    // Qt measures angles counter-clockwise in 1/16 degrees; the design's are clockwise.
    painter.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle, qRound(-arcStartDegrees(v) * 16), qRound(-kArcSweepDegrees * 16));
    painter.restore();
}

QSize CircularLoader::sizeHint() const { return QSize(params_.size, params_.size); }

void CircularLoader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor track = params_.trackColor.value_or(ColorMath::withAlpha(params_.color, 77.0 / 255.0));
    paintRing(painter, QRectF(0, 0, params_.size, params_.size), phase(), params_.strokeWidth, params_.color, track);
}

void CircularLoader::showEvent(QShowEvent*)
{
    // The clock exists while the loader is shown.
    if (!clock_) {
        clock_ = new AnimatedValue(0, params_.cycleMs, QEasingCurve::Linear, this);
        connect(clock_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    clock_->loop(0, 1);
}

void CircularLoader::hideEvent(QHideEvent*)
{
    if (clock_) {
        manualPhase_ = clock_->value();
        delete clock_;
        clock_ = nullptr;
    }
}
