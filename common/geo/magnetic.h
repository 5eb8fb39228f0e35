#pragma once
// Magnetic variation from the WMM-2005 main field.

namespace geo {

// Declination in degrees, east positive (true = magnetic + variation), of the
// WMM-2005 main field to degree and order 12 at epoch 2005.0, at height 0 on the
// WGS-84 ellipsoid. No secular change: every call answers for 2005.0. Any
// latitude and longitude give a number (at a geographic pole a division by
// sin(colatitude) = 0 may give a meaningless one).
long double MagneticVariation(long double latDeg, long double lonDeg);

} // namespace geo
