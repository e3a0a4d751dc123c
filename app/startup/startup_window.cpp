#include "startup/startup_window.h"

#include "shell/window_management.h"

#include <QWidget>

#include <stdexcept>

WidgetStartupWindow::WidgetStartupWindow(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

QCoro::Task<> WidgetStartupWindow::initialize()
{
    if (!window_)
        throw std::runtime_error("no main window");
    WindowManagement::hideTitleBar(window_); // the caption overlay draws the window's buttons
    co_return;
}

void WidgetStartupWindow::whenReadyToShow(std::function<void()> show)
{
    if (ready_) {
        show();
        return;
    }
    onReady_ = std::move(show);
}

bool WidgetStartupWindow::isVisible() const
{
    return window_ && window_->isVisible();
}

void WidgetStartupWindow::show()
{
    if (window_)
        window_->show();
}

void WidgetStartupWindow::focus()
{
    if (!window_)
        return;
    window_->raise();
    window_->activateWindow();
}

void WidgetStartupWindow::markReady()
{
    if (ready_)
        return;
    ready_ = true;
    if (auto show = std::exchange(onReady_, nullptr))
        show();
}
