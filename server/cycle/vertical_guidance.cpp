#include "server/cycle/vertical_guidance.h"

#include "common/geo/geodesy.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/fma_modes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace cycle {

namespace {

constexpr long double Fl100Ft = 10000;
constexpr long double FeetPerMetre = 3.2808399L;

struct Point
{
    long double lat = 0;
    long double lon = 0;
};

long double distanceNm(Point a, Point b)
{
    return geo::GreatCircleDistance(a.lat, a.lon, b.lat, b.lon);
}

bool phaseIs(const cycle::State& c, std::string_view phase)
{
    return c.FlightPhase == phase;
}

bool levelling(const cycle::State& c)
{
    return c.FmaVerticalActive == mode::Alt || c.FmaVerticalActive == mode::AltStar;
}

// The constraints ahead (from the active element on) that hold the target:
// the lowest "EXACT"/"MAX" of the departure points when climbing, the highest
// "EXACT"/"MIN" of the arrival points when descending.
std::int32_t limitByConstraints(model::Fmgs& fmgs, bool climbing)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    std::int32_t t = fmgs.cycle.FcuAltTarget;
    fmgs.cycle.AltConstraintTarget = 0;
    const std::int32_t from = std::max(fmgs.fpln.ActiveFplnCursor.toIndex, 0);
    for (std::size_t i = static_cast<std::size_t>(from); i < elements.size(); ++i) {
        const plan::TFPLN& e = elements[i];
        if (e.AltCstr == 0) continue;
        if (climbing) {
            if ((e.AltCstrKind == "EXACT" || e.AltCstrKind == "MAX") && e.SidPoint)
                t = std::min(t, e.AltCstr);
        } else if ((e.AltCstrKind == "EXACT" || e.AltCstrKind == "MIN") &&
                   (e.StarPoint || e.StarTransPoint || e.ApprPoint || e.ViaPoint)) {
            t = std::max(t, e.AltCstr);
        }
    }
    if (t != fmgs.cycle.FcuAltTarget) fmgs.cycle.AltConstraintTarget = t;
    // A pulled altitude is flown; the constraint stays on show.
    if (fmgs.cycle.AltSelected) t = fmgs.cycle.FcuAltTarget;
    return t;
}

} // namespace

void computeVerticalDeviation(model::Fmgs& fmgs)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    const std::int32_t a = fmgs.fpln.ActiveFplnCursor.toIndex;
    const auto length = static_cast<std::int32_t>(elements.size());
    if (!phaseIs(fmgs.cycle, phase::Des) || length <= 2 || a < 0 || a >= length - 1) return;

    const plan::ComputedBlock& profile = elements[0].computed;
    const std::int32_t tod = profile.topOfDescent.index;
    const std::int32_t fl100 = profile.fl100.index;
    const Point todPoint{profile.topOfDescent.lat, profile.topOfDescent.lon};
    const Point fl100Point{profile.fl100.lat, profile.fl100.lon};
    const long double cruiseFt = 100.0L * fmgs.fpln.ActiveInitA.CruiseFl;
    const long double altitude = fmgs.core.Altitude;
    const Point aircraft{fmgs.cycle.AircraftLat, fmgs.cycle.AircraftLon};
    const plan::TFPLN& to = elements[static_cast<std::size_t>(a)];
    const Point toPoint{to.Lat, to.Lon};
    const long double toAlt = to.PassAltitude;

    // Each leg of the profile: from (altitude, point) down to (altitude,
    // point); z is the profile altitude abeam the aircraft.
    auto along = [&](long double highAlt, Point high, long double lowAlt, Point low) {
        const long double slope = (highAlt - lowAlt) / distanceNm(high, low);
        return lowAlt + slope * distanceNm(aircraft, low);
    };
    // A leg of no length (a hold fix and its hold leg at one place) has no
    // slope: the deviation keeps its last value.
    long double z = 0;
    if (a == tod && a != fl100) {
        z = along(cruiseFt, todPoint, toAlt, toPoint);
    } else if (a == tod && a == fl100 && altitude > Fl100Ft) {
        z = along(cruiseFt, todPoint, Fl100Ft, fl100Point);
    } else if (a == fl100 && altitude < Fl100Ft) { // the TOD on the same leg or before it
        z = along(Fl100Ft, fl100Point, toAlt, toPoint);
    } else {
        // The leg from the element before the active one: there is none
        // before the first element.
        if (a == 0) return;
        const plan::TFPLN& from = elements[static_cast<std::size_t>(a - 1)];
        const Point fromPoint{from.Lat, from.Lon};
        if (a == fl100 && a != tod && altitude > Fl100Ft)
            z = along(from.PassAltitude, fromPoint, Fl100Ft, fl100Point);
        else
            z = along(from.PassAltitude, fromPoint, toAlt, toPoint);
    }
    if (std::isfinite(z)) fmgs.cycle.VerticalDeviation = z - altitude;
}

