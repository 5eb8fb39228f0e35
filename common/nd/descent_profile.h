#pragma once
// The descent profile of step 9 of the map run: on every sixteenth run, when
// the active plan ends in an arrival or approach, a predicted altitude for
// every point walked back from the approach's runway threshold (from the end
// of the plan without one; the missed approach after it gets none), the
// deceleration point
// 15 NM before the end, the point where the descent passes FL100 and the top
// of descent. The points are stored in element 0 of the active copy
// (computed.decel, computed.fl100, computed.topOfDescent) and the predicted
// altitudes in PassAltitude; the publish writes them back.

#include "common/nd/map_run.h"
#include "common/plan/records.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace nd {

// Names of the points the walk inserts into the copy and takes out again.
inline constexpr std::string_view TodPseudoIdent = "TODFPLN";
inline constexpr std::string_view Fl100PseudoIdent = "FL100FPLN";

// A point of a STAR, a STAR transition, an approach or an approach VIA.
bool isProcedurePoint(const plan::TFPLpoint& p);

// Plan distance (NM) from element `index` to the last element, without the
// legs that end in a hold leg; 0 at or past the last element, or when the sum
// is not a number.
long double FplnDistanceSkippingHolds(std::int64_t index, const std::vector<plan::TFPLN>& plan);

// True unless one of the procedure points from `index` on (a run of
// consecutive ones, only above index 1) has a speed constraint.
bool CheckFplnLegFlags(std::int64_t index, const std::vector<plan::TFPLN>& plan);

// The profile, when run.fields.RunCounter is 15, the last element of the
// active copy is a procedure point and element 0 is not a discontinuity;
// otherwise nothing. Sets MapProfileComputed, MapDecelX/Y when a deceleration
// point is found, and MapTodX/Y from the stored top of descent. The copy ends
// with the elements it had.
// Called by the leg step (buildPlanLegsAndProfile) after the stored
// deceleration point was placed, for an active copy of more than two elements.
void placeDescentProfile(MapRun& run);

} // namespace nd
