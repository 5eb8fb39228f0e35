#pragma once
// A fresh server context on an in-memory simulator, with helpers to place the
// aircraft, set the four mode strings and read back what went to the link.

#include "platform/simlink/memory_link.h"
#include "server/cycle/mode_logic.h"
#include "server/model/fmgs.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace cycletest {

using Modes = std::array<std::string, 4>; // lateral active, lateral armed, vertical active, armed

class ModeLogicTest : public ::testing::Test
{
protected:
    ModeLogicTest()
    {
        link.open();
        c.FlightPhase = "CRZ";
        // The values the tests set stand for the simulator's.
        sim.SimulatorRead = true;
    }

    void run()
    {
        link.clearCalls();
        cycle::RunModeLogic(fmgs, link);
    }
    // Airborne at `altitudeFt` with the autopilot and FCU altitude at `targetFt`.
    void fly(long double altitudeFt, std::int32_t targetFt, long double vsFpm = 0)
    {
        sim.LocApprArmInhibit = false;
        sim.RadioAltitude = altitudeFt;
        sim.Altitude = altitudeFt;
        sim.ApAltitudeTarget = targetFt / 100;
        c.FcuAltWindow = targetFt;
        sim.VerticalSpeed = vsFpm;
    }
    void setModes(const Modes& m)
    {
        c.FmaLateralActive = m[0];
        c.FmaLateralArmed = m[1];
        c.FmaVerticalActive = m[2];
        c.FmaVerticalArmed = m[3];
    }
    Modes modes() const
    {
        return {c.FmaLateralActive, c.FmaLateralArmed, c.FmaVerticalActive, c.FmaVerticalArmed};
    }
    // The values written at `offset` during the last run, in order, read as
    // unsigned numbers of the write's size.
    std::vector<std::uint32_t> writesAt(std::uint32_t offset) const
    {
        std::vector<std::uint32_t> out;
        for (const auto& call : link.calls()) {
            if (call.kind != simlink::MemoryLink::Call::Kind::Write || call.offset != offset)
                continue;
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < call.data.size(); ++i)
                v |= std::uint32_t{call.data[i]} << (8 * i);
            out.push_back(v);
        }
        return out;
    }

    simlink::MemoryLink link;
    model::Fmgs fmgs;
    cycle::State& c = fmgs.cycle;
    core::State& sim = fmgs.core;
};

} // namespace cycletest
