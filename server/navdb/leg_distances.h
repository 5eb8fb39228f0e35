#pragma once
// Trip distance, time and fuel of both flight plans, shown on INIT B and by
// the main cycle. Run after most plan edits.

#include "server/model/fpln_state.h"

namespace navdb {

// For the active plan, then the secondary one, writes into its INIT B record:
//   TripDistance (NM): origin -> first element -> ... -> last element ->
//     destination, each leg rounded half to even on its own, discontinuities
//     left out; a plan without elements gives the direct origin-destination
//     distance when the origin has an ICAO, else 0;
//   TripHours, TripMinutes: TripDistance / cruiseDesignSpeedKt;
//   TripFuel (tonnes, one decimal): that time x fuelRateKgPerHour.
// Time and fuel are 0 while the speed is 0 or less (no simulator data yet).
// The airports' positions are used whatever their found flags say.
void recomputeLegDistances(fpln::State& plans, long double cruiseDesignSpeedKt,
                           long double fuelRateKgPerHour);

} // namespace navdb
