#pragma once
// The first three blocks of a pass: what the aural scheduler is to announce.
// They select and play nothing.

#include "server/model/fmgs.h"

namespace cycle {

// Block 1: the radio-altitude call-out of this pass (CalloutValue, and
// RetardPending with the "20" band). Outside a call-out cycle, and never in
// "TAKEOFF", "CLIMB" or before the first phase, where the value stays.
void selectCallout(model::Fmgs& fmgs);

// Block 2: the highest radio altitude; only the FROM/TO entry lowers it.
void keepHighestRadioAltitude(model::Fmgs& fmgs);

// Block 3: GpwsAlertState and GpwsAlertVariant from modes 1 to 5, their
// inhibits and the terrain-ahead flags, then the history the closure rate
// comes from. Skipped whole while an alert cycle runs.
void evaluateGpwsModes(model::Fmgs& fmgs);

} // namespace cycle
