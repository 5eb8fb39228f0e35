#include "clients/overhead/systems_cycle.h"

#include "clients/overhead/overhead_frame.h"

namespace overhead {

SystemsCycle::SystemsCycle(timing::Clock& clock, OverheadState& state, Send send)
    : state_(state), send_(std::move(send)),
      cycleTimer_(
          clock, kSystemsCycleMs, [this] { tick(); }, "cycleTimer")
{
    cycleTimer_.start();
}

void SystemsCycle::tick()
{
    BuildOverheadFrame(state_, frame_);
    if (send_) send_(frame_);
}

} // namespace overhead
