// Whether the platform asks applications to reduce motion. Looping animations (the breathing monogram, the
// quiet figures) read it when they would start and rest at full size and opacity when it is set.
//
// Linux offers no such setting to Qt, so motion is on there; `setOverride` lets tests and a future
// platform reader decide. `changed()` fires when the override changes.
//
// Tests: tests/home_mobile/mobile_home_dock_test.cpp.
#pragma once

#include <QObject>

#include <optional>

class ReducedMotion : public QObject {
    Q_OBJECT
public:
    static ReducedMotion& instance();

    // True when looping animations should rest.
    static bool isRequested();
    // Nothing: the platform decides again.
    static void setOverride(std::optional<bool> reduce);

signals:
    void changed();

private:
    ReducedMotion() = default;
    std::optional<bool> override_;
};
