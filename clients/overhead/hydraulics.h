#pragma once
// The green, yellow and blue hydraulic systems with the power transfer unit,
// the yellow brake accumulator and the ram air turbine's supply to blue.
// Each system builds up or loses pressure on its own 100 ms timer; the
// systems cycle chooses the blue timer, runs the blue electric pump and sets
// the PTU state.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

namespace overhead {

// PTU states (PtuState).
inline constexpr std::int32_t kPtuOff = 0, kPtuArmed = 1, kPtuGreenFromYellow = 2,
                              kPtuYellowFromGreen = 3;

inline constexpr double kHydMaxPsi = 3000, kHydRatPsi = 2500, kHydStepPsi = 21;

// One event of each system's timer.
void runGreenSystem(OverheadState& s);
void runYellowSystem(OverheadState& s);
void runBlueSystem(OverheadState& s);
void runBlueEmergency(OverheadState& s);

// The blue electric pump: with its switch on, it runs on AC BUS 1 in flight,
// or on the ground with an engine running.
void updateBluePump(OverheadState& s);
// The PTU powers the side whose pressure lags the other by over 500 psi, and
// keeps doing so while that side's own engine pump cannot.
void updatePtu(OverheadState& s);

class Hydraulics
{
public:
    static constexpr int kPeriodMs = 100;

    // All four timers run from here on.
    Hydraulics(timing::Clock& clock, OverheadState& state);
    Hydraulics(const Hydraulics&) = delete;
    Hydraulics& operator=(const Hydraulics&) = delete;

    // The cycle's step: blue pump, PTU and the choice of the blue timer (the
    // RAT's once it is out and the pump does not run).
    void update();

    timing::Timer& greenTimer() { return green_; }
    timing::Timer& yellowTimer() { return yellow_; }
    timing::Timer& blueTimer() { return blue_; }
    timing::Timer& blueEmergencyTimer() { return blueEmergency_; }

private:
    OverheadState& state_;
    timing::Timer green_;
    timing::Timer yellow_;
    timing::Timer blue_;
    timing::Timer blueEmergency_;
};

} // namespace overhead
