#include "theme/pressable_widget.h"

#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PressableWidget::PressableWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

void PressableWidget::clearPointerState()
{
    if (!hovered_ && !pressed_)
        return;
    hovered_ = false;
    pressed_ = false;
    update();
}

void PressableWidget::paintPressWash(QPainter& painter, qreal radius) const
{
    if (!hovered_ && !pressed_)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::subtleOverlay(this, pressed_ ? 0.08 : 0.05));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.restore();
}

void PressableWidget::enterEvent(QEnterEvent*)
{
    if (!acceptsPress())
        return;
    hovered_ = true;
    update();
}

void PressableWidget::leaveEvent(QEvent*)
{
    hovered_ = false;
    pressed_ = false;
    update();
}

void PressableWidget::mousePressEvent(QMouseEvent* event)
{
    if (!acceptsPress() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = false;
    update();
    if (acceptsPress() && rect().contains(event->position().toPoint()))
        trigger();
}

void PressableWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (acceptsPress() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}
