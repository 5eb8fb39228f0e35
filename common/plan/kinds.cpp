/*
 * Recognises discontinuities and hold legs by exact ident text, and builds the idents for hold
 * legs and exits.
 */
#include "common/plan/kinds.h"

namespace plan {

bool isDiscontinuity(const TFPLpoint& p)
{
    return p.Ident == DiscontinuityIdent;
}

bool isHoldLeg(const TFPLpoint& p)
{
    return p.Ident == "HOLD L" || p.Ident == "HOLD R";
}

std::string holdLegIdent(std::string_view turn)
{
    // The turn is not checked here; isHoldLeg accepts only L or R.
    std::string s = "HOLD ";
    s += turn;
    return s;
}

std::string holdExitIdent(std::string_view fixIdent)
{
    std::string s(fixIdent);
    s += ' ';
    return s;
}

} // namespace plan
