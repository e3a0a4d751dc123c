// Tells a widget when its width class may have changed: when it gets a new parent, is shown or resized,
// or when the window that really shows it (crossing zoomed panes) is resized. The watch follows the
// widget from window to window and ends with it.
//
//     new HostWindowWatch(this, [this] { resolve(); });
//
// `HostWindowWatch` (theme/ui/responsive/host_window_watch.h): calls back when a widget gets a new parent, is shown
// or resized, or when its host window is resized. Widgets that switch layout with the width class use it instead of
// their own event filters (`ElegantPageTable`, `ElegantPageTitle`).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class HostWindowWatch : public QObject {
public:
    HostWindowWatch(QWidget* widget, std::function<void()> onChange);

    QWidget* watchedWindow() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* widget_;
    QPointer<QWidget> window_;
    std::function<void()> onChange_;
};
