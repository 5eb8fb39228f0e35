#pragma once
// The aircraft as the simulator gives it, converted once per input/output pass
// into the units named here. Every value keeps what the last successful
// conversion stored: a pass whose read exchange fails leaves them all frozen.
// Angles are degrees, speeds kt, heights ft unless a comment says otherwise.

#include <cstdint>
#include <string>

namespace core {

struct SimValues
{
    // Pass timing (ms, 32-bit tick count). LastPassTick is taken at the end of
    // a pass; 0 before the first.
    std::uint32_t PassTick = 0;
    std::uint32_t LastPassTick = 0;
    // A read exchange has succeeded since start: the values below are the
    // simulator's, not the zeros they start with.
    bool SimulatorRead = false;

    // Attitude and flight state.
    long double BankAngle = 0;
    long double PitchAttitude = 0; // positive nose down
    long double RollRate = 0;      // deg/s
    long double AngleOfAttack = 0;
    long double LoadFactor = 0; // g
    std::int8_t SlipBall = 0;   // -127..127
    long double Ias = 0;
    long double TrueAirspeed = 0;
    long double Mach = 0;
    long double MaxSpeed = 0;   // barber pole
    long double SpeedTrend = 0; // kt/s
    long double GroundSpeed = 0;
    // Position after the first scaling step; the main cycle finishes it into
    // the aircraft latitude and longitude.
    long double RawLatitude = 0;
    long double RawLongitude = 0;
    long double Altitude = 0;
    long double RadioAltitude = 0;
    long double GroundElevation = 0;
    long double VerticalSpeed = 0;    // ft/min
    long double VerticalVelocity = 0; // ft/s, sideways; read for the drift angle
    long double MagVar = 0;           // east positive
    // Magnetic: true heading minus MagVar, not brought into 0..360.
    long double Heading = 0;
    long double AmbientWindSpeed = 0;
    long double AmbientWindDirection = 0;
    long double AltimeterSetting = 0; // hPa, captain
    long double StallSpeed = 0;
    long double DesignSpeedA = 0;
    long double DesignSpeedB = 0;
    long double CruiseDesignSpeed = 0;
    long double DescentMachLimit = 0; // Mach
    std::int32_t UtcHour = 0;
    std::int32_t UtcMinute = 0;
    // On the ground: the aircraft's on-ground state as the rest of the
    // system reads it.
    bool LocApprArmInhibit = false;

    // The simulator's autopilot and autothrottle.
    bool ApMasterOn = false;
    long double ApHeadingTarget = 0;
    std::int32_t ApAltitudeTarget = 0; // hundreds of ft
    long double ApSpeedTarget = 0;
    // The server writes the autopilot altitude and speed words itself: while
    // its last write of one has not gone through, the word read back is an
    // older value of its own, and the target keeps the one it commanded.
    bool ApAltitudeWordPending = false;
    bool ApSpeedWordPending = false;
    // While the glide path is flown on the simulator's V/S hold the
    // altitude word holds the ground, which the hold descends to; the target
    // keeps the one commanded.
    bool ApAltitudeWordGround = false;
    long double ApMachTarget = 0;
    long double ApVerticalSpeed = 0; // ft/min
    // Autothrust armed: read from the simulator's arm switch every pass, then
    // changed by the alpha floor, the thrust levers and the FCU A/THR button.
    bool AthrArmed = false;
    bool AthrSpeedHold = false;
    bool AthrMachHold = false;
    long double FlightDirectorPitch = 0;

    // Radios.
    long double Nav1Frequency = 0; // MHz
    long double Nav2Frequency = 0;
    long double Adf1Frequency = 0; // kHz
    long double Adf2Frequency = 0;
    std::string Nav1Ident; // at most three capital letters
    std::string Nav2Ident;
    std::string Adf1Ident;
    std::string Adf2Ident;
    long double Nav1Course = 0;
    long double Nav2Course = 0;
    long double Dme1Distance = 0; // NM
    long double Dme2Distance = 0;
    bool Dme1Available = false;
    bool Dme2Available = false;
    // Bearing to the station: the radial the aircraft is on plus 180, 180..540.
    long double Vor1Bearing = 0;
    long double Vor2Bearing = 0;
    long double Adf1Bearing = 0; // relative
    long double Adf2Bearing = 0;
    std::int32_t LocDeviation = 0; // needles, -127..127
    std::int32_t GsDeviation = 0;
    std::int32_t Nav1ToFrom = 0; // 0 none, 1 to, 2 from
    // Bits 3, 6 and 7 of the NAV1 code flags, 0 or 1.
    std::int32_t Nav1CodeBit3 = 0;
    std::int32_t Nav1CodeBit6 = 0;
    std::int32_t Nav1CodeBit7 = 0;
    long double GsTransmitterLat = 0;
    long double GsTransmitterLon = 0;
    long double LocCourse = 0; // [0, 360)
    long double GlideslopeAngle = 0;
    bool LocCaptured = false;
    // A glideslope received (flag bit 6) and usable (the usable byte 1):
    // nothing captures or flies a glideslope without it.
    bool GsUsable = false;
    bool GsCaptured = false;
    // Glideslope tracking selected: set by a capture while APPR is armed,
    // held until APPR is disarmed or the glideslope is lost.
    bool GsTrackLatch = false;

    // Engines, fuel, APU.
    long double N1Left = 0; // percent
    long double N1Right = 0;
    long double N2Left = 0;
    long double N2Right = 0;
    long double EprLeft = 0;
    long double EprRight = 0;
    long double EgtLeft = 0; // deg C
    long double EgtRight = 0;
    long double FuelFlowLeft = 0; // kg/h
    long double FuelFlowRight = 0;
    long double FuelOnBoard = 0; // kg
    long double FuelRate = 0;    // kg/h
    // Lever positions -4096..16383. Throttle1Lever holds what the thrust
    // detents commanded in reverse and idle, else the value read.
    std::int32_t Throttle1Lever = 0;
    std::int32_t Throttle2Lever = 0;
    // The thrust lever axis, -16384..16383; 16383 while the alpha floor holds.
    std::int32_t ThrottleAxisRaw = 0;
    bool Eng1Running = false;
    bool Eng2Running = false;
    bool Eng1AntiIce = false;
    bool Eng2AntiIce = false;
    long double ApuN = 0; // percent
    bool ApuAt95 = false;

    // Lights, cabin, configuration.
    bool LandingLights = false;
    bool StrobeLights = false;
    bool SeatBeltsSign = false;
    bool NoSmokingSign = false;
    bool WingAntiIce = false;
    bool ParkingBrakeSet = false;
    bool GearDown = false;            // all three down and locked
    bool GearUp = false;              // all three up
    std::int32_t FlapLeverDetent = 0; // 0..5
    std::int32_t PreviousFlapLeverDetent = 0;
    // 0 clean, 1 "1", 2 "1+F", 3 "2", 4 "3", 5 "FULL".
    std::int32_t FlapConfig = 0;
    bool AlphaFloor = false;
    bool TogaLock = false; // thrust held at TOGA after an alpha floor

    // Controls: the elevator value read back (the last pitch-law output) and
    // the stick and pedal axes.
    std::int16_t ElevatorReadback = 0;
    std::int16_t AileronAxis = 0;
    std::int16_t ElevatorAxis = 0;
    std::int16_t RudderAxis = 0;
};

} // namespace core
