// Entries a crew makes on the whole server core, followed through the
// input/output pass and the main cycle that come after them.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/radio_offsets.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::chrono_literals;
using fpln::McduKey;

class CrewEntries : public ::testing::Test
{
protected:
    CrewEntries()
    {
        link.open();
        clock.advance(1000s);
        // The speed envelope's top, so the selected speed is not held to 0.
        link.set<std::int32_t>(model::MaxSpeedOffset, 350 * 128);
    }

    void passes(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(50ms);
            server.ioCycle().pass();
            server.mainCycle().pass();
        }
    }
    void enterOn(std::string_view page, std::string_view text, McduKey key)
    {
        fmgs.fpln.McduPage = page;
        fmgs.fpln.Scratchpad.clear();
        for (char ch : text)
            server.mcdu().keyDown(static_cast<std::uint16_t>(ch));
        server.mcdu().pressKey(key);
    }

    timing::ManualClock clock;
    simlink::MemoryLink link;
    core::ServerCore server{A320_SOURCE_DIR "/data/sample", clock, link};
    model::Fmgs& fmgs = server.fmgs();
    cycle::State& c = fmgs.cycle;
};

// V2 entered while the FCU speed is selected: PERF TO, the FCU window, the
// simulator's speed word and the target agree after the next passes.
TEST_F(CrewEntries, AV2EntryStaysInTheSelectedFcuSpeed)
{
    passes(2);
    // Speed pulled, then the FCU hardware's knob turned to 180 kt.
    server.fcuPanel().pullSpeedKnob();
    link.set<std::uint16_t>(model::FcuSpeedWordOffset, 180);
    passes(2);
    ASSERT_EQ(c.FcuSpeedText, "180");
    ASSERT_FALSE(c.MachMode);

    enterOn(fpln::page::PerfTo, "140", McduKey::LSK3);
    ASSERT_EQ(fmgs.fpln.ActivePerf.v2, 140);
    passes(2);
    EXPECT_EQ(c.FcuSpeedWindow, 140);
    EXPECT_EQ(c.FcuSpeedText, "140");
    EXPECT_EQ(c.SpeedTarget, 140);
    EXPECT_EQ(link.get<std::uint16_t>(model::ApSpeedOffset), 140);
    EXPECT_EQ(link.get<std::uint16_t>(model::FcuSpeedWordOffset), 140);
    EXPECT_EQ(fmgs.fpln.ActivePerf.v2, 140);
}

// Radios tuned on RAD NAV while the simulator misses its exchanges (a busy
// bridge) are kept, in the order entered, until an exchange takes them
// through; a frequency entered again replaces the one still kept.
TEST_F(CrewEntries, RadiosTunedWhileExchangesFailReachTheSimulatorOnceOneGoesThrough)
{
    passes(2);
    const auto before = link.get<std::uint16_t>(model::Nav1BcdOffset);
    link.setExchangesFail(true);
    const auto tune = [&](const char* frequency, McduKey key) {
        fmgs.fpln.McduPage = fpln::page::RadNav;
        fmgs.fpln.Scratchpad = frequency;
        server.mcdu().pressKey(key);
    };
    tune("113.5", McduKey::LSK1);
    tune("109.95", McduKey::LSK1);
    tune("415.5", McduKey::LSK5);
    passes(3);
    EXPECT_EQ(link.get<std::uint16_t>(model::Nav1BcdOffset), before);
    link.clearCalls();
    link.setExchangesFail(false);
    passes(1);
    EXPECT_EQ(link.get<std::uint16_t>(model::Nav1BcdOffset), 0x0995);
    EXPECT_EQ(link.get<std::uint16_t>(model::Adf1BcdOffset), 0x0415);
    EXPECT_EQ(link.get<std::uint16_t>(model::Adf1ExtensionOffset), 0x0005);
    int nav1Writes = 0;
    for (const auto& call : link.calls())
        nav1Writes += call.kind == simlink::MemoryLink::Call::Kind::Write &&
                      call.offset == model::Nav1BcdOffset;
    EXPECT_EQ(nav1Writes, 1) << "the kept frequency goes once, the newer one";
    // Taken through once: later passes write it no more.
    link.clearCalls();
    passes(2);
    for (const auto& call : link.calls())
        EXPECT_FALSE(call.kind == simlink::MemoryLink::Call::Kind::Write &&
                     call.offset == model::Nav1BcdOffset);
}

} // namespace
