#pragma once
// A fresh E/WD: picture, state with the sample calibration and limits, and an
// open in-process simulator link.

#include "clients/ewd/display_cycle.h"
#include "platform/simlink/memory_link.h"

#include <gtest/gtest.h>

namespace ewdtest {

// The sample throttle.cfg and AIRCRAFT.cfg.
inline constexpr std::array<std::int32_t, 8> kSampleCalibration{-16384, -9000, -7000, -4000,
                                                                6000,   10000, 14000, 16383};
inline constexpr std::array<long double, 8> kSampleLimits{98.5L, 1.53L, 95.0L, 1.49L,
                                                          89.5L, 1.42L, 104,   1.60L};

struct EwdFixture : ::testing::Test
{
    EwdFixture()
    {
        link.open();
        state.ThrottleCalibration = kSampleCalibration;
        state.ThrustLimits = kSampleLimits;
    }

    scene::Scene scene;
    ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
    ewd::EwdState state;
    simlink::MemoryLink link;
};

} // namespace ewdtest
