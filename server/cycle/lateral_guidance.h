#pragma once
// Lateral half of the guidance block: the intercept of a direct-to radial, the
// sequencing of the active waypoint, the NAV heading written to the
// simulator's autopilot and the two-point hold circuit. RunGuidance
// (guidance.h) calls the steps in their order.
//
// Bearings from the geodesy are true, `Heading` is magnetic; every comparison
// of the two first makes the heading true with MagVar and wraps the
// difference, so a waypoint near north or under a large variation compares
// like any other.

#include "common/geo/geodesy.h"
#include "platform/simlink/link.h"
#include "server/fpln/radial_intercept.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fmgs.h"

#include <cstdint>

namespace cycle {

using model::ApHeadingOffset;

// The simulator's autopilot heading word: 2 bytes, heading x 65536 / 360.

// The difference a - b of two angles (degrees), brought into (-180, 180].
using fpln::angleDifference;
// Turn radius (NM): at 27 degrees of bank above 210 kt IAS, else a rate turn.
long double turnRadiusNm(long double ias, long double groundSpeed);
// Distance (NM) before a fly-by waypoint at which the turn starts: the turn's
// own anticipation for a turn angle (degrees, 0 .. 180: 180 is straight on),
// plus the distance flown in the lead time (15 s while the simulator's
// autopilot flies, else 2 s). A track change beyond 150 degrees anticipates
// as 150 degrees does, so a leg that doubles back cannot sequence the
// waypoint from any distance.
long double anticipationDistanceNm(long double radiusNm, long double turnAngleDeg,
                                   long double groundSpeed, bool apMasterOn);
// The autopilot heading word for a magnetic heading: the low 16 bits of the
// truncated value (a heading that is not a number gives 0).
std::uint16_t headingWord(long double headingDeg);

// Steps of the lateral guidance, each on the active plan.
// An "IN-BND" or "MANUAL" active element: places the intercept of the
// direct-to radial and says once in the scratchpad when it becomes
// possible or impossible.
void interceptDirectToRadial(model::Fmgs& fmgs);
// Fly-by and overfly sequencing of the active element.
void sequenceActiveWaypoint(model::Fmgs& fmgs);
// An altitude-terminated active element is passed once above its constraint.
void sequenceAltitudeTerminated(model::Fmgs& fmgs);
// The last element, once abeam or behind the aircraft, is passed: the end
// of the plan is reached (the element stays active).
void passLastElement(model::Fmgs& fmgs);
// The approach is flown on the NAV1 beams: an ILS approach, or the ND's
// "LOC APP" (the approach text, bound once by the caller).
bool beamApproach(const model::Fmgs& fmgs, const scene::Text& approachText);
// The input/output pass's localiser law steers: a NAV1 signal with APPR
// armed on a beam approach, or with LOC pushed and LOC or LOC* shown.
bool localiserFlown(const model::Fmgs& fmgs, const scene::Text& approachText);
// While the heading is managed: the heading that makes good the direct
// track to the active element; past the end of the plan, the last leg's
// track.
void writeNavHeading(model::Fmgs& fmgs, simlink::Link& link, const scene::Text& approachText);
// A hold fix is not flown to: its hold leg becomes active.
void skipHoldFix(model::Fmgs& fmgs);
// On a hold leg: fix, end of the outbound leg, fix, ...
void flyHold(model::Fmgs& fmgs, simlink::Link& link);

} // namespace cycle
