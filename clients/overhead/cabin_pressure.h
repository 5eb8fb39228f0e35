#pragma once
// The cabin pressure model, run on every tick of the systems cycle with the
// time since the last tick: automatic climb, level and descent schedules, the
// manual rate switch, the safety valve and the return to the landing
// elevation some time after touchdown. A paused simulator freezes the cabin.

#include "clients/overhead/overhead_state.h"
#include "platform/timing/timer.h"

namespace overhead {

// MAN V/S CTL positions (CabinVsSw).
inline constexpr std::int32_t kCabinVsUp = 0, kCabinVsNeutral = 1, kCabinVsDown = 2;

inline constexpr double kLdgElevKnobMax = 14000, kLdgElevKnobMin = -200, kLdgElevStep = 100;

class CabinPressure
{
public:
    static constexpr int kOnGroundMs = 55000;
    static constexpr int kSysChangeMs = 10000;

    CabinPressure(timing::Clock& clock, OverheadState& state);
    CabinPressure(const CabinPressure&) = delete;
    CabinPressure& operator=(const CabinPressure&) = delete;

    // Before the first step, with the simulator's first values: the cabin
    // at the aircraft's altitude on the ground, else at its start (ground)
    // level, and no time counted before now.
    void start();
    // The cycle's step, at the clock's tick count.
    void update(bool paused);

    // MODE SEL: held, it changes the system every 10 s; its release toggles
    // manual mode.
    void pressModeSel();
    void releaseModeSel();
    // MAN V/S CTL: held up or down, back to neutral on release.
    void holdCabinVsSwitch(std::int32_t position);
    void releaseCabinVsSwitch();
    // LDG ELEV knob: a step up or down leaves AUTO; AUTO restarts the knob
    // from the larger of 8000 ft and the landing elevation.
    void turnLdgElevKnob(int steps);
    void selectLdgElevAuto();

    timing::Timer& onGroundTimer() { return onGroundTimer_; }
    timing::Timer& sysChangeTimer() { return sysChangeTimer_; }

private:
    void runAutomatic(double dtMs);
    void runOnGround(double dtMs);

    timing::Clock& clock_;
    OverheadState& state_;
    timing::Timer onGroundTimer_;
    timing::Timer sysChangeTimer_;
};

} // namespace overhead
