/*
 * Moves the first line shown of an MCDU list by one entry per slew key press. The public functions
 * pick the top, the list and its page size, and leave the arithmetic to four small helpers, two
 * for ordinary lists and two for the flight plans. Each plan has its own cursor, while the
 * departure and arrival lists share one set of tops, whichever plan is being edited.
 */
#include "server/fpln/pages/list_scroll.h"

#include "server/fpln/pages/list_entry.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace fpln {

namespace {

// Wide arithmetic: a loaded situation may hold any 32-bit value.
using Wide = std::int64_t;

// Lines each list shows at once.
constexpr Wide SidLines = 4;
constexpr Wide SidTransLines = 4;
constexpr Wide RunwayLines = 4;
constexpr Wide ApproachLines = 3;
constexpr Wide StarLines = 3;
constexpr Wide StarTransLines = 3;
constexpr Wide ViaLines = 4;
constexpr Wide DirToLines = 4;

// Up while the entries from the next top on still fill the page.
void listUp(std::int32_t& top, std::size_t count, Wide lines)
{
    // The cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned
    // number. With 6 entries and 4 lines, top 1 leaves 6 - 1 - 1 = 4 and moves to 2; there only 3
    // are left and the top stays, showing entries 2 to 5.
    if (static_cast<Wide>(count) - 1 - top >= lines) ++top;
}

void listDown(std::int32_t& top)
{
    // Needs no list length, so a top left beyond a list that has become shorter still comes back
    // one line per press.
    if (top >= 1) --top;
}

// Line 1 shows element top (the origin line at -1); the last five lines of
// the plan end the list, and the FROM element (TO - 1) is the earliest top.
void planUp(const std::vector<plan::TFPLN>& fpln, FplnCursor& cursor)
{
    // With 12 elements a top of 7 still moves to 8 (12 >= 7 + 5) and stops there, one further than
    // five lines of elements alone would allow.
    if (static_cast<Wide>(fpln.size()) >= Wide{cursor.firstLine} + 5) ++cursor.firstLine;
}

void planDown(FplnCursor& cursor)
{
    // With the TO waypoint at 3, a top of 3 moves to 2 and stays there. The comparison is widened
    // but the decrement is 32-bit, so the lowest value needs its own test.
    if (Wide{cursor.firstLine} - 1 >= Wide{cursor.toIndex} - 1 &&
        cursor.firstLine > std::numeric_limits<std::int32_t>::min())
        --cursor.firstLine;
}

} // namespace

void scrollFplnUp(model::Fmgs& fmgs)
{
    planUp(fmgs.fpln.ActiveFpln, fmgs.fpln.ActiveFplnCursor);
}

void scrollFplnDown(model::Fmgs& fmgs)
{
    planDown(fmgs.fpln.ActiveFplnCursor);
}

void scrollSecFplnUp(model::Fmgs& fmgs)
{
    planUp(fmgs.fpln.SecondaryFpln, fmgs.fpln.SecondaryFplnCursor);
}

void scrollSecFplnDown(model::Fmgs& fmgs)
{
    planDown(fmgs.fpln.SecondaryFplnCursor);
}

void scrollSidsUp(model::Fmgs& fmgs)
{
    auto& x = fmgs.fpln.McduListIndexes;
    const auto& sids = fmgs.navdb.SidList;
    const std::int32_t sel = editedSelections(fmgs.fpln).SidSel;
    listUp(x.SidTop, sids.size(), SidLines);
    // One press moves both lists, each against its own length, so one can stop while the other
    // goes on.
    if (const auto* sid = listEntry(sids, sel))
        listUp(x.SidTransTop, sid->Transitions.size(), SidTransLines);
}

void scrollSidsDown(model::Fmgs& fmgs)
{
    auto& x = fmgs.fpln.McduListIndexes;
    listDown(x.SidTop);
    if (editedSelections(fmgs.fpln).SidSel != -1) listDown(x.SidTransTop);
}

void scrollRunwaysUp(model::Fmgs& fmgs)
{
    // The runways offered are those of the edited plan's origin.
    listUp(fmgs.fpln.McduListIndexes.RwyTop, editedPlan(fmgs.fpln).FromAirport.runways.size(),
           RunwayLines);
}

void scrollRunwaysDown(model::Fmgs& fmgs)
{
    listDown(fmgs.fpln.McduListIndexes.RwyTop);
}

void scrollApproachesUp(model::Fmgs& fmgs)
{
    listUp(fmgs.fpln.McduListIndexes.ApprTop, fmgs.navdb.ApprList.size(), ApproachLines);
}

void scrollApproachesDown(model::Fmgs& fmgs)
{
    listDown(fmgs.fpln.McduListIndexes.ApprTop);
}

void scrollStarsUp(model::Fmgs& fmgs)
{
    auto& x = fmgs.fpln.McduListIndexes;
    const auto& stars = fmgs.navdb.StarList;
    const std::int32_t sel = editedSelections(fmgs.fpln).StarSel;
    listUp(x.StarTop, stars.size(), StarLines);
    if (const auto* star = listEntry(stars, sel))
        listUp(x.StarTransTop, star->Transitions.size(), StarTransLines);
}

void scrollStarsDown(model::Fmgs& fmgs)
{
    auto& x = fmgs.fpln.McduListIndexes;
    listDown(x.StarTop);
    if (editedSelections(fmgs.fpln).StarSel != -1) listDown(x.StarTransTop);
}

void scrollViasUp(model::Fmgs& fmgs)
{
    const std::int32_t sel = editedSelections(fmgs.fpln).ApprSel;
    // The length comes from the chosen approach; without a valid one there is nothing to scroll
    // against and the top stays.
    if (const auto* appr = listEntry(fmgs.navdb.ApprList, sel))
        listUp(fmgs.fpln.McduListIndexes.ViaTop, appr->Vias.size(), ViaLines);
}

void scrollViasDown(model::Fmgs& fmgs)
{
    listDown(fmgs.fpln.McduListIndexes.ViaTop);
}

void scrollDirToUp(model::Fmgs& fmgs)
{
    model::TMCDUdirto& d = fmgs.fpln.DirToState;
    listUp(d.ListTop, d.Candidates.size(), DirToLines);
}

void scrollDirToDown(model::Fmgs& fmgs)
{
    listDown(fmgs.fpln.DirToState.ListTop);
}

} // namespace fpln
