#pragma once
// What the map run hands back to the live plans and holds: only the values the
// run computed, and only into an element or a hold that still matches the
// copy it was computed from. Edits made on the MCDU while the run was under
// way (a constraint, a hold's course) stay as they are.

#include "common/nd/map_worker_state.h"
#include "common/plan/records.h"

#include <vector>

namespace nd {

// An element matches its copy on ident and position.
bool sameElement(const plan::TFPLpoint& live, const plan::TFPLpoint& copy);
// A hold matches on its fix (ident and position), inbound course, turn and leg.
bool sameHold(const plan::THold& live, const plan::THold& copy);

// Leg course and length of every element the run computed whose leg (the
// element and the next) still matches; PassAltitude too when `profile` ran.
// Nothing when the lengths differ or the plan is empty.
void writeBackLegs(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                   const std::vector<bool>& computed, bool profile);

// Element 0's level-off values as far as computed, and, when the descent
// profile ran, its FL100 and TOD fields (cleared when the profile placed no
// top of descent). Same length and matching element 0 only.
void writeBackPlanPoints(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                         const MapWorkerState& state);

// Element 0's deceleration fields, when the profile ran and element 0 matches
// (the lengths need not agree).
void writeBackDecel(std::vector<plan::TFPLN>& live, const std::vector<plan::TFPLN>& copy,
                    const MapWorkerState& state);

// The corner points of every matching hold, when the racetracks were made and
// the two lists have the same length.
void writeBackHolds(std::vector<plan::THold>& live, const std::vector<plan::THold>& copy,
                    bool computed);

} // namespace nd
