#pragma once
// Step 10 of the map run, first half: the racetrack of every hold, drawn on
// the ND from 22 points. The corners are also stored in the hold copies, for
// the publish to write back into the live holds.
//
// Courses of a hold are magnetic; each point is reached from the point before
// it with the magnetic variation of the WMM model at that start point, while
// the ND placing uses the run's variation.

#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/map_worker_state.h"
#include "common/plan/records.h"

#include <array>

namespace nd {

// Radius (NM) of a 27-degree bank turn at the ground speed, never below that
// of 140 kt. Holds and turn arcs share it.
long double TurnRadius(long double groundSpeedKt);

// Length (NM) of the hold's outbound and inbound legs: the leg time flown at
// the ground speed (at least 140 kt) when the leg is timed, else the stored
// length.
long double HoldLegLength(const plan::THold& hold, long double groundSpeedKt);

// The racetrack on the Earth, in drawing order: 0 the fix, 1-9 the first turn,
// 10 P1 (end of the first turn), 11 P2 (end of the outbound leg), 12-20 the
// second turn, 21 P3 (start of the inbound leg). Writes P1, P2, P3 into
// hold.PatternPoints. "R" turns right, any other text left.
std::array<geo::TLatLon, HoldPointCount> HoldRacetrack(plan::THold& hold,
                                                       long double groundSpeedKt);

// Every active hold, and while EditingSec every secondary hold: corners into
// the copies, points into MapHoldX/Y (MapSecHoldX/Y), which are sized to their
// hold lists on every run.
void drawHoldRacetracks(MapRun& run);

} // namespace nd
