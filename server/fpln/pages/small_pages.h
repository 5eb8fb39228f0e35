#pragma once
// The small MCDU pages: RAD NAV, PROG, TCAS, SEC INDEX and MCDU MENU with
// their keys and screens, and the CLIMB WIND screen (its keys are INIT A's
// family, in init_pages.cpp).

#include "server/fpln/mcdu_context.h"
#include "server/fpln/mcdu_key.h"
#include "server/model/fmgs.h"

namespace fpln {

struct McduScreen;

// RAD NAV: VOR, ILS and ADF tuning by frequency or ident, and the NAV1 course.
void radNavLineKey(McduContext& ctx, McduKey key);
// The receivers as the simulator reports them; NAV1 on the VOR or the ILS line.
void drawRadNavPage(McduScreen& screen, model::Fmgs& fmgs);

// PROG: RSK4 sets the bearing/distance reference.
void progLineKey(McduContext& ctx, McduKey key);
// Phase, cruise level, VDEV, bearing and distance to the reference, accuracy.
void drawProgPage(McduScreen& screen, model::Fmgs& fmgs);

// TCAS: transponder, traffic display and TCAS mode in the user bytes.
void tcasLineKey(McduContext& ctx, McduKey key);
// The nine options, the current choices turq.
void drawTcasPage(McduScreen& screen, model::Fmgs& fmgs);

// SEC INDEX: copy, show, delete and activate the secondary plan.
void secIndexLineKey(McduContext& ctx, McduKey key);
void drawSecIndexPage(McduScreen& screen, model::Fmgs& fmgs);

// MCDU MENU: the TCAS page and the terrain switch of the ND.
void mcduMenuLineKey(McduContext& ctx, McduKey key);
void drawMcduMenuPage(McduScreen& screen, model::Fmgs& fmgs);

// CLIMB WIND: the rows being edited.
void drawClimbWindPage(McduScreen& screen, model::Fmgs& fmgs);

} // namespace fpln
