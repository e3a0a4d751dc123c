#include "toolkit/clock.h"

#include "toolkit/log_categories.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

// A Qt timer holds at most INT_MAX ms (about 24.8 days); longer delays are waited out in steps.
constexpr qint64 kSystemClockMaxStepMs = 7LL * 24 * 60 * 60 * 1000;

// One pending timer of the system clock. It deletes itself once it can no longer fire.
class SystemClockTimerCore : public QObject {
public:
    SystemClockTimerCore(const QElapsedTimer& base, qint64 delayMs, qint64 intervalMs, QObject* context,
                         std::function<void()> callback)
        : base_(base)
        , deadline_(base.elapsed() + delayMs)
        , intervalMs_(intervalMs)
        , callback_(std::move(callback))
    {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { onTimeout(); });
        if (context)
            QObject::connect(context, &QObject::destroyed, this, [this] { cancel(); });
        arm();
    }

    void cancel()
    {
        if (done_)
            return;
        done_ = true;
        timer_.stop();
        callback_ = {};
        deleteLater();
    }

    bool isActive() const { return !done_; }

private:
    void arm()
    {
        const qint64 remaining = std::clamp<qint64>(deadline_ - base_.elapsed(), 0, kSystemClockMaxStepMs);
        timer_.start(static_cast<int>(remaining));
    }

    void onTimeout()
    {
        if (done_)
            return;
        const qint64 now = base_.elapsed();
        if (now < deadline_) { // one step of a long delay, or an early wake-up
            arm();
            return;
        }
        const std::function<void()> callback = callback_; // the callback may cancel this timer
        if (intervalMs_ > 0) {
            deadline_ += intervalMs_;
            if (deadline_ <= now) // missed ticks (a suspended machine) collapse into one
                deadline_ = now + intervalMs_;
            arm();
        } else {
            done_ = true;
            callback_ = {};
            deleteLater();
        }
        ClockTimer::Control::run(callback);
    }

    const QElapsedTimer& base_;
    qint64 deadline_;
    qint64 intervalMs_;
    std::function<void()> callback_;
    QTimer timer_;
    bool done_ = false;
};

class SystemClockTimerControl : public ClockTimer::Control {
public:
    explicit SystemClockTimerControl(SystemClockTimerCore* core)
        : core_(core)
    {
    }
    void cancel() override
    {
        if (core_)
            core_->cancel();
    }
    bool isActive() const override { return core_ && core_->isActive(); }

private:
    QPointer<SystemClockTimerCore> core_;
};

class SystemClock : public Clock {
public:
    SystemClock() { base_.start(); }

    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 elapsedMs() const override { return base_.elapsed(); }

protected:
    std::shared_ptr<ClockTimer::Control> schedule(qint64 delayMs, qint64 intervalMs, QObject* context,
                                                  std::function<void()> callback) override
    {
        auto* core = new SystemClockTimerCore(base_, delayMs, intervalMs, context, std::move(callback));
        return std::make_shared<SystemClockTimerControl>(core);
    }

private:
    QElapsedTimer base_;
};

// Suspends a coroutine until a clock timer fires. Destroying the suspended coroutine cancels the timer.
class ClockSleepAwaiter {
public:
    ClockSleepAwaiter(Clock& clock, qint64 delayMs)
        : clock_(clock)
        , delayMs_(delayMs)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        timer_ = clock_.singleShot(delayMs_, nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }

private:
    Clock& clock_;
    qint64 delayMs_;
    ClockTimer timer_;
};

QCoro::Task<> clockSleepFor(Clock& clock, qint64 delayMs)
{
    co_await ClockSleepAwaiter(clock, delayMs);
}

} // namespace

void ClockTimer::Control::run(const std::function<void()>& callback)
{
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& error) {
        qCCritical(lcToolkit) << "Timer callback threw:" << error.what();
    } catch (...) {
        qCCritical(lcToolkit) << "Timer callback threw an unknown exception";
    }
}

ClockTimer::ClockTimer(std::shared_ptr<Control> control)
    : control_(std::move(control))
{
}

ClockTimer::ClockTimer(ClockTimer&& other) noexcept
    : control_(std::move(other.control_))
{
}

ClockTimer& ClockTimer::operator=(ClockTimer&& other) noexcept
{
    if (this != &other) {
        stop();
        control_ = std::move(other.control_);
    }
    return *this;
}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::stop()
{
    if (control_) {
        control_->cancel();
        control_.reset();
    }
}

bool ClockTimer::isActive() const { return control_ && control_->isActive(); }

ClockTimer Clock::singleShot(qint64 delayMs, QObject* context, std::function<void()> callback)
{
    return ClockTimer(schedule(std::max<qint64>(delayMs, 0), 0, context, std::move(callback)));
}

ClockTimer Clock::periodic(qint64 intervalMs, QObject* context, std::function<void()> callback)
{
    const qint64 interval = std::max<qint64>(intervalMs, 1);
    return ClockTimer(schedule(interval, interval, context, std::move(callback)));
}

void Clock::callAfter(qint64 delayMs, QObject* context, std::function<void()> callback)
{
    schedule(std::max<qint64>(delayMs, 0), 0, context, std::move(callback));
}

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

QCoro::Task<> sleepOn(Clock& clock, qint64 delayMs) { return clockSleepFor(clock, delayMs); }
