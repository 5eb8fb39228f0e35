#pragma once
// The two operations that keep a plan and its hold list together.
//
// A holding pattern is the triple fix (HoldEntry), hold leg ("HOLD L/R"),
// exit (fix ident + " ", HoldExit); fix and leg carry HoldIndex, the hold's
// index in the list, and the hold carries PlanIndex, its fix's element index.
// Edits move whole elements and leave the indexes stale; ActualizeHold makes
// them consistent again.

#include "common/plan/records.h"
#include "server/model/fpln_state.h"

#include <cstdint>
#include <span>
#include <vector>

namespace model {

// Inserts one holding pattern per position and appends the holds to the list.
// `positions` are indexes of fix elements in the plan as it was before the
// call, strictly ascending, one per hold. Each fix is copied twice behind
// itself (leg and exit), loses its overfly flag and becomes the hold's fix.
// Positions that are out of range, not ascending, or not one per hold change
// nothing and give false.
bool InsertHolds(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds,
                 std::span<const std::int32_t> positions, std::span<const plan::THold> newHolds);
// The same on the plan being edited.
bool InsertHolds(fpln::State& s, std::span<const std::int32_t> positions,
                 std::span<const plan::THold> newHolds);

// Rebuilds the hold list in plan order: every hold fix (HoldEntry set, hold
// not cleared to Unset) takes one hold whose FixIdent equals its Ident, and
// each hold of the old list serves at most one fix. A fix keeps the hold its
// HoldIndex names when that one matches and is still free; otherwise it takes
// the first free matching hold in list order. Holds no fix takes are dropped.
// The fix and the hold leg behind it get the new index, the hold the fix's
// element index. A fix that finds no hold is left as it is.
void ActualizeHold(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds);
// The same on the plan being edited.
void ActualizeHold(fpln::State& s);

} // namespace model
