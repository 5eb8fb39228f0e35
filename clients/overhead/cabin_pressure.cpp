/*
 * Steps the cabin altitude and its rate from the aircraft's motion and the panel switches, all
 * held in a shared OverheadState. start() must run first, since it sets the tick time that
 * update() measures from. In flight, update() lets either the automatic schedule or the manual
 * switch set CabinVs, which moveCabin() integrates into CabinAlt. On the ground neither runs; the
 * 55 s timer must set OnGroundLong before runOnGround() brings the cabin to the landing elevation.
 */
#include "clients/overhead/cabin_pressure.h"

#include <algorithm>
#include <cmath>

namespace overhead {

namespace {

constexpr double kMinCabinLimit = 8000;
constexpr double kRateStep = 8.5;       // ft/min per tick, automatic
constexpr double kManualRateStep = 7.5; // ft/min per tick, manual
constexpr double kMaxRate = 1850;       // ft/min
constexpr double kSafetyValvePsi = 8.2, kSafetyValveRate = 6500;
constexpr double kGroundRate = 500, kGroundSnapFt = 5;

// Moves the cabin at its rate for `dtMs`.
void moveCabin(OverheadState& s, double dtMs)
{
    // CabinVs is in ft/min and dtMs in milliseconds: 600 ft/min over 100 ms moves the cabin 1 ft.
    s.CabinAlt += s.CabinVs * dtMs / 60000;
}

} // namespace

CabinPressure::CabinPressure(timing::Clock& clock, OverheadState& state)
    : clock_(clock), state_(state),
      onGroundTimer_(
          clock, kOnGroundMs, [this] { state_.OnGroundLong = true; }, "pressOnGroundTimer"),
      sysChangeTimer_(
          clock, kSysChangeMs, [this] { state_.PressSysAlternate = !state_.PressSysAlternate; },
          "pressSysChangeTimer")
{
}

void CabinPressure::start()
{
    if (state_.OnGround) state_.CabinAlt = state_.Altitude;
    state_.LastTickMs = clock_.tickCount();
}

void CabinPressure::update(bool paused)
{
    OverheadState& s = state_;
    const std::uint32_t now = clock_.tickCount();
    // Unsigned 32-bit subtraction keeps the interval right when the tick counter wraps past zero
    // between two ticks.
    const double dtMs = double(std::uint32_t(now - s.LastTickMs));

    if (s.OnGround) {
        onGroundTimer_.start(); // counts from the first ground tick
    } else {
        s.OnGroundLong = false;
        onGroundTimer_.stop();
    }
    // 1 hPa per 28 ft, 68.95 hPa per psi.
    s.DeltaP = (1013 - s.CabinAlt / 28) / 68.95 - s.AmbientPsi;

    if (!paused) {
        if (!s.OnGround && !s.PressModeMan) runAutomatic(dtMs);
        if (!s.OnGround && s.PressModeMan) {
            // The switch changes the rate by a fixed amount per tick, not per millisecond. At
            // neutral the last rate stays, so the cabin goes on moving at it.
            if (s.CabinVsSw == kCabinVsUp) s.CabinVs += kManualRateStep;
            if (s.CabinVsSw == kCabinVsDown) s.CabinVs -= kManualRateStep;
            moveCabin(s, dtMs);
        }
        // The valve adds to the movement above without touching CabinVs, in either mode and on the
        // ground too. DeltaP dates from before this tick's movement.
        if (s.DeltaP > kSafetyValvePsi) s.CabinAlt += kSafetyValveRate * dtMs / 60000;
        if (s.OnGround && s.OnGroundLong) runOnGround(dtMs);
    }
    // Stored even when paused, so the paused time is not integrated in one jump on resuming.
    s.LastTickMs = now;
}

void CabinPressure::runAutomatic(double dtMs)
{
    OverheadState& s = state_;
    if (s.LdgElevAuto) {
        // An elevation of 9000 ft raises the limit to 9000; one of 2000 ft leaves it at 8000.
        s.CabinAltLimit = std::max(kMinCabinLimit, s.LdgElev);
    } else {
        s.CabinAltLimit = std::max(kMinCabinLimit, s.LdgElevKnob);
        s.LdgElev = s.LdgElevKnob;
    }

    if (s.AircraftVs >= -10) {
        const double l1 = std::min(s.CabinAltLimit - 200, s.Altitude - 200.0);
        const double l2 = std::min(s.CabinAltLimit - 10, s.Altitude - 10.0);
        const double m = std::min(kMaxRate, std::abs(s.AircraftVs) / 2);
        if (s.CabinAlt < l1) {
            s.CabinVs = std::min(s.CabinVs + kRateStep, m);
            moveCabin(s, dtMs);
        }
        if (l1 <= s.CabinAlt && s.CabinAlt <= l2) {
            // A low aircraft puts the band far under the cabin limit, where
            // the schedule would give a steep descent: the rate stays a
            // climb no faster than m.
            const double rate = m - m * (s.CabinAltLimit - s.CabinAlt) / 200;
            s.CabinVs = std::min(std::max(rate, 0.0), m);
            moveCabin(s, dtMs);
        }
        if (s.CabinAlt > l2) s.CabinVs = 0;
    }
    if (s.AircraftVs <= -10) {
        if (s.CabinAlt > s.LdgElev - 100) {
            const double target = std::max(-kMaxRate, s.AircraftVs / 2);
            // The rate steepens by 8.5 a tick down to half the aircraft's descent, so -1500 ft/min
            // gives -750. A leftover climb is dropped at once: from +300 the step gives 291.5,
            // which the outer min cuts to 0.
            s.CabinVs = std::min(0.0, std::max(s.CabinVs - kRateStep, target));
            moveCabin(s, dtMs);
        } else {
            s.CabinVs = 0;
        }
    }
}

void CabinPressure::runOnGround(double dtMs)
{
    OverheadState& s = state_;
    if (!s.LdgElevAuto) s.LdgElev = s.LdgElevKnob;
    if (s.CabinAlt < s.LdgElev - kGroundSnapFt) {
        s.CabinVs = kGroundRate;
        moveCabin(s, dtMs);
    }
    if (s.CabinAlt > s.LdgElev + kGroundSnapFt) {
        s.CabinVs = -kGroundRate;
        moveCabin(s, dtMs);
    }
    // Tested after the moves, so the tick that brings the cabin within 5 ft also sets it exactly
    // on the elevation and stops it.
    if (std::abs(s.CabinAlt - s.LdgElev) <= kGroundSnapFt) {
        s.CabinVs = 0;
        s.CabinAlt = s.LdgElev;
    }
}

void CabinPressure::pressModeSel()
{
    sysChangeTimer_.start();
}

void CabinPressure::releaseModeSel()
{
    // Release toggles the mode however long the button was held, even if the timer has changed the
    // system meanwhile.
    state_.PressModeMan = !state_.PressModeMan;
    sysChangeTimer_.stop();
}

void CabinPressure::holdCabinVsSwitch(std::int32_t position)
{
    state_.CabinVsSw = position;
}

void CabinPressure::releaseCabinVsSwitch()
{
    state_.CabinVsSw = kCabinVsNeutral;
}

void CabinPressure::turnLdgElevKnob(int steps)
{
    OverheadState& s = state_;
    s.LdgElevAuto = false;
    s.LdgElevKnob =
        std::min(std::max(s.LdgElevKnob + steps * kLdgElevStep, kLdgElevKnobMin), kLdgElevKnobMax);
}

void CabinPressure::selectLdgElevAuto()
{
    state_.LdgElevAuto = true;
    state_.LdgElevKnob = std::max(kMinCabinLimit, state_.LdgElev);
}

} // namespace overhead