void switchDescentPath(model::Fmgs& fmgs)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    const std::int32_t a = fmgs.fpln.ActiveFplnCursor.toIndex;
    if (elements.size() <= 2 || a <= 0 || static_cast<std::size_t>(a) > elements.size()) return;
    const plan::TFPLN& passed = elements[static_cast<std::size_t>(a - 1)];
    auto& cycle = fmgs.cycle;
    if (passed.SpeedCstrKind == "MIN" && passed.StarPoint && cycle.IdlePath) {
        cycle.IdlePath = false;
        cycle.GeomPath = true;
    }
}

std::int32_t autopilotAltitudeTarget(model::Fmgs& fmgs)
{
    const auto& c = fmgs.cycle;
    std::int32_t t = 0;
    if (c.FmaVerticalActive == mode::Clb || phaseIs(c, phase::Takeoff) ||
        phaseIs(c, phase::Preflight) || (phaseIs(c, phase::Climb) && levelling(c)))
        t = limitByConstraints(fmgs, true);
    if (c.FmaVerticalActive == mode::Des || (phaseIs(c, phase::Des) && levelling(c)) ||
        phaseIs(c, phase::Appr))
        t = limitByConstraints(fmgs, false);
    if (phaseIs(c, phase::Crz) || phaseIs(c, phase::Crz2))
        t = text::saturate32(100LL * fmgs.fpln.ActiveInitA.CruiseFl);
    if (t == 0 && c.FcuAltTarget != 0 && !(phaseIs(c, phase::Appr) && !c.AltSelected))
        t = c.FcuAltTarget;
    return t;
}

std::uint32_t altitudeWord(std::int32_t altitudeFt)
{
    // ft x 65536 kept to 32 bits, as the word holds it.
    const std::uint32_t scaled = static_cast<std::uint32_t>(altitudeFt) * 65536u;
    return static_cast<std::uint32_t>(text::roundHalfEven(scaled / FeetPerMetre));
}

void writeAutopilotAltitude(model::Fmgs& fmgs, simlink::Link& link)
{
    const std::int32_t t = autopilotAltitudeTarget(fmgs);
    core::SimValues& s = fmgs.core;
    // The laws have the word while they fly the glide path on the V/S hold.
    if (s.ApAltitudeWordGround) return;
    // The word already holds it: the kept-back write costs the pass no
    // exchange of its own.
    if (!s.ApAltitudeWordPending && t / 100 == s.ApAltitudeTarget) {
        simlink::writeNow(link, model::ApAltitudeOffset, altitudeWord(t));
        return;
    }
    // The simulator's altitude hold flies its V/S word to its altitude word. A
    // V/S an earlier capture left, leading away from the new altitude, would be
    // flown until the laws give the new capture's: it goes to 0 first. V/S
    // mode flies the crew's V/S whatever the altitude.
    const auto leadsAway = [&] {
        return s.ApVerticalSpeed * (static_cast<long double>(t) - s.Altitude) < 0 &&
               fmgs.cycle.FmaVerticalActive != mode::Vs;
    };
    if (leadsAway() && simlink::writeThrough<std::int16_t>(link, model::ApVsOffset, 0))
        s.ApVerticalSpeed = 0;
    s.ApAltitudeWordPending =
        leadsAway() || !simlink::writeThrough(link, model::ApAltitudeOffset, altitudeWord(t));
    // Until it goes through, the modes and laws work to the altitude
    // commanded, not to the older one the word still holds.
    if (s.ApAltitudeWordPending) s.ApAltitudeTarget = t / 100;
}

} // namespace cycle
