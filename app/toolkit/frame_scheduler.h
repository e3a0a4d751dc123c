// Runs work after the current event-loop turn, once what is being handled now (and the repaints it
// asked for before) has been processed; and tells whether a frame is being built right now.
//
// After the frame: `FrameScheduler::afterFrame(this, fn)` queues `fn` after the current event-loop turn; skipped
// when the context died. `FrameScheduler::BuildScope` marks a frame being built (a view refreshing, laying out or
// painting) and `FrameScheduler::isBuilding()` tells; a model that may change during a build notifies at once when
// idle, else once through `afterFrame` (see `ActiveScreenContext`).
#pragma once

#include <functional>

class QObject;

class FrameScheduler {
public:
    // Queues `callback` as a zero-time call on the UI thread. It is skipped when `context` is destroyed
    // before the call runs; with a null context it always runs. An exception it throws is logged.
    static void afterFrame(QObject* context, std::function<void()> callback);

    // True while a frame is being built: a view refreshing, laying out or painting inside a BuildScope.
    // Post-frame callbacks run outside any scope, so they count as idle. Models that may change while
    // a frame is built hold their notifications back until afterFrame.
    static bool isBuilding() { return buildDepth() > 0; }

    // Marks a frame as being built for its lifetime (nests).
    class BuildScope {
    public:
        BuildScope() { ++buildDepth(); }
        ~BuildScope() { --buildDepth(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

private:
    static int& buildDepth();
};
