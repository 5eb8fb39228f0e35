#pragma once
// Vertical half of the guidance block: the deviation from the predicted
// descent profile, the switch from the idle to the geometric descent path,
// and the altitude the simulator's autopilot may climb or descend to, held
// by the altitude constraints of the departure or arrival procedures.
// RunGuidance (guidance.h) calls the steps in their order.

#include "platform/simlink/link.h"
#include "server/model/fmgs.h"

#include <cstdint>

namespace cycle {

// In "DES": VerticalDeviation := the profile altitude at the aircraft's place
// minus its altitude. The profile runs from the cruise level at the top of
// descent through 10,000 ft at the FL100 point and the predicted altitudes of
// the waypoints, straight in altitude against distance on each leg.
void computeVerticalDeviation(model::Fmgs& fmgs);
// Past a "MIN" speed constraint of an arrival procedure point the idle
// descent path becomes the geometric one.
void switchDescentPath(model::Fmgs& fmgs);
// The altitude (ft) the autopilot is given this pass; sets
// AltConstraintTarget when a constraint holds it.
std::int32_t autopilotAltitudeTarget(model::Fmgs& fmgs);
// The autopilot altitude word for an altitude in ft.
std::uint32_t altitudeWord(std::int32_t altitudeFt);
// Computes the target and writes it to the simulator at once.
void writeAutopilotAltitude(model::Fmgs& fmgs, simlink::Link& link);

} // namespace cycle
