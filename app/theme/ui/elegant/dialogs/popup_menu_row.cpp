#include "theme/ui/elegant/dialogs/popup_menu_row.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PopupMenuRowBase::PopupMenuRowBase(bool enabled, QWidget* parent)
    : PressableWidget(parent)
    , enabled_(enabled)
    , hover_(new AnimatedValue(0, 80, QEasingCurve::Linear, this))
{
    setAttribute(Qt::WA_Hover);
    connect(hover_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

bool PopupMenuRowBase::isHighlighted() const { return hover_->target() > 0; }

QRectF PopupMenuRowBase::rowBox() const { return QRectF(rect()).adjusted(4, 0, -4, 0); }

void PopupMenuRowBase::paintHoverWash(QPainter& painter) const
{
    if (hover_->value() <= 0)
        return;
    QColor wash = AppTheme::subtleOverlay(this, 0.06);
    wash.setAlphaF(wash.alphaF() * hover_->value());
    QPainterPath path;
    path.addRoundedRect(rowBox(), OrloRadius::kSm, OrloRadius::kSm);
    painter.fillPath(path, wash);
}

void PopupMenuRowBase::enterEvent(QEnterEvent*)
{
    if (enabled_)
        hover_->animateTo(1);
}

void PopupMenuRowBase::leaveEvent(QEvent*) { hover_->animateTo(0); }

void PopupMenuRowBase::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PopupMenuRowBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A release counts without a press on the row, so a press on the opener can be carried to a row.
    if (event->button() == Qt::LeftButton && enabled_ && rect().contains(event->position().toPoint()))
        click();
}

void PopupMenuRowBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    }
    PressableWidget::keyPressEvent(event);
}
