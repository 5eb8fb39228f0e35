#pragma once
// The end of a DME-intercept leg: where a leg flown from a start point on a
// magnetic course reaches a distance from a reference (a navaid's DME). Used
// for the positions the editor draws; nothing it returns is written to a file.

#include "common/geo/geodesy.h"

namespace procedures {

// Works in the flat frame around `reference` (geo::LatLonToLocalNm): the leg is
// the line from the start towards the point 150 NM along the true course
// (courseMagDeg + the variation at the start), crossed with the circle of
// distanceNm. Root 1 is the crossing of larger east offset; root 2 the other
// (for a line running exactly north-south, root 1 is the one farther along
// the course). The result is root 1 unless the true bearing from the start to
// it differs from courseMagDeg by more than |variation| + 5 degrees, the plain
// difference of the two numbers, not taken modulo 360 (so course 359 with a
// bearing of 1 gives root 2).
// A circle the line never reaches gives a pair of not-a-numbers.
geo::TLatLon SolveDmeIntercept(geo::TLatLon reference, geo::TLatLon start, int courseMagDeg,
                               long double distanceNm);
// The same with the variation at the start given (degrees, east positive).
geo::TLatLon SolveDmeIntercept(geo::TLatLon reference, geo::TLatLon start, int courseMagDeg,
                               long double distanceNm, long double variationDeg);

} // namespace procedures
