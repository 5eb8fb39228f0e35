// The speed scale's redraw steps on the display's own picture: the scale's
// window, the trend, the target or managed range, the smoothed bands and the
// flap marks.

#include "clients/pfd/pfd_scene.h"
#include "clients/pfd/pfd_speed_tape.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pfd;

namespace {

// Builds the real picture once per test and keeps its frame, simulator values and band state
// between draws. Later steps in a test therefore start from what earlier ones left, and their
// order counts.
class SpeedTape : public ::testing::Test
{
protected:
    SpeedTape() : pfd(buildPfdScene(sc.root())), o(pfd.objects)
    {
        // The limits run from the lowest flap setting to the highest, so configuration 3 takes the
        // third entry, 200.
        frame.FlapSpeedLimits = {230, 215, 200, 185, 177};
        frame.Vle = 280;
        sim.BarberPoleSpeed = 350;
        // With the gear up Vle plays no part, so a test that wants its 280 kt limit has to lower
        // the gear first.
        sim.GearUp = true;
    }

    void scale() { drawSpeedScale(o, pfd.pools, frame, sim); }

    // Returns the labels in pool order, so the comparisons also check that speeds rise along the
    // pool. A visible label whose text is not a number makes std::stoi throw and fails the test.
    std::vector<int> visibleLabels() const
    {
        std::vector<int> shown;
        for (const scene::Text* t : pfd.pools.SpeedScaleLabels)
            if (t->visible) shown.push_back(std::stoi(t->text));
        return shown;
    }

