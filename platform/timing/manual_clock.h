#pragma once
// A clock that moves only when a test advances it; due timers fire in order of
// their due time (ties in the order they were armed).

#include "platform/timing/timer.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace timing {

class ManualClock : public Clock
{
public:
    std::uint32_t tickCount() const override { return static_cast<std::uint32_t>(nowMs_); }
    std::chrono::microseconds preciseTime() const override
    {
        return std::chrono::milliseconds(nowMs_);
    }
    std::int64_t nowMs() const { return nowMs_; }
    void advance(std::chrono::milliseconds by);
    // Whether `timer` is counting on this clock.
    bool isArmed(const Timer& timer) const;

protected:
    void arm(Timer& timer, int intervalMs) override;
    void disarm(Timer& timer) override;

private:
    struct Entry
    {
        Timer* timer;
        std::int64_t dueMs;
        int intervalMs;
        std::uint64_t seq;
    };
    std::vector<Entry> entries_;
    std::int64_t nowMs_ = 0;
    std::uint64_t nextSeq_ = 0;
};

} // namespace timing
