#pragma once
// The key handlers and screen blocks the page table names. Each acts only on
// the page it serves; the table calls it for that page alone.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

namespace fpln {

struct McduScreen;

// INIT A and SEC INIT A: FROM/TO, flight number, cost index, cruise level and
// temperature, tropopause, IRS alignment, the CLIMB WIND page.
void initALineKey(McduContext& ctx, McduKey key);
// Route, alternate, flight number, align position, cost index, cruise level
// and tropopause. Copies the aircraft position into the plan's align position.
void drawInitAPage(McduScreen& screen, model::Fmgs& fmgs);
void drawSecInitAPage(McduScreen& screen, model::Fmgs& fmgs);
// INIT B and SEC INIT B: taxi fuel, route reserve, final time, CG/ZFW, block
// fuel, and the weights and fuel read from the simulator.
void initBLineKey(McduContext& ctx, McduKey key);
// CLIMB WIND: five wind lines edited, stored or discarded.
void climbWindLineKey(McduContext& ctx, McduKey key);
// F-PLN and SEC F-PLN: insertion, deletion, overfly, revisions, hold stepping.
void fplnLineKey(McduContext& ctx, McduKey key);
// Five rows of the plan, legs, constraints, hold prompts, end marker and
// destination line.
void drawFplnPage(McduScreen& screen, model::Fmgs& fmgs);
void drawSecFplnPage(McduScreen& screen, model::Fmgs& fmgs);
// DUPLICATE: one of the first five ident matches finishes the insertion.
void duplicateLineKey(McduContext& ctx, McduKey key);
// The DIR key: the DIR TO page on the active plan, its candidates the
// elements after the TO waypoint that are not discontinuities.
void openDirTo(model::Fmgs& fmgs);
// DIR TO: the choice of a waypoint (list or entry), the four modes, ERASE and
// INSERT*.
void dirToLineKey(McduContext& ctx, McduKey key);
// The chosen waypoint with time and distance, four candidates, the options
// and the prompt line.
void drawDirToPage(McduScreen& screen, model::Fmgs& fmgs);

} // namespace fpln
