#include "theme/ui/elegant/dialogs/elegant_delayed_tooltip.h"

#include <QEnterEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

ElegantDelayedTooltip::ElegantDelayedTooltip(QWidget* target, TextAt textAt, int delayMs)
    : QObject(target)
    , target_(target)
    , textAt_(std::move(textAt))
    , timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(delayMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!target_ || pending_.isEmpty())
            return;
        shown_ = pending_;
        QToolTip::showText(target_->mapToGlobal(position_), shown_, target_);
    });
    target->setMouseTracking(true);
    target->setAttribute(Qt::WA_Hover);
    target->installEventFilter(this);
}

QString ElegantDelayedTooltip::pendingText() const { return timer_->isActive() ? pending_ : QString(); }

void ElegantDelayedTooltip::pointerAt(QPoint position)
{
    position_ = position;
    const QString text = textAt_ ? textAt_(position) : QString();
    if (text == pending_ && (timer_->isActive() || text == shown_))
        return;
    cancel();
    pending_ = text;
    if (!text.isEmpty())
        timer_->start();
}

void ElegantDelayedTooltip::cancel()
{
    timer_->stop();
    pending_.clear();
    if (!shown_.isEmpty()) {
        shown_.clear();
        QToolTip::hideText();
    }
}

bool ElegantDelayedTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        pointerAt(static_cast<QEnterEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverMove:
        pointerAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseMove:
        pointerAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide:
        cancel();
        break;
    case QEvent::ToolTip:
        return true;  // the delayed tooltip is the only one
    default:
        break;
    }
    return false;
}
