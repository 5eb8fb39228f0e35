// The heading scale, selected heading, track diamond and ILS symbols of the
// redraw, on the steps with batch and frame values set here.

#include "clients/pfd/pfd_heading.h"
#include "tests/clients/pfd/pfd_redraw_fixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace pfd;

namespace {

// Adds short access to the heading pools and the ILS steps. Positions use two opposite directions:
// labels and marks lie on z, where positive is left, and tick nodes on x, where positive is right.
// Both scales use 0.085 units a degree.
class HeadingStep : public pfd::testing::RedrawFixture
{
protected:
    void heading() { drawHeadingScale(o, s.pools, sim, frame); }
    // Both steps of the ILS symbols, as the pass runs them.
    void ils()
    {
        drawIlsDeviations(o, sim, frame.LsOn);
        drawIlsScales(o, sim, frame.LsOn);
    }
    // The ident, the course mark and the yaw bar need both of these values; either one missing
    // hides them.
    void receiveIls()
    {
        sim.IlsNoSignal = false;
        sim.IlsIsLocaliser = true;
    }
    // The pool is one flat row of three sets: set 0 starts at heading 0, set 1 at 360, and set 2
    // goes down from -10. The sets beside the first keep the scale filled across north.
    scene::Text& label(std::size_t set, std::size_t i)
    {
        return *s.pools.HeadingScaleLabels[set * HeadingScaleSetSize + i];
    }
    // The long ticks come first, so 36 is the one of 360. The short ticks start at 108 with
    // heading 5, and those below zero start 72 further on with -5.
    scene::Lines& tick(std::size_t k) { return *s.pools.HeadingScaleTicks[k]; }
};

// Both ends must have the same x, so this also proves that the tick stands upright.
void expectAcross(const scene::Lines& line, float x, const std::string& what)
{
    EXPECT_NEAR(line.nodes[0].x, x, 1e-4) << what;
    EXPECT_NEAR(line.nodes[1].x, x, 1e-4) << what;
}

TEST_F(HeadingStep, HeadingZeroCentresItsLabelAndTicks)
{
    sim.MagneticHeading = 0;
    heading();
    EXPECT_EQ(label(0, 0).text, "0");
    EXPECT_NEAR(label(0, 0).position.z, 0, 1e-5);
    EXPECT_EQ(label(2, 0).text, "35"); // heading -10: left of the centre
    EXPECT_NEAR(label(2, 0).position.z, 0.85, 1e-5);
    EXPECT_EQ(label(0, 1).text, "1");
    EXPECT_NEAR(label(0, 1).position.z, -0.85, 1e-5);
    EXPECT_NEAR(label(1, 0).position.z, -30.6, 1e-4); // heading 360
    expectAcross(tick(0), 0, "long tick of 0");
    expectAcross(tick(108), 0.425f, "short tick of 5");
    expectAcross(tick(108 + 72), -0.425f, "short tick of -5");
    expectAcross(*s.pools.HorizonHeadingTicks[0], 0, "horizon 0");
    expectAcross(*s.pools.HorizonHeadingTicks[1], 0.85f, "horizon 10");
    // Indexes up to 15 go right from the base heading in tens, and from 16 on they go left: 16 is
    // -10 and 31 is -160, at -160 * 0.085 = -13.6.
    expectAcross(*s.pools.HorizonHeadingTicks[16], -0.85f, "horizon -10");
    expectAcross(*s.pools.HorizonHeadingTicks[31], -13.6f, "horizon -160");
}

TEST_F(HeadingStep, HeadingIsWrappedBothWaysAndStored)
{
    sim.MagneticHeading = 364; // true 359, variation -5
    heading();
    // The step writes the wrapped heading back into the batch values, so whatever reads them
    // afterwards gets 4 and not 364.
    EXPECT_DOUBLE_EQ(sim.MagneticHeading, 4);
    EXPECT_NEAR(label(0, 0).position.z, 0.34, 1e-5);
    expectAcross(tick(36), 30.26f, "long tick of 360");
    // The horizon reads the heading as the batch left it: base 300, and the
    // tick of 360 stands where heading 4 puts its tick of 0.
    expectAcross(*s.pools.HorizonHeadingTicks[0], -5.44f, "horizon 300");
    expectAcross(*s.pools.HorizonHeadingTicks[6], -0.34f, "horizon 360");

    sim.MagneticHeading = -5;
    heading();
    // The label of -10 is now 365 degrees left of the heading, far outside the visible part.
    EXPECT_DOUBLE_EQ(sim.MagneticHeading, 355);
    EXPECT_NEAR(label(2, 0).position.z, 0.085 * 365, 1e-4);
}

TEST_F(HeadingStep, SelectedHeadingMarkOrEndText)
{
    struct Case
    {
        double heading, target;
        bool mark;
        std::string left, right; // empty: hidden
        float z;
    };
    // The shorter way round decides the side: from 10 to 200 is 190 right or 170 left, so z is 170
    // * 0.085 = 14.45. 25 degrees off still shows the mark and 30 does not. The mark's position is
    // set even while it is hidden.
    const Case cases[] = {
        {10, 35, true, "", "", -2.125f},
        {10, 40, false, "", "40", -2.55f},
        {10, 200, false, "200", "", 14.45f}, // 190 right is 170 left
        {10, 350, true, "", "", 1.7f},
        {200, 5, false, "", "5", -14.025f}, // written without leading zeros
        {0, 180, false, "", "180", -15.3f}, // exactly behind: right, as the server
    };
    for (const Case& c : cases) {
        const std::string what =
            "heading " + std::to_string(c.heading) + " target " + std::to_string(c.target);
        sim.MagneticHeading = c.heading;
        frame.ApHeadingTarget = c.target;
        heading();
        EXPECT_NEAR(o.selectedHeading->position.z, c.z, 1e-4) << what;
        EXPECT_EQ(o.selectedHeading->visible, c.mark) << what;
        EXPECT_EQ(o.selectedHeadingLeftText->visible, !c.left.empty()) << what;
        EXPECT_EQ(o.selectedHeadingRightText->visible, !c.right.empty()) << what;
        if (!c.left.empty()) {
            EXPECT_EQ(o.selectedHeadingLeftText->text, c.left) << what;
        }
        if (!c.right.empty()) {
            EXPECT_EQ(o.selectedHeadingRightText->text, c.right) << what;
        }
    }
}

TEST_F(HeadingStep, TrackDiamondFromDrift)
{
    struct Case
    {
        double groundSpeed, sideVelocity, drift;
    };
    // The ground speed is in knots and the side velocity in feet per second: 16.878 ft/s is 10
    // knots, a tenth of 100. 200 ft/s is about 118 knots, more than the ground speed, where the
    // arcsine has no value, so the drift is 0.
    const Case cases[] = {
        {0, 30, 0},            // at rest
        {100, 200, 0},         // sideways faster than over the ground
        {100, 16.878, 5.7392}, // asin(0.1)
        {100, -16.878, -5.7392},
    };
    for (const Case& c : cases) {
        sim.GroundSpeed = c.groundSpeed;
        sim.SideVelocity = c.sideVelocity;
        EXPECT_NEAR(drawTrackMark(o, sim), c.drift, 1e-3) << c.sideVelocity;
        EXPECT_NEAR(o.trackMark->position.z, c.drift * 0.085, 1e-4) << c.sideVelocity;
    }
}

TEST_F(HeadingStep, FullLocaliserDeflectionHidesOneHalf)
{
    frame.LsOn = true;
    // The needle gives -127 / 63.5 = -2. Both halves move to the same place, and the one on the
    // side of the deflection hides, leaving half a diamond at the end of the scale.
    sim.LocNeedle = 127;
    drawIlsDeviations(o, sim, frame.LsOn);
    EXPECT_FLOAT_EQ(o.locHalfRight->position.z, -2);
    EXPECT_FLOAT_EQ(o.locHalfLeft->position.z, -2);
    EXPECT_FALSE(o.locHalfRight->visible);
    EXPECT_TRUE(o.locHalfLeft->visible);

    receiveIls();
    ils();
    EXPECT_FALSE(o.locHalfRight->visible);
    EXPECT_TRUE(o.locHalfLeft->visible);

    // With the signal the halves switch at 1.95.
    sim.LocNeedle = -124; // Z 1.953
    ils();
    EXPECT_FALSE(o.locHalfLeft->visible);
    EXPECT_TRUE(o.locHalfRight->visible);
}

TEST_F(HeadingStep, LsOffHidesDeviationsButNotTheIlsIdent)
{
    receiveIls();
    sim.GlideslopeAvailable = true;
    frame.LsOn = false;
    ils();
    // The list names the base type so that pointers to different kinds of node can share one loop.
    for (const scene::Node* n : std::initializer_list<const scene::Node*>{
             o.locHalfLeft, o.locHalfRight, o.gsHalfLow, o.gsHalfHigh, o.locCentre, o.gsCentre,
             o.locDots[0], o.gsDots[3]})
        EXPECT_FALSE(n->visible) << n->name();
    EXPECT_TRUE(o.ilsIdent->visible);
    EXPECT_TRUE(o.ilsCourseMark->visible);

    frame.LsOn = true;
    sim.GsNeedle = 127; // height -2: the lower half hides
    ils();
    for (const scene::Node* n : std::initializer_list<const scene::Node*>{
             o.locHalfLeft, o.locHalfRight, o.gsHalfHigh, o.locCentre, o.gsCentre, o.locDots[3],
             o.gsDots[0]})
        EXPECT_TRUE(n->visible) << n->name();
    EXPECT_FALSE(o.gsHalfLow->visible);

    // The glideslope symbols need this flag as well as LsOn, which stays on here.
    sim.GlideslopeAvailable = false;
    ils();
    EXPECT_FALSE(o.gsHalfHigh->visible);
    EXPECT_FALSE(o.gsCentre->visible);
}

TEST_F(HeadingStep, NoIlsHidesIdentCourseAndYawBar)
{
    receiveIls();
    sim.RadioAltitude = 10;
    ils();
    // The bar must show first, or its being hidden in the loop would prove nothing.
    ASSERT_TRUE(o.yawBar->visible);
    for (const bool noSignal : {true, false}) {
        sim.IlsNoSignal = noSignal;
        // One condition fails at a time: no signal with a localiser tuned, then a signal that is
        // not from a localiser.
        sim.IlsIsLocaliser = !noSignal ? false : true;
        ils();
        EXPECT_FALSE(o.ilsIdent->visible) << noSignal;
        EXPECT_FALSE(o.ilsCourseMark->visible) << noSignal;
        EXPECT_FALSE(o.yawBar->visible) << noSignal;
    }
}

TEST_F(HeadingStep, YawBarUpTo30FeetAtTheLocaliser)
{
    receiveIls();
    sim.LocNeedle = -63.5; // one dot left: Z 1
    // 30 ft itself still counts. The bar keeps following the needle while hidden, so z is 1 in
    // both cases.
    for (const auto& [radioAltitude, shown] : {std::pair{30.0, true}, std::pair{30.5, false}}) {
        sim.RadioAltitude = radioAltitude;
        ils();
        EXPECT_EQ(o.yawBar->visible, shown) << radioAltitude;
        EXPECT_FLOAT_EQ(o.yawBar->position.z, 1);
    }
}

TEST_F(HeadingStep, IlsCourseMarkWrapsAcrossNorth)
{
    receiveIls();
    // 5 - 355 is -350, which wraps to 10 degrees right: -10 * 0.085 = -0.85.
    sim.LocalizerCourse = 5;
    sim.MagneticHeading = 355;
    ils();
    EXPECT_NEAR(o.ilsCourseMark->position.z, -0.85, 1e-5);
}

TEST_F(HeadingStep, DmeTextIsCutToTenths)
{
    // 12.79 shows that the tenths are cut and not rounded. 12.7 is stored slightly below its
    // value, so cutting (12.7 - 12) * 10 = 6.99... would wrongly give 12.6.
    for (const auto& [distance, textShown] :
         {std::pair{1.3, "1.3 NM"}, std::pair{12.7, "12.7 NM"}, std::pair{0.0, "0.0 NM"},
          std::pair{12.79, "12.7 NM"}}) {
        sim.DmeDistance = distance;
        ils();
        EXPECT_EQ(o.ilsDme->text, textShown) << distance;
    }
}

} // namespace
