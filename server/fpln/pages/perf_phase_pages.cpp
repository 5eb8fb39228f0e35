// The PERF CLB, CRZ and DES pages: the speed mode of the FCU, the cost index
// of the edited plan, the managed speed, the selected speed, and before
// take-off the climb speed preselection.

#include "platform/text/numbers.h"
#include "server/fpln/pages/page_screen.h"
#include "server/fpln/pages/perf_pages.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_screen_objects.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fpln {

namespace {

// The preselection is taken only before take-off; other text is ignored.
void preselectedSpeed(model::Fmgs& fmgs)
{
    State& s = fmgs.fpln;
    if (fmgs.cycle.FlightPhase != cycle::phase::Preflight || s.Scratchpad.empty()) return;
    const std::optional<std::int32_t> v = scratchpadInteger(s);
    if (!v) return;
    editedPerf(s).preselKt = *v;
    fmgs.cycle.SpdSelected = true;
    s.Scratchpad.clear();
}

void phaseKeys(McduContext& ctx, McduKey key)
{
    if (key == McduKey::LSK6)
        prevPerfPageOrApprPhase(ctx.fmgs);
    else if (key == McduKey::RSK6)
        nextPerfPage(ctx.fmgs.fpln);
}

} // namespace

void perfClbLineKey(McduContext& ctx, McduKey key)
{
    if (key == McduKey::LSK4)
        preselectedSpeed(ctx.fmgs);
    else
        phaseKeys(ctx, key);
}

void perfCrzDesLineKey(McduContext& ctx, McduKey key)
{
    phaseKeys(ctx, key);
}

namespace {

using model::McduGreen;
using model::McduTurq;
using model::McduWhite;

// Hundredths of the fractional part, without leading zeros: 0.78 gives "78",
// 0.05 gives "5".
std::string hundredths(long double value)
{
    const long double fraction = value - std::trunc(value);
    return std::to_string(text::roundHalfEven(fraction * 100));
}

struct PhasePage
{
    std::string_view title;
    std::string_view secondaryTitle;
    std::string_view managedSpeed;
};

constexpr PhasePage Climb{"CLB", "SEC   CLB      ", "250/.79"};
constexpr PhasePage Cruise{"CRZ", "SEC   CRZ   ", ".79"};
constexpr PhasePage Descent{"DES", "SEC   DES      ", ".79"};

// Line 4 as the preselection, before take-off on CLB: the speed and its Mach
// at 600 kt a Mach, starred while the FCU speed is managed.
void preselectionLine(McduLine& line, const model::McduPerf& perf, bool speedSelected)
{
    put(*line.labelLeft, "PRESEL", McduWhite);
    std::string text = speedSelected ? "" : "*";
    if (perf.preselKt == 0)
        text += "[  ]";
    else
        text += std::to_string(perf.preselKt) + "/." +
                hundredths(static_cast<long double>(perf.preselKt) / 600);
    put(*line.dataLeft, text, McduTurq);
}

// Line 4 as the selected speed and Mach, while the FCU speed is selected.
void selectedSpeedLine(McduLine& line, const model::Fmgs& fmgs)
{
    if (!fmgs.cycle.SpdSelected) {
        line.labelLeft->text.clear();
        line.dataLeft->text.clear();
        return;
    }
    put(*line.labelLeft, "SELECTED", McduWhite);
    put(*line.dataLeft,
        std::to_string(text::roundHalfEven(fmgs.core.ApSpeedTarget)) + "/." +
            hundredths(fmgs.core.ApMachTarget),
        McduGreen);
}

void drawPhasePage(McduScreen& screen, model::Fmgs& fmgs, const PhasePage& page)
{
    const State& s = fmgs.fpln;
    const bool selected = fmgs.cycle.SpdSelected;
    auto& lines = screen.lines;

    put(*screen.TitleLine, std::string(s.EditingSecondary ? page.secondaryTitle : page.title),
        McduWhite);
    put(*screen.TitleLeft, "", McduTurq);
    put(*screen.TitleRight, "", McduGreen);

    put(*lines[0].labelLeft, "ACT MODE       TIME", McduWhite);
    put(*lines[0].labelRight, "DEST  EFOB", McduWhite);
    put(*lines[0].dataLeft, selected ? "SELECTED" : "MANAGED", McduGreen);
    lines[0].dataRight->text.clear();

    put(*lines[1].labelLeft, "CI", McduWhite);
    put(*lines[1].labelRight, "", McduWhite);
    put(*lines[1].dataLeft, std::to_string(editedPlan(s).InitA.CostIndex), McduTurq);
    lines[1].dataRight->text.clear();

    put(*lines[2].labelLeft, "MANAGED", McduWhite);
    put(*lines[2].labelRight, "", McduWhite);
    put(*lines[2].dataLeft, (selected ? "*" : "") + std::string(page.managedSpeed), McduGreen);
    lines[2].dataRight->text.clear();

    if (&page == &Climb && fmgs.cycle.FlightPhase == cycle::phase::Preflight)
        preselectionLine(lines[3], editedPerf(s), selected);
    else
        selectedSpeedLine(lines[3], fmgs);
    lines[3].labelRight->text.clear();
    lines[3].dataRight->text.clear();

    clearLine(lines[4]);

    put(*lines[5].labelLeft, "PREV", McduWhite);
    put(*lines[5].dataLeft, "<PHASE", McduWhite);
    put(*lines[5].labelRight, "NEXT", McduWhite);
    put(*lines[5].dataRight, "PHASE>", McduWhite);
}

} // namespace

void drawPerfClbPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawPhasePage(screen, fmgs, Climb);
}

void drawPerfCrzPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawPhasePage(screen, fmgs, Cruise);
}

void drawPerfDesPage(McduScreen& screen, model::Fmgs& fmgs)
{
    drawPhasePage(screen, fmgs, Descent);
}

} // namespace fpln
