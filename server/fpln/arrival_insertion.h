#pragma once
// INSERT* of the arrival page: the chosen STAR transition, STAR, approach VIA
// and approach appended to the plan being edited.

#include "server/fpln/mcdu_context.h"

namespace fpln {

// Records the arrival in the plan; for the active plan tunes NAV1 to an ILS
// and sets the approach label; then appends the points behind the plan,
// joined when the plan ends on the first point, behind a discontinuity
// otherwise, recomputes the leg distances, shows the plan page and adds the
// holds. A point without a kind, or a DME intercept never reached, gets no
// element. Nothing changes (false) without a chosen approach and STAR, with
// no point to insert, or when a runway-heading leg's runway is not one of the
// destination's or its heading is not a whole number. An ILS frequency that
// is not a number throws text::ConversionError once the arrival is recorded.
bool insertArrival(McduContext& ctx);

} // namespace fpln
