// Runs work after the current event-loop turn, once what is being handled now (and the repaints it
// asked for before) has been processed.
#pragma once

#include <functional>

class QObject;

class FrameScheduler {
public:
    // Queues `callback` as a zero-time call on the UI thread. It is skipped when `context` is destroyed
    // before the call runs; with a null context it always runs. An exception it throws is logged.
    static void afterFrame(QObject* context, std::function<void()> callback);
};
