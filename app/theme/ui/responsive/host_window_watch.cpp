#include "theme/ui/responsive/host_window_watch.h"

#include "theme/ui/responsive/responsive_utils.h"

#include <QEvent>

HostWindowWatch::HostWindowWatch(QWidget* widget, std::function<void()> onChange)
    : QObject(widget)
    , widget_(widget)
    , onChange_(std::move(onChange))
{
    widget_->installEventFilter(this);
}

void HostWindowWatch::follow()
{
    QWidget* window = ResponsiveUtils::hostWindow(widget_);
    if (window == widget_)
        window = nullptr;
    if (window_ == window)
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

bool HostWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == widget_) {
        if (type == QEvent::ParentChange || type == QEvent::Show) {
            follow();
            onChange_();
        } else if (type == QEvent::Resize) {
            onChange_();
        }
    } else if (watched == window_ && type == QEvent::Resize) {
        onChange_();
    }
    return QObject::eventFilter(watched, event);
}
