// The speed limits of the speed-limit block, one configuration per case.

#include "server/cycle/speed_limits.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each case sets the core state by hand and makes one call, so the expected numbers can be traced.
// Flap configuration n above 0 picks entry n - 1 of FlapSpeedLimits: 3 gives 200 and 5 gives 177.
TEST(SpeedLimits, FollowTheConfiguration)
{
    struct Case
    {
        const char* what;
        bool onGround;
        bool gearUp;
        std::int32_t flapConfig;
        // On the ground the alpha floor is -10 and the lower limit 0. In flight both are multiples
        // of the stall reference: 1.23 and 1.28 when clean, 1.18 and 1.23 with flaps.
        long double vsReference, alphaFloor, lower, upper;
    };
    // Stall speeds 110 (landing) and 140 (clean); VLE 280, VFE 230 215 200
    // 185 177, barber pole 350.
    const std::vector<Case> cases{
        {"parked", true, false, 0, 140, -10, 0, 280},
        {"take-off 1+F", true, false, 2, 140, -10, 0, 215},
        {"clean", false, true, 0, 140, 1.23L * 140, 1.28L * 140, 350},
        {"1 with the gear up", false, true, 1, 140, 1.18L * 140, 1.23L * 140, 230},
        {"1+F keeps the clean stall speed", false, true, 2, 140, 1.18L * 140, 1.23L * 140, 215},
        {"2 takes the landing one", false, true, 3, 110, 1.18L * 110, 1.23L * 110, 200},
        {"full with the gear down", false, false, 5, 110, 1.18L * 110, 1.23L * 110, 177},
    };
    for (const Case& c : cases) {
        model::Fmgs fmgs;
        core::State& s = fmgs.core;
        s.StallSpeed = 110;
        s.DesignSpeedA = 140;
        s.MaxSpeed = 350;
        s.Vle = 280;
        s.FlapSpeedLimits = {230, 215, 200, 185, 177};
        s.LocApprArmInhibit = c.onGround;
        s.GearUp = c.gearUp;
        s.FlapConfig = c.flapConfig;
        cycle::updateSpeedLimits(fmgs);
        // EXPECT_EQ asks for exact equality, so the table writes these values as long double
        // products instead of rounded decimals.
        EXPECT_EQ(fmgs.cycle.VsReference, c.vsReference) << c.what;
        EXPECT_EQ(fmgs.cycle.AlphaFloorSpeed, c.alphaFloor) << c.what;
        EXPECT_EQ(fmgs.cycle.SpeedLowerLimit, c.lower) << c.what;
        EXPECT_EQ(fmgs.cycle.SpeedUpperLimit, c.upper) << c.what;
    }
}

TEST(SpeedLimits, BarberPoleCapsEverything)
{
    model::Fmgs fmgs;
    fmgs.core.MaxSpeed = 160;
    fmgs.core.Vle = 280;
    fmgs.core.FlapSpeedLimits = {230, 215, 200, 185, 177};
    // Configuration 5 alone would allow 177; the lower MaxSpeed of 160 wins.
    fmgs.core.FlapConfig = 5;
    cycle::updateSpeedLimits(fmgs);
    EXPECT_EQ(fmgs.cycle.SpeedUpperLimit, 160);
}

} // namespace
