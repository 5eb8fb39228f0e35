#pragma once

#include "common/geo/geodesy.h"

#include <cmath>

namespace nd {

// The points at one distance around a centre that only place a drawn curve
// (turn arcs, the turns of racetracks), whose scene coordinates are 32-bit
// floats: worked in double, as the long double sines and cosines cost several
// times more.
class DrawnCircle
{
public:
    DrawnCircle(const geo::TPlace& centre, long double radiusNm)
        : lonRad_(static_cast<double>(centre.lonRad)), sinLat_(static_cast<double>(centre.sinLat)),
          cosLat_(static_cast<double>(centre.cosLat)),
          radiusRad_(static_cast<double>(geo::DistanceArc(radiusNm).rad)),
          sinRadius_(std::sin(radiusRad_)), cosRadius_(std::cos(radiusRad_))
    {
    }
    // geo::SafeDestinationPoint along the true bearing.
    geo::TLatLon at(long double bearingDeg) const
    {
        const double theta = static_cast<double>(geo::degToRad(bearingDeg));
        const double lat = std::asin(sinLat_ * cosRadius_ + cosLat_ * sinRadius_ * std::cos(theta));
        const double lon = lonRad_ + std::atan2(std::sin(theta) * sinRadius_ * cosLat_,
                                                cosRadius_ - sinLat_ * std::sin(lat));
        if (std::isnan(lat) || std::isnan(lon)) return {};
        return {geo::radToDeg(lat), geo::radToDeg(lon)};
    }

private:
    double lonRad_;
    double sinLat_;
    double cosLat_;
    double radiusRad_;
    double sinRadius_;
    double cosRadius_;
};

} // namespace nd
