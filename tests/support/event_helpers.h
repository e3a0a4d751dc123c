// Waiting on events instead of on time: drain what is queued, wait for a signal with a bound, and run
// animations on a fake clock.
#pragma once

#include "toolkit/clock_animation_driver.h"
#include "toolkit/fake_clock.h"

#include <QMetaObject>
#include <QSignalSpy>
#include <QString>

namespace testing_kit {

// Runs the event loop without blocking until nothing is left to do now: posted events, zero-time calls
// (the frame scheduler's afterFrame callbacks among them), deferred deletes, timers already due and
// input that has arrived. Returns false when work still kept coming after `boundMs` (a busy loop).
// A test shows that something did NOT happen by draining and then checking, never by sleeping.
bool drainEvents(int boundMs = 2000);

// Waits (running the event loop) until `sender` emits `signal`, at most `boundMs`. Only emissions after
// the call count: for a signal that may already have been sent, hold a QSignalSpy from before instead.
template <typename Func>
bool waitForSignal(const typename QtPrivate::FunctionPointer<Func>::Object* sender, Func signal, int boundMs = 5000)
{
    QSignalSpy spy(sender, signal);
    return spy.wait(boundMs);
}

// Counts the answers (any status, failures too) that the application's HTTP client has received for one
// path since the watch was made. A test that checks that a late answer changes nothing waits for it
// here, then checks.
class AnswerWatch {
public:
    explicit AnswerWatch(QString path);
    ~AnswerWatch();
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

    int count() const { return count_; }
    // Runs the event loop until `count` answers have come (at most `boundMs`), then drains events so
    // that whatever the answers set off has run. False when they did not come in time.
    bool wait(int count = 1, int boundMs = 5000);

private:
    QString path_;
    int count_ = 0;
    QMetaObject::Connection connection_;
};

// While it lives, every animation of the process runs on its own fake clock: nothing moves until
// advance() is called. Views with timers of their own on a Clock (toasts, tooltips) can be handed clock().
class FakeMotion {
public:
    FakeMotion();
    ~FakeMotion();
    FakeMotion(const FakeMotion&) = delete;
    FakeMotion& operator=(const FakeMotion&) = delete;

    FakeClock& clock() { return clock_; }
    // Drains events (so that animations started just now join), moves the clock by `ms`, drains again.
    void advance(qint64 ms);
    // Moves far enough for every entry, exit and transition of the kit to have ended.
    void settle() { advance(kSettleMs); }

    static constexpr qint64 kSettleMs = 2000;
    static constexpr int kFrameDrainMs = 20;

private:
    FakeClock clock_;
    ClockAnimationDriver driver_;
};

// Brings every running animation (and any that these set off) to its end at once: a FakeMotion for the
// length of the call, moved by FakeMotion::kSettleMs. Not for use while a FakeMotion lives.
void settleAnimations();

} // namespace testing_kit
