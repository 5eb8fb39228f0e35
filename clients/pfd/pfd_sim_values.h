#pragma once
// What the PFD takes from the simulator, converted to display units by the
// 50 ms batch (pfd_sim_inputs.h). Zero, false or empty at start; a failed
// batch leaves every value as it was.

#include <cstdint>
#include <string>

namespace pfd {

struct PfdSimValues
{
    double GroundElevation = 0; // ft
    double MagVar = 0;          // degrees, east positive
    double GroundSpeed = 0;     // kt
    double Ias = 0;             // kt
    double BarberPoleSpeed = 0; // kt, maximum operating speed
    double VerticalSpeed = 0;   // ft/min
    double DmeDistance = 0;     // NM
    // hPa on the captain's side; inches of mercury on the first officer's.
    double BaroSetting = 0;
    std::string TunedIlsFrequency; // "108.05"
    bool OnGround = false;
    std::int32_t SlipBall = 0;        // -127 .. 127
    double StallSpeed = 0;            // kt, configuration 3 and beyond
    double StallSpeedClean = 0;       // kt, up to configuration 2
    double GreenDotSpeed = 0;         // kt
    double MagneticHeading = 0;       // degrees, not wrapped (true heading - MagVar)
    std::int32_t ApVerticalSpeed = 0; // ft/min
    double LocalizerCourse = 0;       // degrees, 0 .. 360
    std::int32_t FlapLever = 0;       // detent 0 .. 5, kept between detents
    std::int32_t FlapConfig = 0;      // 0 .. 5
    bool GearUp = false;
    double Mach = 0;
    double Engine1N1 = 0;          // percent
    double Engine2N1 = 0;          // percent
    double LocNeedle = 0;          // -127 .. 127
    double GsNeedle = 0;           // -127 .. 127
    double SideVelocity = 0;       // ft/s
    double AngleOfAttack = 0;      // degrees
    double FdPitch = 0;            // degrees
    double FdBank = 0;             // degrees
    double AttitudePitch = 0;      // degrees
    double AttitudeBank = 0;       // degrees
    std::string IlsIdent;          // capital letters only ("IB" for "I-B")
    double SpeedTrend = 0;         // kt/s
    double RadioAltitude = 0;      // ft
    double Altitude = 0;           // ft, this side's indicated altitude
    std::int32_t ElevatorAxis = 0; // -16383 .. 16383
    std::int32_t AileronAxis = 0;  // -16383 .. 16383

    bool FoFdOn = false; // the first officer's flight director switch
    bool IlsDmeAvailable = false;
    bool IlsNoSignal = false;
    bool GlideslopeAvailable = false;
    bool IlsIsLocaliser = false;

    bool operator==(const PfdSimValues&) const = default;
};

} // namespace pfd
