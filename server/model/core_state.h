#pragma once
// State of the server core: configuration, simulator values, link and socket
// bookkeeping. Members come with the features that need them.

#include "server/model/sim_values.h"
#include "server/model/throttle_calibration.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace core {

// The thrust ratings of AIRCRAFT.cfg, in the order ThrustLimits keeps them.
enum class ThrustRating { Toga, Mct, Cl, Max };

struct ThrustLimit
{
    long double N1 = 0;  // percent
    long double Epr = 0; // engine pressure ratio
};

// What the key records of one client connection must carry to be executed:
// the lowest number the next FCU or MCDU key may have. Wider than the 32-bit
// numbers on the wire, so the number after the highest one still fits.
struct KeySequences
{
    std::int64_t FcuKeyExpectedSeq = 0;
    std::int64_t McduKeyExpectedSeq = 0;
};

struct State : SimValues
{
    // The low-speed band shows the landing stall speed instead of the clean
    // one. Nothing sets it yet.
    bool StallSpeedChoice = false;
    // Aircraft configuration (AIRCRAFT.cfg), read once at start.
    bool ThrustRefN1 = false;                     // thrust reference N1, else EPR
    std::array<ThrustLimit, 4> ThrustLimits{};    // by ThrustRating
    std::array<long double, 5> FlapSpeedLimits{}; // VFE, kt: flaps 1, 1+F, 2, 3, 4
    long double Vle = 0;                          // gear extended limit speed, kt
    std::array<long double, 6> FlapsPositions{};  // per flap lever position 0..5
    std::array<long double, 6> SlatsPositions{};  // per flap lever position 0..5

    // The live throttle axis calibration; all zero while none exists.
    ThrottleCalibration CurrentThrottleCalibration{};
    // Set at start when throttle.cfg or AIRCRAFT.cfg was not there.
    bool ThrottleCfgMissing = false;
    bool AircraftCfgMissing = false;

    // Baro units, inHg (else hPa). The captain's comes from AIRCRAFT.cfg and
    // the FCU keys "inhg" and "mb"; the first officer's from "#FOEFIS@".
    bool CaptBaroInHg = false;
    bool FoBaroInHg = false;

    // Terrain alerts, from the ND client's "#EGPWS@" and the terrain worker
    // alike; the last writer wins.
    bool TerrainWarning = false;
    bool TerrainCaution = false;
    bool TooLowTerrain = false;

    // Overhead switches ("#OVHDkeys@"). The GPWS mode flags are true when the
    // mode is switched off (its push-button out of the normal position).
    bool GpwsFlapModeOff = false;
    bool GpwsGsModeOff = false;
    bool GpwsSysOff = false;
    bool ApuStartSwitch = false;
    bool EngStartSwitch = false;
    // Set with the engine start switch, cleared 10 s after it went off.
    bool EngStartLatch = false;
    // Set 10 s after the APU ran at 95 % with its start switch on.
    bool ApuAvailable = false;

    // Thrust lever detents of lever 1, set by the thrust-lever step of every
    // input/output pass (only one is true, or none between detents).
    bool ThrLeverRev = false;
    bool ThrLeverIdleDetent = false;
    bool ThrLeverManual = false; // between IDLE and CL
    bool ThrLeverCl = false;
    bool ThrLeverFlxMct = false;
    bool ThrLeverToga = false;
    // The idle-descent laws are flying (thrust at idle); set and cleared by
    // those laws, read by the annunciator and the frame.
    bool ThrLeverIdle = false;
    // Autothrust active (armed and flying the speed).
    bool AthrActive = false;
    // N1 (percent) the manual range commands, and the N1 the lever law flies.
    long double ManualN1 = 0;
    long double N1Target = 0;

    // Flight control laws, kept from pass to pass. Never reset by a mode
    // change; the AP1 push-button sets the two hold targets (degrees) to the
    // present bank and pitch angles.
    long double PitchStickInput = 0;   // elevator axis input the pitch law took
    long double PitchHoldTarget = 0;   // deg, pitch attitude held
    bool PitchLimitLatch = false;      // the attitude protection holds a limit
    long double RollRateCommand = 0;   // deg/s, from the aileron axis
    long double BankHoldTarget = 0;    // deg, bank held
    bool BankLimitLatch = false;       // the bank angle protection holds
    long double LocInterceptAngle = 0; // deg, whole, added to the localiser course
    long double GsCorrection = 0;      // deg, whole, off the glideslope angle
    long double BankCommand = 0;       // deg, the heading law's bank (flight director)
    long double PitchTarget = 0;       // deg, the speed laws' attitude (flight director)
    // While exchanges are missed the speed laws fly the simulator's V/S hold:
    // the V/S given (ft/min), the speed (kt) and the read's tick it was last
    // corrected at, and whether the last pass flew it.
    long double HoldVs = 0;
    long double HoldVsIas = 0;
    std::uint32_t HoldVsTick = 0;
    bool HoldVsFlown = false;
    // The elevator taking over from the hold: the read's tick it began at,
    // whether it still flies the hold's law, the attitude it flew last, and
    // whether the last pass flew short of the speed law's.
    std::uint32_t HandBackTick = 0;
    bool HandBackOnHoldLaw = false;
    long double HandBackPitch = 0;
    bool HandingBack = false;
    // The simulator's altitude hold was given its capture V/S for the
    // altitude capture (ALT*, ALT) in progress.
    bool CaptureVsWritten = false;
    // The autopilot altitude (hundreds of ft) that capture V/S led to.
    std::int32_t CaptureVsAltitude = 0;

    // Per client connection, from its first key record until it closes.
    std::unordered_map<std::uint64_t, KeySequences> ClientKeySequences;
};

} // namespace core
