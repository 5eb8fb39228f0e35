#pragma once
// What the PFD takes from the server's frame: the guidance group ("#IRS@"),
// the baro and approach group ("#QNH@"), the speed limits ("#SPEEDS@") and
// the display power relayed from the overhead panel ("#OVHDelec@"). Each
// value keeps its last received contents until a record carries it again;
// zero, false or empty at start.

#include <array>
#include <cstdint>
#include <string>

namespace pfd {

struct PfdFrameValues
{
    // "#IRS@" group, in its order.
    bool IrsAligned = false;
    std::string FlightPhase;
    std::string FmaVerticalActive;
    std::string FmaVerticalArmed;
    std::string FmaLateralActive;
    std::string FmaLateralArmed;
    bool LsOn = false; // captain's copy; the first officer's comes from the simulator
    bool AthrArmed = false;
    bool AthrActive = false;
    std::int32_t V1Speed = 0;    // kt
    std::int32_t VrSpeed = 0;    // kt
    double ApSpeedTarget = 0;    // kt
    bool HdgVsMode = false;      // true HDG-V/S, false TRK-FPA
    double ApHeadingTarget = 0;  // degrees
    double ApAltitudeTarget = 0; // hundreds of feet
    bool RaActive = false;
    double RaTarget = 0; // ft/min
    bool RaUp = false;
    bool SpdSelected = false;
    bool IdlePath = false;
    bool GeomPath = false;
    bool LocArmed = false;
    bool FdOn = false; // the captain's flight director, on both sides
    bool AlphaFloor = false;
    bool TogaLock = false;

    // "#QNH@" group, in its order.
    bool BaroStd = false; // captain's copy; the first officer's comes from the simulator
    std::int32_t TransitionAltitude = 0;         // ft
    std::int32_t ApproachTransitionAltitude = 0; // ft
    double VerticalDeviation = 0;                // ft
    bool ApprArmed = false;
    bool IlsApproach = false;
    std::int32_t Mda = 0; // ft; -999 not set
    std::int32_t Dh = 0;  // ft; -999 not set, -998 "NO DH"
    bool ThrLeverToga = false;
    bool AthrSpeedMode = false;
    bool AthrMachMode = false;
    bool ThrLeverCl = false;
    bool ThrLeverIdle = false;
    std::int32_t ThrustReductionAltitude = 0; // ft
    std::int32_t CruiseFlightLevel = 0;       // hundreds of feet
    std::int32_t AltitudeConstraint = 0;      // ft
    bool GsCaptured = false;
    bool LocCaptured = false;
    bool Ap1Engaged = false;
    bool BaroInHg = false; // this side's baro unit

    // "#SPEEDS@".
    std::array<double, 5> FlapSpeedLimits{}; // kt, configurations 1 to 5
    std::array<double, 6> FlapsPositions{};  // degrees, lever positions 0 to 5
    std::array<double, 6> SlatsPositions{};  // degrees, lever positions 0 to 5
    double Vle = 0;                          // kt

    // "#OVHDelec@".
    bool CaptainDisplayPower = false;
    bool FoDisplayPower = false;
};

} // namespace pfd
