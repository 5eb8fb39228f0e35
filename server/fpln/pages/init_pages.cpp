// The INIT pages: INIT A, INIT B, their secondary pages and CLIMB WIND.
// INIT A's screen: route, alternate, flight number, the IRS align position,
// cost index, cruise level and tropopause. The active page marks missing
// entries with amber boxes, the secondary page with brackets. While shown, a
// page keeps its plan's align position on the aircraft position.

#include "common/text/number_text.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/model/engine_offsets.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/navdb/airports.h"
#include "server/navdb/position_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fpln {

namespace {

// Handles the line keys of INIT A, INIT B and the climb wind page, and draws the INIT A screen.
// The INIT key handlers pick the active or the secondary record from the page name, while the
// climb wind handler goes by the plan being edited. An entry is read from the scratchpad: an
// accepted one is stored and clears it, and a refused one is usually overwritten there by a
// message. Climb winds are collected in an edit copy that reaches the plan only on insert. Drawing
// also writes, since it refreshes the align position that it then shows.
constexpr long double KgPerLb = 0.45359237L;
// ISA lapse rate, degrees C per ft.
constexpr long double IsaLapsePerFt = 0.0019812035658652756L;

// Fuel left in the simulator while it reports the zero-fuel centre of gravity.
constexpr std::int32_t EmptyTanksLb = 10;

bool isSecondaryPage(std::string_view name)
{
    return name == page::SecInitA || name == page::SecInitB;
}

// The message replaces the entry in the scratchpad itself, so a view or reference to the
// scratchpad shows the message afterwards. Callers parse what they need first and return straight
// after.
void refuse(State& s, std::string_view message)
{
    s.Scratchpad = message;
}

// The text is tested before it is parsed, so parseInt sees only integers and the caller gets an
// empty result for anything else.
std::optional<std::int32_t> integerOf(std::string_view t)
{
    if (!text::IsInteger(t)) return std::nullopt;
    return text::parseInt(t);
}

// An empty text passes, so the caller has to check the length as well. Signs and decimal points
// fail, which an integer or number test could let through.
bool allDigits(std::string_view t)
{
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Halves go to the even tenth: 60.25 becomes 602.5, then 602, then 60.2.
long double roundToTenth(long double v)
{
    return static_cast<long double>(text::roundHalfEven(v * 10)) / 10;
}

// "LFPG/LFMN": both airports with their runways, an empty plan, and the trip
// distance of the emptied plan.
void fromTo(McduContext& ctx, bool secondary)
{
    State& s = ctx.fmgs.fpln;
    const std::string entry = s.Scratchpad;
    // Only four characters, a slash and four more are taken, so both substr calls below stay in
    // range. Anything else leaves the scratchpad and the plan untouched.
    if (entry.size() != 9 || entry[4] != '/') return;
    const std::string from = entry.substr(0, 4);
    const std::string to = entry.substr(5, 4);
    navdb::LoadFromToAirports(ctx.database.airports, from, to, secondary, s);
    PlanRef plan = secondary ? secondaryPlan(s) : activePlan(s);
    // Both airports must be found before the legs are cleared, so an unknown ident does not cost
    // the crew the existing legs. The message goes to the pending message and the entry stays in
    // the scratchpad for correction.
    if (!plan.FromAirport.found || !plan.ToAirport.found) {
        s.McduMessagePending = true;
        s.McduMessage = NotInDatabaseText;
        return;
    }
    plan.InitA.FromIcao = from;
    plan.InitA.ToIcao = to;
    plan.Fpln.clear();
    // A cursor kept from the emptied plan would skip the legs inserted next.
    plan.FplnCursor.toIndex = 0;
    plan.FplnCursor.firstLine = -1;
    // A runway index of the old origin names no runway of the new one.
    model::McduListIndexes& x = s.McduListIndexes;
    (secondary ? x.SecRwySel : x.RwySel) = -1;
    // Has to follow the clearing of the legs, or the distances would still be those of the old
    // route.
    recomputeLegDistances(ctx);
    s.Scratchpad.clear();
    if (secondary) {
        s.SecApprLabelOn = false;
    } else {
        s.ApprLabelOn = false;
        // Belongs to the active flight only, so a new secondary route must leave it alone.
        ctx.fmgs.cycle.GpwsMaxRadioAltitude = 0;
    }
}

// "FL" (temperature from the standard atmosphere) or "FL/TEMP". A "/" in the
// last place does not count as a separator.
void cruiseLevel(State& s, model::TMCDUinitA& initA)
{
    const std::string_view t = s.Scratchpad;
    // The last character is left out of the search, so "350/" finds no slash and is then tested
    // whole as an integer. The size test keeps the subtraction from wrapping on an empty text.
    const std::size_t slash = t.size() > 1 ? t.substr(0, t.size() - 1).find('/') : t.npos;
    if (slash == t.npos) {
        const auto fl = integerOf(t);
        if (!fl) return refuse(s, NotAllowedText);
        initA.CruiseFl = *fl;
        // The level is in hundreds of feet: 350 gives 15 - 35000 * 0.0019812 = -54.3, stored as
        // -54.
        initA.CruiseTemp =
            text::roundHalfEven32(15 - static_cast<long double>(*fl) * 100 * IsaLapsePerFt);
    } else {
        const auto fl = integerOf(t.substr(0, slash));
        const auto temp = integerOf(t.substr(slash + 1, 4));
        // Both parts are checked before either is stored, so a bad temperature cannot leave a new
        // level beside the old temperature.
        if (!fl || !temp) return refuse(s, NotAllowedText);
        initA.CruiseFl = *fl;
        initA.CruiseTemp = *temp;
    }
    s.Scratchpad.clear();
}

// "CG/ZFW", "/ZFW" or "CG"; the weight is read from up to five characters.
void weights(State& s, model::McduInitB& initB)
{
    const std::string_view t = s.Scratchpad;
    // Reads the first character without a test, so the caller must not pass an empty scratchpad;
    // initBLineKey returns early on one.
    if (t.front() == '.') return refuse(s, FormatErrorText);
    if (t.front() == '/') {
        if (t.size() > 1 && t[1] == '.') return refuse(s, FormatErrorText);
        const auto zfw = text::numberValue(t.substr(1, 5));
        // The value comes from five characters at most, but everything after the slash must be a
        // number, so trailing letters are refused rather than cut off.
        if (!text::IsNumber(t.substr(1)) || !zfw) return refuse(s, FormatErrorText);
        initB.Zfw = *zfw;
    } else if (const std::size_t slash = t.find('/'); slash < 10) {
        // With no slash, find gives npos, which is not below 10, so the entry falls through to the
        // branch for a centre of gravity alone. "25.0/60.5" has its slash at 4 and gives 25.0 and
        // 60.5.
        const auto cg = text::numberValue(t.substr(0, slash));
        const auto zfw = text::numberValue(t.substr(slash + 1, 5));
        if (!cg || !zfw) return refuse(s, FormatErrorText);
        initB.Zfw = *zfw;
        initB.ZfwCg = *cg;
    } else if (const auto cg = text::numberValue(t)) {
        initB.ZfwCg = *cg;
    } else {
        return refuse(s, FormatErrorText);
    }
    s.Scratchpad.clear();
}

// Zero-fuel weight and fuel from the simulator, then its centre of gravity
// with the tanks nearly empty, then the fuel put back. Without a fuel figure
// nothing is written: the fuel put back would be a stale one.
void weightsFromSimulator(McduContext& ctx, model::McduInitB& initB)
{
    recomputeLegDistances(ctx);
    simlink::Link& link = ctx.link;
    std::int32_t zfwRaw = 0;
    std::int32_t fuelLb = 0;
    const bool zfwRead = link.read(model::ZeroFuelWeightOffset, 4, &zfwRaw) && link.process();
    const bool fuelRead = link.read(model::FuelOnBoardOffset, 4, &fuelLb) && link.process();
    if (!zfwRead || !fuelRead) return;
    // The raw weight is in 1/256 lb: 33868800 / 256 is 132300 lb, or about 60.01 tonnes. Rounding
    // waits until the end of the function.
    initB.Zfw = static_cast<long double>(zfwRaw) / 256 * KgPerLb / 1000;
    initB.Block = static_cast<long double>(fuelLb) * KgPerLb / 1000;

    // The centre of gravity depends on the fuel on board, so the tanks are brought down before it
    // is read. Each process call carries out the request queued before it, so the write must be
    // processed ahead of the read.
    const std::int32_t emptyTanks = EmptyTanksLb;
    link.write(model::FuelOnBoardOffset, 4, &emptyTanks);
    link.process();
    double cg = 0;
    // A failed read keeps the previous centre of gravity, and the steps below still put the fuel
    // back. The simulator gives a fraction, so 0.25 is stored as 25 percent.
    if (link.read(model::CentreOfGravityOffset, 8, &cg) && link.process())
        initB.ZfwCg = static_cast<long double>(cg) * 100;
    // Worked out from the unrounded block fuel. Rounding to a tenth of a tonne first could shift
    // the restored fuel by up to 0.05 t, about 110 lb.
    const std::int32_t restored = text::roundHalfEven32(initB.Block * 1000 / KgPerLb);
    link.write(model::FuelOnBoardOffset, 4, &restored);
    link.process();
    initB.Block = roundToTenth(initB.Block);
    initB.Zfw = roundToTenth(initB.Zfw);
}

// Both plans share one climb wind page name, so the page cannot tell which plan is meant; the
// editing flag decides.
model::TMCDUinitA& climbWindPlan(State& s)
{
    return editedPlan(s).InitA;
}

void leaveClimbWind(State& s)
{
    s.McduPage = s.EditingSecondary ? page::SecInitA : page::InitA;
}

// "DIR/SPEED/FL", three integers.
std::optional<model::ClimbWindLine> parseClimbWind(std::string_view t)
{
    const std::size_t first = t.find('/');
    if (first == t.npos) return std::nullopt;
    // "270/45/310" has slashes at 3 and 6 and splits into 270, 45 and 310. A third slash stays in
    // the last part, which then fails as an integer.
    const std::size_t second = t.find('/', first + 1);
    if (second == t.npos) return std::nullopt;
    const auto dir = integerOf(t.substr(0, first));
    const auto speed = integerOf(t.substr(first + 1, second - first - 1));
    const auto fl = integerOf(t.substr(second + 1));
    if (!dir || !speed || !fl) return std::nullopt;
    return model::ClimbWindLine{*dir, *speed, *fl, true};
}

} // namespace

void initALineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    // Taken once, before a key can change the page name, and used for the whole key press.
    const bool secondary = isSecondaryPage(s.McduPage);
    model::TMCDUinitA& initA = secondary ? s.SecondaryInitA : s.ActiveInitA;
    const bool entry = !s.Scratchpad.empty();
    switch (key) {
    case McduKey::RSK1:
        if (entry) fromTo(ctx, secondary);
        break;
    case McduKey::LSK3:
        if (!entry) break;
        // Longer entries are cut to eight characters, matching the eight boxes the active page
        // shows for a missing number.
        initA.FlightNumber = s.Scratchpad.substr(0, 8);
        s.Scratchpad.clear();
        break;
    case McduKey::RSK3:
        // Takes no entry. Once set, the active page stops showing its align prompt.
        if (!secondary) initA.IrsAligned = true;
        break;
    case McduKey::LSK5:
        if (!entry) break;
        if (const auto ci = integerOf(s.Scratchpad)) {
            initA.CostIndex = *ci;
            s.Scratchpad.clear();
        } else {
            refuse(s, NotAllowedText);
        }
        break;
    case McduKey::LSK6:
        if (entry) cruiseLevel(s, initA);
        break;
    case McduKey::RSK5:
        s.McduPage = page::ClimbWind;
        break;
    case McduKey::RSK6:
        if (!entry) break;
        if (const auto tropo = integerOf(s.Scratchpad)) {
            initA.Tropo = *tropo;
            s.Scratchpad.clear();
        } else {
            refuse(s, NotAllowedText);
        }
        break;
    default:
        break;
    }
}

void initBLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    model::McduInitB& initB = isSecondaryPage(s.McduPage) ? s.SecondaryInitB : s.ActiveInitB;
    const std::string& t = s.Scratchpad;
    // Comes before the empty test because this key reads the simulator and needs no entry.
    if (key == McduKey::RSK3) return weightsFromSimulator(ctx, initB);
    if (t.empty()) return;
    // The value is parsed before the scratchpad is cleared, as t refers to that same string. A
    // stored zero counts as unset for taxi fuel and route reserve: the next INIT B drawing
    // replaces it with the default.
    const auto setNumber = [&](long double& field) {
        if (const auto v = text::numberValue(t)) {
            field = *v;
            s.Scratchpad.clear();
        } else {
            refuse(s, NotAllowedText);
        }
    };
    switch (key) {
    case McduKey::LSK1:
        setNumber(initB.Taxi);
        break;
    case McduKey::LSK3:
        setNumber(initB.RteRsvPercent);
        break;
    case McduKey::LSK5:
        // HHMM, four decimal digits.
        if (t.size() == 4 && allDigits(t)) {
            // "0130" gives 1 hour and 30 minutes. "0000" reads as unset on the INIT B screen,
            // which puts 30 minutes back.
            initB.FinalHours = text::parseInt(t.substr(0, 2));
            initB.FinalMinutes = text::parseInt(t.substr(2, 2));
            s.Scratchpad.clear();
        } else {
            refuse(s, NotAllowedText);
        }
        break;
    case McduKey::RSK1:
        weights(s, initB);
        break;
    case McduKey::RSK2:
        if (t.front() == '.') {
            refuse(s, FormatErrorText);
        } else if (const auto block = text::numberValue(t)) {
            initB.Block = *block;
            s.Scratchpad.clear();
        }
        break;
    default:
        break;
    }
}

void climbWindLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    if (key == McduKey::RSK6) {
        // Rows can only be filled from the top, so an empty first row means there is nothing to
        // insert.
        if (!s.ClimbWindEdit[0].Entered) return;
        climbWindPlan(s).ClimbWinds = s.ClimbWindEdit;
        leaveClimbWind(s);
        return;
    }
    if (key == McduKey::LSK6) {
        // Leaving without inserting drops the changes by copying the plan's winds back over the
        // edit copy.
        s.ClimbWindEdit = climbWindPlan(s).ClimbWinds;
        leaveClimbWind(s);
        return;
    }
    if (!isLeftLineKey(key) || s.Scratchpad.empty()) return;
    const auto line = static_cast<std::size_t>(lineNumber(key) - 1);
    // Each row needs the one above it entered, which keeps the list free of gaps. A row already
    // entered can be overwritten.
    if (line > 0 && !s.ClimbWindEdit[line - 1].Entered) return;
    if (const auto wind = parseClimbWind(s.Scratchpad)) {
        s.ClimbWindEdit[line] = *wind;
        s.Scratchpad.clear();
    } else {
        refuse(s, NotAllowedText);
    }
}

namespace {

using model::McduGreen;
using model::McduOrange;
using model::McduTurq;
using model::McduWhite;

using model::DefaultTropo;

// Both ends are included, so 10 to 12 switches three boxes.
void showBoxes(const McduScreen& s, std::size_t first, std::size_t last, bool shown)
{
    for (std::size_t n = first; n <= last; ++n)
        s.box(n).visible = shown;
}

void setScale(scene::Text& text, float scale)
{
    text.scale.x = scale;
    text.scale.y = scale;
}

// Besides drawing, this stores the current aircraft position in the plan's record, so the record
// cannot be const here.
void drawInitA(McduScreen& s, model::Fmgs& fmgs, bool secondary)
{
    model::TMCDUinitA& init = secondary ? fmgs.fpln.SecondaryInitA : fmgs.fpln.ActiveInitA;
    auto& lines = s.lines;

    s.flechedroite->visible = true;
    s.flechegauche->visible = true;
    put(*s.TitleLine,
        secondary ? "SEC" + std::string(18, ' ') + "INIT" + std::string(28, ' ') : "INIT",
        McduWhite);

    static const char* const labels[6][2] = {{"  CO RTE", "FROM/TO  "}, {"ALTN/CO RTE", ""},
                                             {"FLT NBR", ""},           {"LAT", "LONG"},
                                             {"COST INDEX", ""},        {"CRZ FL/TEMP", "TROPO"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(*lines[i].labelLeft, labels[i][0], McduWhite);
        put(*lines[i].labelRight, labels[i][1], McduWhite);
    }

    // The origin alone decides whether a route is shown, which works because fromTo stores both
    // idents together.
    const bool noRoute = init.FromIcao.empty();
    if (secondary) {
        const std::string brackets = "[" + std::string(10, ' ') + "]";
        put(*lines[0].dataLeft, init.CoRoute.empty() ? brackets : init.CoRoute, McduTurq);
        put(*lines[0].dataRight, noRoute ? "[     ] / [     ]" : init.FromIcao + "/" + init.ToIcao,
            McduTurq);
        put(*lines[2].dataLeft, init.FlightNumber.empty() ? brackets : init.FlightNumber, McduTurq);
        put(*lines[2].dataRight, "", McduTurq);
    } else {
        put(*lines[0].dataLeft, init.CoRoute, McduTurq);
        if (noRoute)
            put(*lines[0].dataRight, "/" + std::string(9, ' '), McduOrange);
        else
            put(*lines[0].dataRight, init.FromIcao + "/" + init.ToIcao, McduTurq);
        showBoxes(s, 19, 26, noRoute);
        put(*lines[2].dataLeft, init.FlightNumber, McduTurq);
        showBoxes(s, 27, 34, init.FlightNumber.empty());
        put(*lines[2].dataRight, init.IrsAligned ? "" : "ALIGN IRS->", McduOrange);
    }

    put(*lines[1].dataLeft,
        (init.AltnIcao.empty() ? std::string("----") : init.AltnIcao) + "/" +
            (init.AltnCoRoute.empty() ? std::string("-------") : init.AltnCoRoute),
        McduTurq);
    put(*lines[1].dataRight, "", secondary ? McduWhite : McduTurq);

    // Stored before it is formatted, so the position on screen and the one kept in the plan agree.
    init.AlignLat = fmgs.cycle.AircraftLat;
    init.AlignLon = fmgs.cycle.AircraftLon;
    const scene::Rgba positionColour = secondary ? McduGreen : McduTurq;
    put(*lines[3].dataLeft, navdb::FormatLatitude(init.AlignLat), positionColour);
    put(*lines[3].dataRight, navdb::FormatLongitude(init.AlignLon), positionColour);

    // Zero stands for no entry, so a cost index typed as 0 shows as missing, with boxes or dashes.
    if (init.CostIndex != 0)
        put(*lines[4].dataLeft, decimal(init.CostIndex), McduTurq);
    else if (secondary)
        put(*lines[4].dataLeft, "---", McduWhite);
    else
        put(*lines[4].dataLeft, "", McduTurq);
    if (!secondary) showBoxes(s, 10, 12, init.CostIndex == 0);
    put(*lines[4].dataRight, "WIND>", McduWhite);

    put(*lines[5].dataLeft, "FL" + decimal(init.CruiseFl) + "/" + decimal(init.CruiseTemp) + "\xB0",
        McduTurq);
    put(*lines[5].dataRight, decimal(init.Tropo), McduTurq);
    // The default tropopause is drawn at normal size and a changed one larger, so the crew can
    // tell them apart. The scale is set on every drawing, because otherwise the enlarged size
    // would remain after a return to the default.
    setScale(*lines[5].dataRight, init.Tropo == DefaultTropo ? 1.0f : secondary ? 1.2f : 1.5f);
}

} // namespace

void drawInitAPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawInitA(screen, fmgs, false);
}

void drawSecInitAPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawInitA(screen, fmgs, true);
}

} // namespace fpln
