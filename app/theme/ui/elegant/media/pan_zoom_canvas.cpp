#include "theme/ui/elegant/media/pan_zoom_canvas.h"

#include "theme/page_transitions.h"

#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One wheel notch (120) zooms by 10 %.
constexpr qreal kPanZoomWheelStep = 1.1;
// A press on the canvas itself pans after this much movement (a click stays a click).
constexpr qreal kPanZoomOwnSlop = 3.0;

bool panZoomIsTouchLike(const QMouseEvent* event)
{
    const QPointingDevice* device = event->pointingDevice();
    if (!device)
        return false;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return true;
    default:
        return false;
    }
}

bool panZoomIsMouse(const QMouseEvent* event)
{
    const QPointingDevice* device = event->pointingDevice();
    return !device || device->type() == QInputDevice::DeviceType::Mouse;
}

} // namespace

PanZoomCanvas::PanZoomCanvas(QWidget* child, qreal minScale, qreal maxScale, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , minScale_(minScale)
    , maxScale_(maxScale)
{
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    if (child_) {
        child_->setParent(this);
        child_->show();
        watchSubtree(child_);
    }
    refreshSelectionContext();
}

void PanZoomCanvas::setScaleRange(qreal minScale, qreal maxScale)
{
    minScale_ = minScale;
    maxScale_ = maxScale;
    const qreal held = std::clamp(scale_, minScale_, maxScale_);
    if (held != scale_)
        zoomBy(held / scale_, QPointF(width() / 2.0, height() / 2.0));
}

void PanZoomCanvas::zoomBy(qreal factor, QPointF focus)
{
    if (!std::isfinite(factor) || factor <= 0)
        return;
    const qreal next = std::clamp(scale_ * factor, minScale_, maxScale_);
    if (qFuzzyCompare(next, scale_))
        return;
    // Keep the content point under `focus` in place.
    const QPointF contentPoint = (focus - offset_) / scale_;
    scale_ = next;
    offset_ = focus - contentPoint * scale_;
    clampOffset();
    applyGeometry();
    emit transformChanged();
}

void PanZoomCanvas::panBy(QPointF delta)
{
    const QPointF before = offset_;
    offset_ += delta;
    clampOffset();
    if (offset_ == before)
        return;
    applyGeometry();
    emit transformChanged();
}

void PanZoomCanvas::resetTransform()
{
    scale_ = 1.0;
    offset_ = QPointF();
    applyGeometry();
    emit transformChanged();
}

void PanZoomCanvas::clampOffset()
{
    const auto hold = [](qreal at, qreal viewport, qreal content) {
        if (content <= viewport)
            return (viewport - content) / 2.0;
        return std::clamp(at, viewport - content, 0.0);
    };
    offset_.setX(hold(offset_.x(), width(), width() * scale_));
    offset_.setY(hold(offset_.y(), height(), height() * scale_));
}

void PanZoomCanvas::applyGeometry()
{
    if (!child_)
        return;
    const QSizeF scaled = QSizeF(size()) * scale_;
    child_->setGeometry(QRect(QPoint(int(std::lround(offset_.x())), int(std::lround(offset_.y()))),
        QSize(int(std::lround(scaled.width())), int(std::lround(scaled.height())))));
}

void PanZoomCanvas::resizeEvent(QResizeEvent*)
{
    clampOffset();
    applyGeometry();
}

void PanZoomCanvas::watchSubtree(QObject* root)
{
    root->installEventFilter(this);
    for (QObject* object : root->children()) {
        if (object->isWidgetType())
            watchSubtree(object);
    }
}

void PanZoomCanvas::refreshSelectionContext()
{
    bool inside = false;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<SelectionArea*>(up)) {
            inside = true;
            break;
        }
    }
    insideSelection_ = inside;
    if (inside && child_)
        SelectionArea::makeSelectable(child_);
}

bool PanZoomCanvas::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        refreshSelectionContext();
        break;
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

int PanZoomCanvas::pointerId(const QMouseEvent* event) const
{
    return event->points().isEmpty() ? 0 : event->points().first().id();
}

void PanZoomCanvas::handleDown(QMouseEvent* event, QPointF at)
{
    if (!insideSelection_)
        return;
    qreal slop = 0;
    if (panZoomIsMouse(event)) {
        if (event->buttons() != Qt::LeftButton)
            return;
        slop = kMouseSlop;
    } else if (panZoomIsTouchLike(event)) {
        if (!isZoomed())
            return;
        slop = kTouchSlop;
    } else {
        return; // trackpads and unknown kinds are left to the toolkit
    }
    tracked_.insert(pointerId(event), Tracked { at, slop });
}

bool PanZoomCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        auto* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType())
            watchSubtree(added);
        return false;
    }
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        handleDown(mouse, mapFromGlobal(mouse->globalPosition()));
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mapFromGlobal(mouse->globalPosition());
        if (stolenFrom_ == target && panning_) {
            panBy(at - lastAt_);
            lastAt_ = at;
            return true;
        }
        const auto found = tracked_.constFind(pointerId(mouse));
        if (found == tracked_.constEnd())
            return false;
        if (QLineF(found->down, at).length() <= found->slop)
            return false;
        // Past the slop: the drag belongs to the canvas. The descendant gets a release where it was
        // pressed (so a started selection ends empty) and no further moves.
        const QPointF down = found->down;
        tracked_.erase(found);
        if (target == this)
            return false;
        const QPointF downGlobal = mapToGlobal(down);
        QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(downGlobal), downGlobal,
            Qt::LeftButton, Qt::NoButton, mouse->modifiers(), mouse->pointingDevice());
        QApplication::sendEvent(target, &release);
        stolenFrom_ = target;
        panning_ = true;
        lastAt_ = at;
        panBy(at - down);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        tracked_.remove(pointerId(mouse));
        if (stolenFrom_ == target) {
            stolenFrom_ = nullptr;
            panning_ = false;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void PanZoomCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    panning_ = false;
    movedPastSlop_ = false;
    pressAt_ = lastAt_ = event->position();
    event->accept();
}

void PanZoomCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_)
        return;
    const QPointF at = event->position();
    if (!movedPastSlop_ && QLineF(pressAt_, at).length() > kPanZoomOwnSlop) {
        movedPastSlop_ = true;
        panning_ = true;
        tracked_.remove(pointerId(event));
    }
    if (panning_) {
        panBy(at - lastAt_);
        lastAt_ = at;
    }
}

void PanZoomCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    tracked_.remove(pointerId(event));
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    const bool wasPan = movedPastSlop_;
    pressed_ = false;
    panning_ = false;
    movedPastSlop_ = false;
    if (!wasPan)
        emit tapped();
}

void PanZoomCanvas::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    if (angle.y() == 0) {
        event->ignore();
        return;
    }
    zoomBy(std::pow(kPanZoomWheelStep, angle.y() / 120.0), event->position());
    event->accept();
}
