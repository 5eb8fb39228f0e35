#pragma once
// What the two departure list pages draw alike: the title with the edited
// plan's origin and the labels of line 1.

#include "server/fpln/pages/procedure_screen.h"
#include "server/model/fpln_state.h"

namespace fpln {

// Empties every line, then the title, the origin, "RWY", "SID", "TRANS", and
// DATA6R empty in turq.
void drawDepartureFrame(McduScreen& s, const State& st);

} // namespace fpln
