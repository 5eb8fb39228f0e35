#include "server/fpln/mcdu_keys.h"

#include "server/fpln/mcdu_pages.h"
#include "server/fpln/scratchpad.h"
#include "server/model/flight_phase_names.h"

#include <array>
#include <string_view>
#include <utility>

namespace fpln {

namespace {

// The PERF page each flight phase opens; other phases keep the page shown.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> PerfPageByPhase{{
    {cycle::phase::Preflight, "PERFTO"},
    {cycle::phase::Takeoff, "PERFTO"},
    {cycle::phase::Climb, "PERFCLB"},
    {cycle::phase::Crz, "PERFCRZ"},
    {cycle::phase::Des, "PERFDES"},
    {cycle::phase::Appr, "PERFAPPR"},
}};

void openPage(fpln::State& s, std::string_view page, bool editingSecondary)
{
    s.McduPage = page;
    s.EditingSecondary = editingSecondary;
}

void perfKey(model::Fmgs& fmgs)
{
    fpln::State& s = fmgs.fpln;
    s.ApprPhaseConfirm = false;
    s.EditingSecondary = false;
    for (const auto& [phase, page] : PerfPageByPhase)
        if (fmgs.cycle.FlightPhase == phase) s.McduPage = page;
}

// Line 1 shows the FROM element (TO - 1) once the plan has more than its two
// airports, else the origin line. A TO index outside the plan (a loaded
// situation) leaves the first line as it is.
void fplnKey(fpln::State& s)
{
    openPage(s, "FPLN", false);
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
    std::string& page = s.McduPage;
    if (page == "INITA")
        page = "INITB";
    else if (page == "INITB")
        page = "INITA";
    else if (page == "SECINITA")
        page = "SECINITB";
    else if (page == "SECINITB")
        page = "SECINITA";
}

// The right arrow does not serve the secondary INIT pages.
void rightArrow(fpln::State& s)
{
    std::string& page = s.McduPage;
    if (page == "INITA")
        page = "INITB";
    else if (page == "INITB")
        page = "INITA";
}

} // namespace

void startMcdu(model::Fmgs& fmgs)
{
    fpln::State& s = fmgs.fpln;
    openPage(s, "INITA", false);
    for (model::TMCDUinitA* initA : {&s.ActiveInitA, &s.SecondaryInitA})
        initA->Tropo = 36090;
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
        openPage(s, "DIRTO", false);
        break;
    case McduKey::PROG:
        openPage(s, "PROG", false);
        break;
    case McduKey::PERF:
        perfKey(fmgs);
        break;
    case McduKey::INIT:
        openPage(s, "INITA", false);
        break;
    case McduKey::FPLN:
        fplnKey(s);
        break;
    case McduKey::RADNAV:
        openPage(s, "RADNAV", false);
        break;
    case McduKey::SECFPLN:
        openPage(s, "SECINDEX", true);
        break;
    case McduKey::MCDUMENU:
        s.McduPage = "MCDUMENU";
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
