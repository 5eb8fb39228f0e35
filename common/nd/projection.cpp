#include "common/nd/projection.h"

#include <cmath>

namespace nd {

namespace {

NdXY project(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
             long double headingMagDeg, long double variationDeg, geo::TLatLon point,
             std::optional<geo::TLatLon> centre)
{
    if (rangeNm == 0) rangeNm = 1;
    long double s = 0;
    long double a = 0;
    if (ndMode != NdModePlan) {
        s = geo::GreatCircleDistance(reference.lat, reference.lon, point.lat, point.lon) * 8 /
            rangeNm;
        a = geo::degToRad(headingMagDeg -
                          geo::InitialBearing(reference.lat, reference.lon, point.lat, point.lon) +
                          variationDeg);
    } else {
        const geo::TLatLon c = centre.value_or(reference);
        s = geo::GreatCircleDistance(c.lat, c.lon, point.lat, point.lon) * 8 / rangeNm;
        a = -geo::degToRad(geo::InitialBearing(c.lat, c.lon, point.lat, point.lon));
    }
    NdXY r;
    if (!std::isnan(s) && !std::isnan(a)) r = {std::cos(a) * s / 2, std::sin(a) * s / 2};
    if (ndMode == NdModeArc) r.x -= 2;
    return r;
}

} // namespace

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
    return project(ndMode, rangeNm, reference, headingMagDeg, variationDeg, point,
                   secondary ? secondaryCentre : activeCentre);
}

NdXY ProjectToNdFixedCentre(std::int32_t ndMode, long double rangeNm, geo::TLatLon reference,
                            long double headingMagDeg, long double variationDeg, geo::TLatLon point,
                            std::optional<geo::TLatLon> activeCentre)
{
    return project(ndMode, rangeNm, reference, headingMagDeg, variationDeg, point, activeCentre);
}

} // namespace nd