    // The scene comes before the picture built in it, and the picture before the reference to its
    // objects. Another order would use a member before it is constructed.
    scene::Scene sc;
    PfdScene pfd;
    PfdHandles& o;
    PfdFrameValues frame;
    PfdSimValues sim;
    SpeedBandState bands;
};

TEST_F(SpeedTape, ScaleStandsStillBelowFortyKnotsAndShowsSixtyKnotsEitherSide)
{
    sim.Ias = 30;
    scale();
    EXPECT_EQ(visibleLabels(), (std::vector<int>{40, 60, 80, 100, 120}));
    // Label 0 is the 40 kt one and has a fixed offset of -0.07, so this height puts 40 kt right at
    // the index although the speed is 30.
    EXPECT_FLOAT_EQ(pfd.pools.SpeedScaleLabels[0]->position.y, -0.07f) << "as at 40 kt";
    EXPECT_FLOAT_EQ(pfd.pools.SpeedScaleTicks[0]->position.y, 0.02f);
    EXPECT_FLOAT_EQ(pfd.pools.SpeedScaleTicks[21]->position.y, 0.37f);

    sim.Ias = 250;
    scale();
    EXPECT_EQ(visibleLabels(), (std::vector<int>{200, 220, 240, 260, 280, 300}));
    // Labels are 20 kt apart from 40, so number 11 is 40 + 11 x 20 = 260. One knot is 0.035 units,
    // which puts it 10 x 0.035 = 0.35 above the index before the offset.
    EXPECT_NEAR(pfd.pools.SpeedScaleLabels[11]->position.y, 0.35f - 0.07f, 1e-5) << "260 kt";
    EXPECT_FALSE(pfd.pools.SpeedScaleTicks[21 + 7]->visible) << "180 kt";
}

TEST_F(SpeedTape, TrendShowsFromTwoKnotsInTenSecondsAndIsHeldAtTheEnds)
{
    struct Case
    {
        double trend;
        bool line, accel, decel;
        float end, arrow;
    };
    // The line ends at the speed ten seconds ahead: 0.2 x 10 = 2 kt, or 0.07 units. A trend of 6
    // would reach 2.1 and is held at 1.5. The arrow stands 0.05 nearer the index than the line's
    // end.
    const Case cases[] = {
        {0.15, false, false, false, 0, 0},      {0.2, true, true, false, 0.07f, 0.02f},
        {6, true, true, false, 1.5f, 1.45f},    {-0.2, true, false, true, -0.07f, -0.02f},
        {-6, true, false, true, -1.5f, -1.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trend);
        // The end is put back to 0 before each case. The hidden case expects it to stay there, so
        // a trend that is too small must not move the line either.
        o.speedTrend->nodes.edit([](auto& p) { p[1].y = 0; });
        sim.SpeedTrend = c.trend;
        scale();
        EXPECT_EQ(o.speedTrend->visible, c.line);
        EXPECT_EQ(o.accelArrow->visible, c.accel);
        EXPECT_EQ(o.decelArrow->visible, c.decel);
        EXPECT_NEAR(o.speedTrend->nodes[1].y, c.end, 1e-6);
        if (c.accel) {
            EXPECT_NEAR(o.accelArrow->position.y, c.arrow, 1e-6);
        }
        if (c.decel) {
            EXPECT_NEAR(o.decelArrow->position.y, c.arrow, 1e-6);
        }
    }
}

TEST_F(SpeedTape, TargetShowsAsTriangleOrTextAtOneEndAndTheManagedRangeReplacesIt)
{
    // The target is 100 kt above the speed, too far for the triangle, so its number appears at the
    // high end. The next step does the same 100 kt below.
    sim.Ias = 200;
    frame.SpdSelected = true;
    frame.ApSpeedTarget = 300;
    scale();
    EXPECT_FALSE(o.selectedSpeed->visible);
    EXPECT_TRUE(o.selectedSpeedHighText->visible);
    EXPECT_EQ(o.selectedSpeedHighText->text, "300");
    EXPECT_FALSE(o.selectedSpeedLowText->visible);

    frame.ApSpeedTarget = 100;
    scale();
    EXPECT_TRUE(o.selectedSpeedLowText->visible);
    EXPECT_EQ(o.selectedSpeedLowText->text, "100");
    EXPECT_FALSE(o.selectedSpeedHighText->visible);

    frame.ApSpeedTarget = 210;
    frame.SpdSelected = false;
    scale();
    EXPECT_TRUE(o.selectedSpeed->visible);
    EXPECT_FLOAT_EQ(o.selectedSpeed->position.y, 0.35f);
    EXPECT_EQ(o.selectedSpeed->material.emission->g, 0) << "magenta when managed";
    EXPECT_FALSE(o.selectedSpeedLowText->visible || o.selectedSpeedHighText->visible);

    // Shown by hand, because the step before hid it. Only then can the last check of this block
    // tell that drawing the managed range leaves the texts alone.
    o.selectedSpeedLowText->visible = true;
    // The managed range needs these flags and modes together, with a managed speed. Arming LOC
    // further down is enough to bring the single target back.
    frame.ThrLeverCl = frame.IdlePath = true;
    frame.FmaVerticalActive = "DES";
    frame.FmaLateralActive = "NAV";
    frame.ApSpeedTarget = 250;
    sim.Ias = 260;
    sim.BarberPoleSpeed = 265;
    scale();
    EXPECT_FALSE(o.selectedSpeed->visible);
    EXPECT_TRUE(o.managedSpeedHigh->visible && o.managedSpeedLow->visible);
    EXPECT_NEAR(o.managedSpeedHigh->position.y, 5 * 0.035f, 1e-5) << "the barber pole, 265";
    // The lower end is 230 kt, 20 below the target of 250 and so 30 below the speed of 260.
    EXPECT_NEAR(o.managedSpeedLow->position.y, -30 * 0.035f, 1e-5);
    EXPECT_TRUE(o.selectedSpeedLowText->visible) << "texts keep their state";

    frame.LocArmed = true;
    scale();
    EXPECT_FALSE(o.managedSpeedHigh->visible);
    EXPECT_TRUE(o.selectedSpeed->visible);
}

TEST_F(SpeedTape, MachAndTakeoffSpeeds)
{
    sim.Ias = 140;
    sim.Mach = 0.785;
    frame.V1Speed = 135;
    frame.VrSpeed = 200;
    scale();
    EXPECT_EQ(o.machText->text, ".785");
    EXPECT_TRUE(o.machText->visible);
    // V1 is 5 kt below the speed, so it stands at -5 x 0.035 = -0.175. VR is 60 kt above and
    // stands at 2.1, past the 1.6 at which V1 is held below.
    EXPECT_NEAR(o.v1Mark->position.y, -0.175f, 1e-5);
    EXPECT_NEAR(o.vrMark->position.y, 2.1f, 1e-5);
    frame.V1Speed = 300;
    scale();
    EXPECT_FLOAT_EQ(o.v1Mark->position.y, 1.6f) << "held on the tape";

    // Visibility is set by its own call and follows the flight phase alone, so the scale is not
    // redrawn here. An empty phase hides the marks too.
    for (const auto& [phase, shown] :
         {std::pair{"PREFLIGHT", true}, {"TAKEOFF", true}, {"CLB", false}, {"", false}}) {
        frame.FlightPhase = phase;
        showTakeoffSpeeds(o, frame);
        EXPECT_EQ(o.v1Mark->visible, shown) << phase;
        EXPECT_EQ(o.vrMark->visible, shown) << phase;
    }
}

TEST_F(SpeedTape, MaxSpeedBandDropsAtOnceAndClimbsBackHalfAKnotAPass)
{
    // Three limits compete with the gear down and flaps at 3: 350, 280 and 200. The lowest one
    // wins, and the band starts 20 kt above the speed.
    sim.Ias = 180;
    sim.GearUp = false;
    sim.FlapConfig = 3;
    drawMaxSpeedBand(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedMaxSpeed, 200) << "the flap limit, under Vle and VMO";
    EXPECT_NEAR(o.maxSpeedBand->nodes[0].y, 20 * 0.035f, 1e-5);
    EXPECT_NEAR(o.maxSpeedBand->nodes[1].y, 20 * 0.035f + 3.5f, 1e-5);

    sim.FlapConfig = 0;
    drawMaxSpeedBand(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedMaxSpeed, 200.5) << "toward Vle 280";
    drawMaxSpeedBand(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedMaxSpeed, 201);
    // A full step from here would give 280.3, so this checks that the climb stops at the limit and
    // does not overshoot it.
    bands.SmoothedMaxSpeed = 279.8;
    drawMaxSpeedBand(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedMaxSpeed, 280);

    sim.Ias = 350; // far over the limit: the band's lower end stays 1.75 down
    // The limit is 70 kt below the speed, which would put the lower end at -2.45 without the hold.
    drawMaxSpeedBand(o, frame, sim, bands);
    EXPECT_FLOAT_EQ(o.maxSpeedBand->nodes[0].y, -1.75f);
}

TEST_F(SpeedTape, LowSpeedBandsFollowTheirTargetAndHideOnTheGround)
{
    // With flaps at 0 the target is the clean stall speed of 140, and with flaps out it is 110.
    // The smoothed value goes up to a higher target at once but comes down by 0.5 kt a pass, also
    // on the ground.
    sim.Ias = 150;
    sim.StallSpeedClean = 140;
    sim.StallSpeed = 110;
    sim.OnGround = true;
    drawSpeedLimitBands(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedLowSpeed, 140);
    EXPECT_FALSE(o.stallBand->visible || o.alphaProtBand->visible || o.vlsBand->visible);

    sim.FlapConfig = 3;
    drawSpeedLimitBands(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedLowSpeed, 139.5) << "falls while hidden";
    EXPECT_FALSE(o.stallBand->visible);

    sim.OnGround = false;
    drawSpeedLimitBands(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedLowSpeed, 139);
    EXPECT_TRUE(o.stallBand->visible && o.alphaProtBand->visible && o.vlsBand->visible);
    EXPECT_NEAR(o.stallBand->nodes[0].y, -11 * 0.035f, 1e-5);
    EXPECT_NEAR(o.stallBand->nodes[1].y, -11 * 0.035f - 3.5f, 1e-5);
    // The bands scale the smoothed speed, not the raw 110: 1.18 x 139 = 164.02 and 1.23 x 139 =
    // 170.97, which puts both above the current 150.
    EXPECT_NEAR(o.alphaProtBand->nodes[0].y, (139 * 1.18 - 150) * 0.035, 1e-5);
    EXPECT_NEAR(o.vlsBand->nodes[0].y, (139 * 1.23 - 150) * 0.035, 1e-5);

    sim.FlapConfig = 0;
    sim.StallSpeedClean = 170;
    drawSpeedLimitBands(o, frame, sim, bands);
    EXPECT_DOUBLE_EQ(bands.SmoothedLowSpeed, 170) << "rises at once";
    // 1.23 x 170 = 209.1 kt is 59.1 above the speed, or about 2.07 units, so the hold at 1.75
    // takes effect.
    EXPECT_FLOAT_EQ(o.vlsBand->nodes[0].y, 1.75f) << "held: the band never stands above the index";
}

TEST_F(SpeedTape, GreenDotFlapMarksAndNextFlapLimit)
{
    sim.Ias = 200;
    sim.StallSpeedClean = 160;
    sim.GreenDotSpeed = 210;
    sim.FlapLever = 3;
    drawSpeedLimitBands(o, frame, sim, bands);
    EXPECT_TRUE(o.greenDot->visible);
    EXPECT_NEAR(o.greenDot->position.y, 0.35f, 1e-5);
    EXPECT_TRUE(o.flapsMark->visible);
    EXPECT_NEAR(o.flapsMark->position.y, -8 * 0.035f, 1e-5) << "1.2 x 160 = 192";
    EXPECT_FALSE(o.slatsMark->visible);

    struct Case
    {
        int lever;
        double ias, altitude;
        bool shown;
        double limit;
    };
    // With the lever at 0 the limit depends on the speed: 215 at 220 kt, but 230 at 200 kt. At 5
    // there is no further setting to show, and at 15000 ft the mark is hidden whatever the lever
    // says.
    const Case cases[] = {
        {0, 220, 5000, true, 215}, {0, 200, 5000, true, 230}, {1, 200, 5000, true, 200},
        {2, 200, 5000, true, 200}, {4, 200, 5000, true, 177}, {5, 200, 5000, false, 0},
        {2, 200, 15000, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lever);
        sim.FlapLever = c.lever;
        sim.Ias = c.ias;
        sim.Altitude = c.altitude;
        drawSpeedLimitBands(o, frame, sim, bands);
        EXPECT_EQ(o.nextFlapLimit->visible, c.shown);
        // The position is checked only while the mark shows, since a hidden mark has no limit to
        // compare with.
        if (c.shown) {
            EXPECT_NEAR(o.nextFlapLimit->position.y, (c.limit - c.ias) * 0.035, 1e-5);
        }
    }
}

} // namespace
