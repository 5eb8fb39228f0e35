#pragma once
// Mapping of a latitude and longitude onto the ND picture. The selected range
// spans 4 units from the reference point. x runs up the display (ahead of the
// aircraft, or north in PLAN), y across (positive to the left, or west in
// PLAN). Degrees, north and east positive; ranges in NM.

#include "common/geo/geodesy.h"
#include "common/plan/records.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nd {

// ND modes: 1 ILS, 2 VOR, 3 NAV, 4 ARC, 5 PLAN.
inline constexpr std::int32_t NdModeArc = 4;
inline constexpr std::int32_t NdModePlan = 5;

struct NdXY
{
    long double x = 0;
    long double y = 0;
};

// The mapping for many points about one reference (or PLAN centre): the
// centre's trigonometry is worked once. ProjectToNd and
// ProjectToNdFixedCentre below are this for a single point.
class NdProjector
{
public:
    NdProjector(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
                long double headingMagDeg, long double variationDeg,
                std::optional<geo::TLatLon> centre);
    NdXY operator()(geo::TLatLon point) const;
    // The same projection: every point lands where it did.
    bool operator==(const NdProjector& other) const;

private:
    std::int32_t ndMode_;
    long double rangeNm_;
    long double headingMagDeg_;
    long double variationDeg_;
    geo::TPlace from_;
};

// The point of `plan` at `index` as a PLAN centre; nullopt when the plan is
// empty or the index lies outside it (the projection then centres on its
// reference).
std::optional<geo::TLatLon> planCentre(const std::vector<plan::TFPLN>& plan, std::int32_t index);

// Rose and ARC modes: relative to `reference` (the aircraft), heading up. The
// angle is heading - true bearing + variation, so variationDeg (east positive)
// must be the one the heading was made magnetic with.
// PLAN: north up, about secondaryCentre while `secondary` (the secondary plan
// is edited), else about activeCentre; about the reference when that centre is
// absent. A point is always measured from the centre, so a point equal to it
// lands on it.
// A range of 0 counts as 1. A distance or angle that is not a number gives
// (0, 0); ARC then lowers x by 2 as for any point.
NdXY ProjectToNd(std::int32_t ndMode, std::int32_t rangeNm, geo::TLatLon reference,
                 long double headingMagDeg, long double variationDeg, geo::TLatLon point,
                 std::optional<geo::TLatLon> activeCentre,
                 std::optional<geo::TLatLon> secondaryCentre, bool secondary);

// The fixed-centre form: PLAN always centres on activeCentre (the reference
// when absent), and the range is not rounded. Same guards.
NdXY ProjectToNdFixedCentre(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
                            long double headingMagDeg, long double variationDeg, geo::TLatLon point,
                            std::optional<geo::TLatLon> activeCentre);

} // namespace nd
