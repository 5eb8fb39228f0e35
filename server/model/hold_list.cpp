/*
 * Keeps the hold patterns of a plan and its hold list pointing at each other. InsertHolds writes
 * new patterns and appends their holds, setting HoldIndex but not PlanIndex. ActualizeHold then
 * sets PlanIndex, puts the list in plan order and drops the holds no fix claims. The overloads
 * taking a State apply the same work to the edited plan.
 */
#include "server/model/hold_list.h"

#include "common/plan/kinds.h"

#include <cstddef>
#include <utility>

namespace model {

using plan::TFPLN;
using plan::THold;

bool InsertHolds(std::vector<TFPLN>& elements, std::vector<THold>& holds,
                 std::span<const std::int32_t> positions, std::span<const THold> newHolds)
{
    if (positions.size() != newHolds.size()) return false;
    const auto oldLength = static_cast<std::int64_t>(elements.size());
    // Starting at -1 lets the one comparison below refuse negative positions and still accept 0 as
    // the first.
    std::int64_t previous = -1;
    for (std::int32_t pos : positions) {
        if (pos <= previous || pos >= oldLength) return false;
        previous = pos;
    }

    // The checks are complete here, so a refused call has not touched either vector.
    elements.reserve(elements.size() + 2 * positions.size());
    holds.reserve(holds.size() + newHolds.size());
    // With positions 2 and 5 the second fix is found at 5 + 2 = 7, and its leg and exit go to 8
    // and 9.
    for (std::size_t k = 0; k < positions.size(); ++k) {
        // Each earlier insertion added two elements.
        const std::size_t p = static_cast<std::size_t>(positions[k]) + 2 * k;
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(p) + 1, 2, TFPLN{});

        THold& hold = holds.emplace_back(newHolds[k]);
        hold.FixIdent = elements[p].Ident;
        const auto index = static_cast<std::int32_t>(holds.size() - 1);

        TFPLN& fix = elements[p];
        // Cleared before the copies, so the leg and the exit lose the flag too.
        fix.Overfly = false;
        // Both copies are taken before the fix gets its entry flag.
        elements[p + 1] = fix;
        elements[p + 2] = fix;
        fix.HoldEntry = true;
        fix.HoldIndex = index;

        TFPLN& leg = elements[p + 1];
        leg.Ident = plan::holdLegIdent(hold.Turn);
        leg.HoldIndex = index;

        TFPLN& exit = elements[p + 2];
        exit.Ident = plan::holdExitIdent(fix.Ident);
        exit.HoldExit = true;
    }
    return true;
}

bool InsertHolds(fpln::State& s, std::span<const std::int32_t> positions,
                 std::span<const THold> newHolds)
{
    fpln::PlanRef p = fpln::editedPlan(s);
    return InsertHolds(p.Fpln, p.Holds, positions, newHolds);
}

void ActualizeHold(std::vector<TFPLN>& elements, std::vector<THold>& holds)
{
    // Each old hold may serve one fix only; matching every hold of an ident to
    // every fix of that ident would double the list on each pass.
    std::vector<bool> taken(holds.size(), false);
    std::vector<std::size_t> order; // old index of each new entry
    order.reserve(holds.size());

    for (std::size_t i = 0; i < elements.size(); ++i) {
        TFPLN& fix = elements[i];
        if (!fix.HoldEntry || fix.HoldIndex == plan::Unset) continue;
        auto fits = [&](std::size_t h) { return !taken[h] && holds[h].FixIdent == fix.Ident; };

        std::size_t found = holds.size();
        // The range check comes first because fits() indexes both vectors, and edits can leave
        // HoldIndex stale.
        if (fix.HoldIndex >= 0 && static_cast<std::size_t>(fix.HoldIndex) < holds.size() &&
            fits(static_cast<std::size_t>(fix.HoldIndex))) {
            found = static_cast<std::size_t>(fix.HoldIndex);
        } else {
            for (std::size_t h = 0; h < holds.size(); ++h) {
                if (fits(h)) {
                    found = h;
                    break;
                }
            }
        }
        if (found == holds.size()) continue;

        taken[found] = true;
        // The new index is the number of holds claimed so far. If the first fix takes old hold 1
        // and the second old hold 0, they get indexes 0 and 1, and order becomes {1, 0}.
        const auto index = static_cast<std::int32_t>(order.size());
        order.push_back(found);
        // Written into the old entry; the rebuild below moves it along with the hold.
        holds[found].PlanIndex = static_cast<std::int32_t>(i);
        fix.HoldIndex = index;
        // The guidance finds the hold it flies through the leg's index.
        if (i + 1 < elements.size() && plan::isHoldLeg(elements[i + 1]))
            elements[i + 1].HoldIndex = index;
    }

    // Same size and order[n] == n mean the list is already in plan order with nothing to drop. The
    // indexes were updated above, so the rebuild can be skipped.
    bool unchanged = order.size() == holds.size();
    for (std::size_t n = 0; unchanged && n < order.size(); ++n)
        unchanged = order[n] == n;
    if (unchanged) return;

    std::vector<THold> rebuilt;
    rebuilt.reserve(order.size());
    // The taken flags let each old index enter order at most once, so no hold is moved from twice.
    for (std::size_t old : order)
        rebuilt.push_back(std::move(holds[old]));
    holds = std::move(rebuilt);
}

void ActualizeHold(fpln::State& s)
{
    fpln::PlanRef p = fpln::editedPlan(s);
    ActualizeHold(p.Fpln, p.Holds);
}

} // namespace model
