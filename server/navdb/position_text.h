#pragma once
// Positions as the MCDU shows them and as the crew types them.

#include <string>
#include <string_view>

namespace navdb {

// "DDMM.tN" / "DDMM.tS": whole degrees (two digits at least), whole minutes
// (two digits), tenths of a minute truncated, never rounded.
std::string FormatLatitude(long double latDeg);
// "DDDMM.tE" / "DDDMM.tW", three digits of degrees at least.
std::string FormatLongitude(long double lonDeg);
// The two, "/" between them: "4530.0N/00315.0W".
std::string FormatPosition(long double latDeg, long double lonDeg);

struct TLatLonEntry
{
    bool found = false;
    long double lat = 0; // degrees, north positive
    long double lon = 0; // degrees, east positive
};

// "N4530.0/E00512.5": N or S and DDMM.m, "/", E or W and DDDMM.m. Exactly one
// "/". Not found when a value is 0 (so no point on the equator or the prime
// meridian can be typed) or has no hemisphere letter. No range is checked.
TLatLonEntry ParseLatLonEntry(std::string_view text);

} // namespace navdb
