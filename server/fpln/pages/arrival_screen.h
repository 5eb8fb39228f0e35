#pragma once
// What the three arrival list pages (APPR, STAR, APPR VIAS) draw alike: the
// frame with the labels of line 1, and line 1 built from the list choices.
// Every choice is read through the bounds-checked list accessor: an index
// outside its list (a loaded situation, a shorter list read since) draws as
// not chosen.

#include "server/fpln/pages/procedure_screen.h"
#include "server/model/fmgs.h"

#include <string>

namespace fpln {

struct ArrivalFrame
{
    std::string title;
    std::string titleRight;
    std::string starLabel; // Label1R
};

// Empties every line, then the title (white) with its right part (green),
// "APPR", "VIA", the STAR label and "<RETURN".
void drawArrivalFrame(McduScreen& s, const ArrivalFrame& frame);

// Line 1 of STAR and APPR VIAS: the approach, VIA and STAR chosen in the lists
// (the plan's STAR while none is chosen), green where the plan has them.
void drawArrivalChoices(McduScreen& s, model::Fmgs& fmgs);

// The VIA of the chosen approach at the chosen VIA index, when that index is
// not 0 ("NO VIA") and lies inside the list.
const model::Ttrans* chosenVia(model::Fmgs& fmgs);

// The chosen STAR, or nullptr when none (-1) or outside the list.
const model::TSTARroute* chosenStar(model::Fmgs& fmgs);

// Three STARs from StarTop on, DATA3L..DATA5L, turq, the chosen one bare.
void drawStarRows(McduScreen& s, model::Fmgs& fmgs);

} // namespace fpln
