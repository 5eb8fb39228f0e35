/*
 * Computes the elevator, aileron and rudder values of one pass and writes them to the simulator
 * link. The pitch and roll laws take the same path: note the stick, or capture the present
 * attitude when it is let go, then set or clear a protection latch, choose a setpoint and send the
 * result of a law step. Their targets and latches stay in fmgs.core between passes, so each pass
 * depends on the one before and the order of steps inside a law matters.
 */
#include "server/core/manual_laws.h"

#include "server/core/pid_step.h"
#include "server/core/write_chain.h"
#include "server/model/flight_control_offsets.h"

#include <cmath>

namespace core {

namespace {

// Pitch attitude limits (deg, positive nose down): the stick works inside
// (kNoseUpEdge, kNoseDownEdge); past kNoseDownLatch / kNoseUpLatch the law
// latches onto kNoseDownHold / kNoseUpHold.
constexpr long double kNoseDownEdge = 14.9L;
constexpr long double kNoseUpEdge = -29.9L;
constexpr long double kNoseDownLatch = 14.99L;
constexpr long double kNoseUpLatch = -29.99L;
constexpr long double kNoseDownHold = 14.5L;
constexpr long double kNoseUpHold = -29.5L;
constexpr long double kPitchLawBankLimit = 33;

constexpr long double kBankProtection = 66.9L;
constexpr long double kBankHold = 33;
constexpr long double kFullRollRate = 15; // deg/s at full stick

constexpr LawGains kPitchHold{2800, 1000, 1e-9L, -kControlLimit, kControlLimit};
// The soft set serves a latched bank limit and the return to 33 deg; the firm set holds a bank
// already within 33 deg.
constexpr LawGains kBankHoldSoft{1000, 1e8L, 1e-4L, -kControlLimit, kControlLimit};
constexpr LawGains kBankHoldFirm{2000, 1e8L, 1e-4L, -kControlLimit, kControlLimit};
constexpr LawGains kRollRate{800, 1e13L, 1e-11L, -16383, 16383};
constexpr LawGains kYawDamper{300, 1000, 1e-5L, -kControlLimit, kControlLimit};

int sign(long double v)
{
    return (v > 0) - (v < 0);
}

bool insidePitchLimits(long double theta)
{
    // Both bounds are exclusive: exactly 14.9 counts as outside.
    return kNoseUpEdge < theta && theta < kNoseDownEdge;
}

} // namespace

void manualPitchLaw(model::Fmgs& fmgs, IoPass& pass)
{
    State& s = fmgs.core;
    const std::int16_t stick = pass.elevatorAxis;
    const long double theta = s.PitchAttitude;
    const long double n = s.LoadFactor;
    std::int16_t elevator = pass.elevatorOutput;

    // The first pass with the stick centred again: the pitch of this moment becomes the attitude
    // to hold. Clearing the stored input makes the capture happen once, so the target does not
    // drift along with theta.
    if (stick == 0 && s.PitchStickInput != 0 && insidePitchLimits(theta) && !s.PitchLimitLatch) {
        s.PitchStickInput = 0;
        s.PitchHoldTarget = theta;
    }
    if (stick != 0 && insidePitchLimits(theta) && !s.PitchLimitLatch) s.PitchStickInput = stick;
    // The stick loses authority in three steps towards each limit.
    if (theta > 14 || theta < -29) s.PitchStickInput /= 4;
    if (theta > 14.5L || theta < -29.5L) s.PitchStickInput /= 4;
    // The steps add up. At theta 14.85 a stick of 16000 becomes 4000, 1000 and then 250. The input
    // is stored afresh above while the stick is moved inside the limits, so there the divisions do
    // not build up from pass to pass.
    if (theta > 14.8L || theta < -29.8L) s.PitchStickInput /= 4;
    if (theta > kNoseDownLatch) {
        s.PitchLimitLatch = true;
        s.PitchHoldTarget = kNoseDownHold;
    }
    if (theta < kNoseUpLatch) {
        s.PitchLimitLatch = true;
        s.PitchHoldTarget = kNoseUpHold;
    }

    long double setpoint = 0;
    bool direct = false;
    if (!s.PitchLimitLatch) {
        if (s.PitchStickInput == 0 && s.PitchHoldTarget == kNoseDownEdge) {
            s.PitchHoldTarget = kNoseDownHold;
            setpoint = kNoseDownHold;
        } else if (s.PitchStickInput == 0 && s.PitchHoldTarget == kNoseUpEdge) {
            s.PitchHoldTarget = kNoseUpHold;
            setpoint = kNoseUpHold;
        } else if (s.PitchStickInput == 0 && insidePitchLimits(theta)) {
            setpoint = s.PitchHoldTarget;
        } else {
            // Stick moved inside the limits: it drives the elevator, softened
            // when the load factor is high.
            const bool highLoad = n > 2.4L || n < -0.9L;
            // Above 2.4 or below -0.9 the input is cut by a third, for example from 9000 to 6000.
            elevator = round16(highLoad ? s.PitchStickInput / 1.5L : s.PitchStickInput);
            direct = true;
        }
    } else {
        // Read before the release test, so the pass that clears the latch still flies to the hold
        // attitude.
        setpoint = s.PitchHoldTarget;
        // Release needs both the pitch back inside the edge and a stick that is not negative; the
        // nose-up case mirrors this with a stick that is not positive. The gap between latching at
        // 14.99 and releasing below 14.9 keeps the latch from flickering.
        const bool backFromNoseDown =
            s.PitchHoldTarget == kNoseDownHold && theta < kNoseDownEdge && stick >= 0;
        const bool backFromNoseUp =
            s.PitchHoldTarget == kNoseUpHold && theta > kNoseUpEdge && stick <= 0;
        if (backFromNoseDown || backFromNoseUp) s.PitchLimitLatch = false;
    }

    if (!direct) {
        if (std::abs(s.BankAngle) <= kPitchLawBankLimit) {
            elevator = controlE(lawStep(-static_cast<long double>(s.ElevatorReadback), kPitchHold,
                                        pass.h, setpoint, theta));
        } else {
            // Beyond 33 deg of bank no attitude is held: a quarter of the raw axis goes out, for
            // example 2000 for 8000. The target follows theta so that the hold does not pull back
            // to an older attitude afterwards.
            elevator = round16(stick / 4.0L);
            s.PitchHoldTarget = theta;
        }
    }
    WriteChain(pass.link)
        .put<std::int16_t>(model::ElevatorOffset, elevator)
        .put<std::uint8_t>(model::ControlDisconnectOffset, 255)
        .process();
}

void manualRollLaw(model::Fmgs& fmgs, IoPass& pass)
{
    State& s = fmgs.core;
    const std::int16_t p = s.AileronAxis;
    const long double phi = s.BankAngle;

    // Runs once when the stick is let go, storing the bank of that moment as the target.
    if (s.RollRateCommand != 0 && p == 0) {
        s.RollRateCommand = 0;
        s.BankHoldTarget = phi;
    }
    // The sign turns: an axis of 16383 commands -15 deg/s, one of -16383 commands +15.
    if (p != 0) s.RollRateCommand = -p / 16383.0L * kFullRollRate;
    // At 68 deg with the axis at -5000 the target is 66.9; with the axis centred or positive it is
    // 33.
    if (std::abs(phi) > kBankProtection) {
        s.BankLimitLatch = true;
        // Holding against the bank keeps the bank reached; otherwise back to 33.
        s.BankHoldTarget =
            sign(p) == -sign(phi) ? sign(phi) * kBankProtection : sign(phi) * kBankHold;
    } else if (s.BankLimitLatch && !(sign(p) != 0 && sign(p) != sign(phi))) {
        // Reached below the protection angle once the axis is centred or has the same sign as the
        // bank. An axis of opposite sign keeps the latch.
        s.BankLimitLatch = false;
        s.BankHoldTarget = sign(phi) * kBankHold;
    }

    std::int16_t aileron = 0;
    if (s.BankLimitLatch) {
        aileron = controlE(lawStep(0, kBankHoldSoft, pass.h, s.BankHoldTarget, phi));
    } else if (s.RollRateCommand == 0 && std::abs(phi) > kBankHold) {
        // Replaces the bank captured above: letting go at 45 deg stores 45 and then 33 here, while
        // letting go at 25 deg keeps 25.
        s.BankHoldTarget = kBankHold * sign(phi);
        aileron = controlE(lawStep(0, kBankHoldSoft, pass.h, s.BankHoldTarget, phi));
    } else if (s.RollRateCommand != 0) {
        // Full stick gives a setpoint of 1.8 times 15, that is 27, compared with the measured roll
        // rate.
        aileron = controlR(lawStep(0, kRollRate, pass.h, 1.8L * s.RollRateCommand, s.RollRate));
    } else {
        aileron = controlE(lawStep(0, kBankHoldFirm, pass.h, s.BankHoldTarget, phi));
    }
    WriteChain(pass.link)
        .put<std::int16_t>(model::AileronOffset, aileron)
        .put<std::uint8_t>(model::ControlDisconnectOffset, 255)
        .process();
}

void yawDamper(model::Fmgs& fmgs, IoPass& pass)
{
    const State& s = fmgs.core;
    // At exactly 15 the pedals still steer; the law takes over only above that, and only while
    // LocApprArmInhibit is off.
    const std::int16_t rudder = !s.LocApprArmInhibit && s.RadioAltitude > 15
                                    ? controlE(lawStep(0, kYawDamper, pass.h, 0, s.SlipBall))
                                    : round16(s.RudderAxis);
    WriteChain(pass.link).put<std::int16_t>(model::RudderOffset, rudder).process();
}

void runControlLaws(model::Fmgs& fmgs, IoPass& pass)
{
    if (!fmgs.cycle.Ap1Engaged) {
        manualPitchLaw(fmgs, pass);
        manualRollLaw(fmgs, pass);
    }
    yawDamper(fmgs, pass);
}

} // namespace core
