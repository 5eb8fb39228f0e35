#pragma once
// The two air-conditioning packs, the three cabin zones and the two cargo
// compartments, run on their own 500 ms timer.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

namespace overhead {

// PACK FLOW selector positions (PackFlowSel).
inline constexpr std::int32_t kPackFlowLo = 0, kPackFlowNorm = 1, kPackFlowHi = 2;
// Selection ranges of the knobs, degrees C.
inline constexpr std::int32_t kZoneTempMin = 18, kZoneTempMax = 30;
inline constexpr std::int32_t kCargoTempMin = 5, kCargoTempMax = 26;

// One event of the packs: zone warm-up, cargo heating, pack air, flows,
// outlet temperatures and the zones' move towards their selections.
void runPacks(OverheadState& s);

// The packs' timer, from the start of the program.
class PackTimer
{
public:
    static constexpr int kPeriodMs = 500;

    PackTimer(timing::Clock& clock, OverheadState& state);

    timing::Timer& timer() { return timer_; }

private:
    timing::Timer timer_;
};

} // namespace overhead
