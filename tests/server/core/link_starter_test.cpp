// Opening the simulator link: the retry, the words written once it opens, and
// the two cycles it starts.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/link_starter.h"
#include "server/core/start_words.h"
#include "server/model/fcu_offsets.h"
#include "server/model/fmgs.h"
#include "server/model/start_values.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using Kind = simlink::MemoryLink::Call::Kind;

namespace {

// The FCU state once the program has started: the PFD's start values, then
// the FCU window's.
cycle::State startedCycle()
{
    cycle::State c;
    model::setFcuWindowStartValues(c);
    return c;
}

// Attempts are counted, not successes: a failed open is logged as well, so the retry test can
// expect 2 here while isOpen() is still false.
int opens(const simlink::MemoryLink& link)
{
    int n = 0;
    // Each comparison adds 0 or 1, so calls of the other kinds leave the count alone.
    for (const auto& call : link.calls())
        n += call.kind == Kind::Open;
    return n;
}

} // namespace

TEST(StartWords, EncodeTheFcuWindowsAsThePanelShowsThem)
{
    struct Case
    {
        const char* what;
        std::function<void(cycle::State&)> change;
        core::FcuPreselection open;
        core::FcuWindowWords words;
    };
    // The words stand in the order speed, heading, altitude, V/S. 999 is the dashed value for
    // speed and heading and 9999 the one for V/S. Each row changes a fresh start state, so no row
    // depends on the one before it.
    const std::vector<Case> cases{
        {"at start: managed speed, heading 0, 5000 ft, no V/S", {}, {}, {999, 0, 5000, 9999}},
        {"selected speed",
         [](cycle::State& c) {
             c.SpdSelected = true;
             // The halfway value tells dropping the fraction from rounding half up, which would
             // give 251 instead of 250.
             c.FcuSpeedWindow = 250.5L;
         },
         {},
         {250, 0, 5000, 9999}},
        {"selected Mach",
         [](cycle::State& c) {
             c.SpdSelected = true;
             c.MachMode = true;
             // Mach goes into the speed word in hundredths: 0.78 gives 78.
             c.FcuMachWindow = 0.78L;
         },
         {},
         {78, 0, 5000, 9999}},
        {"managed speed while its window is open",
         [](cycle::State& c) { c.FcuSpeedWindow = 180; },
         {true, false, false},
         {180, 0, 5000, 9999}},
        {"managed heading shows dashes",
         [](cycle::State& c) {
             c.HdgSelected = false;
             // A heading of 90 is present, yet the word must be 999: the selected flag decides,
             // not the window's value.
             c.FcuHdgWindow = 90;
         },
         {},
         {999, 999, 5000, 9999}},
        {"track mode shows the track window",
         [](cycle::State& c) {
             c.HdgVsMode = false;
             // The two windows hold different values, so taking the heading window in track mode
             // would show up as 90 instead of 95.
             c.FcuHdgWindow = 90;
             c.FcuTrkWindow = 95;
         },
         {},
         {999, 95, 5000, 9999}},
        {"V/S active, top altitude",
         [](cycle::State& c) {
             c.FmaVerticalActive = "V/S";
             // The V/S word is signed, so a descent keeps its sign. The altitude of 50000 below is
             // above 32767 and fits a 16-bit word only when that is unsigned.
             c.FcuVsWindow = -1500;
             c.FcuAltWindow = 50000;
         },
         {},
         {999, 0, 50000, -1500}},
    };
    for (const Case& k : cases) {
        cycle::State c = startedCycle();
        // The first row has no change function, and calling an empty std::function would throw
        // std::bad_function_call.
        if (k.change) k.change(c);
        EXPECT_EQ(core::encodeFcuWindowWords(c, k.open), k.words) << k.what;
    }
}

TEST(StartWords, EfisNdAndSelectorBytes)
{
    cycle::State c = startedCycle();
    EXPECT_EQ(core::efisFilterByte(c), 2) << "WPT";
    EXPECT_EQ(core::ndModeByte(c), 2) << "NAV";
    EXPECT_EQ(core::ndRangeByte(c), 0) << "10 NM";
    c.EfisFilter = 4;
    c.TerrainOnNd = true;
    c.NdMode = 5;
    c.NdRange = 320;
    // Filter number n is bit n, so filter 4 gives 16, and the terrain flag adds 32.
    EXPECT_EQ(core::efisFilterByte(c), 16 + 32);
    // The byte is one less than NdMode: 5 gives 4, as the start's NAV gives 2.
    EXPECT_EQ(core::ndModeByte(c), 4);
    // The range byte counts doublings of 10 NM: 10, 20, 40, 80, 160, 320, so 320 gives 5.
    EXPECT_EQ(core::ndRangeByte(c), 5);
    c.NdMode = 0;
    c.NdRange = 15;
    // A mode or range without a byte value yields no value at all, so that a caller can tell it
    // from byte 0, which is a valid position.
    EXPECT_EQ(core::ndModeByte(c), std::nullopt);
    EXPECT_EQ(core::ndRangeByte(c), std::nullopt);

    struct Case
    {
        cycle::NavSelectorPosition one, two;
        std::uint8_t before, after;
    };
    using P = cycle::NavSelectorPosition;
    // Bits 1-0 belong to selector 1 and bits 3-2 to selector 2: 11 is VOR, 10 is ADF, 01 is OFF.
    // In the first row 0xFF becomes 0xF5, with the upper four bits kept. In the second row 00
    // already means OFF, so 0xC0 stays as it is rather than becoming 0xC5.
    for (const Case& k : {Case{P::Off, P::Off, 0xFF, 0xF5}, Case{P::Off, P::Off, 0xC0, 0xC0},
                          Case{P::Vor, P::Adf, 0x40, 0x4B}, Case{P::Adf, P::Vor, 0x31, 0x3E}}) {
        // Both flag sets are emptied first, so that exactly one position per selector is set in
        // each row.
        c.NavSelector1 = {};
        c.NavSelector2 = {};
        c.NavSelector1[static_cast<std::size_t>(k.one)] = true;
        c.NavSelector2[static_cast<std::size_t>(k.two)] = true;
        EXPECT_EQ(core::navSelectorByte(k.before, c), k.after) << int(k.before);
    }
    c.NavSelector1 = {};
    c.NavSelector2 = {};
    EXPECT_EQ(core::navSelectorByte(0xA6, c), 0xA6) << "no position yet keeps the bits";
}

