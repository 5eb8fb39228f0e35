#pragma once
// Steps 8 and 9 of the map run: the plan points on the ND, the leg courses and
// lengths of both plan copies, the climb level-off point and the stored
// deceleration point on the ND. The steps themselves are declared in
// map_run.h (placeFlightPlanPoints, buildPlanLegsAndProfile).

#include "common/nd/map_run.h"
#include "common/plan/records.h"

#include <vector>

namespace nd {

// Leg course (magnetic, 0..360) and length (NM) from every element to the
// next. Elements next to a discontinuity get plan::Unset; the element before a
// hold leg repeats the leg before it (element 0 keeps its values then); a hold
// leg and the last element keep theirs. `computed` gets one flag per element:
// the run wrote its values.
void BuildFplnPath(std::vector<plan::TFPLN>& plan, long double variationDeg,
                   std::vector<bool>& computed);

// The point where the climb at run.fields.Vs reaches the autopilot altitude,
// measured along the active copy from the aircraft through the TO waypoint
// (fields.ActiveLeg); stored in element 0 and projected into MapLevelOffX/Y.
// Vs of 200 ft/min or less (or not a number) sets the distance to 0 and keeps
// the position. An ActiveLeg of 0 or outside the copy changes nothing.
void placeLevelOffPoint(MapRun& run);

} // namespace nd
