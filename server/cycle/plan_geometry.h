#pragma once
// Where the aircraft and the plan's points are, and great-circle distances
// between them (NM), as the phase gates and the guidance measure them.

#include "common/geo/geodesy.h"
#include "common/plan/records.h"
#include "server/model/fmgs.h"

namespace cycle {

inline geo::TLatLon aircraftPosition(const model::Fmgs& fmgs)
{
    return {fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon};
}

inline geo::TLatLon positionOf(const plan::TFPLpoint& p)
{
    return {p.Lat, p.Lon};
}

inline long double distanceNm(geo::TLatLon a, geo::TLatLon b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

} // namespace cycle
