// Whether a frame is being built (a view refreshing, laying out or painting). Models that may change
// while a frame is built hold their notifications back until the frame is done.
#pragma once

class FramePhase {
public:
    static bool isBuilding() { return depth() > 0; }

    // Marks a frame as being built for its lifetime.
    class BuildScope {
    public:
        BuildScope() { ++depth(); }
        ~BuildScope() { --depth(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

private:
    static int& depth()
    {
        static int value = 0;
        return value;
    }
};
