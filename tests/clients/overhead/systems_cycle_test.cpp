// The cycle sends the whole state every 55 ms from start-up, link or not.

#include "clients/overhead/overhead_frame.h"
#include "clients/overhead/systems_cycle.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace overhead;
using namespace std::chrono_literals;

TEST(SystemsCycle, SendsTheStateOnEveryTick)
{
    timing::ManualClock clock;
    OverheadState state = overheadStartState(clock.tickCount());
    std::vector<std::string> sent;
    SystemsCycle cycle(clock, state, [&](std::string_view text) {
        sent.emplace_back(text);
        return false; // a link that is down changes nothing
    });

    clock.advance(54ms);
    EXPECT_TRUE(sent.empty());
    clock.advance(1ms);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BuildOverheadFrame(overheadStartState(0)));

    state.AcEssPowered = true;
    state.AcEssSource = 1;
    clock.advance(55ms * 9);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_TRUE(sent.back().ends_with("#OVHDelec@-1@1@0@fin#")) << sent.back();
}
