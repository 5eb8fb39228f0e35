#include "server/cycle/lateral_guidance.h"

#include "common/plan/kinds.h"
#include "platform/scene/objects.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/cycle/flight_phases.h"
#include "server/cycle/plan_geometry.h"
#include "server/fpln/mcdu_messages.h"
#include "server/model/fma_modes.h"
#include "server/model/procedures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace cycle {

namespace {

// Gravity in kt^2 per NM, for the radius of a banked turn.
constexpr long double GravityKt2PerNm = 68625.37L;
constexpr long double BankAngleDeg = 27;
// Below this IAS a turn is flown at 188.4 kt per NM of radius.
constexpr long double BankedTurnIas = 210;
constexpr long double RateTurnKtPerNm = 188.4L;
// The heading must point within this of the waypoint for it to be sequenced.
constexpr long double HeadingCheckDeg = 25;
// Overfly: within this distance, with the abeam point within OverflyAlongNm.
constexpr long double OverflyDistanceNm = 2;
constexpr long double OverflyAlongNm = 1;
constexpr long double HoldCaptureNm = 0.5L;
// The sharpest turn angle whose anticipation is flown (a 150 degree change).
constexpr long double MinTurnAngleDeg = 30;

constexpr std::string_view InboundIdent = "IN-BND";
constexpr std::string_view OutboundManualIdent = "MANUAL";
// The ND's approach message names the approach kind.
constexpr std::string_view LocApproachText = "LOC APP";

long double bearingDeg(geo::TLatLon from, geo::TLatLon to)
{
    return geo::InitialBearing(from.lat, from.lon, to.lat, to.lon);
}

// The active index when it names an element of the plan.
std::optional<std::size_t> activeIndex(const fpln::State& s)
{
    const std::int32_t a = s.ActiveFpln.empty() ? -1 : s.ActiveFplnCursor.toIndex;
    if (a < 0 || static_cast<std::size_t>(a) >= s.ActiveFpln.size()) return std::nullopt;
    return static_cast<std::size_t>(a);
}

// The active element `a` is the plan's last and a real leg leads to it.
bool onLastLeg(const std::vector<plan::TFPLN>& elements, std::size_t a)
{
    return a != 0 && a + 1 == elements.size() && !plan::isDiscontinuity(elements[a - 1]) &&
           !plan::isDiscontinuity(elements[a]);
}

bool isHoldPart(const plan::TFPLN& e)
{
    return e.HoldEntry || plan::isHoldLeg(e);
}

// After the active index moved forward: held at the last element when it
// passed it, which marks the end of the plan.
void endCheck(model::Fmgs& fmgs)
{
    auto& cursor = fmgs.fpln.ActiveFplnCursor;
    const auto length = static_cast<std::int32_t>(fmgs.fpln.ActiveFpln.size());
    if (cursor.toIndex >= length) {
        cursor.toIndex = length - 1;
        fmgs.cycle.PlanEndReached = true;
    } else {
        fmgs.cycle.PlanEndReached = false;
    }
}

// The heading that makes good the direct track to `target`, magnetic.
long double headingTowards(const model::Fmgs& fmgs, geo::TLatLon target)
{
    return bearingDeg(aircraftPosition(fmgs), target) + fmgs.cycle.DriftAngle - fmgs.core.MagVar;
}

void writeHeading(simlink::Link& link, long double headingDeg)
{
    simlink::writeNow(link, ApHeadingOffset, headingWord(headingDeg));
}

// Heading and bearing in one reference (true), by the shortest way round.
bool headingPointsAt(const model::Fmgs& fmgs, long double trueBearingDeg)
{
    const long double trueHeading = fmgs.core.Heading + fmgs.core.MagVar;
    return std::fabs(angleDifference(trueHeading, trueBearingDeg)) <= HeadingCheckDeg;
}

} // namespace

long double turnRadiusNm(long double ias, long double groundSpeed)
{
    if (ias > BankedTurnIas)
        return groundSpeed * groundSpeed /
               (GravityKt2PerNm * std::tan(geo::degToRad(BankAngleDeg)));
    return groundSpeed / RateTurnKtPerNm;
}

long double anticipationDistanceNm(long double radiusNm, long double turnAngleDeg,
                                   long double groundSpeed, bool apMasterOn)
{
    const long double leadSeconds = apMasterOn ? 15 : 2;
    // r / tan(theta / 2) grows without bound as the next leg doubles back;
    // past a 150 degree track change it stays at that change's value.
    const long double theta = std::max(turnAngleDeg, MinTurnAngleDeg);
    const long double turn = radiusNm / std::tan(geo::degToRad(theta) / 2);
    return turn + groundSpeed * leadSeconds / 3600;
}

std::uint16_t headingWord(long double headingDeg)
{
    return static_cast<std::uint16_t>(text::truncToInt(headingDeg * 65536 / 360) & 0xFFFF);
}

