// The PFD's simulator connection, redraw timing, power cover and the picture's
// scale by rotation, on the manual clock and the in-memory simulator link.

#include "clients/pfd/pfd_client.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace pfd;
using namespace std::chrono_literals;

// Opening is tried every 500 ms on the simulator timer. The first success stops that timer and
// starts the batch and redraw timers, which is the order the checks follow.
TEST(PfdClient, SimulatorOpenIsRetriedThenBatchAndRedrawRunForGood)
{
    timing::ManualClock clock;
    simlink::MemoryLink sim;
    sim.setOpenFails(true);
    PfdClient client(clock, sim, false);
    int redraws = 0;
    client.setOnRedrawn([&] { ++redraws; });
    // Power for both sides is given before any pass, so the cover seen further down is due to the
    // missing redraw and not to missing power.
    client.readPart("#OVHDelec@-1@1@-1@fin#");

    EXPECT_TRUE(client.baroBlinkTimer().enabled());
    clock.advance(1000ms); // two failed opens
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(client.pfdScene().NOELEC->visible) << "the cover stays until a pass runs";
    EXPECT_TRUE(client.simulatorTimer().enabled());
    EXPECT_FALSE(client.batchTimer().enabled());
    EXPECT_FALSE(client.redrawTimer().enabled());

    sim.setOpenFails(false);
    clock.advance(500ms);
    EXPECT_TRUE(sim.isOpen());
    EXPECT_FALSE(client.simulatorTimer().enabled());
    EXPECT_TRUE(client.batchTimer().enabled());
    EXPECT_TRUE(client.redrawTimer().enabled());
    EXPECT_EQ(redraws, 0);

    // The redraw timer ticks every 50 ms: one pass after the first 50 ms, then 20 more in the next
    // 1000 ms, 21 in all.
    clock.advance(50ms);
    EXPECT_EQ(redraws, 1) << "one repaint per pass";
    EXPECT_FALSE(client.pfdScene().NOELEC->visible);
    clock.advance(1000ms);
    EXPECT_EQ(redraws, 21);
    EXPECT_TRUE(client.redrawTimer().enabled());
}

TEST(PfdClient, CoverFollowsThisSidesPower)
{
    struct Case
    {
        bool firstOfficer;
        const char* record;
        bool covered;
    };
    // The first value of the record decides for the captain and the third for the first officer;
    // -1 is powered and 0 is not. The records have opposite values in those places, so reading the
    // wrong one fails.
    const Case cases[] = {
        {false, "#OVHDelec@-1@1@0@fin#", false},
        {true, "#OVHDelec@-1@1@0@fin#", true},
        {false, "#OVHDelec@0@1@-1@fin#", true},
        {true, "#OVHDelec@0@1@-1@fin#", false},
        {false, "#FCU@1@fin#", true}, // no power record: covered
    };
    for (const Case& c : cases) {
        timing::ManualClock clock;
        simlink::MemoryLink sim;
        PfdClient client(clock, sim, c.firstOfficer);
        client.readPart(c.record);
        // The record alone does not move the cover; a pass has to run first.
        client.redraw();
        EXPECT_EQ(client.pfdScene().NOELEC->visible, c.covered)
            << (c.firstOfficer ? "FO " : "captain ") << c.record;
    }
}

TEST(PfdScene, ScaleFollowsTheSideAcrossThePictureAtAnyTurn)
{
    struct Case
    {
        double rotation;
        std::optional<float> scale;
    };
    // A window of 1522 x 1000: height 1000 upright, width 1522 turned.
    const float byHeight = 5.0f * 1000 / 761, byWidth = 5.0f * 1522 / 761;
    // Turns wrap in both directions, so -90 and 450 count as quarter turns like 90. At 45 no side
    // lies across the picture and there is no scale.
    const Case cases[] = {{0, byHeight},    {90, byWidth},  {180, byHeight},
                          {270, byWidth},   {-90, byWidth}, {360, byHeight},
                          {-180, byHeight}, {450, byWidth}, {45, std::nullopt}};
    for (const Case& c : cases) {
        const auto scale = pfdSceneScale(c.rotation, 1522, 1000);
        // Both must agree on having a value before either is read, so this check ends the test
        // when they differ.
        ASSERT_EQ(scale.has_value(), c.scale.has_value()) << c.rotation;
        if (scale) {
            EXPECT_FLOAT_EQ(*scale, *c.scale) << c.rotation;
        }
    }
}

TEST(PfdScene, FrameAndCameraAtDesignScale)
{
    scene::Scene s;
    const PfdScene pfd = buildPfdScene(s.root());
    EXPECT_EQ(s.find("GLDummyCube1"), pfd.GLDummyCube1);
    EXPECT_EQ(s.find("NOELEC"), pfd.NOELEC);
    // The picture is built with the cover on, so nothing shows before the first pass has judged
    // the power.
    EXPECT_TRUE(pfd.NOELEC->visible);
    EXPECT_FLOAT_EQ(pfd.NOELEC->position.x, 5.5f);
    EXPECT_NEAR(pfdCamera(*pfd.GLDummyCube1, kDesignSceneScale).pixelsPerUnit(), 75.6, 0.01);
}
