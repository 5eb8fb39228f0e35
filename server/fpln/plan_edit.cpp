#include "server/fpln/plan_edit.h"

#include "common/plan/kinds.h"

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

} // namespace fpln