void interceptDirectToRadial(model::Fmgs& fmgs)
{
    auto& elements = fmgs.fpln.ActiveFpln;
    const auto a = activeIndex(fmgs.fpln);
    if (!a || *a == 0) return; // the direct-to's first element stands before it
    const bool inbound = elements[*a].Ident == InboundIdent;
    const bool outbound = elements[*a].Ident == OutboundManualIdent;
    if (!inbound && !outbound) return;
    if (outbound && *a + 1 >= elements.size()) return; // no discontinuity to place

    const geo::TLatLon aircraft = aircraftPosition(fmgs);
    elements[*a - 1].Lat = aircraft.lat;
    elements[*a - 1].Lon = aircraft.lon;
    fmgs.fpln.NavEngageInhibit = true;

    const auto& core = fmgs.core;
    const auto& dirTo = fmgs.fpln.DirToState;
    const long double radial = dirTo.InsertedRadial; // magnetic
    // The ahead test starts where the insertion's did: the aircraft for an
    // outbound radial, the intercept point for an inbound one.
    const std::optional<fpln::RadialIntercept> intercept =
        fpln::interceptRadial({aircraft, core.Heading, fmgs.cycle.DriftAngle, core.MagVar,
                               positionOf(dirTo.InsertedPoint), radial},
                              outbound ? fpln::AheadFrom::Aircraft : fpln::AheadFrom::Intercept);
    // Flying along the radial's own great circle: no single intercept point.
    if (!intercept) return;
    const geo::TLatLon x = intercept->point;
    const bool interceptable = intercept->interceptable;

    elements[*a].Lat = x.lat;
    elements[*a].Lon = x.lon;
    if (outbound) {
        const geo::TLatLon end = fpln::outboundLineEnd(x, radial, core.MagVar);
        elements[*a + 1].Lat = end.lat;
        elements[*a + 1].Lon = end.lon;
    }
    if (interceptable && !fmgs.cycle.RadialInterceptable)
        fmgs.fpln.Scratchpad = std::string(fpln::AdjustDesiredHdgTrkText);
    if (!interceptable && fmgs.cycle.RadialInterceptable)
        fmgs.fpln.Scratchpad = std::string(fpln::NoNavInterceptText);
    fmgs.cycle.RadialInterceptable = interceptable;
}

void sequenceActiveWaypoint(model::Fmgs& fmgs)
{
    auto& elements = fmgs.fpln.ActiveFpln;
    auto& cursor = fmgs.fpln.ActiveFplnCursor;
    const auto a = activeIndex(fmgs.fpln);
    if (!a || *a + 1 >= elements.size()) return;
    const plan::TFPLN& to = elements[*a];
    if (isHoldPart(to)) return;

    const auto& core = fmgs.core;
    const geo::TLatLon aircraft = aircraftPosition(fmgs);
    const geo::TLatLon waypoint = positionOf(to);
    const bool holdExit = elements.size() > 2 && to.HoldExit;
    if (!holdExit && !headingPointsAt(fmgs, bearingDeg(aircraft, waypoint))) return;

    const long double distance = distanceNm(aircraft, waypoint);
    bool passed = false;
    if (!to.Overfly) {
        const long double turnAngle = geo::radToDeg(std::acos(std::cos(geo::degToRad(
            bearingDeg(waypoint, aircraft) - bearingDeg(waypoint, positionOf(elements[*a + 1]))))));
        const long double radius = turnRadiusNm(core.Ias, core.GroundSpeed);
        passed =
            distance < anticipationDistanceNm(radius, turnAngle, core.GroundSpeed, core.ApMasterOn);
    } else {
        const long double along =
            elements.size() > 2 && *a > 0
                ? alongTrackDistance(aircraft, positionOf(elements[*a - 1]), waypoint)
                : 0;
        passed = distance < OverflyDistanceNm && along < OverflyAlongNm;
    }
    if (!passed) return;

    elements[*a].PassAltitude = text::roundHalfEven32(core.Altitude);
    const bool flyBy = !to.Overfly;
    cursor.toIndex = static_cast<std::int32_t>(*a + 1);
    if (flyBy && plan::isDiscontinuity(elements[*a + 1]) && fmgs.cycle.Ap1Engaged)
        fmgs.cycle.FmaLateralActive = std::string(mode::Nav);
    endCheck(fmgs);
    const auto length = static_cast<std::int32_t>(elements.size());
    if (length - 1 - cursor.toIndex >= 4 && cursor.firstLine == cursor.toIndex - 2)
        cursor.firstLine = cursor.toIndex - 1;
}

void sequenceAltitudeTerminated(model::Fmgs& fmgs)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    const auto a = activeIndex(fmgs.fpln);
    if (!a || elements.size() <= 2 || *a == 0) return;
    const plan::TFPLN& to = elements[*a];
    if (!to.ComputedPoint || !(fmgs.core.Altitude > to.AltCstr)) return;
    ++fmgs.fpln.ActiveFplnCursor.toIndex;
    endCheck(fmgs);
}

