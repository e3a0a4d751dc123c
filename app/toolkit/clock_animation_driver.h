// Runs the application's animations (every QVariantAnimation and its kin) on a Clock's time instead of
// the wall clock's, so that tests and the screen renderer move them forward with a FakeClock.
//
// While it lives it is the process's animation driver: with a FakeClock, `clock.advance(ms)` steps every
// running animation in frames of kFrameMs. An animation started since the last event-loop turn joins at
// the next turn (Qt starts animation timers from a queued call), so process events before advancing.
#pragma once

#include "toolkit/clock.h"

#include <QAnimationDriver>

class ClockAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    static constexpr qint64 kFrameMs = 16;

    // Installs itself at once; uninstalls (handing back Qt's own driver) when destroyed.
    explicit ClockAnimationDriver(Clock* clock, QObject* parent = nullptr);
    ~ClockAnimationDriver() override;

    qint64 elapsed() const override;

protected:
    void start() override;
    void stop() override;

private:
    Clock* clock_;
    qint64 startedAt_ = 0;
    ClockTimer frames_;
};
