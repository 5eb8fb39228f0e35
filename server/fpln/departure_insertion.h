#pragma once
// INSERT* of the departure page: the chosen runway, SID and transition become
// the first elements of the plan being edited.

#include "server/fpln/mcdu_context.h"

namespace fpln {

// The runway, then the SID's points followed by the transition's, then the
// plan as it was: joined when the procedure ends on the plan's first element,
// behind a discontinuity otherwise. The TO element becomes the first procedure
// point, the leg distances are recomputed, the plan page is shown and the
// procedure's holds are added. Nothing changes (false) unless a runway of the
// origin and a SID of SidList are chosen, or when the runway's heading is not
// a whole number.
bool insertDeparture(McduContext& ctx);

} // namespace fpln
