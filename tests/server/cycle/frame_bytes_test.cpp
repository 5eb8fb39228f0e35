// A full broadcast frame (two 100-element plans with holds, all 96 traffic
// slots, reals with long fractions) against the bytes recorded from an
// earlier build: the text of every real is part of what the clients read.
// A320_RECORD_FRAME=1 writes the fixture anew.

#include "server/cycle/broadcast_frame.h"
#include "tests/support/full_frame.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

const char* const FixtureFile = A320_FIXTURES "/frames/full_frame.txt";

void fillFullState(model::Fmgs& fmgs)
{
    cycle::State& c = fmgs.cycle;
    c.FlightPhase = "CRZ";
    c.FmaVerticalActive = "ALT";
    c.FmaLateralActive = "NAV";
    c.NdRange = 80;
    c.VerticalDeviation = -123.4L / 3;
    c.SpeedLowerLimit = 211.37L;
    core::State& s = fmgs.core;
    s.ApSpeedTarget = 271.6L;
    s.ApHeadingTarget = 1234.0L / 7;
    s.ThrustLimits = {{{98.5L, 1.53L}, {95, 1.49L}, {89.5L, 1.0L / 3}, {104, 1.6L}}};
    testsupport::fillPlansAndTraffic(fmgs);
}

TEST(FrameBytes, FullFrameMatchesTheRecordedBytes)
{
    model::Fmgs fmgs;
    fillFullState(fmgs);
    std::string frame;
    cycle::buildFrame(fmgs, cycle::bindNdFrameObjects(fmgs), cycle::bindMcduScreen(fmgs), frame);
    if (std::getenv("A320_RECORD_FRAME")) std::ofstream(FixtureFile, std::ios::binary) << frame;
    std::ifstream in(FixtureFile, std::ios::binary);
    ASSERT_TRUE(in) << FixtureFile;
    std::stringstream recorded;
    recorded << in.rdbuf();
    const std::string expected = recorded.str();
    ASSERT_EQ(frame.size(), expected.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (frame[i] != expected[i]) {
            const std::size_t from = i < 60 ? 0 : i - 60;
            FAIL() << "first difference at byte " << i << ":\n"
                   << frame.substr(from, 120) << "\nrecorded:\n"
                   << expected.substr(from, 120);
        }
}

} // namespace