TEST(LinkStarter, RetriesEveryHalfSecondThenWritesTheStartWordsAndRunsBothCycles)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    link.set<std::uint8_t>(core::NavSelectorOffset, 0xC3); // TCAS bits, both selectors VOR
    // This seed value differs from the start altitude of 5000, so an early write would be noticed.
    link.set<std::uint16_t>(core::FcuAltitudeWordOffset, 1234);
    link.setOpenFails(true);
    const cycle::State cycle = startedCycle();
    core::LinkStarter starter(clock, link, cycle);
    std::vector<std::string> passes;
    starter.setIoPass([&] {
        // The first pass already finds the start words.
        passes.push_back("io " +
                         std::to_string(link.get<std::uint16_t>(model::FcuAltitudeWordOffset)));
    });
    starter.setMainPass([&] { passes.push_back("main"); });

    EXPECT_TRUE(starter.linkOpenTimer().enabled());
    EXPECT_EQ(starter.linkOpenTimer().interval(), 500);
    // One millisecond short of the interval nothing has been tried: the first attempt also waits
    // for the timer and is not made in the constructor.
    clock.advance(499ms);
    EXPECT_EQ(opens(link), 0);
    clock.advance(1ms);
    clock.advance(500ms);
    EXPECT_EQ(opens(link), 2);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(starter.ioCycleTimer().enabled());
    EXPECT_FALSE(starter.mainCycleTimer().enabled());
    EXPECT_EQ(link.get<std::uint16_t>(core::FcuAltitudeWordOffset), 1234);

    link.setOpenFails(false);
    // The third attempt, 1500 ms after the start, succeeds. Within that one timer call the retry
    // timer stops, the start words are written and both cycle timers start, but their first passes
    // are due only 50 ms later.
    clock.advance(500ms);
    EXPECT_EQ(opens(link), 3);
    EXPECT_TRUE(link.isOpen());
    EXPECT_FALSE(starter.linkOpenTimer().enabled());
    EXPECT_TRUE(starter.ioCycleTimer().enabled());
    EXPECT_TRUE(starter.mainCycleTimer().enabled());
    EXPECT_EQ(starter.ioCycleTimer().interval(), 50);
    EXPECT_EQ(starter.mainCycleTimer().interval(), 50);
    EXPECT_TRUE(passes.empty());

    EXPECT_EQ(link.get<std::uint16_t>(model::FcuSpeedWordOffset), 999);
    EXPECT_EQ(link.get<std::int16_t>(model::FcuHeadingWordOffset), 0);
    EXPECT_EQ(link.get<std::uint16_t>(model::FcuAltitudeWordOffset), 5000);
    EXPECT_EQ(link.get<std::int16_t>(model::FcuVsWordOffset), 9999);
    EXPECT_EQ(link.get<std::uint8_t>(model::EfisFilterOffset), 2);
    EXPECT_EQ(link.get<std::uint8_t>(model::NdModeOffset), 2);
    EXPECT_EQ(link.get<std::uint8_t>(model::NdRangeOffset), 0);
    // 0xC3 ends in 0011. Selector 1's bits go from 11 to 01, while selector 2's 00 already reads
    // as OFF and stays, so only one bit changes.
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0xC1)
        << "selectors OFF, TCAS bits kept";
    for (const auto& call : link.calls()) {
        if (call.kind == Kind::Write) {
            EXPECT_TRUE(call.offset != model::FcuLampsOffset && call.offset != model::McduKeyOffset)
                << call.offset;
        }
    }

    // Two periods of 50 ms give two rounds. Both timers fall due at the same instant, and the
    // input/output pass must come first in each round.
    clock.advance(100ms);
    EXPECT_EQ(passes, (std::vector<std::string>{"io 5000", "main", "io 5000", "main"}));
    clock.advance(2000ms);
    EXPECT_EQ(opens(link), 3) << "the link opens once";
}

TEST(LinkStarter, AFailedSelectorReadLeavesTheTcasBitsAlone)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    link.set<std::uint8_t>(core::NavSelectorOffset, 0xC3);
    // Without the byte's present value the TCAS bits to keep are unknown, so the selector byte
    // must not be written at all. The failure stays local: the other start words are still written
    // and the cycles still start.
    link.failQueueAt(core::NavSelectorOffset);
    const cycle::State cycle = startedCycle();
    core::LinkStarter starter(clock, link, cycle);
    clock.advance(500ms);
    EXPECT_TRUE(starter.mainCycleTimer().enabled());
    EXPECT_EQ(link.get<std::uint8_t>(core::NavSelectorOffset), 0xC3);
    EXPECT_EQ(link.get<std::uint16_t>(core::FcuAltitudeWordOffset), 5000);
    EXPECT_EQ(link.get<std::uint8_t>(core::NdModeOffset), 2);
}
