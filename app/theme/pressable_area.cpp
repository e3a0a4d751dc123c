#include "theme/pressable_area.h"

PressableArea::PressableArea(std::function<void()> action, QWidget* parent)
    : PressableWidget(parent)
    , action_(std::move(action))
{
    setCursor(Qt::PointingHandCursor);
    // Pointer moves pass through to the control underneath, which may paint its own hover from them.
    setMouseTracking(true);
}

void PressableArea::trigger()
{
    const auto action = action_;
    action();
}

void PressableArea::pointerStateChanged()
{
    // The control underneath paints the hover and press.
    if (parentWidget())
        parentWidget()->update();
}

QRectF PressableArea::focusRingRect() const
{
    return ringRect_.isNull() ? QRectF(rect()) : ringRect_;
}

qreal PressableArea::focusRingRadius() const
{
    if (ringRadius_ >= 0)
        return ringRadius_;
    const QRectF box = focusRingRect();
    return qMin(box.width(), box.height()) / 2;
}
