/*
 * Presses MCDU keys through the fixture and checks what they leave in the shared state `s`: the
 * page shown, which plan is edited, the scratchpad and the first line of the flight plan list.
 * Tests plant a value that differs from the expected one before the press, so a key that does
 * nothing cannot pass by luck. Where a key must leave things alone, the planted value is the
 * expected one.
 */
#include "mcdu_fixture.h"
#include "server/fpln/pages/page_table.h"
#include "server/fpln/scratchpad.h"

#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;

namespace {

// One page key with the page it must open and the side, active or secondary, it must leave
// selected.
struct PageKeyCase
{
    McduKey key;
    std::string_view page;
    bool editingSecondary;
};

class PageKeys : public McduFixture
{
};

TEST_F(PageKeys, EachPageKeyOpensItsPageAndChoosesThePlanEdited)
{
    const std::vector<PageKeyCase> cases{
        {McduKey::DIRTO, fpln::page::DirTo, false},
        {McduKey::PROG, fpln::page::Prog, false},
        {McduKey::INIT, fpln::page::InitA, false},
        {McduKey::FPLN, fpln::page::Fpln, false},
        {McduKey::RADNAV, fpln::page::RadNav, false},
        {McduKey::SECFPLN, fpln::page::SecIndex, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        s.McduPage = fpln::page::Hold;
        // Start on the opposite side: SECFPLN begins with false and has to set true, the other
        // keys begin with true and have to set false.
        s.EditingSecondary = !c.editingSecondary;
        press({c.key});
        EXPECT_EQ(s.McduPage, c.page);
        EXPECT_EQ(s.EditingSecondary, c.editingSecondary);
        // Equal names are not enough; the name must also be found in the page table.
        EXPECT_NE(fpln::findMcduPage(s.McduPage), nullptr);
    }
}

TEST_F(PageKeys, McduMenuKeepsThePlanEdited)
{
    // Both sides are tried, because a key that forced one of them would still pass with that one.
    for (bool secondary : {false, true}) {
        s.EditingSecondary = secondary;
        press({McduKey::MCDUMENU});
        EXPECT_EQ(s.McduPage, fpln::page::McduMenu);
        EXPECT_EQ(s.EditingSecondary, secondary);
    }
}

TEST_F(PageKeys, PerfOpensThePageOfTheFlightPhaseAndDisarmsTheApproachPhase)
{
    // PREFLIGHT and TAKEOFF share one page. For the last three phases the expected page is the
    // planted Hold, meaning PERF opens nothing, yet it still drops the secondary side and the
    // armed approach phase.
    const std::vector<std::pair<const char*, std::string_view>> cases{
        {"PREFLIGHT", fpln::page::PerfTo},
        {"TAKEOFF", fpln::page::PerfTo},
        {"CLIMB", fpln::page::PerfClb},
        {"CRZ", fpln::page::PerfCrz},
        {"DES", fpln::page::PerfDes},
        {"APPR", fpln::page::PerfAppr},
        {"GOAROUND", fpln::page::Hold},
        {"TOYMODE", fpln::page::Hold},
        {"", fpln::page::Hold},
    };
    for (const auto& [phase, page] : cases) {
        SCOPED_TRACE(phase);
        s.McduPage = fpln::page::Hold;
        s.EditingSecondary = true;
        s.ApprPhaseConfirm = true;
        fmgs.cycle.FlightPhase = phase;
        press({McduKey::PERF});
        EXPECT_EQ(s.McduPage, page);
        EXPECT_FALSE(s.EditingSecondary);
        EXPECT_FALSE(s.ApprPhaseConfirm);
    }
}

TEST_F(PageKeys, KeysWithoutActionAndLineKeysOfAPageWithoutThemChangeNothing)
{
    s.McduPage = fpln::page::Tcas;
    s.EditingSecondary = true;
    s.Scratchpad = "ABC";
    // Shown beforehand so that a key which wrongly took the mark away would be noticed.
    fpln::setOverflyShown(fmgs, true);
    press({McduKey::DATA, McduKey::FUELPRED, McduKey::ATCCOMM, McduKey::AIRPORT, McduKey::BlankTop,
           McduKey::BlankBottom, McduKey::LSK1, McduKey::RSK6, McduKey::UP, McduKey::DOWN});
    EXPECT_EQ(s.McduPage, fpln::page::Tcas);
    EXPECT_TRUE(s.EditingSecondary);
    EXPECT_EQ(s.Scratchpad, "ABC");
    EXPECT_TRUE(fpln::overflyShown(fmgs));
}

struct ArrowCase
{
    std::string_view from;
    McduKey key;
    std::string_view to;
};

TEST_F(PageKeys, ArrowsSwapTheInitPagesOncePerPress)
{
    // A key handled twice in one press would go from InitA to InitB and back, and so fail here.
    // LEFT swaps both pairs, RIGHT only the active one: on SecInitA and SecInitB it leaves the
    // page.
    const std::vector<ArrowCase> cases{
        {fpln::page::InitA, McduKey::LEFT, fpln::page::InitB},
        {fpln::page::InitB, McduKey::LEFT, fpln::page::InitA},
        {fpln::page::SecInitA, McduKey::LEFT, fpln::page::SecInitB},
        {fpln::page::SecInitB, McduKey::LEFT, fpln::page::SecInitA},
        {fpln::page::InitA, McduKey::RIGHT, fpln::page::InitB},
        {fpln::page::InitB, McduKey::RIGHT, fpln::page::InitA},
        {fpln::page::SecInitA, McduKey::RIGHT, fpln::page::SecInitA},
        {fpln::page::SecInitB, McduKey::RIGHT, fpln::page::SecInitB},
        {fpln::page::Fpln, McduKey::LEFT, fpln::page::Fpln},
        {fpln::page::PerfTo, McduKey::RIGHT, fpln::page::PerfTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.key == McduKey::LEFT ? " left" : " right"));
        s.McduPage = c.from;
        press({c.key});
        EXPECT_EQ(s.McduPage, c.to);
    }
}

TEST_F(PageKeys, FplnKeyShowsTheFromElementFirstOnceThePlanHasMoreThanItsAirports)
{
    // From three elements on, the first line is the TO index minus one, so length 6 with TO 3
    // gives 2; shorter plans give -1, as length 2 with TO 1 shows.
    struct Case
    {
        std::size_t length;
        std::int32_t toIndex;
        std::int32_t firstLine;
    };
    // A TO index past the end (a loaded situation) leaves the first line as it was.
    const std::vector<Case> cases{{0, 0, -1}, {2, 1, -1}, {3, 1, 0}, {6, 3, 2}, {6, 9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        s.ActiveFpln.assign(c.length, plan::TFPLN{});
        s.ActiveFplnCursor.toIndex = c.toIndex;
        // No case computes 4, so a 4 after the press means the line was not touched.
        s.ActiveFplnCursor.firstLine = 4;
        press({McduKey::FPLN});
        EXPECT_EQ(s.ActiveFplnCursor.firstLine, c.firstLine);
    }
}

TEST_F(PageKeys, StartValues)
{
    // The entry tests lean on these start values: a refused entry is recognised by the field still
    // holding them, such as -1 for the flaps or 2000 for the thrust reduction altitude.
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    EXPECT_EQ(s.ActiveInitA.Tropo, 36090);
    EXPECT_EQ(s.SecondaryInitA.Tropo, 36090);
    for (const model::McduPerf* perf : {&s.ActivePerf, &s.SecondaryPerf}) {
        EXPECT_EQ(perf->flaps, -1);
        EXPECT_EQ(perf->thrRedFt, 2000);
        EXPECT_EQ(perf->accFt, 2000);
    }
}

} // namespace
