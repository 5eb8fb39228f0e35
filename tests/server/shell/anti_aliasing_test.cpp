/*
 * Checks the texts of the five anti-aliasing levels, and steps a manual clock to see when the
 * selector hands its position to the callback.
 */
#include "platform/timing/manual_clock.h"
#include "server/shell/anti_aliasing.h"

#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

TEST(AntiAliasingSelector, LabelsNameEachLevel)
{
    const char* expected[] = {"No Anti Aliasing", "Anti Aliasing 2x", "Anti Aliasing 2x HQ",
                              "Anti Aliasing 4x", "Anti Aliasing 4x HQ"};
    for (int p = 0; p < 5; ++p)
        EXPECT_STREQ(shell::antiAliasingText(p), expected[p]) << p;
}

TEST(AntiAliasingSelector, ViewersTakeThePositionOneSecondAfterTheFirstMove)
{
    timing::ManualClock clock;
    std::vector<int> applied;
    shell::AntiAliasingSelector aa(clock, [&](int level) { applied.push_back(level); });
    EXPECT_EQ(aa.label(), "No Anti Aliasing");

    aa.setPosition(0); // the same position does nothing
    EXPECT_FALSE(aa.timer().enabled());

    aa.setPosition(1);
    EXPECT_EQ(aa.label(), "Anti Aliasing 2x");
    clock.advance(600ms);
    // The second began with the move to 1, so 600 + 399 = 999 ms applies nothing and 1 ms more
    // applies 2, the position held by then; 1 is never applied.
    aa.setPosition(2); // does not restart the count
    EXPECT_EQ(aa.label(), "Anti Aliasing 2x HQ");
    clock.advance(399ms);
    EXPECT_TRUE(applied.empty());
    clock.advance(1ms);
    EXPECT_EQ(applied, std::vector<int>{2});
    // The timer fires once per change, so more time adds no call.
    clock.advance(5s);
    EXPECT_EQ(applied, std::vector<int>{2});

    aa.setPosition(9); // held within 0..4
    EXPECT_EQ(aa.position(), 4);
}
