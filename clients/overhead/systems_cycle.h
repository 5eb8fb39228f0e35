#pragma once
// The overhead panel's systems cycle: a 55 ms tick from start-up to the end
// of the program, whether or not the simulator or the server is there. Each
// tick ends by sending the records of the whole state to the server; a tick
// while the link is down loses its text, and the next one replaces it.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

#include <functional>
#include <string>
#include <string_view>

namespace overhead {

inline constexpr int kSystemsCycleMs = 55;

class SystemsCycle
{
public:
    // Hands the text to the link; whether it went does not matter.
    using Send = std::function<bool(std::string_view text)>;

    // The cycle timer runs from here on.
    SystemsCycle(timing::Clock& clock, OverheadState& state, Send send = {});
    SystemsCycle(const SystemsCycle&) = delete;
    SystemsCycle& operator=(const SystemsCycle&) = delete;

    void setSend(Send send) { send_ = std::move(send); }
    // One tick.
    void tick();

    timing::Timer& cycleTimer() { return cycleTimer_; }

private:
    OverheadState& state_;
    Send send_;
    std::string frame_;
    timing::Timer cycleTimer_;
};

} // namespace overhead
