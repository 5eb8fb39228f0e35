/*
 * Turns a latitude and longitude into display units from the distance and true bearing to a fixed
 * origin. The constructor settles the origin once, and the call operator reuses it for each point.
 * The free functions build a projector for a single point and differ in the centre they choose and
 * in the type of the range.
 */
#include "common/nd/projection.h"

#include <cmath>

namespace nd {

// The centre matters in PLAN only; other modes ignore it and measure from the reference. A zero
// range is replaced here because the call operator divides by it.
NdProjector::NdProjector(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
                         long double headingMagDeg, long double variationDeg,
                         std::optional<geo::TLatLon> centre)
    : ndMode_(ndMode), rangeNm_(rangeNm == 0 ? 1 : rangeNm), headingMagDeg_(headingMagDeg),
      variationDeg_(variationDeg),
      from_(geo::PlaceOf(ndMode == NdModePlan ? centre.value_or(reference) : reference))
{
}

NdXY NdProjector::operator()(geo::TLatLon point) const
{
    const geo::TDistanceBearing db = geo::DistanceAndBearing(from_, geo::PlaceOf(point));
    // This is twice the final length, halved below: at a 40 NM range, a point 40 NM away gives 8
    // and ends 4 units out.
    const long double s = db.distanceNm * 8 / rangeNm_;
    // Heading 090 with no variation puts a point bearing 000 at +90 degrees, so y is positive, to
    // the left. In PLAN a point bearing 090 gets -90 degrees and lies to the right.
    const long double a = ndMode_ != NdModePlan
                              ? geo::degToRad(headingMagDeg_ - db.bearingDeg + variationDeg_)
                              : -geo::degToRad(db.bearingDeg);
    NdXY r;
    if (!std::isnan(s) && !std::isnan(a)) {
        const geo::TSinCos t = geo::SinCos(a);
        r = {t.cos * s / 2, t.sin * s / 2};
    }
    // The origin itself moves to x = -2, so a point straight ahead at the full range lands at 2.
    if (ndMode_ == NdModeArc) r.x -= 2;
    return r;
}

bool NdProjector::operator==(const NdProjector& other) const
{
    // The rest of the place is worked from its latitude and longitude.
    return ndMode_ == other.ndMode_ && rangeNm_ == other.rangeNm_ &&
           headingMagDeg_ == other.headingMagDeg_ && variationDeg_ == other.variationDeg_ &&
           from_.lat == other.from_.lat && from_.lon == other.from_.lon;
}

std::optional<geo::TLatLon> planCentre(const std::vector<plan::TFPLN>& plan, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= plan.size()) return std::nullopt;
    return geo::TLatLon{plan[index].Lat, plan[index].Lon};
}

NdXY ProjectToNd(std::int32_t ndMode, std::int32_t rangeNm, geo::TLatLon reference,
                 long double headingMagDeg, long double variationDeg, geo::TLatLon point,
                 std::optional<geo::TLatLon> activeCentre,
                 std::optional<geo::TLatLon> secondaryCentre, bool secondary)
{
    return NdProjector(ndMode, rangeNm, reference, headingMagDeg, variationDeg,
                       secondary ? secondaryCentre : activeCentre)(point);
}

NdXY ProjectToNdFixedCentre(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
                            long double headingMagDeg, long double variationDeg, geo::TLatLon point,
                            std::optional<geo::TLatLon> activeCentre)
{
    return NdProjector(ndMode, rangeNm, reference, headingMagDeg, variationDeg,
                       activeCentre)(point);
}

} // namespace nd
