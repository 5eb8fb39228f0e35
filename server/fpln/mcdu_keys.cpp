#include "server/fpln/mcdu_keys.h"

#include "server/fpln/pages/page_handlers.h"
#include "server/fpln/pages/page_table.h"
#include "server/fpln/scratchpad.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_page_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace fpln {

namespace {

// The PERF page each flight phase opens; other phases keep the page shown.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> PerfPageByPhase{{
    {cycle::phase::Preflight, page::PerfTo},
    {cycle::phase::Takeoff, page::PerfTo},
    {cycle::phase::Climb, page::PerfClb},
    {cycle::phase::Crz, page::PerfCrz},
    {cycle::phase::Des, page::PerfDes},
    {cycle::phase::Appr, page::PerfAppr},
}};

void openPage(fpln::State& s, std::string_view name, bool editingSecondary)
{
    s.McduPage = name;
    s.EditingSecondary = editingSecondary;
}

void perfKey(model::Fmgs& fmgs)
{
    fpln::State& s = fmgs.fpln;
    s.ApprPhaseConfirm = false;
    s.EditingSecondary = false;
    for (const auto& [phase, perfPage] : PerfPageByPhase)
        if (fmgs.cycle.FlightPhase == phase) s.McduPage = perfPage;
}

// Line 1 shows the FROM element (TO - 1) once the plan has more than its two
// airports, else the origin line. A TO index outside the plan (a loaded
// situation) leaves the first line as it is.
void fplnKey(fpln::State& s)
{
    openPage(s, page::Fpln, false);
    FplnCursor& cursor = s.ActiveFplnCursor;
    const auto length = static_cast<std::int64_t>(s.ActiveFpln.size());
    if (length <= 2)
        cursor.firstLine = -1;
    else if (cursor.toIndex >= 0 && cursor.toIndex < length)
        cursor.firstLine = cursor.toIndex - 1;
}

// INIT A and INIT B swap, and so do their secondary pages.
void leftArrow(fpln::State& s)
{
    std::string& shown = s.McduPage;
    if (shown == page::InitA)
        shown = page::InitB;
    else if (shown == page::InitB)
        shown = page::InitA;
    else if (shown == page::SecInitA)
        shown = page::SecInitB;
    else if (shown == page::SecInitB)
        shown = page::SecInitA;
}

// The right arrow does not serve the secondary INIT pages.
void rightArrow(fpln::State& s)
{
    std::string& shown = s.McduPage;
    if (shown == page::InitA)
        shown = page::InitB;
    else if (shown == page::InitB)
        shown = page::InitA;
}

} // namespace

void startMcdu(model::Fmgs& fmgs)
{
    fpln::State& s = fmgs.fpln;
    openPage(s, page::InitA, false);
    for (model::TMCDUinitA* initA : {&s.ActiveInitA, &s.SecondaryInitA})
        initA->Tropo = model::DefaultTropo;
    for (model::McduPerf* perf : {&s.ActivePerf, &s.SecondaryPerf}) {
        perf->flaps = -1;
        perf->thrRedFt = 2000;
        perf->accFt = 2000;
    }
    s.McduMessagePending = false;
    s.McduMessage.clear();
    s.PilotWaypoints.clear();
    s.ApprPhaseConfirm = false;
}

void pressMcduKey(McduContext& ctx, McduKey key)
{
    model::Fmgs& fmgs = ctx.fmgs;
    fpln::State& s = fmgs.fpln;
    switch (key) {
    case McduKey::DATA:
    case McduKey::FUELPRED:
    case McduKey::ATCCOMM:
    case McduKey::AIRPORT:
    case McduKey::BlankTop:
    case McduKey::BlankBottom:
        return;
    case McduKey::DIRTO:
        openDirTo(fmgs);
        break;
    case McduKey::PROG:
        openPage(s, page::Prog, false);
        break;
    case McduKey::PERF:
        perfKey(fmgs);
        break;
    case McduKey::INIT:
        openPage(s, page::InitA, false);
        break;
    case McduKey::FPLN:
        fplnKey(s);
        break;
    case McduKey::RADNAV:
        openPage(s, page::RadNav, false);
        break;
    case McduKey::SECFPLN:
        openPage(s, page::SecIndex, true);
        break;
    case McduKey::MCDUMENU:
        s.McduPage = page::McduMenu;
        break;
    case McduKey::LEFT:
        leftArrow(s);
        break;
    case McduKey::RIGHT:
        rightArrow(s);
        break;
    case McduKey::DELTA:
        s.Scratchpad.clear();
        setOverflyShown(fmgs, true);
        break;
    default:
        dispatchMcduPageKey(ctx, key);
        break; // line keys, UP, DOWN
    }
    showScratchpad(fmgs);
}

} // namespace fpln
