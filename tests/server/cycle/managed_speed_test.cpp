// Managed speed and Mach targets: the climb speed, the cruise entry and the
// switch between speed and Mach hold, with what goes to the simulator.

#include "server/cycle/managed_speed.h"
#include "server/model/autopilot_offsets.h"
#include "tests/server/cycle/mode_logic_fixture.h"

#include <cmath>
#include <limits>

namespace cycletest {
namespace {

// Runs the mode logic with set speeds, limits and flight phases, then compares two things: the
// targets kept in the model and the raw values written to the simulator's autopilot speed and Mach
// offsets. The two can differ on purpose, because a target may be updated without a write or a
// lower speed written after it. Write lists are compared whole, so order and number of writes
// count as well. Mach values travel as fixed-point numbers with 65536 for Mach 1.
constexpr std::uint32_t ApSpeed = model::ApSpeedOffset;
constexpr std::uint32_t ApMach = model::ApMachOffset;

// The cast truncates: 0.79 * 65536 is 51773.44 and becomes 51773, which read back is slightly less
// than 0.79.
std::int32_t machRaw(long double mach)
{
    return static_cast<std::int32_t>(mach * 65536);
}

struct ClimbSpeedCase
{
    const char* name;
    long double altitudeFt;
    std::int32_t constraintKt; // on the TO element
    std::int32_t toIndex;
    long double lowerKt;
    long double upperKt;
    long double apMach;
    std::uint32_t expectedKt;
    bool written;
};

// The speed starts at 250 below 10000 ft and 300 from there up, is lowered by a constraint, then
// limited to VMAX and finally raised to VLS. The order shows where VLS is 260.6 and VMAX 240: the
// lower limit comes last and gives 261.
TEST_F(ModeLogicTest, ManagedClimbSpeedTakesTheLimitsAndConstraint)
{
    // A constraint of 0 means none. The plan has two elements, so the cursors 2 and -1 must be
    // caught before the plan is read.
    const ClimbSpeedCase cases[] = {
        {"below the speed-limit level", 9999, 0, 1, 0, 999, 0.5, 250, true},
        {"at the speed-limit level", 10000, 0, 1, 0, 999, 0.5, 300, true},
        {"above it, limited to VMAX", 20000, 0, 1, 0, 289.5, 0.5, 290, true},
        {"constraint below the limit level", 5000, 220, 1, 0, 999, 0.5, 220, true},
        {"constraint above the limit speed", 5000, 270, 1, 0, 999, 0.5, 250, true},
        {"constraint above 300 high up", 20000, 320, 1, 0, 999, 0.5, 300, true},
        {"cursor past the plan: no constraint", 5000, 220, 2, 0, 999, 0.5, 250, true},
        {"negative cursor: no constraint", 5000, 220, -1, 0, 999, 0.5, 250, true},
        {"VLS above VMAX wins", 20000, 0, 1, 260.6, 240, 0.5, 261, true},
        {"Mach governs above 0.785", 20000, 0, 1, 0, 999, 0.786, 300, false},
    };
    for (const auto& k : cases) {
        c.FlightPhase = "CLIMB";
        fmgs.fpln.ActiveInitA.CruiseFl = 390;
        fly(k.altitudeFt, 39000);
        fmgs.fpln.ActiveFpln.assign(2, {});
        fmgs.fpln.ActiveFpln[1].SpeedCstr = k.constraintKt;
        fmgs.fpln.ActiveFplnCursor.toIndex = k.toIndex;
        c.SpeedLowerLimit = k.lowerKt;
        c.SpeedUpperLimit = k.upperKt;
        sim.ApMachTarget = k.apMach;
        run();
        const auto kt = static_cast<long double>(k.expectedKt);
        // The targets are checked in the Mach row as well: above 0.785 they still become 300, and
        // just the write to the simulator is left out.
        EXPECT_EQ(sim.ApSpeedTarget, kt) << k.name;
        EXPECT_EQ(c.FcuSpeedWindow, kt) << k.name;
        EXPECT_EQ(c.SpeedTarget, kt) << k.name;
        EXPECT_EQ(c.ManagedSpeed, kt) << k.name;
        EXPECT_EQ(writesAt(ApSpeed), k.written ? std::vector<std::uint32_t>{k.expectedKt}
                                               : std::vector<std::uint32_t>{})
            << k.name;
    }

    // A selected speed is the pilot's.
    c.SpdSelected = true;
    // Management would give 250 at 5000 ft, so an unchanged 180 shows that the selected speed was
    // respected.
    c.SpeedTarget = 180;
    fly(5000, 39000);
    run();
    EXPECT_EQ(c.SpeedTarget, 180);
    EXPECT_TRUE(writesAt(ApSpeed).empty());
}

TEST_F(ModeLogicTest, CruiseEntryFliesTheBarberPoleOrTheCruiseMach)
{
    struct Case
    {
        const char* name;
        std::int32_t apMachRaw;
        bool readFails;
        std::vector<std::uint32_t> speedWrites;
        std::vector<std::uint32_t> machWrites;
    };
    // The raw values 51773 and 51774 lie on either side of 0.79, since 51773 / 65536 is 0.78999
    // and 51774 / 65536 is 0.79001.
    const Case cases[] = {
        {"below Mach 0.79: the speed under the barber pole", machRaw(0.78), false, {340, 325}, {}},
        {"at the ceiling value the Mach is still below 0.79", 51773, false, {340, 325}, {}},
        {"from Mach 0.79: the cruise Mach", 51774, false, {340}, {51773}},
        {"a failed Mach read leaves the speed", machRaw(0.78), true, {340}, {}},
    };
    for (const auto& k : cases) {
        c.FlightPhase = "CRZ2";
        fly(35000, 35000);
        sim.MaxSpeed = 340.5; // rounds half to even
        c.SpeedLowerLimit = 200;
        c.SpeedUpperLimit = 350;
        link.set<std::int32_t>(ApMach, k.apMachRaw);
        // Removes any failure set for an earlier row, so that it cannot spoil this one.
        link.clearFailures();
        if (k.readFails) link.failQueueAt(ApMach);
        run();
        // The model keeps 340 in all rows, even where the last speed written is 325.
        EXPECT_EQ(sim.ApSpeedTarget, 340) << k.name;
        EXPECT_EQ(c.FcuSpeedWindow, 340) << k.name;
        EXPECT_EQ(c.SpeedTarget, 340) << k.name;
        EXPECT_EQ(c.ManagedSpeed, 340) << k.name;
        EXPECT_EQ(writesAt(ApSpeed), k.speedWrites) << k.name;
        EXPECT_EQ(writesAt(ApMach), k.machWrites) << k.name;
    }
}

// At 34100 ft, 900 ft below cruise level, the phase changes during the pass. The climb speed has
// gone out by then, so all three writes appear.
TEST_F(ModeLogicTest, ReachingTheCruiseLevelSetsTheCruiseSpeedInTheSamePass)
{
    c.FlightPhase = "CLIMB";
    fmgs.fpln.ActiveInitA.CruiseFl = 350;
    fly(34100, 35000);
    sim.MaxSpeed = 330;
    c.SpeedUpperLimit = 330;
    link.set<std::int32_t>(ApMach, machRaw(0.78));
    run();
    EXPECT_EQ(c.FlightPhase, "CRZ");
    EXPECT_EQ(c.ManagedSpeed, 330);
    // The climb speed first, then the cruise speed and the speed under it.
    EXPECT_EQ(writesAt(ApSpeed), (std::vector<std::uint32_t>{300, 330, 315}));
}

// A NaN fails every ordered comparison and could slip through a plain clamp, and the upper limit
// here is infinite. The target must still end at the lower limit, 200.
TEST_F(ModeLogicTest, CruiseEntryWithoutABarberPoleStaysWithinTheLimits)
{
    c.FlightPhase = "CRZ2";
    fly(35000, 35000);
    sim.MaxSpeed = std::numeric_limits<long double>::quiet_NaN();
    c.SpeedLowerLimit = 200;
    c.SpeedUpperLimit = std::numeric_limits<long double>::infinity();
    link.set<std::int32_t>(ApMach, machRaw(0.78));
    run();
    EXPECT_EQ(sim.ApSpeedTarget, 200);
}

struct MachSwitchCase
{
    const char* name;
    long double mach;
    const char* verticalActive;
    const char* phase;
    bool spdSelected;
    std::int32_t apMachRaw;
    // The three flags are the state expected after the pass, which the test starts in Mach mode.
    bool machMode;
    bool speedHold;
    bool machHold;
    std::vector<std::uint32_t> machWrites;
};

// From Mach 0.76 the autothrottle belongs in Mach hold, below it in speed hold. A managed Mach
// target is also written back, capped at 0.79, while a selected one is left alone.
TEST_F(ModeLogicTest, SpeedAndMachHoldSwitchAtMach076)
{
    // clang-format off
    const MachSwitchCase cases[] = {
        {"Mach hold, managed Mach capped", 0.76, "ALT", "CRZ", false, machRaw(0.82),
         true, false, true, {51773}},
        {"a lower managed Mach is written back", 0.78, "ALT", "CRZ", false, 45875,
         true, false, true, {45875}},
        {"in CLB the holds stay", 0.78, "CLB", "CLIMB", false, 45875,
         true, true, false, {45875}},
        {"a selected Mach is not touched", 0.78, "ALT", "CRZ", true, machRaw(0.82),
         true, false, true, {}},
        {"speed hold below 0.76, managed", 0.7599, "ALT", "CRZ", false, 0,
         false, true, false, {}},
        {"a selected Mach window stays", 0.70, "ALT", "CRZ", true, 0,
         true, true, false, {}},
        {"nothing in DES", 0.70, "DES", "DES", false, 0,
         true, false, true, {}},
        {"nothing while taking off", 0.70, "ALT", "TAKEOFF", false, 0,
         true, false, true, {}},
        {"nothing without a Mach number", std::numeric_limits<long double>::quiet_NaN(), "ALT",
         "CRZ", false, 0, true, false, true, {}},
    };
    // clang-format on
    for (const auto& k : cases) {
        c.FlightPhase = k.phase;
        fly(30000, 30000);
        setModes({"HDG", "", k.verticalActive, ""});
        sim.Mach = k.mach;
        c.SpdSelected = k.spdSelected;
        sim.ThrLeverToga = true; // keeps a take-off a take-off
        // Mach hold before the pass.
        c.MachMode = true;
        sim.AthrSpeedHold = false;
        sim.AthrMachHold = true;
        // CLB starts in speed hold at Mach 0.78, where a switch would otherwise be due, so
        // unchanged flags prove that the mode blocks it.
        if (k.verticalActive == std::string("CLB")) {
            sim.AthrSpeedHold = true;
            sim.AthrMachHold = false;
        }
        link.set<std::int32_t>(ApMach, k.apMachRaw);
        run();
        EXPECT_EQ(c.MachMode, k.machMode) << k.name;
        EXPECT_EQ(sim.AthrSpeedHold, k.speedHold) << k.name;
        EXPECT_EQ(sim.AthrMachHold, k.machHold) << k.name;
        EXPECT_EQ(writesAt(ApMach), k.machWrites) << k.name;
    }
}

} // namespace
} // namespace cycletest
