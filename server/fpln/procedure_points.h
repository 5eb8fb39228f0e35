#pragma once
// Flight-plan elements from the points of a terminal procedure, built the same
// way for a departure and an arrival: where a leg puts the point, its
// constraints and source marks, and the hold a point carries.

#include "common/geo/geodesy.h"
#include "common/plan/records.h"
#include "server/model/procedures.h"

#include <cstdint>
#include <optional>

namespace fpln {

// Which part of a procedure the point comes from.
enum class ProcedureSource { Sid, SidTransition, Star, StarTransition, Via, Approach };

struct PointLegs
{
    geo::TLatLon previous;  // the element before the point
    geo::TLatLon reference; // airport: INTCPT takes the crossing nearer it
    // Runway-heading legs: from `rwyHdgStart` on the course `rwyHdgCourse`
    // (magnetic), with `rwyHdgExtraNm` added to the climb distance.
    geo::TLatLon rwyHdgStart;
    std::int32_t rwyHdgCourse = 0;
    long double rwyHdgExtraNm = 0;
    // The variation of a runway-heading leg is taken here; at the start when unset.
    std::optional<geo::TLatLon> rwyHdgVariationAt;
};

// Distance (NM) a runway-heading leg takes to reach `altitudeFt`.
long double runwayHeadingDistanceNm(std::int32_t altitudeFt);

// The position of `p` by its leg kind; nullopt for a point without a kind,
// a DME intercept whose circle the course never meets ahead, or a radial
// intercept whose course runs along the radial's own great circle.
std::optional<geo::TLatLon> procedurePointPosition(const model::TSIDPoints& p,
                                                   const PointLegs& legs);

// Writes what the point gives into `e` (a new element, or the plan's element
// the procedure joins, which keeps its other fields): position, ident, overfly,
// constraints with their kinds (MIN, then MAX, then EXACT win; no flag keeps
// the kind), source marks, and the computed mark of runway-heading and DME
// intercept legs.
void writeProcedurePoint(const model::TSIDPoints& p, geo::TLatLon position, ProcedureSource source,
                         plan::TFPLN& e);

// The hold of a point that has one, at the element written for it.
plan::THold procedureHold(const model::TSIDPoints& p, const plan::TFPLN& e);

} // namespace fpln
