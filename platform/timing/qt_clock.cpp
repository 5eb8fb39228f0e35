/*
 * Backs each armed timer with its own QTimer in a map keyed by the timer's address, and reads both
 * times from one elapsed-time counter started at construction.
 */
#include "platform/timing/qt_clock.h"

namespace timing {

QtClock::QtClock()
{
    elapsed_.start();
}
QtClock::~QtClock() = default;

std::uint32_t QtClock::tickCount() const
{
    return static_cast<std::uint32_t>(elapsed_.elapsed());
}

std::chrono::microseconds QtClock::preciseTime() const
{
    return std::chrono::microseconds(elapsed_.nsecsElapsed() / 1000);
}

void QtClock::arm(Timer& timer, int intervalMs)
{
    disarm(timer);
    if (intervalMs <= 0) return;
    auto qt = std::make_unique<QTimer>();
    qt->setTimerType(Qt::PreciseTimer);
    qt->setInterval(intervalMs);
    QObject::connect(qt.get(), &QTimer::timeout, [this, &timer] { fire(timer); });
    qt->start();
    timers_[&timer] = std::move(qt);
}

void QtClock::disarm(Timer& timer)
{
    auto it = timers_.find(&timer);
    if (it == timers_.end()) return;
    // A timer may be stopped from inside its own tick: let Qt delete it later.
    it->second->stop();
    // Ownership leaves the unique_ptr before the erase; otherwise erasing would delete the QTimer
    // on the spot, possibly while it is emitting timeout.
    it->second.release()->deleteLater();
    timers_.erase(it);
}

} // namespace timing
