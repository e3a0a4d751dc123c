// The window-management facility the custom caption talks to: minimize, maximize, restore and close the
// window, ask whether it is maximized, tell maximize and restore events, move the window by dragging,
// and hide the system title bar. The standard one works through the window's QWindow; tests install a
// factory of their own to observe the calls.
//
// `WindowManagement`: the window facility (minimize, maximize, restore, close, async `isMaximized`, `isFullScreen`,
// `startDragging`, signals `maximized` / `unmaximized`); the standard `QtWindowManagement` works on the window's
// QWindow; tests `setFactory(...)` a recording one. `WindowManagement::hideTitleBar(window)` runs in
// `WidgetStartupWindow::initialize` (frameless window).
//
// Local service: `seed_conversations.cpp` serves `GET /conversations` (40 demo conversations, page/limit, `source`
// list, `search` in titles) and `DELETE /conversations/:id` (in memory). Tests: `tests/shell_sidebar/`; shots
// `sidebar_{rows,empty,error,loading,filter_popup_open}_{light,dark}.png`, `caption_bar_{light,dark}.png`.
//
// `WindowDragGesture`: press / move / release / double-click handling of custom title areas (drag past the drag
// distance moves the window unless full screen; double click maximizes or restores); used by `PageTopBar` and the
// caption drag strip.
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <QPoint>

#include <functional>
#include <optional>

class QMouseEvent;
class QWidget;
class QWindow;

class WindowManagement : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void minimize() = 0;
    // Maximizes in both directions.
    virtual void maximize() = 0;
    virtual void restore() = 0;
    virtual void close() = 0;
    // Answers on a later turn of the event loop.
    virtual QCoro::Task<bool> isMaximized() = 0;
    virtual bool isFullScreen() const = 0;
    // Starts a native move of the window under the pointer (the left button is down).
    virtual void startDragging() = 0;

    // A facility for `window` (a top-level widget), owned by `owner`: the installed factory's, else the
    // standard one.
    static WindowManagement* create(QWidget* window, QObject* owner);
    using Factory = std::function<WindowManagement*(QWidget* window, QObject* owner)>;
    // Tests: an empty factory restores the standard one.
    static void setFactory(Factory factory);

    // Hides the system title bar of `window` (the caption draws its own); keeps it shown if it was.
    static void hideTitleBar(QWidget* window);

signals:
    void maximized();
    void unmaximized();
};

// The standard facility, over the QWindow of a top-level widget.
class QtWindowManagement : public WindowManagement {
    Q_OBJECT
public:
    QtWindowManagement(QWidget* window, QObject* owner);

    void minimize() override;
    void maximize() override;
    void restore() override;
    void close() override;
    QCoro::Task<bool> isMaximized() override;
    bool isFullScreen() const override;
    void startDragging() override;

private:
    QWindow* handle() const;
    void follow();

    QPointer<QWidget> window_;
    QPointer<QWindow> followed_;
    bool wasMaximized_ = false;
};

// The gesture of a custom title area, fed its mouse events (it accepts them all): a left press then a
// move past the drag distance moves the window (never in full screen); a left double click maximizes or
// restores it. The facility is asked for only when one is needed.
class WindowDragGesture {
public:
    using Facility = std::function<WindowManagement*()>;

    void press(QMouseEvent* event);
    void move(QMouseEvent* event, const Facility& facility);
    void release(QMouseEvent* event);
    void doubleClick(QMouseEvent* event, const Facility& facility);

private:
    std::optional<QPoint> pressAt_;
};
