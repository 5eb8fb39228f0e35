#pragma once
// Records the ND map worker finds in the navigation files.
// Positions are degrees, north and east positive; texts are Latin-1 bytes.

#include <string>

namespace nd {

// One symbol of the selected EFIS filter near the aircraft.
struct TlistNavaids
{
    std::string ident; // the file's columns as cut, trailing blanks kept
    std::string type;  // "VOR" and the next column, "NDB ", "FIX" or "APT"
    long double lat = 0;
    long double lon = 0;

    bool operator==(const TlistNavaids&) const = default;
};

// The airport nearest the aircraft; all zero (ident empty) when none was found.
struct TNearestApt
{
    long double distanceNm = 0;
    long double lat = 0;
    long double lon = 0;
    std::string ident; // four-letter ICAO code
};

} // namespace nd
