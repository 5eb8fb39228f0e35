// The attitude flags, ground-control cross, attitude sphere, flight director
// bars and flight path symbols of the redraw, with batch and frame values set
// here.

#include "clients/pfd/pfd_attitude_step.h"
#include "clients/pfd/pfd_heading.h"
#include "tests/clients/pfd/pfd_redraw_fixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace pfd;

namespace {

using AttitudeStep = pfd::testing::RedrawFixture;

// The texts are collected in a set, so neither the order of the children nor a repeated text
// matters, just which texts show. Children that are not texts give a null pointer and are passed
// over.
TEST_F(AttitudeStep, FlagsShowTogetherUntilTheIrsIsAligned)
{
    drawAttitude(o, sim, frame);
    // "V/S" is written down the tape, one character a text.
    std::set<std::string> flags;
    for (std::size_t i = 0; i < o.irsFlags->childCount(); ++i) {
        const auto* t = o.irsFlags->child(i).as<scene::Text>();
        if (t != nullptr && t->shown()) flags.insert(t->text);
    }
    EXPECT_EQ(flags, (std::set<std::string>{"ATT", "SPD", "ALT", "V", "/", "S", "HDG"}));
    frame.IrsAligned = true;
    drawAttitude(o, sim, frame);
    EXPECT_FALSE(o.irsFlags->shown());
}

TEST_F(AttitudeStep, GroundControlCrossOnTheGroundWithAnEngineRunning)
{
    struct Case
    {
        bool onGround;
        double n1Left, n1Right;
        bool shown;
    };
    // One engine above 10 is enough, and 10 itself is not: both at 10 stay hidden, 10.5 on either
    // side shows. In the air even 80 on both does not show it.
    for (const Case& c : {Case{true, 10, 10, false}, Case{true, 10.5, 0, true},
                          Case{true, 0, 10.5, true}, Case{false, 80, 80, false}}) {
        sim.OnGround = c.onGround;
        sim.Engine1N1 = c.n1Left;
        sim.Engine2N1 = c.n1Right;
        drawAttitude(o, sim, frame);
        EXPECT_EQ(o.groundControl->visible, c.shown) << c.n1Left << " " << c.n1Right;
    }
    // The last case left the aircraft in the air, so this also proves that the cross follows the
    // axes while its group is hidden. Full travel is 2 units across and 1.5 up or down, and a
    // positive aileron axis moves it towards -Z.
    sim.AileronAxis = 16383;
    sim.ElevatorAxis = -16383;
    drawAttitude(o, sim, frame);
    EXPECT_FLOAT_EQ(o.groundControlCross->position.z, -2);
    EXPECT_FLOAT_EQ(o.groundControlCross->position.y, -1.5);
}

TEST_F(AttitudeStep, BankTurnsSphereAndRollPointerPitchMovesTheSky)
{
    // The sky moves a tenth of a unit per degree, so a pitch of -25 gives -2.5. The bank is a turn
    // about the X axis, which is why it is read back with pitchAngle().
    sim.AttitudeBank = 30;
    sim.AttitudePitch = -25;
    sim.SlipBall = 127;
    drawAttitude(o, sim, frame);
    EXPECT_FLOAT_EQ(o.attitude->pitchAngle(), 30);
    EXPECT_FLOAT_EQ(o.rollPointer->pitchAngle(), 30);
    EXPECT_FLOAT_EQ(o.sky->position.y, -2.5);
    EXPECT_FLOAT_EQ(o.slipIndex->position.z, -0.5);
    // Seen from the camera on +X (screen right is -Z) the sphere's up leans
    // right: a positive bank turns the horizon clockwise.
    EXPECT_LT(o.attitude->up().z, -0.4);
}

TEST_F(AttitudeStep, DirectorBarsHeightIsLimited)
{
    frame.FdOn = true;
    frame.HdgVsMode = true;
    struct Case
    {
        double fdPitch, skyPitch, height;
    };
    // The height is (attitude pitch - director pitch) / 10, held within 0.8 either way. -2 and -5
    // give 0.3, while a director pitch of -20 would give 2 and stops at 0.8.
    for (const Case& c : {Case{-20, 0, 0.8}, Case{20, 0, -0.8}, Case{-5, -2, 0.3}}) {
        sim.FdPitch = c.fdPitch;
        sim.AttitudePitch = c.skyPitch;
        drawAttitude(o, sim, frame);
        drawFlightDirectorBars(o, sim, frame, false);
        EXPECT_NEAR(o.fdHorizontal->position.y, c.height, 1e-6) << c.fdPitch;
    }
    sim.FdBank = 27;
    drawFlightDirectorBars(o, sim, frame, false);
    EXPECT_NEAR(o.fdVertical->position.z, 0.1, 1e-6);
    EXPECT_TRUE(o.fdVertical->visible);
    EXPECT_TRUE(o.fdHorizontal->visible);
}

TEST_F(AttitudeStep, TrackFpaShowsFlightPathSymbolsInsteadOfBars)
{
    frame.FdOn = true;
    frame.HdgVsMode = false;
    sim.GroundSpeed = 100;
    sim.SideVelocity = 16.878; // drift 5.74
    sim.AttitudePitch = -3;
    sim.AngleOfAttack = 1;
    sim.AttitudeBank = 10;
    sim.FdPitch = 2;
    sim.FdBank = -15;
    drawAttitude(o, sim, frame);
    drawFlightDirectorBars(o, sim, frame, false);
    // The flight path symbols stand at the track mark's offset, so the mark is drawn before them,
    // and the expected x is taken from it below.
    drawTrackMark(o, sim);
    drawFlightPath(o, sim, frame);
    EXPECT_FALSE(o.fdVertical->visible);
    EXPECT_FALSE(o.fdHorizontal->visible);
    EXPECT_TRUE(o.flightPathVector->visible);
    EXPECT_TRUE(o.flightPathDirector->visible);
    // The mark moves along z and the symbols along x with the opposite sign: a drift of 5.74 gives
    // 5.74 * 0.085 = 0.488, and 0.488 * 0.85 = 0.415.
    const float x = -o.trackMark->position.z * 0.85f;
    EXPECT_NEAR(x, -0.4146, 1e-3);
    EXPECT_FLOAT_EQ(o.flightPathVector->position.x, x);
    EXPECT_FLOAT_EQ(o.flightPathVector->position.y, 0.2f);
    EXPECT_FLOAT_EQ(o.flightPathVector->rollAngle(), 10);
    EXPECT_FLOAT_EQ(o.flightPathDirector->position.x, x);
    EXPECT_FLOAT_EQ(o.flightPathDirector->position.y, -0.1f); // -(2 - 1) / 10, as the server
    EXPECT_FLOAT_EQ(o.flightPathDirector->rollAngle(), -15);

    frame.HdgVsMode = true;
    drawFlightPath(o, sim, frame);
    EXPECT_FALSE(o.flightPathVector->visible);
    EXPECT_FALSE(o.flightPathDirector->visible);
}

TEST_F(AttitudeStep, FirstOfficerBarsFollowTheirOwnSwitch)
{
    struct Case
    {
        bool fdOn, foFdOn, hdgVs;
        bool bars, director;
    };
    // With the last argument true the bars follow FoFdOn and ignore FdOn. The flight path step
    // takes no side, so the director still follows FdOn, as the first case shows. HdgVsMode then
    // chooses which of the two may appear.
    for (const Case& c :
         {Case{true, false, false, false, true}, Case{true, false, true, false, false},
          Case{false, true, true, true, false}, Case{false, true, false, false, false}}) {
        frame.FdOn = c.fdOn;
        sim.FoFdOn = c.foFdOn;
        frame.HdgVsMode = c.hdgVs;
        drawFlightDirectorBars(o, sim, frame, true);
        drawFlightPath(o, sim, frame);
        EXPECT_EQ(o.fdHorizontal->visible, c.bars) << c.fdOn << c.foFdOn << c.hdgVs;
        EXPECT_EQ(o.fdVertical->visible, c.bars) << c.fdOn << c.foFdOn << c.hdgVs;
        EXPECT_EQ(o.flightPathDirector->visible, c.director) << c.fdOn << c.foFdOn << c.hdgVs;
    }
    // Not enabled: the bars keep their places.
    frame.FdOn = true;
    sim.FoFdOn = false;
    // An enabled bar would move to 0.1 at this bank, as in the height test above, so 0 shows that
    // the step left it alone.
    sim.FdBank = 27;
    drawFlightDirectorBars(o, sim, frame, true);
    EXPECT_FLOAT_EQ(o.fdVertical->position.z, 0);
}

} // namespace
