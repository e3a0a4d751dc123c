// A clock for tests that moves only when told to.
//
// `advance(ms)` moves both the wall clock and the monotonic clock forward and runs every timer that
// falls due on the way, in the order of their due times (timers due at the same moment run in the order
// they were scheduled). A timer that a callback schedules during an advance runs within that same
// advance when it falls due before its end; a periodic timer runs once for every interval passed.
// `setNow(...)` sets the wall clock only: timers follow the monotonic clock and do not fire.
#pragma once

#include "toolkit/clock.h"

#include <memory>
#include <vector>

struct FakeClockEntry;

class FakeClock : public Clock {
public:
    // Starts at 2025-01-01T00:00:00Z unless told otherwise; elapsedMs() starts at 0.
    explicit FakeClock(const QDateTime& start = {});
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime now() const override;
    qint64 elapsedMs() const override;

    void advance(qint64 ms);
    void setNow(const QDateTime& now);

    // Timers still waiting to fire (not stopped, context alive).
    int pendingTimerCount() const;

protected:
    std::shared_ptr<ClockTimer::Control> schedule(qint64 delayMs, qint64 intervalMs, QObject* context,
                                                  std::function<void()> callback) override;

private:
    void dropFinished();

    std::vector<std::shared_ptr<FakeClockEntry>> entries_;
    QDateTime wallBase_;
    qint64 wallBaseElapsed_ = 0;
    qint64 elapsed_ = 0;
    quint64 nextSequence_ = 0;
};
