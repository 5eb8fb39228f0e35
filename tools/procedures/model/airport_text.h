#pragma once
// Texts of an airport's details, Latin-1 ("°" is 0xB0). Positions are
// degrees, minutes and tenths of a minute, every part cut (never rounded):
// 48.7253 -> "48°43'.5N", -2.5 as a longitude -> "002°30'.0W"; NaN reads as
// 0 in the parts.

#include "tools/procedures/model/airport.h"

#include <string>

namespace procedures {

// Two degree digits ("0" in front below 10), "N" from 0 up, else "S".
std::string FormatLatitudeDeg(long double degrees);
// Three degree digits, "E" from 0 up, else "W".
std::string FormatLongitudeDeg(long double degrees);

// "48°43'.5N/007°12'.9E"
std::string positionText(const Tapt& airport);
// Ident, heading and length in metres, three blanks apart, then
// "   ILS:" and the frequency ("04L   044   2570   ILS:109.95").
std::string runwayText(const Tpistes& runway);

} // namespace procedures
