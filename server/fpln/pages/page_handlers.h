#pragma once
// The key handlers and screen blocks the page table names. Each acts only on
// the page it serves; the table calls it for that page alone.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"
#include "server/model/mcdu_page_names.h"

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
// The fuel prediction from those entries and the trip; stores the defaults of
// TAXI, RTE RSV % and FINAL time and the route reserve fuel.
void drawInitBPage(McduScreen& screen, model::Fmgs& fmgs);
void drawSecInitBPage(McduScreen& screen, model::Fmgs& fmgs);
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
// Distance, kind, ident, position and frequency of the first five matches.
void drawDuplicatePage(McduScreen& screen, model::Fmgs& fmgs);
// LAT REV: default hold, next waypoint (cut or insertion), airways, return.
void latRevLineKey(McduContext& ctx, McduKey key);
// The revised element's ident and position and the page's prompts.
void drawLatRevPage(McduScreen& screen, model::Fmgs& fmgs);
// VERT REV: speed and altitude constraints of the revised element.
void vertRevLineKey(McduContext& ctx, McduKey key);
void drawVertRevPage(McduScreen& screen, model::Fmgs& fmgs);
// LAT REV at the departure and at the destination airport.
void drawLatRevDepPage(McduScreen& screen, model::Fmgs& fmgs);
void drawLatRevArrPage(McduScreen& screen, model::Fmgs& fmgs);
// LAT REV at the departure airport: the runway page, or back.
void latRevDepLineKey(McduContext& ctx, McduKey key);
// LAT REV at the destination airport: the approach list, or back.
void latRevArrLineKey(McduContext& ctx, McduKey key);
// APPR: the choice of an approach (loading the STARs), or back.
void apprLineKey(McduContext& ctx, McduKey key);
// The plan's arrival, the destination's approaches with runway length and ILS.
void drawApprPage(McduScreen& screen, model::Fmgs& fmgs);
// STAR: the VIA list, the choice of a STAR and of its transition, INSERT*,
// or back.
void starLineKey(McduContext& ctx, McduKey key);
// Line 1, the STARs, the chosen STAR's transitions and INSERT*.
void drawStarPage(McduScreen& screen, model::Fmgs& fmgs);
// APPR VIAS: the choice of a VIA of the chosen approach, or back.
void apprViasLineKey(McduContext& ctx, McduKey key);
// Line 1 and the VIAs (the STARs while the secondary plan is edited).
void drawApprViasPage(McduScreen& screen, model::Fmgs& fmgs);
// DEPARTURE runways: the choice of a runway (loading its SIDs), or back.
void departureRwyLineKey(McduContext& ctx, McduKey key);
// Line 1, the origin's runways with length, course and ILS frequency.
void drawDepartureRwyPage(McduScreen& screen, model::Fmgs& fmgs);
// DEPARTURE SIDs: the choice of a SID and of its transition, INSERT*, or back.
void departureSidLineKey(McduContext& ctx, McduKey key);
// Line 1, the SIDs, the chosen SID's transitions and INSERT*.
void drawDepartureSidPage(McduScreen& screen, model::Fmgs& fmgs);

// Back to the F-PLN page of the plan being edited.
inline void backToPlanPage(State& s)
{
    s.McduPage = s.EditingSecondary ? page::SecFpln : page::Fpln;
}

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
