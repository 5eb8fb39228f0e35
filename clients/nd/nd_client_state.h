#pragma once
// What the ND client keeps of the aircraft, the radios and the panels for its
// display cycle and workers. The simulator poll writes the first part; the
// message parser writes the EFIS selections in captain mode and the poll in
// first-officer mode. Everything starts at zero.

#include "common/nd/option_flags.h"

#include <cstdint>
#include <string>

namespace ndclient {

struct NdClientState
{
    // Aircraft (degrees, knots, feet, feet per minute, feet per second).
    long double AircraftLat = 0;
    long double AircraftLon = 0;
    long double SimMagneticVariation = 0;
    long double MagneticHeading = 0; // true heading minus the variation
    long double TrueAirspeed = 0;
    long double GroundSpeed = 0;
    long double VerticalSpeed = 0;
    long double AltitudeFt = 0;
    long double WindSpeed = 0;
    long double WindDirection = 0;
    long double LateralVelocity = 0;

    // Receivers (degrees; MHz for NAV, kHz for ADF; NM).
    long double Nav1BearingTo = 0;
    long double Nav2BearingTo = 0;
    long double Adf1RelativeBearing = 0;
    long double Adf2RelativeBearing = 0;
    long double Nav1Course = 0;
    long double IlsCourse = 0;         // 0..360
    std::int32_t Nav1ToFrom = 0;       // 0 no flag, 1 TO, 2 FROM
    std::int32_t GlideslopeNeedle = 0; // -127..127
    std::string Nav1Ident;
    std::string Nav2Ident;
    std::string Adf1Ident;
    std::string Adf2Ident;
    std::string Nav1FreqText;
    long double Nav2Freq = 0;
    long double Adf1Freq = 0;
    long double Adf2Freq = 0;
    std::string Vor1DmeText;
    long double Vor2Dme = 0;
    bool Vor1DmeAvailable = false;
    bool Vor2DmeAvailable = false;

    bool TerrainOnNd = false;
    nd::NdOptionFlags NdOptionFlags{};

    // EFIS selections.
    std::int32_t NdMode = 0;            // 1 ILS, 2 VOR, 3 NAV, 4 ARC, 5 PLAN
    std::int32_t NdRange = 0;           // NM
    std::int32_t Selector1Position = 0; // 0 ADF, 1 OFF, 2 VOR
    std::int32_t Selector2Position = 0;
    std::int32_t EfisOption = 0;

    // No map worker is running; the display cycle may start one.
    bool MapThreadDone = true;
};

} // namespace ndclient
