/*
 * Moves the three system pressures up or down by a fixed step per timer tick, while a separate
 * cycle step decides what feeds them. The tick functions read PtuState, BluePumpRun and one
 * another's pressures from the shared state, and update() sets the first two from switches,
 * engines and pressures. A new pump or PTU decision therefore shows in a pressure only at that
 * system's next tick.
 */
#include "clients/overhead/hydraulics.h"

#include "platform/text/numbers.h"

#include <algorithm>

namespace overhead {

namespace {

// From 0 to 3000 psi takes 143 ticks of 21, about 14.3 s. The cap also pulls down: blue at 3000
// goes to 2500 on the first tick with RAT power.
double rise(double psi, double upTo)
{
    return std::min(psi + kHydStepPsi, upTo);
}

double fall(double psi)
{
    return std::max(psi - kHydStepPsi, 0.0);
}

} // namespace

void runGreenSystem(OverheadState& s)
{
    if (s.Eng1PumpSw && s.Eng1Running)
        s.GreenPsi = rise(s.GreenPsi, kHydMaxPsi);
    else if (s.YellowPsi > 0 && s.PtuState > kPtuArmed)
        s.GreenPsi = rise(s.GreenPsi, s.YellowPsi);
    else
        s.GreenPsi = fall(s.GreenPsi);
}

void runYellowSystem(OverheadState& s)
{
    const auto accuUpTo = [&](double psi) {
        s.YellowAccuPsi =
            std::min(s.YellowAccuPsi + std::int32_t(kHydStepPsi), text::roundHalfEven32(psi));
    };
    if ((s.Eng2PumpSw && s.Eng2Running) || s.YellowElecPumpSw) {
        s.YellowPsi = rise(s.YellowPsi, kHydMaxPsi);
        accuUpTo(s.YellowPsi);
    } else if (s.GreenPsi > 0 && s.PtuState > kPtuArmed) {
        s.YellowPsi = rise(s.YellowPsi, s.GreenPsi);
        accuUpTo(s.GreenPsi);
    } else {
        s.YellowPsi = fall(s.YellowPsi);
        // With no source the accumulator loses 1 psi a tick, so 3000 lasts 300 s, while yellow
        // itself is empty in about 14 s.
        s.YellowAccuPsi = std::max(s.YellowAccuPsi - 1, 0);
    }
}

void runBlueSystem(OverheadState& s)
{
    s.BluePsi = s.BluePumpRun ? rise(s.BluePsi, kHydMaxPsi) : fall(s.BluePsi);
}

void runBlueEmergency(OverheadState& s)
{
    if (s.RatPowerOn)
        s.BluePsi = rise(s.BluePsi, kHydRatPsi);
    else if (!s.BluePumpRun)
        s.BluePsi = fall(s.BluePsi);
}

void updateBluePump(OverheadState& s)
{
    const bool engineRunning = s.Eng1Running || s.Eng2Running;
    s.BluePumpRun = s.BluePumpSw && s.AcBus1Powered &&
                    (s.OnGroundFlag == 0 || (s.OnGroundFlag == 1 && engineRunning));
}

// With engine 1's pump out, green 2400 and yellow 3000 start a transfer. At green 2505 the gap is
// under 500, but the test on the previous PtuState holds it, so green can go on up to yellow.
void updatePtu(OverheadState& s)
{
    if (!s.PtuSw)
        s.PtuState = kPtuOff;
    else if (s.YellowPsi != 0 && s.GreenPsi < s.YellowPsi - 500)
        s.PtuState = kPtuGreenFromYellow;
    else if (s.GreenPsi != 0 && s.YellowPsi < s.GreenPsi - 500)
        s.PtuState = kPtuYellowFromGreen;
    else if (s.PtuState == kPtuGreenFromYellow && !(s.Eng1Running && s.Eng1PumpSw))
        s.PtuState = kPtuGreenFromYellow;
    else if (s.PtuState == kPtuYellowFromGreen && !(s.Eng2Running && s.Eng2PumpSw))
        s.PtuState = kPtuYellowFromGreen;
    else
        s.PtuState = kPtuArmed;
}

Hydraulics::Hydraulics(timing::Clock& clock, OverheadState& state)
    : state_(state), green_(
                         clock, kPeriodMs, [this] { runGreenSystem(state_); }, "greenHydTimer"),
      yellow_(
          clock, kPeriodMs, [this] { runYellowSystem(state_); }, "yellowHydTimer"),
      blue_(
          clock, kPeriodMs, [this] { runBlueSystem(state_); }, "blueHydTimer"),
      blueEmergency_(
          clock, kPeriodMs, [this] { runBlueEmergency(state_); }, "blueEmergencyHydTimer")
{
    green_.start();
    yellow_.start();
    blue_.start();
    blueEmergency_.start();
}

void Hydraulics::update()
{
    // The pump comes first because the timer choice below reads the BluePumpRun it sets.
    updateBluePump(state_);
    updatePtu(state_);
    // Both blue timers write BluePsi, so each branch starts one and stops the other.
    if (!state_.RatDeployed) {
        blue_.start();
        blueEmergency_.stop();
    } else if (!state_.BluePumpRun) {
        blue_.stop();
        blueEmergency_.start();
    }
}

} // namespace overhead
