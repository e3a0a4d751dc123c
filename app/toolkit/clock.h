// Time and timers behind one injectable interface, so that tests drive time instead of sleeping.
//
// Services hold a `Clock*` (default `&Clock::system()`) and replace it through a setter in tests with a
// `FakeClock` (toolkit/fake_clock.h). Every timer is created through the clock and returns a
// `ClockTimer` handle; callbacks run on the UI thread. Create, stop and destroy timers on the UI thread.
//
// The system clock chains Qt timers for delays beyond Qt's ~24.8-day limit and never fires early.
//
// In coroutines: `co_await sleepOn(*clock_, 500);`.
#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>

class QObject;

// A move-only handle to one pending timer. Destroying it, assigning another handle over it, or calling
// stop() cancels the timer; a cancelled timer's callback never runs. A default-constructed handle holds
// no timer. `isActive()` is true while a one-shot timer has not fired yet or a periodic one still runs
// (false once it was stopped or its context object was destroyed).
class ClockTimer {
public:
    // What a clock implementation hands to the handle.
    class Control {
    public:
        virtual ~Control() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;

        // Runs a timer callback; an exception it throws is logged and goes no further.
        static void run(const std::function<void()>& callback);
    };

    ClockTimer() = default;
    explicit ClockTimer(std::shared_ptr<Control> control);
    ClockTimer(ClockTimer&& other) noexcept;
    ClockTimer& operator=(ClockTimer&& other) noexcept;
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;
    ~ClockTimer();

    void stop();
    bool isActive() const;

private:
    std::shared_ptr<Control> control_;
};

// The clock interface. `now()` is wall-clock time in UTC with millisecond precision; `elapsedMs()` is a
// monotonic millisecond count (unaffected by changes of the wall clock) on which timers are scheduled.
// Timers take an optional context object: when it is destroyed, the timer is cancelled.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    virtual qint64 elapsedMs() const = 0;

    // Runs `callback` once after `delayMs` (negative counts as 0).
    [[nodiscard]] ClockTimer singleShot(qint64 delayMs, QObject* context, std::function<void()> callback);
    // Runs `callback` every `intervalMs` (at least 1) until stopped.
    [[nodiscard]] ClockTimer periodic(qint64 intervalMs, QObject* context, std::function<void()> callback);
    // Like singleShot without a handle: only the death of `context` cancels it.
    void callAfter(qint64 delayMs, QObject* context, std::function<void()> callback);

    // The real clock: system time and Qt timers. Delays longer than a Qt timer can hold are chained.
    static Clock& system();

protected:
    // Schedules `callback` after `delayMs`, then every `intervalMs` when that is above 0.
    virtual std::shared_ptr<ClockTimer::Control> schedule(qint64 delayMs, qint64 intervalMs, QObject* context,
                                                          std::function<void()> callback) = 0;
};

// Lets a coroutine wait on a clock: `co_await sleepOn(clock, 500);`. With a fake clock the coroutine
// resumes when the test advances the clock past the delay.
QCoro::Task<> sleepOn(Clock& clock, qint64 delayMs);
