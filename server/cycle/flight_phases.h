#pragma once
// The flight-management phase (cycle::State::FlightPhase) and the gates that
// change it. The mode logic and the guidance call them at their places in
// the pass; the FCU altitude knob and the MCDU change the phase themselves.

#include "common/geo/geodesy.h"
#include "platform/simlink/link.h"
#include "server/model/fmgs.h"

namespace cycle {

// Start of the mode logic: an empty phase, or "PREFLIGHT" in the air, gives
// "TOYMODE" and pulls the FCU speed, heading and altitude knobs, the heading
// window (and its FCU word) first set to the present heading; in the air the
// manual laws hold the present pitch and bank. Nothing happens until the
// input/output pass has read the simulator once (SimulatorRead).
void toyModeGate(model::Fmgs& fmgs, simlink::Link& link);
// The heading and track windows (and the FCU heading word) at the present
// heading and track, so that the autopilot holds what the aircraft flies.
void selectPresentHeading(model::Fmgs& fmgs, simlink::Link& link);
// On the ground below 90 kt: "PREFLIGHT".
void preflightGate(model::Fmgs& fmgs);
// Above 90 kt, levers in TO/GA, below THR RED under the FCU altitude: "TAKEOFF".
void takeoffGate(model::Fmgs& fmgs);
// "TAKEOFF" to "CLIMB" above ACC with the levers out of TO/GA; true when it did.
bool climbGate(model::Fmgs& fmgs);
// "CLIMB" within 1000 ft of the cruise level: "CRZ2".
void topOfClimbGate(model::Fmgs& fmgs);
// "CRZ2" to "CRZ"; true when it did (the caller sets the cruise speed first).
bool cruiseGate(model::Fmgs& fmgs);
// Guidance: "DES" at the top of descent, then "APPR" at the deceleration point.
void topOfDescentGate(model::Fmgs& fmgs);
// A managed approach speed goes to the simulator's autopilot airspeed at once:
// the input/output pass takes the target back from there.
void decelerationPointGate(model::Fmgs& fmgs, simlink::Link& link);

// Along-track distance (NM) from `aircraft` to `to` on the leg from `from`:
// dist(aircraft, to) x cos(brg(to->from) - brg(to->aircraft)). Positive while
// the aircraft is on the `from` side of the abeam line through `to`.
long double alongTrackDistance(geo::TLatLon aircraft, geo::TLatLon from, geo::TLatLon to);

} // namespace cycle
