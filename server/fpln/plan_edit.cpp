/*
 * Builds plan elements and inserts or removes them while keeping hold marks consistent with their
 * neighbours. Removal ends in mendHolds, but insertion does not, so a caller whose insertion may
 * separate a hold from its leg has to call mendHolds itself.
 */
#include "server/fpln/plan_edit.h"

#include "common/plan/kinds.h"
#include "server/model/hold_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace fpln {

plan::TFPLN newPoint(std::string ident, long double lat, long double lon)
{
    plan::TFPLN e;
    e.Ident = std::move(ident);
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

plan::TFPLN newDiscontinuity()
{
    plan::TFPLN e;
    e.Ident = plan::DiscontinuityIdent;
    return e;
}

void insertElement(std::vector<plan::TFPLN>& elements, std::size_t index, plan::TFPLN element)
{
    if (index > elements.size()) index = elements.size();
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
}

void removeElements(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds,
                    std::size_t first, std::size_t count)
{
    first = std::min(first, elements.size());
    // Limited by what remains after `first`, so the sum of the two cannot pass the end: 5
    // elements, first 3 and count 10 remove 2.
    count = std::min(count, elements.size() - first);
    // Nothing removed also means nothing mended.
    if (count == 0) return;
    const auto from = elements.begin() + static_cast<std::ptrdiff_t>(first);
    elements.erase(from, from + static_cast<std::ptrdiff_t>(count));
    mendHolds(elements, holds);
}

void mendHolds(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds)
{
    const auto legAt = [&elements](std::size_t i) {
        return i < elements.size() && plan::isHoldLeg(elements[i]);
    };
    for (std::size_t i = 0; i < elements.size(); ++i) {
        plan::TFPLN& e = elements[i];
        // The leg has to be the very next element; a fix at the end of the plan loses its mark
        // too.
        if (e.HoldEntry && !legAt(i + 1)) {
            e.HoldEntry = false;
            e.HoldIndex = plan::Unset;
        }
        if (e.HoldExit && (i == 0 || !legAt(i - 1))) e.HoldExit = false;
    }
    // Comes last, once the stale marks are gone.
    model::ActualizeHold(elements, holds);
}

} // namespace fpln
