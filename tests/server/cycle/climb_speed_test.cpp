// The speed set in the pass in which the take-off ends: a managed speed takes
// the active constraint, a selected one the preselected climb speed.

#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "tests/server/cycle/mode_logic_fixture.h"

namespace cycletest {
namespace {

// One row: the inputs, then the three speeds after the pass and the values written to two
// simulator offsets, in order. Zero means no constraint or no preselected speed; an empty list
// means no write.
struct TakeoffEndCase
{
    const char* name;
    bool spdSelected;
    std::int32_t constraintKt;
    std::int32_t preselKt;
    long double apSpeedKt;
    long double fcuSpeedKt;
    long double speedTargetKt;
    std::vector<std::uint32_t> apSpeedWrites;
    std::vector<std::uint32_t> fcuWordWrites;
};

TEST_F(ModeLogicTest, TakeoffEndSetsTheClimbSpeed)
{
    // Before the pass: autopilot 150, window 160, guidance target 170 kt.
    // clang-format off
    const TakeoffEndCase cases[] = {
        {"managed with a constraint, then the managed climb", false, 220, 0,
         220, 220, 220, {220, 220}, {}},
        {"managed without a constraint: the managed climb alone", false, 0, 0,
         250, 250, 250, {250}, {}},
        {"selected: the preselected speed, clamped for the autopilot", true, 0, 280,
         260, 280, 280, {260}, {260}},
        {"selected without a preselected speed keeps the targets", true, 0, 0,
         150, 160, 170, {}, {}},
    };
    // clang-format on
    for (const auto& k : cases) {
        // Set again for each row, because the pass before it has left the phase at CLIMB and moved
        // the speeds.
        c.FlightPhase = "TAKEOFF";
        fly(3000, 10000);
        sim.GroundSpeed = 200;
        sim.ThrLeverToga = false;
        fmgs.fpln.ActivePerf.thrRedFt = 1500;
        fmgs.fpln.ActivePerf.accFt = 2000;
        fmgs.fpln.ActivePerf.preselKt = k.preselKt;
        fmgs.fpln.ActiveInitA.CruiseFl = 350;
        fmgs.fpln.ActiveFpln.assign(3, {});
        // The constraint counts because it sits on the element the cursor points to.
        fmgs.fpln.ActiveFpln[1].SpeedCstr = k.constraintKt;
        fmgs.fpln.ActiveFplnCursor.toIndex = 1;
        c.SpeedLowerLimit = 140;
        // Below the preselected 280 kt on purpose: the autopilot and the FCU word get 260, while
        // the window and the guidance target keep 280.
        c.SpeedUpperLimit = 260;
        c.SpdSelected = k.spdSelected;
        sim.ApSpeedTarget = 150;
        c.FcuSpeedWindow = 160;
        // Three different starting speeds, 150, 160 and 170, so the last row proves that each was
        // left alone and none copied from another.
        c.SpeedTarget = 170;
        run();
        EXPECT_EQ(c.FlightPhase, "CLIMB") << k.name;
        EXPECT_EQ(sim.ApSpeedTarget, k.apSpeedKt) << k.name;
        EXPECT_EQ(c.FcuSpeedWindow, k.fcuSpeedKt) << k.name;
        EXPECT_EQ(c.SpeedTarget, k.speedTargetKt) << k.name;
        // The first row expects 220 twice: the constraint is written, then the managed climb
        // writes the same speed.
        EXPECT_EQ(writesAt(model::ApSpeedOffset), k.apSpeedWrites) << k.name;
        EXPECT_EQ(writesAt(model::FcuSpeedWordOffset), k.fcuWordWrites) << k.name;
    }
}

} // namespace
} // namespace cycletest
