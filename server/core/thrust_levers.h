#pragma once
// The thrust levers: the calibrated lever axis turned into a detent (reverse,
// idle, manual range, CL, FLX/MCT, TOGA), the autothrust armed and activated
// by it, the simulator's two throttles driven by an N1 law or handed to the
// simulator's autothrottle, and the simulator's speed target kept in step
// with the FCU at the end of the pass.

#include "server/core/io_cycle.h"
#include "server/core/io_scene.h"
#include "server/model/fmgs.h"

#include <string>

namespace core {

// Simulator throttle lever value (-4096 full reverse .. 0 idle) for an axis
// value below the reverse idle limit. At or below the reverse maximum the
// lever is at full reverse; a zero-width range gives full reverse too.
std::int32_t reverseLeverValue(std::int32_t axis, std::int32_t reverseMax,
                               std::int32_t reverseIdleLower);
// N1 (percent) of the manual range: 25 at the idle upper limit up to the CL
// N1 at the CL lower limit. A zero-width range gives 25.
long double manualRangeN1(std::int32_t axis, std::int32_t idleUpper, std::int32_t clLower,
                          long double clN1);
// A percentage as "89.4": integer part, "." and the first decimal, truncated.
std::string thrustValueText(long double percent);

// Within the conversions: the detent of the lever axis, the autothrust arming
// it implies and the throttles of the reverse and idle detents. Nothing while
// no calibration exists.
void thrustDetents(model::Fmgs& fmgs, IoPass& pass, IoScene& io);
// After the detents: the E/WD N1 needles and values, the commanded-thrust
// marks and the arcs between actual and commanded N1.
void thrustGauges(model::Fmgs& fmgs, IoScene& io);
// After the flight control laws: N1 hold by the simulator in climb, idle in
// descent, the TOGA N1 law, the simulator's speed hold, or manual thrust.
void thrustActuation(model::Fmgs& fmgs, IoPass& pass, IoScene& io);
// End of the pass: the simulator's speed (or Mach) target follows the FCU's
// selected speed.
void speedSync(model::Fmgs& fmgs, IoPass& pass);

} // namespace core
