#pragma once
// A fresh context with an active plan and an aircraft to place, for the
// guidance steps and the scenarios that fly them.

#include "common/geo/geodesy.h"
#include "common/plan/kinds.h"
#include "common/plan/records.h"
#include "platform/simlink/memory_link.h"
#include "server/model/fmgs.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace guidance_test {

inline plan::TFPLN waypoint(std::string ident, long double lat, long double lon)
{
    plan::TFPLN e;
    e.Ident = std::move(ident);
    e.Lat = lat;
    e.Lon = lon;
    return e;
}

inline plan::TFPLN discontinuity()
{
    plan::TFPLN e;
    e.Ident = std::string(plan::DiscontinuityIdent);
    return e;
}

class GuidanceFixture : public ::testing::Test
{
protected:
    GuidanceFixture() { link.open(); }

    // The aircraft where the input/output pass and the position block put it.
    void placeAircraft(geo::TLatLon p)
    {
        fmgs.cycle.AircraftLat = p.lat;
        fmgs.cycle.AircraftLon = p.lon;
        fmgs.core.RawLatitude = p.lat * 65536 * 65536;
        fmgs.core.RawLongitude = p.lon * 65536 * 65536 * 65536 / 360;
    }
    geo::TLatLon aircraft() const { return {fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon}; }
    // Heading (magnetic, with the variation set) pointing straight at `p`.
    void headFor(geo::TLatLon p)
    {
        fmgs.core.Heading =
            geo::InitialBearing(fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon, p.lat, p.lon) -
            fmgs.core.MagVar;
    }
    void setPlan(std::vector<plan::TFPLN> elements, std::int32_t active)
    {
        fmgs.fpln.ActiveFpln = std::move(elements);
        fmgs.fpln.ActiveFplnCursor.toIndex = active;
    }
    std::int32_t active() const { return fmgs.fpln.ActiveFplnCursor.toIndex; }
    static geo::TLatLon at(const plan::TFPLpoint& p) { return {p.Lat, p.Lon}; }
    const plan::TFPLN& element(std::size_t i) const { return fmgs.fpln.ActiveFpln.at(i); }

    // The value of the last write at `offset`, if any, read from the call log.
    template <typename T> std::optional<T> lastWrite(std::uint32_t offset) const
    {
        std::optional<T> out;
        for (const auto& c : link.calls())
            if (c.kind == simlink::MemoryLink::Call::Kind::Write && c.offset == offset)
                out = simlink::decodeLE<T>(c.data.data());
        return out;
    }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
};

// A point `nm` from `from` on the true course `courseDeg`.
inline geo::TLatLon moved(geo::TLatLon from, long double courseDeg, long double nm)
{
    // DestinationPoint works on its own sphere; scale to GreatCircleDistance's NM.
    const long double scale = 6371.0L / (1.85L * geo::EarthRadiusNm);
    return geo::DestinationPoint(from.lat, from.lon, courseDeg, nm * scale, 0);
}

} // namespace guidance_test
