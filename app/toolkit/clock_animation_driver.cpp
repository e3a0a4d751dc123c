#include "toolkit/clock_animation_driver.h"

ClockAnimationDriver::ClockAnimationDriver(Clock* clock, QObject* parent)
    : QAnimationDriver(parent)
    , clock_(clock ? clock : &Clock::system())
{
    install();
}

ClockAnimationDriver::~ClockAnimationDriver()
{
    frames_.stop();
    uninstall();
}

qint64 ClockAnimationDriver::elapsed() const
{
    // Qt adds this to the time at which the driver started, so it counts from start().
    return isRunning() ? clock_->elapsedMs() - startedAt_ : 0;
}

void ClockAnimationDriver::start()
{
    startedAt_ = clock_->elapsedMs();
    QAnimationDriver::start();
    frames_ = clock_->periodic(kFrameMs, this, [this] { advance(); });
}

void ClockAnimationDriver::stop()
{
    frames_.stop();
    QAnimationDriver::stop();
}
