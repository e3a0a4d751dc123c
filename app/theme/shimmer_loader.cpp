#include "theme/shimmer_loader.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ShimmerLoader::ShimmerLoader(ShimmerLoaderParams params, QWidget* parent)
    : QWidget(parent)
    , params_(params)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QMargins& m = params_.margin;
    if (params_.width)
        setFixedWidth(*params_.width + m.left() + m.right());
    if (params_.height)
        setFixedHeight(*params_.height + m.top() + m.bottom());
}

QRectF ShimmerLoader::shapeRect() const
{
    QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(params_.margin));
    if (params_.shape == ShimmerShape::circle) {
        const qreal side = std::min(box.width(), box.height());
        box = QRectF(box.left(), box.top(), side, side);
    }
    return box;
}

qreal ShimmerLoader::bandPosition() const { return clock_ ? clock_->value() : manualPosition_; }

void ShimmerLoader::setBandPosition(qreal p)
{
    delete clock_;
    clock_ = nullptr;
    manualPosition_ = p;
    update();
}

bool ShimmerLoader::isRunning() const { return clock_ && clock_->isRunning(); }

QSize ShimmerLoader::sizeHint() const
{
    const QMargins& m = params_.margin;
    return QSize(params_.width.value_or(100) + m.left() + m.right(), params_.height.value_or(14) + m.top() + m.bottom());
}

void ShimmerLoader::paintEvent(QPaintEvent*)
{
    const QRectF box = shapeRect();
    if (box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (params_.shape == ShimmerShape::circle)
        shape.addEllipse(box);
    else
        shape.addRoundedRect(box, params_.radius, params_.radius);
    painter.fillPath(shape, AppTheme::shimmerBg(this));
    // Alignment −1 is the left edge and +1 the right edge; the gradient runs from p − 1 to p + 1.
    const qreal p = bandPosition();
    const auto alignX = [&box](qreal a) { return box.left() + (a + 1) / 2 * box.width(); };
    QLinearGradient band(alignX(p - 1), 0, alignX(p + 1), 0);
    band.setColorAt(0, AppTheme::color(this, OrloColor::shimmerEdge));
    band.setColorAt(0.5, AppTheme::shimmerHl(this));
    band.setColorAt(1, AppTheme::color(this, OrloColor::shimmerEdge));
    painter.fillPath(shape, band);
}

void ShimmerLoader::showEvent(QShowEvent*)
{
    if (!clock_) {
        clock_ = new AnimatedValue(-2, 1500, QEasingCurve::InOutSine, this);
        connect(clock_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    clock_->loop(-2, 2);
}

void ShimmerLoader::hideEvent(QHideEvent*)
{
    delete clock_;
    clock_ = nullptr;
}