void passLastElement(model::Fmgs& fmgs)
{
    const auto& elements = fmgs.fpln.ActiveFpln;
    const auto a = activeIndex(fmgs.fpln);
    if (!a || fmgs.cycle.PlanEndReached || !onLastLeg(elements, *a)) return;
    const plan::TFPLN& last = elements[*a];
    const plan::TFPLN& from = elements[*a - 1];
    if (isHoldPart(last)) return;
    // Abeam the last element, or past it.
    if (alongTrackDistance(aircraftPosition(fmgs), positionOf(from), positionOf(last)) > 0) return;
    fmgs.fpln.ActiveFpln[*a].PassAltitude = text::roundHalfEven32(fmgs.core.Altitude);
    fmgs.cycle.PlanEndReached = true;
}

bool beamApproach(const model::Fmgs& fmgs, const scene::Text& approachText)
{
    if (model::isIlsApproach(fmgs.fpln.ActiveArrival)) return true;
    return approachText.text == LocApproachText;
}

bool localiserFlown(const model::Fmgs& fmgs, const scene::Text& approachText)
{
    const auto& c = fmgs.cycle;
    if (fmgs.core.Nav1ToFrom == 0) return false;
    if (c.ApprArmed && beamApproach(fmgs, approachText)) return true;
    return c.LocArmed && (c.FmaLateralActive == mode::Loc || c.FmaLateralActive == mode::LocStar);
}

void writeNavHeading(model::Fmgs& fmgs, simlink::Link& link, const scene::Text& approachText)
{
    const auto& cycle = fmgs.cycle;
    if (!cycle.HdgManaged) return;
    // A localiser received is flown by the input/output pass.
    if (localiserFlown(fmgs, approachText)) return;
    const auto a = activeIndex(fmgs.fpln);
    if (!a) return;
    const plan::TFPLN& to = fmgs.fpln.ActiveFpln[*a];
    if (cycle.PlanEndReached) {
        // Past the end of the plan: the last leg's track, held.
        if (!onLastLeg(fmgs.fpln.ActiveFpln, *a)) return;
        const long double track =
            bearingDeg(positionOf(to), positionOf(fmgs.fpln.ActiveFpln[*a - 1])) + 180;
        writeHeading(link, track + cycle.DriftAngle - fmgs.core.MagVar);
        return;
    }
    const bool steerable = !plan::isDiscontinuity(to) && !isHoldPart(to);
    writeHeading(link, steerable ? headingTowards(fmgs, positionOf(to)) : fmgs.core.Heading);
}

void skipHoldFix(model::Fmgs& fmgs)
{
    const auto a = activeIndex(fmgs.fpln);
    // A hold fix as the last element has no hold leg to go on to.
    if (!a || !fmgs.fpln.ActiveFpln[*a].HoldEntry || *a + 1 >= fmgs.fpln.ActiveFpln.size()) return;
    ++fmgs.fpln.ActiveFplnCursor.toIndex;
}

void flyHold(model::Fmgs& fmgs, simlink::Link& link)
{
    const auto a = activeIndex(fmgs.fpln);
    if (!a) return;
    const plan::TFPLN& leg = fmgs.fpln.ActiveFpln[*a];
    if (!plan::isHoldLeg(leg)) return;
    const auto& holds = fmgs.fpln.ActiveHolds;
    // A cleared hold (Unset) or a stale index has no circuit to fly.
    if (leg.HoldIndex < 0 || static_cast<std::size_t>(leg.HoldIndex) >= holds.size()) return;
    const plan::THold& hold = holds[static_cast<std::size_t>(leg.HoldIndex)];
    const geo::TLatLon aircraft = aircraftPosition(fmgs);
    const geo::TLatLon fix{hold.FixLat, hold.FixLon};
    const geo::TLatLon turnEnd{hold.PatternPoints[0].lat, hold.PatternPoints[0].lon};
    const geo::TLatLon outboundEnd{hold.PatternPoints[1].lat, hold.PatternPoints[1].lon};

    auto& state = fmgs.cycle.HoldState;
    // Until the map worker computes the corners they stand at 0 N 0 E: the
    // fix is flown to, and from it the inbound course.
    const bool cornersComputed =
        !(turnEnd.lat == 0 && turnEnd.lon == 0) && !(outboundEnd.lat == 0 && outboundEnd.lon == 0);
    if (!cornersComputed) {
        state = 0;
        if (distanceNm(aircraft, fix) > HoldCaptureNm)
            writeHeading(link, headingTowards(fmgs, fix));
        else
            writeHeading(link, hold.InboundCourse + fmgs.cycle.DriftAngle);
        return;
    }
    geo::TLatLon target = fix;
    if (state == 0) {
        if (!(distanceNm(aircraft, fix) > HoldCaptureNm)) {
            state = 1;
            target = turnEnd;
        }
    } else if (distanceNm(aircraft, outboundEnd) > HoldCaptureNm) {
        target = outboundEnd;
    } else {
        state = 0;
    }
    writeHeading(link, headingTowards(fmgs, target));
}

} // namespace cycle
