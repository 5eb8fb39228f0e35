#pragma once
// Timers with the semantics the programs rely on:
//  - enabling an enabled timer does not restart its count;
//  - setting the interval it already has does not restart it; a new interval
//    on an enabled timer restarts the count;
//  - restart() is disable then enable;
//  - an interval of 0 never fires.
// A timer runs on a Clock: QtClock in the programs, ManualClock in tests.
// Each tick runs inside the handler guard.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace timing {

class Timer;

class Clock
{
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds, wrapping at 32 bits.
    virtual std::uint32_t tickCount() const = 0;
    // Monotonic time at the clock's finest resolution, for timing work.
    virtual std::chrono::microseconds preciseTime() const = 0;

protected:
    friend class Timer;
    // Starts (or starts anew) the periodic count of `timer`.
    virtual void arm(Timer& timer, int intervalMs) = 0;
    virtual void disarm(Timer& timer) = 0;
    static void fire(Timer& timer);
};

class Timer
{
public:
    explicit Timer(Clock& clock, int intervalMs = 1000, std::function<void()> onTimeout = {},
                   std::string name = "timer");
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTimeout(std::function<void()> f) { onTimeout_ = std::move(f); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    void restart();
    int interval() const { return intervalMs_; }
    void setInterval(int ms);
    const std::string& name() const { return name_; }
    Clock& clock() const { return clock_; }

private:
    friend class Clock;
    void fire();

    Clock& clock_;
    int intervalMs_;
    bool enabled_ = false;
    std::function<void()> onTimeout_;
    std::string name_;
};

} // namespace timing
