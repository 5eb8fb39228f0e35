#pragma once
// The two pages LAT REV opens on the revised element: HOLD prepares a holding
// pattern there, AIRWAYS a route of up to five airway rows from it. Both act
// on the plan being edited (EditingSecondary) and insert with INSERT*.

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

namespace fpln {

struct McduScreen;

// HOLD: inbound course, turn, leg time or distance, return, INSERT*.
void holdLineKey(McduContext& ctx, McduKey key);
// The revised element's ident, the hold being prepared and the prompts.
void drawHoldPage(McduScreen& screen, model::Fmgs& fmgs);

// AIRWAYS: the VIA and TO of each row, erase or return, INSERT*.
void airwaysLineKey(McduContext& ctx, McduKey key);
// The revised element's ident, the rows and the prompts.
void drawAirwaysPage(McduScreen& screen, model::Fmgs& fmgs);

} // namespace fpln
