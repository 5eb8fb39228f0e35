/*
 * Keeps simulated time and a list of armed timers, and fires them only from within advance(),
 * which steps the time from one due entry to the next.
 */
#include "platform/timing/manual_clock.h"

#include <algorithm>

namespace timing {

void ManualClock::arm(Timer& timer, int intervalMs)
{
    // Dropping the old entry first leaves at most one entry per timer, so arming again restarts
    // the count.
    disarm(timer);
    if (intervalMs <= 0) return;
    entries_.push_back({&timer, nowMs_ + intervalMs, intervalMs, nextSeq_++});
}

void ManualClock::disarm(Timer& timer)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

bool ManualClock::isArmed(const Timer& timer) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.timer == &timer; });
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    const std::int64_t target = nowMs_ + by.count();
    for (;;) {
        auto next =
            std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.seq < b.seq;
            });
        // Handlers may change the list, so it is searched afresh each round. An interval of 100
        // advanced by 250 from zero fires at 100 and 200 and stays due at 300.
        if (next == entries_.end() || next->dueMs > target) break;
        nowMs_ = next->dueMs;
        Timer* timer = next->timer;
        // Re-armed before the handler runs, so the handler may stop or restart it.
        next->dueMs += next->intervalMs;
        next->seq = nextSeq_++;
        fire(*timer);
    }
    nowMs_ = target;
}

} // namespace timing
