#pragma once
// The INIT A, INIT B and PERF data of one plan.

#include <array>
#include <cstdint>
#include <string>

namespace model {

struct ClimbWindLine
{
    std::int32_t WindDir = 0;   // true, degrees
    std::int32_t WindSpeed = 0; // kt
    std::int32_t WindFl = 0;    // flight level
    bool Entered = false;
};

// The tropopause (ft) both INIT A records start with; INIT A shows it small
// until another is entered.
inline constexpr std::int32_t DefaultTropo = 36090;

struct TMCDUinitA
{
    std::string CoRoute;
    std::string FromIcao;
    std::string ToIcao;
    std::string AltnIcao;
    std::string AltnCoRoute;
    std::string FlightNumber;
    // IRS alignment position; the main cycle copies the aircraft position into
    // it while it draws this plan's INIT A page.
    long double AlignLat = 0;
    long double AlignLon = 0;
    bool IrsAligned = false;
    // Hundreds of ft. The FCU altitude knob also writes it.
    std::int32_t CruiseFl = 0;
    std::int32_t CruiseTemp = 0; // degrees C
    std::int32_t Tropo = 0;      // ft
    std::int32_t CostIndex = 0;
    std::array<ClimbWindLine, 5> ClimbWinds{};
};

// Weights in tonnes, times in hours and minutes.
struct McduInitB
{
    long double Zfw = 0;
    long double ZfwCg = 0; // percent MAC
    long double Block = 0;
    long double Taxi = 0;
    long double RteRsvPercent = 0;
    std::array<long double, 2> unused{};
    long double TripFuel = 0; // written by the leg-distance computation
    long double RteRsvFuel = 0;
    std::int32_t FinalHours = 0;
    std::int32_t FinalMinutes = 0;
    std::int32_t TripDistance = 0; // NM; written by the leg-distance computation
    std::int32_t TripHours = 0;
    std::int32_t TripMinutes = 0;
};

// Performance record: seventeen 32-bit values, in this order. The start-up
// gives the not-entered values (-999, FLAPS -1, THR RED and ACC 2000 ft).
struct McduPerf
{
    static constexpr std::int32_t NotEntered = -999;
    static constexpr std::int32_t NoDecisionHeight = -998; // DH "NO"

    std::int32_t v1 = 0; // kt
    std::int32_t v2 = 0; // kt
    std::int32_t vr = 0; // kt
    std::int32_t takeoffTransAltFt = 0;
    std::int32_t thrRedFt = 0;
    std::int32_t accFt = 0;
    std::int32_t flaps = 0; // take-off flap setting; -1 = none
    std::int32_t preselKt = 0;
    std::int32_t qnhHpa = 0;
    std::int32_t windDirDeg = 0; // magnetic
    std::int32_t windSpeedKt = 0;
    std::int32_t tempC = 0;
    std::int32_t apprTransAltFt = 0;
    std::int32_t vappKt = 0;
    std::int32_t mdaFt = 0;
    std::int32_t dhFt = 0;
    std::int32_t spare = 0; // saved and copied with the record
};

} // namespace model
