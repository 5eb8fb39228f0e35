// The PERF TAKE OFF page: the take-off speeds, transition altitude, thrust
// reduction and acceleration altitudes and flap setting of the edited plan,
// and the departure runway. V2 entered on the active plan is the speed target
// from then on, before take-off.

#include "common/text/number_text.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/values.h"
#include "platform/text/numbers.h"
#include "server/fpln/mcdu_messages.h"
#include "server/fpln/pages/list_entry.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/perf_pages.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_screen_objects.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fpln {

namespace {

// "THR RED/ACC": two integers, the second read from up to five characters.
void thrustReductionAndAcceleration(State& s, model::McduPerf& perf)
{
    const std::string_view t = s.Scratchpad;
    const std::size_t slash = t.find('/');
    if (slash != t.npos) {
        const std::string_view thrRed = t.substr(0, slash);
        const std::string_view acc = t.substr(slash + 1, 5);
        if (text::IsInteger(thrRed) && text::IsInteger(acc)) {
            perf.thrRedFt = text::parseInt(thrRed);
            perf.accFt = text::parseInt(acc);
            s.Scratchpad.clear();
            return;
        }
    }
    s.Scratchpad = NotAllowedText;
}

void v2(McduContext& ctx, model::McduPerf& perf)
{
    State& s = ctx.fmgs.fpln;
    if (!enterInteger(s, perf.v2) || s.EditingSecondary) return;
    cycle::State& c = ctx.fmgs.cycle;
    c.SpeedTarget = perf.v2;
    c.FcuSpeedWindow = perf.v2;
    // Fire and forget: a failed write is not reported.
    simlink::writeNow<std::uint16_t>(ctx.link, model::ApSpeedOffset, simlink::low16(perf.v2));
    // The FCU speed word carries the window too, or the next pass would read
    // the old speed back from it. In Mach it carries the Mach number, which
    // V2 does not change.
    if (!c.MachMode)
        simlink::writeNow<std::uint16_t>(ctx.link, model::FcuSpeedWordOffset,
                                         simlink::low16(perf.v2));
}

} // namespace

void perfToLineKey(McduContext& ctx, McduKey key)
{
    State& s = ctx.fmgs.fpln;
    model::McduPerf& perf = editedPerf(s);
    switch (key) {
    case McduKey::LSK1:
        enterInteger(s, perf.v1);
        break;
    case McduKey::LSK2:
        enterInteger(s, perf.vr);
        break;
    case McduKey::LSK3:
        v2(ctx, perf);
        break;
    case McduKey::LSK4:
        enterInteger(s, perf.takeoffTransAltFt);
        break;
    case McduKey::LSK5:
        thrustReductionAndAcceleration(s, perf);
        break;
    case McduKey::RSK3:
        enterInteger(s, perf.flaps);
        break;
    case McduKey::RSK6:
        nextPerfPage(s);
        break;
    default:
        break;
    }
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

constexpr const char* EmptyFlapsText = "[  ]";

// A speed or altitude not entered (0): on the active plan an empty text over
// the amber boxes first..last, on the secondary plan the brackets.
void entry(const McduScreen& screen, scene::Text& text, std::int32_t value, scene::Rgba colour,
           bool secondary, std::size_t first, std::size_t last)
{
    const bool missing = value == 0;
    if (!missing)
        put(text, std::to_string(value), colour);
    else
        put(text, secondary ? EmptyFieldText : "", colour);
    for (std::size_t n = first; n <= last; ++n)
        screen.box(n).visible = missing && !secondary;
}

void runway(scene::Text& text, const model::Tapt& origin, std::int32_t selected)
{
    const model::Tpiste* rwy = listEntry(origin.runways, selected);
    if (rwy && !origin.icao.empty())
        put(text, rwy->ident, McduGreen);
    else
        put(text, "---", McduWhite);
}

} // namespace

void drawPerfToPage(McduScreen& screen, model::Fmgs& fmgs)
{
    const State& s = fmgs.fpln;
    const bool secondary = s.EditingSecondary;
    const model::McduPerf& perf = editedPerf(s);
    auto& lines = screen.lines;

    put(*screen.TitleLine, secondary ? "SEC   TAKE OFF      " : "TAKE OFF", McduWhite);
    put(*screen.TitleLeft, "", McduTurq);
    put(*screen.TitleRight, "", McduGreen);

    static const char* const labels[6][2] = {{"   V1", "RWY  "},  {"   VR", ""},
                                             {"   V2", "FLAPS"},  {"TRANS ALT", ""},
                                             {"THR RED/ACC", ""}, {"", "NEXT  "}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put(*lines[i].labelLeft, labels[i][0], McduWhite);
        put(*lines[i].labelRight, labels[i][1], McduWhite);
    }

    const scene::Rgba colour =
        fmgs.cycle.FlightPhase == cycle::phase::Preflight ? McduTurq : McduGreen;
    entry(screen, *lines[0].dataLeft, perf.v1, colour, secondary, 1, 3);
    entry(screen, *lines[1].dataLeft, perf.vr, colour, secondary, 4, 6);
    entry(screen, *lines[2].dataLeft, perf.v2, colour, secondary, 7, 9);
    entry(screen, *lines[3].dataLeft, perf.takeoffTransAltFt, colour, secondary, 35, 39);
    put(*lines[4].dataLeft, std::to_string(perf.thrRedFt) + "/" + std::to_string(perf.accFt),
        colour);
    lines[5].dataLeft->text.clear();

    const ConstPlanRef plan = editedPlan(s);
    const model::McduListIndexes& x = s.McduListIndexes;
    runway(*lines[0].dataRight, plan.FromAirport, secondary ? x.SecRwySel : x.RwySel);
    lines[1].dataRight->text.clear();
    put(*lines[2].dataRight, valueOr(perf.flaps, -1, EmptyFlapsText), colour);
    lines[3].dataRight->text.clear();
    lines[4].dataRight->text.clear();
    put(*lines[5].dataRight, "PHASE>", McduWhite);
}

} // namespace fpln
