#pragma once
// The WMM-2005 main-field coefficients (internal to the magnetic model).

namespace geo {

inline constexpr int Wmm2005MaxDegree = 12;

struct Wmm2005Table
{
    long double g[13][13];
    long double h[13][13];
};

extern const Wmm2005Table Wmm2005Coefficients;

} // namespace geo
