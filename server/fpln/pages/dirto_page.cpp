// The DIR TO page: a waypoint chosen from the active plan beyond the TO
// waypoint or from the navigation database, one of four ways to fly there,
// and INSERT*, which rewrites the active plan from the aircraft position. The
// radial modes hand the lateral guidance to heading mode; the guidance keeps
// moving their intercept point afterwards.
//
// Every element INSERT* creates or gives a new point starts empty, so no
// constraint or hold flag of the element it displaces lives on in it; the
// turning point is the old TO element and keeps its fields.

#include "common/plan/kinds.h"
#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/plan_edit.h"
#include "server/fpln/radial_intercept.h"
#include "server/model/fma_modes.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/ident_lookup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fpln {

namespace {

using model::TMCDUdirto;
// Wide arithmetic: a loaded situation may hold any 32-bit TO index.
using Wide = std::int64_t;

constexpr std::string_view TurningPointIdent = "T-P";
constexpr std::string_view AbeamPrefix = "AB";
constexpr std::string_view OutboundIdent = "OUT-BND";
constexpr std::string_view ManualIdent = "MANUAL";
constexpr std::string_view PresentPositionIdent = "PPOS";
constexpr std::string_view InboundIdent = "IN-BND";
// Radial as the page holds it before one is typed.
constexpr std::int32_t NoRadial = -999;

enum class Mode { DirectTo, Abeam, RadialIn, RadialOut };

bool anyMode(const TMCDUdirto& d)
{
    return d.DirectToMode || d.AbeamMode || d.RadialInMode || d.RadialOutMode;
}

void setMode(TMCDUdirto& d, std::optional<Mode> mode)
{
    d.DirectToMode = mode == Mode::DirectTo;
    d.AbeamMode = mode == Mode::Abeam;
    d.RadialInMode = mode == Mode::RadialIn;
    d.RadialOutMode = mode == Mode::RadialOut;
}

// The choice is used up: no waypoint, no mode, radial 0.
void clearChoice(TMCDUdirto& d)
{
    d.ChosenIdent.clear();
    setMode(d, std::nullopt);
    d.Radial = 0;
}

std::string twoDigits(std::int64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

geo::TLatLon aircraftAt(const AircraftValues& a)
{
    return {a.AircraftLat, a.AircraftLon};
}

geo::TLatLon positionOf(const plan::TFPLpoint& p)
{
    return {p.Lat, p.Lon};
}

// Distance from the aircraft and UTC over the waypoint. Standing still (or a
// ground speed that is no number) gives the time 0000.
void distanceAndTime(TMCDUdirto& d, const AircraftValues& a)
{
    d.DistanceNm = text::roundHalfEven32(geo::GreatCircleDistance(
        a.AircraftLat, a.AircraftLon, d.ChosenPoint.Lat, d.ChosenPoint.Lon));
    std::int64_t hour = 0;
    std::int64_t minute = 0;
    if (a.GroundSpeed > 0) {
        const long double t = d.DistanceNm / a.GroundSpeed;
        const long double whole = std::trunc(t);
        // Only the hour of the day counts; a crawl over a long way must not
        // overflow on the way there.
        hour = a.UtcHour + static_cast<std::int64_t>(std::fmod(whole, 24.0L));
        minute = text::roundHalfEven32((t - whole) * 60 + a.UtcMinute);
    }
    while (minute >= 60) {
        ++hour;
        minute -= 60;
    }
    while (hour > 23)
        hour -= 24;
    d.EtaText = twoDigits(hour) + twoDigits(minute);
}

void chooseCandidate(TMCDUdirto& d, std::size_t i, const AircraftValues& a)
{
    d.SelectedIndex = static_cast<std::int32_t>(i);
    d.ChosenIdent = d.Candidates[i].Ident;
    d.ChosenPoint = d.Candidates[i];
    d.FromPlan = true;
    distanceAndTime(d, a);
}

// LSK1: a candidate of that ident (the last one), else the nearest database
// match.
void chooseByEntry(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    TMCDUdirto& d = s.DirToState;
    if (s.Scratchpad.empty()) return;
    for (std::size_t i = d.Candidates.size(); i-- > 0;)
        if (d.Candidates[i].Ident == s.Scratchpad) return chooseCandidate(d, i, ctx.aircraft);

    const AircraftValues& a = ctx.aircraft;
    std::vector<model::TNAVAID>& matches = ctx.fmgs.navdb.IdentMatches;
    navdb::LookupIdent(ctx.database.navaids, s.Scratchpad, a.AircraftLat, a.AircraftLon,
                       s.PilotWaypoints, matches);
    if (matches.empty()) {
        s.Scratchpad = NotInDatabaseText;
        return;
    }
    s.Scratchpad.clear();
    d.ChosenIdent = matches[0].ident;
    d.SelectedIndex = -1;
    d.FromPlan = false;
    d.ChosenPoint.Lat = matches[0].lat;
    d.ChosenPoint.Lon = matches[0].lon;
    distanceAndTime(d, a);
}

void radialKey(State& s, Mode mode)
{
    if (!text::IsInteger(s.Scratchpad)) return;
    setMode(s.DirToState, mode);
    s.DirToState.Radial = text::parseInt(s.Scratchpad);
    s.Scratchpad.clear();
}

// --- INSERT* -------------------------------------------------------------

// What INSERT* works on: the active plan, its TO index a and the aircraft.
struct Insertion
{
    McduContext& ctx;
    State& s;
    TMCDUdirto& d;
    std::vector<plan::TFPLN>& f;
    Wide a;
    const AircraftValues& aircraft;

    Wide length() const { return static_cast<Wide>(f.size()); }
    plan::TFPLN& at(Wide i) { return f[static_cast<std::size_t>(i)]; }
    void insert(Wide i, plan::TFPLN e) { insertElement(f, static_cast<std::size_t>(i), e); }
    plan::TFPLN pointAtAircraft(std::string_view ident) const
    {
        return newPoint(std::string(ident), aircraft.AircraftLat, aircraft.AircraftLon);
    }
};

// The last element after the TO waypoint that bears the chosen ident.
std::optional<Wide> chosenInPlan(const Insertion& in)
{
    for (Wide c = in.length() - 1; c > in.a && c >= 0; --c)
        if (in.f[static_cast<std::size_t>(c)].Ident == in.d.ChosenIdent) return c;
    return std::nullopt;
}

// The old TO element becomes the FROM of the new leg, at the aircraft.
void turningPoint(Insertion& in)
{
    clearChoice(in.d);
    in.s.McduPage = page::Fpln;
    plan::TFPLN& from = in.at(in.a);
    from.Ident = TurningPointIdent;
    from.Lat = in.aircraft.AircraftLat;
    from.Lon = in.aircraft.AircraftLon;
    FplnCursor& cursor = in.s.ActiveFplnCursor;
    cursor.toIndex = static_cast<std::int32_t>(in.a + 1);
    cursor.firstLine = cursor.toIndex;
}

// A database waypoint: it becomes the TO, a discontinuity behind it.
void directToDatabasePoint(Insertion& in)
{
    if (in.a < 0 || in.a >= in.length()) return;
    in.insert(in.a + 1, newDiscontinuity());
    in.insert(in.a + 1, newPoint(in.d.ChosenIdent, in.d.ChosenPoint.Lat, in.d.ChosenPoint.Lon));
    turningPoint(in);
}

void directTo(Insertion& in)
{
    if (!in.d.FromPlan) return directToDatabasePoint(in);
    const std::optional<Wide> c = chosenInPlan(in);
    if (!c) return;
    removeElements(in.f, in.s.ActiveHolds, static_cast<std::size_t>(in.a + 1),
                   static_cast<std::size_t>(*c - in.a - 1));
    turningPoint(in);
}

// The points between the TO waypoint and the chosen one move onto the
// direct course as their abeam points; nothing is removed.
void abeamPoints(Insertion& in)
{
    if (!in.d.FromPlan) return directToDatabasePoint(in);
    const std::optional<Wide> c = chosenInPlan(in);
    if (!c) return;
    const geo::TLatLon p = aircraftAt(in.aircraft);
    const geo::TLatLon target = positionOf(in.at(*c));
    const long double course = geo::InitialBearing(p.lat, p.lon, target.lat, target.lon);
    for (Wide k = in.a + 1; k < *c; ++k) {
        plan::TFPLN& e = in.at(k);
        const long double bearing = geo::InitialBearing(p.lat, p.lon, e.Lat, e.Lon);
        const long double along = geo::GreatCircleDistance(p.lat, p.lon, e.Lat, e.Lon) *
                                  std::cos(geo::degToRad(course - bearing));
        const geo::TLatLon abeam = geo::DestinationPoint(p.lat, p.lon, course, along, 0);
        e.Ident = std::string(AbeamPrefix) + e.Ident;
        e.Lat = abeam.lat;
        e.Lon = abeam.lon;
    }
    in.at(in.a).Overfly = true;
    turningPoint(in);
}

// Heading mode: the knob pulled, the FMA on HDG with NAV armed while AP1
// flies, and every heading target on the present heading.
void headingMode(Insertion& in)
{
    model::Fmgs& fmgs = in.ctx.fmgs;
    in.s.NavEngageInhibit = true;
    model::Hooks::call(fmgs.hooks.pullHeadingKnob);
    if (in.aircraft.Ap1Engaged) {
        fmgs.cycle.FmaLateralActive = cycle::mode::Hdg;
        fmgs.cycle.FmaLateralArmed = cycle::mode::Nav;
    }
    fmgs.cycle.HeadingTarget = in.aircraft.Heading;
    fmgs.cycle.FcuHdgWindow = in.aircraft.Heading;
    fmgs.core.ApHeadingTarget = in.aircraft.Heading;
}

// The intercept of the inserted radial, said in the scratchpad. Without a
// single crossing (the track on the radial's great circle) the point stays
// at the aircraft and no intercept is reported.
geo::TLatLon reportIntercept(Insertion& in, AheadFrom from)
{
    const AircraftValues& a = in.aircraft;
    const std::optional<RadialIntercept> intercept = interceptRadial(
        {aircraftAt(a), a.Heading, a.DriftAngle, a.MagVar, positionOf(in.d.ChosenPoint),
         static_cast<long double>(in.d.InsertedRadial)},
        from);
    const bool interceptable = intercept && intercept->interceptable;
    in.s.Scratchpad = interceptable ? AdjustDesiredHdgTrkText : NoNavInterceptText;
    in.ctx.fmgs.cycle.RadialInterceptable = interceptable;
    return intercept ? intercept->point : aircraftAt(a);
}

// Outbound: discontinuity, "OUT-BND" at the aircraft, "MANUAL" at the
// intercept (the new TO), a discontinuity far out on the radial, then the old
// TO waypoint and the rest.
void radialOut(Insertion& in)
{
    if (in.a < 1 || in.a >= in.length()) return;
    in.s.McduPage = page::Fpln;
    in.d.InsertedRadial = in.d.Radial;
    in.d.InsertedPoint = in.d.ChosenPoint;
    clearChoice(in.d);
    const Wide n = in.a;
    in.insert(n, newDiscontinuity());
    in.insert(n, newPoint(std::string(ManualIdent), 0, 0));
    in.insert(n, in.pointAtAircraft(OutboundIdent));
    in.insert(n, newDiscontinuity());
    const Wide to = n + 2;
    in.s.ActiveFplnCursor.toIndex = static_cast<std::int32_t>(to);
    headingMode(in);

    const geo::TLatLon x = reportIntercept(in, AheadFrom::Aircraft);
    in.at(to).Lat = x.lat;
    in.at(to).Lon = x.lon;
    const geo::TLatLon end =
        outboundLineEnd(x, static_cast<long double>(in.d.InsertedRadial), in.aircraft.MagVar);
    in.at(to + 1).Lat = end.lat;
    in.at(to + 1).Lon = end.lon;
}

// Inbound, to a waypoint of the plan: the three elements before it become a
// discontinuity, "PPOS" at the aircraft and "IN-BND" at the intercept (the
// new TO). The plan keeps its length.
void radialIn(Insertion& in)
{
    if (!in.d.FromPlan) return;
    const plan::TFPLpoint& chosen = in.d.ChosenPoint;
    std::optional<Wide> j;
    for (Wide i = in.length() - 1; i >= 0 && !j; --i) {
        const plan::TFPLN& e = in.at(i);
        if (e.Ident == chosen.Ident && e.Lat == chosen.Lat && e.Lon == chosen.Lon) j = i;
    }
    if (!j || *j < 3) return;
    in.s.McduPage = page::Fpln;
    in.d.InsertedRadial = in.d.Radial;
    in.d.InsertedPoint = in.d.ChosenPoint;
    clearChoice(in.d);
    const Wide to = *j - 1;
    in.s.ActiveFplnCursor.toIndex = static_cast<std::int32_t>(to);
    in.at(to - 2) = newDiscontinuity();
    in.at(to - 1) = in.pointAtAircraft(PresentPositionIdent);
    in.at(to) = newPoint(std::string(InboundIdent), 0, 0);
    headingMode(in);

    const geo::TLatLon x = reportIntercept(in, AheadFrom::Intercept);
    in.at(to).Lat = x.lat;
    in.at(to).Lon = x.lon;
}

void insert(McduContext& ctx)
{
    State& s = ctx.fmgs.fpln;
    TMCDUdirto& d = s.DirToState;
    if (d.ChosenIdent.empty() || !anyMode(d)) return;
    Insertion in{ctx, s, d, s.ActiveFpln, s.ActiveFplnCursor.toIndex, ctx.aircraft};
    if (d.DirectToMode)
        directTo(in);
    else if (d.AbeamMode)
        abeamPoints(in);
    else if (d.RadialOutMode)
        radialOut(in);
    else
        radialIn(in);
    mendHolds(s.ActiveFpln, s.ActiveHolds);
}

} // namespace

void openDirTo(model::Fmgs& fmgs)
{
    State& s = fmgs.fpln;
    TMCDUdirto& d = s.DirToState;
    s.EditingSecondary = false;
    d.Candidates.clear();
    d.ListTop = 0;
    d.FromPlan = false;
    d.SelectedIndex = -1;
    s.McduPage = page::DirTo;
    d.ChosenIdent.clear();
    setMode(d, std::nullopt);
    d.Radial = NoRadial;
    const Wide first = std::max<Wide>(Wide{s.ActiveFplnCursor.toIndex} + 1, 0);
    for (Wide i = first; i < static_cast<Wide>(s.ActiveFpln.size()); ++i) {
        const plan::TFPLN& e = s.ActiveFpln[static_cast<std::size_t>(i)];
        if (!plan::isDiscontinuity(e)) d.Candidates.push_back(e.point());
    }
}

void dirToLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    TMCDUdirto& d = s.DirToState;
    switch (key) {
    case McduKey::LSK1:
        return chooseByEntry(ctx);
    case McduKey::LSK2:
    case McduKey::LSK3:
    case McduKey::LSK4:
    case McduKey::LSK5: {
        const Wide i = Wide{d.ListTop} + lineNumber(key) - 2;
        if (i >= 0 && i < static_cast<Wide>(d.Candidates.size()))
            chooseCandidate(d, static_cast<std::size_t>(i), ctx.aircraft);
        return;
    }
    case McduKey::LSK6:
        if (!d.ChosenIdent.empty() && anyMode(d)) clearChoice(d);
        return;
    case McduKey::RSK2:
        return setMode(d, Mode::DirectTo);
    case McduKey::RSK3:
        return setMode(d, Mode::Abeam);
    case McduKey::RSK4:
        return radialKey(s, Mode::RadialIn);
    case McduKey::RSK5:
        return radialKey(s, Mode::RadialOut);
    case McduKey::RSK6:
        return insert(ctx);
    default:
        return; // RSK1
    }
}

