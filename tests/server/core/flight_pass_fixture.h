#pragma once
// One input/output pass with its laws and thrust levers, on an
// in-memory simulator and a manual clock (50 ms between passes). The
// simulator's side is set through its offsets, so every value goes through
// the pass's own conversions.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/autopilot_laws.h"
#include "server/core/io_cycle.h"
#include "server/core/manual_laws.h"
#include "server/core/thrust_levers.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/flight_offsets.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

class FlightPassTest : public ::testing::Test
{
protected:
    FlightPassTest()
    {
        link.open();
        clock.advance(std::chrono::seconds(1000));
        // In flight, no throttle calibration yet.
        s.ThrottleCfgMissing = true;
        link.set<std::int32_t>(model::RadioAltitudeOffset, 3000 * 65536); // radio altitude, m
    }

    void pass()
    {
        clock.advance(std::chrono::milliseconds(50));
        link.clearCalls();
        cycle.pass();
    }
    void passes(int n)
    {
        for (int i = 0; i < n; ++i)
            pass();
    }

    // Every write of the last pass at one offset, in order, as a signed value
    // of its own width.
    std::vector<std::int64_t> writesAt(std::uint32_t offset) const
    {
        std::vector<std::int64_t> out;
        for (const auto& c : link.calls()) {
            if (c.kind != simlink::MemoryLink::Call::Kind::Write || c.offset != offset) continue;
            switch (c.data.size()) {
            case 1:
                out.push_back(static_cast<std::int8_t>(c.data[0]));
                break;
            case 2:
                out.push_back(simlink::decodeLE<std::int16_t>(c.data.data()));
                break;
            default:
                out.push_back(simlink::decodeLE<std::int32_t>(c.data.data()));
                break;
            }
        }
        return out;
    }
    std::optional<std::int64_t> lastWriteAt(std::uint32_t offset) const
    {
        const auto all = writesAt(offset);
        if (all.empty()) return std::nullopt;
        return all.back();
    }

    // Simulator values in the units the pass converts from.
    void setPitch(double deg) { link.set<double>(model::PitchAttitudeOffset, deg); }
    void setBank(double deg) { link.set<double>(model::BankAngleOffset, deg); }
    void setIas(double kt)
    {
        link.set<std::int32_t>(model::IasOffset, static_cast<std::int32_t>(kt * 128));
    }
    void setTas(double kt)
    {
        link.set<std::int32_t>(model::TrueAirspeedOffset, static_cast<std::int32_t>(kt * 128));
    }
    void setHeading(double trueDeg)
    {
        link.set<std::uint32_t>(model::TrueHeadingOffset,
                                static_cast<std::uint32_t>(trueDeg / 360 * 4294967296.0));
    }
    void setOnGround(bool ground) { link.set<std::int16_t>(model::OnGroundOffset, ground ? 1 : 0); }
    void setAthrArmSwitch(bool on) { link.set<std::int32_t>(model::AthrArmOffset, on ? 1 : 0); }
    void setThrottleAxis(std::int16_t x) { link.set<std::int16_t>(model::ThrottleAxisOffset, x); }
    void setN1Left(double n1) { link.set<double>(model::N1LeftOffset, n1); }
    void setSimSpeedTarget(std::uint16_t kt) { link.set<std::uint16_t>(model::ApSpeedOffset, kt); }

    // A calibration with every detent apart, and the thrust ratings.
    void calibrate()
    {
        s.CurrentThrottleCalibration = {-16000, -8000, -7000, -4000, 4000, 9000, 14000, 16383};
        s.ThrottleCfgMissing = false;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Toga)].N1 = 95;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 92;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Cl)].N1 = 89;
    }
    static constexpr std::int16_t kClAxis = 6000;
    static constexpr std::int16_t kTogaAxis = 16000;

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    core::IoCycle cycle{fmgs, link, clock};
    core::State& s = fmgs.core;
    cycle::State& c = fmgs.cycle;
};
