// Work that waits for the main window's first frame: the start-up's network checks and deferred set-up
// run once the first picture is on screen, so they never delay it.
//
// `FirstFrame::watch(window)` is called once by the start-up with the main window. `FirstFrame::then(work)`
// queues `work` until that window has painted and the event loop has come round again; once the first
// frame is out (or when no window is watched, as in tests) it runs on the next turn of the event loop.
#pragma once

#include <functional>

class QWidget;

class FirstFrame {
public:
    FirstFrame() = delete;

    static void watch(QWidget* window);
    static void then(std::function<void()> work);
    // True once the watched window's first frame is out, or when no window is watched.
    static bool isOut();
};