// --- Screen --------------------------------------------------------------

namespace {

using model::McduGreen;
using model::McduOrange;
using model::McduTurq;
using model::McduWhite;
using model::McduYellow;

// Blanks between the time and the distance keep the distance right-aligned.
std::string blanksBeforeDistance(std::int32_t distance)
{
    const std::size_t n = distance < 10      ? 18
                          : distance < 100   ? 16
                          : distance < 1000  ? 14
                          : distance < 10000 ? 12
                                             : 10;
    return std::string(n, ' ');
}

void drawOption(scene::Text& data, bool selected, std::string_view name)
{
    if (selected)
        put(data, std::string(name) + "   ", McduYellow);
    else
        put(data, std::string(name) + "->", McduTurq);
}

void drawRadial(scene::Text& data, bool selected, std::int32_t radial)
{
    if (selected)
        put(data, decimal(radial) + "\xB0  ", McduYellow);
    else
        put(data, "[   ]\xB0->", McduTurq);
}

} // namespace

void drawDirToPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const TMCDUdirto& d = fmgs.fpln.DirToState;
    const Wide count = static_cast<Wide>(d.Candidates.size());
    const Wide top = d.ListTop;
    screen.flechehaut->visible = count >= 5 && count - top >= 5;
    screen.flechebas->visible = count >= 5 && top >= 1;

    put(*screen.TitleLine, "DIR TO", McduWhite);
    put(*screen.TitleLeft, "", McduTurq);
    put(*screen.TitleRight, "", McduGreen);
    screen.TitleRight->visible = true;

    auto& lines = screen.lines;
    const bool chosen = !d.ChosenIdent.empty();
    put(*lines[0].labelLeft, "WAYPOINT", McduWhite);
    put(*lines[0].labelRight, "UTC                    DIST  ", McduWhite);
    if (chosen)
        put(*lines[0].dataLeft, d.ChosenIdent, McduYellow);
    else
        put(*lines[0].dataLeft, "[" + std::string(12, ' ') + "]", McduTurq);
    if (!chosen || fmgs.core.GroundSpeed == 0)
        put(*lines[0].dataRight, "----               ---  ", McduTurq);
    else
        put(*lines[0].dataRight,
            d.EtaText + blanksBeforeDistance(d.DistanceNm) + decimal(d.DistanceNm), McduYellow);

    put(*lines[1].labelLeft, "F-PLN WPTS", McduWhite);
    for (std::size_t j = 0; j < 4; ++j) {
        McduLine& line = lines[j + 1];
        if (j > 0) put(*line.labelLeft, "", McduWhite);
        const Wide i = top + static_cast<Wide>(j);
        if (i < 0 || i >= count) {
            put(*line.dataLeft, "", McduTurq);
            continue;
        }
        const std::string& ident = d.Candidates[static_cast<std::size_t>(i)].Ident;
        put(*line.dataLeft, (i == d.SelectedIndex ? "  " : "<-") + ident, McduTurq);
    }

    put(*lines[1].labelRight, "", McduWhite);
    drawOption(*lines[1].dataRight, d.DirectToMode, "DIRECT TO");
    put(*lines[2].labelRight, "WITH", McduWhite);
    drawOption(*lines[2].dataRight, d.AbeamMode, "ABEAM PTS");
    put(*lines[3].labelRight, "RADIAL IN", McduWhite);
    drawRadial(*lines[3].dataRight, d.RadialInMode, d.Radial);
    put(*lines[4].labelRight, "RADIAL OUT", McduWhite);
    drawRadial(*lines[4].dataRight, d.RadialOutMode, d.Radial);

    const bool prompt = chosen && anyMode(d);
    McduLine& last = lines[5];
    put(*last.labelLeft, prompt ? "DIR TO" : "", McduOrange);
    put(*last.dataLeft, prompt ? "<-ERASE" : "", McduOrange);
    put(*last.labelRight, prompt ? "DIR TO" : "", McduOrange);
    put(*last.dataRight, prompt ? "INSERT*" : "", McduOrange);
}

} // namespace fpln
