#include "tools/procedures/model/positions.h"

#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/dme_intercept.h"

#include <limits>
#include <optional>

namespace procedures {

namespace {

using geo::TLatLon;

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

long double variationAt(TLatLon p)
{
    return geo::MagneticVariation(p.lat, p.lon);
}

// Where a leg from `p` starts: the computed position of the kinds that have
// one, else the point's own position.
TLatLon startAfter(const TSIDPoints& p)
{
    if (p.KindRdlDme || p.KindIntcpt || p.KindDmeIntcpt) return {p.CalcLat, p.CalcLon};
    return {p.Lat, p.Lon};
}

// The last runway of the airport with that ident.
const Tpistes* runwayOf(const Tapt& airport, std::string_view ident)
{
    const Tpistes* found = nullptr;
    for (const Tpistes& r : airport.Runways)
        if (r.Ident == ident) found = &r;
    return found;
}

std::optional<TLatLon> thresholdOf(const Block& where)
{
    const Tpistes* r = runwayOf(where.airport, where.runway);
    if (!r) return std::nullopt;
    return TLatLon{r->Lat, r->Lon};
}

// The start of an intercept leg that is the block's point `index`.
std::optional<TLatLon> legStart(const std::vector<TSIDPoints>& block, std::size_t index,
                                const Block& where)
{
    if (index > 0) {
        if (block[index - 1].NotComputed) return std::nullopt;
        return startAfter(block[index - 1]);
    }
    switch (where.kind) {
    case BlockKind::SidMain:
        return thresholdOf(where);
    case BlockKind::SidTransition:
        // The last point of the SID's main route, placed by the same rule as
        // any previous point.
        if (where.mainRoute && !where.mainRoute->empty() && !where.mainRoute->back().NotComputed)
            return startAfter(where.mainRoute->back());
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void placeRunwayHeadingEnd(TSIDPoints& p, const Block& where)
{
    p.NotComputed = true;
    if (where.kind != BlockKind::SidMain && where.kind != BlockKind::ApprMain) return;
    const Tpistes* r = runwayOf(where.airport, where.runway);
    if (!r) return;
    // 1856 m to the NM here, and about 1 NM per 750 ft of climb; worked in
    // the wide type, as a hand-written altitude can be any int.
    const long double distance =
        r->LengthM / 1856.0L + static_cast<long double>(p.Altitude) * 160 * 1.646e-4L / 19.7494L;
    const TLatLon end = geo::DestinationPoint(r->Lat, r->Lon, text::parseInt(r->Heading), distance,
                                              variationAt({r->Lat, r->Lon}));
    p.Lat = end.lat;
    p.Lon = end.lon;
    p.NotComputed = false;
}

void placeRadialDistance(TSIDPoints& p)
{
    const TLatLon at =
        geo::DestinationPoint(p.Lat, p.Lon, p.Radial, p.Distance, variationAt({p.Lat, p.Lon}));
    p.CalcLat = at.lat;
    p.CalcLon = at.lon;
}

void placeDmeIntercept(TSIDPoints& p, std::optional<TLatLon> start, const Block& where)
{
    if (where.kind == BlockKind::ApprMain || where.kind == BlockKind::ApprVia || !start) {
        p.NotComputed = true;
        return;
    }
    const TLatLon at = SolveDmeIntercept({p.Lat, p.Lon}, *start,
                                         text::roundHalfEven32(p.CourseBefore), p.Distance);
    p.CalcLat = at.lat;
    p.CalcLon = at.lon;
}

// The heading flown from the start crosses the radial twice, at antipodes:
// the crossing nearer the airport is the one meant.
void placeRadialIntercept(TSIDPoints& p, std::optional<TLatLon> start, const Block& where)
{
    if (!start) {
        p.NotComputed = true;
        return;
    }
    const TLatLon reference{p.Lat, p.Lon};
    const TLatLon ahead =
        geo::DestinationPoint(start->lat, start->lon, p.CourseBefore, 50, variationAt(*start));
    const TLatLon onRadial =
        geo::DestinationPoint(p.Lat, p.Lon, p.Radial, 50, variationAt(reference));
    const auto c1 = geo::GreatCircleCrossing(*start, ahead, reference, onRadial);
    if (!c1) {
        p.CalcLat = p.CalcLon = NaN;
        return;
    }
    const TLatLon c2 = geo::Antipode(*c1);
    const Tapt& apt = where.airport;
    const long double d1 = geo::GreatCircleDistance(c1->lat, c1->lon, apt.Lat, apt.Lon);
    const long double d2 = geo::GreatCircleDistance(c2.lat, c2.lon, apt.Lat, apt.Lon);
    const TLatLon chosen = d1 > d2 ? c2 : *c1;
    p.CalcLat = chosen.lat;
    p.CalcLon = chosen.lon;
}

} // namespace

void placeLastPoint(std::vector<TSIDPoints>& block, const Block& where)
{
    if (block.empty()) return;
    const std::size_t last = block.size() - 1;
    TSIDPoints& p = block[last];
    p.NotComputed = false;
    if (p.KindRdlDme)
        placeRadialDistance(p);
    else if (p.KindRwyHdg)
        placeRunwayHeadingEnd(p, where);
    else if (p.KindDmeIntcpt)
        placeDmeIntercept(p, legStart(block, last, where), where);
    else if (p.KindIntcpt)
        placeRadialIntercept(p, legStart(block, last, where), where);
}

} // namespace procedures
