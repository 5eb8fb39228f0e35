#pragma once
// Element kinds of a flight plan, told by the ident and the hold flags:
//   discontinuity  Ident == DiscontinuityIdent (no meaningful position)
//   hold fix       HoldEntry; an ordinary waypoint, not overflown
//   hold leg       Ident "HOLD L" / "HOLD R", a copy of the fix
//   hold exit      HoldExit, Ident = fix ident plus one blank, a copy of the fix
// A holding pattern is always the consecutive triple fix, leg, exit.

#include "common/plan/records.h"

#include <string>
#include <string_view>

namespace plan {

// Ten blanks, then the words: 41 characters.
inline constexpr std::string_view DiscontinuityIdent = "          ----- F-PLN DISCONTINUITY -----";

bool isDiscontinuity(const TFPLpoint& p);
bool isHoldLeg(const TFPLpoint& p);

// "HOLD " followed by the turn ("L" or "R").
std::string holdLegIdent(std::string_view turn);
// The fix ident followed by one blank.
std::string holdExitIdent(std::string_view fixIdent);

} // namespace plan
