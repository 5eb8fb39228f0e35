#pragma once
// What the start-up gives the program before anything runs, beyond the
// defaults of the state members: the unset PERF entries of both plans, the
// flight path vector hidden, then the run-time scene objects in their order
// (the MCDU boxes, then the PFD pools). The context does this when it is made.

#include "server/model/cycle_state.h"

namespace model {

struct Fmgs;

void setStartValues(Fmgs& fmgs);

// What the FCU window's creation sets, after the above: HDG-V/S, both VOR/ADF
// selectors OFF, ND range 10 NM, ND mode NAV.
void setFcuWindowStartValues(cycle::State& cycle);

} // namespace model
