#pragma once
// The display state of the E/WD, one per program: filled by the display cycle
// from the simulator and by the reader from the server's frame, and drawn by
// the cycle. The cycle and the reader run one after the other on the window
// thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ewd {

// Indexes of `ThrustLimits`.
enum class ThrustLimit : std::size_t {
    TogaN1,
    TogaEpr,
    MctN1,
    MctEpr,
    ClN1,
    ClEpr,
    MaxN1,
    MaxEpr,
};

// Indexes of `ThrottleCalibration` (raw throttle-axis values).
enum class Calibration : std::size_t {
    ReverseMax,       // c0
    ReverseIdleLower, // c1: below it, reverse
    ReverseIdleUpper, // c2
    IdleUpper,        // c3: from it, the manual range above idle
    ClLower,          // c4
    MctLower,         // c5
    TogaLower,        // c6
    TogaMax,          // c7
};

// Left and right engine.
template <class T> using PerEngine = std::array<T, 2>;
inline constexpr std::size_t kLeft = 0;
inline constexpr std::size_t kRight = 1;

struct EwdState
{
    // From the server's frame.
    bool EngineTypeN1 = false; // false: EPR engines, with EPR dials
    std::array<long double, 8> ThrustLimits{};
    std::array<std::int32_t, 8> ThrottleCalibration{};

    // Thrust lever region: from the frame, then recomputed by every cycle
    // whose simulator exchange succeeds.
    bool LeverMrev = false;
    bool LeverIdle = false;
    bool LeverIdleToCl = false;
    bool LeverCl = false;
    bool LeverFlxMct = false;
    bool LeverToga = false;

    bool AthrArmed = false;  // also set by the cycle
    bool AthrActive = false; // also set by the cycle
    bool Ap1Engaged = false;
    bool IdlePath = false;
    bool HdgManaged = false;
    bool TogaForced = false; // alpha floor or TOGA lock: thrust forced to TOGA
    std::string VerticalMode;

    // N1 (%) commanded by a lever between IDLE and CL.
    long double ManualN1Target = 0;

    // The display has electrical power; the cover hides the picture otherwise.
    bool DisplayPowered = false;

    // From the simulator, in display units.
    std::int32_t ThrottleAxis = 0; // raw axis value
    PerEngine<long double> N1{};   // %
    PerEngine<long double> N2{};   // %
    PerEngine<long double> Epr{};
    PerEngine<long double> Egt{};      // deg C
    PerEngine<long double> FuelFlow{}; // kg/h
    long double FuelOnBoard = 0;       // kg
    long double Airspeed = 0;          // kt
    long double FlapAngle = 0;         // deg
    long double SlatAngle = 0;         // deg

    // Flaps and slats: the angles of configurations 0, 1, 1+F, 2, 3, FULL
    // from the frame; the lever detent and the configurations reached, kept
    // from cycle to cycle.
    std::array<long double, 6> FlapPositions{};
    std::array<long double, 6> SlatPositions{};
    int FlapLever = 0;
    int FlapState = 0;
    int SlatState = 0;

    // Memo items 0 .. 9, 12 and 13 (see the memo table); 10 asks for the
    // landing memo, 11 for the take-off memo.
    std::array<bool, 14> MemoFlags{};
    std::int32_t TakeoffFlaps = 0; // configuration index of the take-off flaps
    bool GearDown = false;
    bool TakeoffConfigTested = false;
    bool LdgFlap3 = false;
    std::int32_t AutobrakeMode = 0; // 3 = MAX

    long double limit(ThrustLimit which) const
    {
        return ThrustLimits[static_cast<std::size_t>(which)];
    }
    std::int32_t calibration(Calibration which) const
    {
        return ThrottleCalibration[static_cast<std::size_t>(which)];
    }
};

} // namespace ewd
