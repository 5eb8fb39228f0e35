// A full broadcast frame (two 100-element plans with holds, all 96 traffic
// slots, reals with long fractions) against the bytes recorded from an
// earlier build: the text of every real is part of what the clients read.
// A320_RECORD_FRAME=1 writes the fixture anew.

#include "server/cycle/broadcast_frame.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

const char* const FixtureFile = A320_FIXTURES "/frames/full_frame.txt";

void fillPlan(std::vector<plan::TFPLN>& plan, std::vector<plan::THold>& holds, long double shift)
{
    plan.resize(100);
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto k = static_cast<long double>(i);
        plan::TFPLN& p = plan[i];
        p.Ident = "WPT" + std::to_string(i);
        // Thirds and sevenths hold no short decimal; the products drift far
        // below a double's last digit.
        p.Lat = 45.123456789L + k / 3 + shift;
        p.Lon = -2.987654321L + k / 7 * 1.0000000001L;
        p.LegCourse = 123.456L * (k + 1) / 11;
        p.LegDistance = 12.34L / (k + 1);
        p.SpeedCstr = i % 3 == 0 ? 250 : 0;
        p.SpeedCstrKind = i % 3 == 0 ? "MAX" : "";
        p.AltCstr = i % 2 == 0 ? 12000 + k / 9 : 0;
        p.AltCstrKind = i % 2 == 0 ? "MIN" : "";
    }
    plan[0].computed.topOfDescent = {123.456789L, 45.5L, 3.25L, 40};
    plan[0].computed.levelOff = {23.45L, 45.2L, 3.1L};
    plan[0].computed.decel = {46.1L, 4.9L, true, 90};
    holds.resize(10);
    for (std::size_t h = 0; h < holds.size(); ++h) {
        holds[h].FixIdent = "WPT" + std::to_string(h * 9);
        holds[h].Turn = "R";
        holds[h].FixLat = 45.5L + static_cast<long double>(h) / 13;
        holds[h].FixLon = 3.5L;
        long double c = 0.1L;
        for (plan::PatternPoint& p : holds[h].PatternPoints) {
            p = {45.51234567L + c, 3.51234567L - c * c};
            c += 1.0L / 17;
        }
    }
}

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
    fillPlan(fmgs.fpln.ActiveFpln, fmgs.fpln.ActiveHolds, 0);
    fillPlan(fmgs.fpln.SecondaryFpln, fmgs.fpln.SecondaryHolds, 1e-9L);
    const nd::NdPools& pools = fmgs.ndmap.Pools;
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        c.TrafficUsed[i] = true;
        c.TrafficAlt[i] = 30000 + 25 * static_cast<long double>(i) / 3;
        scene::Node* symbol = i % 2 ? static_cast<scene::Node*>(pools.TcasOtherSymbols[i])
                                    : static_cast<scene::Node*>(pools.TcasTaSymbols[i]);
        symbol->visible = true;
        symbol->position = {-0.05f, 0.1f * static_cast<float>(i % 12),
                            0.3f * static_cast<float>(i / 12) - 1.1f};
        pools.TcasAltTexts[i]->text = "+12";
        pools.TcasUpArrows[i]->visible = i % 3 == 0;
    }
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
