#include "shell/window_management.h"

#include <QApplication>
#include <QCoroTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

WindowManagement::Factory& windowManagementFactory()
{
    static WindowManagement::Factory factory;
    return factory;
}

} // namespace

WindowManagement* WindowManagement::create(QWidget* window, QObject* owner)
{
    if (const Factory& factory = windowManagementFactory())
        return factory(window, owner);
    return new QtWindowManagement(window, owner);
}

void WindowManagement::setFactory(Factory factory)
{
    windowManagementFactory() = std::move(factory);
}

void WindowManagement::hideTitleBar(QWidget* window)
{
    if (!window || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (shown)
        window->show();
}

QtWindowManagement::QtWindowManagement(QWidget* window, QObject* owner)
    : WindowManagement(owner)
    , window_(window)
{
    follow();
}

QWindow* QtWindowManagement::handle() const
{
    return window_ ? window_->windowHandle() : nullptr;
}

void QtWindowManagement::follow()
{
    QWindow* current = handle();
    if (!current || current == followed_)
        return;
    followed_ = current;
    wasMaximized_ = current->windowStates().testFlag(Qt::WindowMaximized);
    connect(current, &QWindow::windowStateChanged, this, [this](Qt::WindowState) {
        const bool now = followed_ && followed_->windowStates().testFlag(Qt::WindowMaximized);
        if (now == wasMaximized_)
            return;
        wasMaximized_ = now;
        if (now)
            emit maximized();
        else
            emit unmaximized();
    });
}

void QtWindowManagement::minimize()
{
    follow();
    if (window_)
        window_->showMinimized();
}

void QtWindowManagement::maximize()
{
    follow();
    if (window_)
        window_->showMaximized();
}

void QtWindowManagement::restore()
{
    follow();
    if (window_)
        window_->showNormal();
}

void QtWindowManagement::close()
{
    if (window_)
        window_->close();
}

QCoro::Task<bool> QtWindowManagement::isMaximized()
{
    follow();
    QPointer<QtWindowManagement> self(this);
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    co_return self && self->window_ && self->window_->isMaximized();
}

bool QtWindowManagement::isFullScreen() const
{
    return window_ && window_->isFullScreen();
}

void QtWindowManagement::startDragging()
{
    if (QWindow* current = handle())
        current->startSystemMove();
}

// ---- drag gesture ----

void WindowDragGesture::press(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressAt_ = event->position().toPoint();
}

void WindowDragGesture::move(QMouseEvent* event, const Facility& facility)
{
    event->accept();
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *pressAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressAt_.reset();
    WindowManagement* wm = facility();
    if (wm && !wm->isFullScreen())
        wm->startDragging();
}

void WindowDragGesture::release(QMouseEvent* event)
{
    event->accept();
    pressAt_.reset();
}

void WindowDragGesture::doubleClick(QMouseEvent* event, const Facility& facility)
{
    event->accept();
    pressAt_.reset();
    if (event->button() != Qt::LeftButton)
        return;
    QPointer<WindowManagement> wm(facility());
    if (!wm)
        return;
    QCoro::connect(wm->isMaximized(), wm.data(), [wm](bool maximized) {
        if (!wm)
            return;
        if (maximized)
            wm->restore();
        else
            wm->maximize();
    });
}
