// Entries a crew makes on the whole server core, followed through the
// input/output pass and the main cycle that come after them.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/mcdu_page_names.h"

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

} // namespace
