/*
 * Holds a timer's enabled state and interval, and leaves the counting to its clock, which calls
 * back through Clock::fire.
 */
#include "platform/timing/timer.h"

#include "platform/text/guard.h"

namespace timing {

void Clock::fire(Timer& timer)
{
    timer.fire();
}

Timer::Timer(Clock& clock, int intervalMs, std::function<void()> onTimeout, std::string name)
    : clock_(clock), intervalMs_(intervalMs), onTimeout_(std::move(onTimeout)),
      name_(std::move(name))
{
}

Timer::~Timer()
{
    if (enabled_) clock_.disarm(*this);
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        clock_.arm(*this, intervalMs_);
    else
        clock_.disarm(*this);
}

void Timer::restart()
{
    setEnabled(false);
    // The disable before it matters: enabling an already enabled timer returns early and would
    // leave the old count running.
    setEnabled(true);
}

void Timer::setInterval(int ms)
{
    if (ms == intervalMs_) return;
    intervalMs_ = ms;
    // A disabled timer only stores the interval, which the next enabling hands to the clock.
    if (enabled_) clock_.arm(*this, intervalMs_);
}

void Timer::fire()
{
    if (!enabled_ || !onTimeout_) return;
    text::guarded(name_.c_str(), onTimeout_);
}

} // namespace timing
