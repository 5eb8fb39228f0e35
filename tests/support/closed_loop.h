#pragma once
// The server's two 50 ms passes (input/output with the laws, then the main
// cycle with the FCU panel) flown against the test aircraft on an in-memory
// link and a manual clock: every step the aircraft writes its state, both
// passes run, and the aircraft integrates what the server wrote.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/core/start_words.h"
#include "server/core/thrust_levers.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/engine_offsets.h"
#include "tests/support/test_aircraft.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace test_support {

class ClosedLoop
{
public:
    ClosedLoop()
    {
        fmgs.hooks.pullSpeedKnob = [this] { fcu.pullSpeedKnob(); };
        fmgs.hooks.pullHeadingKnob = [this] { fcu.pullHeadingKnob(); };
        fmgs.hooks.pullAltitudeKnob = [this] { fcu.pullAltitudeKnob(); };
        main.setFcuPanel(&fcu);
        clock.advance(std::chrono::seconds(1000));
        link.open();
        // As the server does when the link opens: the FCU words the first
        // pass reads back.
        core::writeStartWords(link, fmgs.cycle);
    }

    // The levers at the detents of `calibrate`, and the thrust ratings.
    void calibrate()
    {
        auto& s = fmgs.core;
        s.CurrentThrottleCalibration = {-16000, -8000, -7000, -4000, 4000, 9000, 14000, 16383};
        s.ThrottleCfgMissing = false;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Toga)].N1 = 95;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 92;
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Cl)].N1 = 89;
    }
    static constexpr std::int16_t kClAxis = 6000;
    static constexpr std::int16_t kTogaAxis = 16000;
    void setThrottleAxis(std::int16_t x) { link.set<std::int16_t>(model::ThrottleAxisOffset, x); }

    // One 50 ms step of the aircraft and both passes.
    void step()
    {
        aircraft.write();
        link.clearCalls();
        clock.advance(std::chrono::milliseconds(50));
        io.pass();
        main.pass();
        aircraft.step(0.05);
    }
    // Steps for `seconds`, calling `check` after each; stops early when
    // `until` holds.
    void fly(double seconds, const std::function<void()>& check = {},
             const std::function<bool()>& until = {})
    {
        for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
            step();
            if (check) check();
            if (until && until()) return;
        }
    }

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    core::IoCycle io{fmgs, link, clock};
    cycle::FcuPanel fcu{fmgs, link, clock};
    cycle::MainCycle main{fmgs, link, clock};
    TestAircraft aircraft{link};
};

} // namespace test_support
