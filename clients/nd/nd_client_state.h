#pragma once
// Everything the ND client keeps for its display cycle and workers, in one
// place: what the simulator poll reads, what the server's frame brings (the
// EFIS selections in captain mode; the poll writes them in first-officer
// mode), the received flight plans and holds, and the display cycle's own
// counters. Everything starts at zero or empty and keeps its last value when
// the server or the simulator goes quiet.

#include "common/nd/map_records.h"
#include "common/nd/option_flags.h"
#include "common/plan/records.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

    // From the server's frame: the side power relayed from the overhead
    // panel ("#OVHDelec@"); both false until the first relay, so the display
    // starts blank.
    bool CaptainSidePowered = false;
    std::int32_t ElectricalState = 0; // 4 blanks the captain's display
    bool FoSidePowered = false;

    // From "#modeND@".
    long double SelectedHeading = 0; // degrees
    std::string LateralModeText;
    std::int32_t FplnAct = 0;   // active element of the active plan
    std::int32_t FplnShown = 0; // F-PLN page top line
    std::int32_t PlanPti = 0;   // PLAN centre element
    std::int32_t SecFplnAct = 0;
    std::int32_t SecFplnShown = 0;
    std::int32_t SecPlanPti = 0; // also searched by the display cycle in PLAN mode
    bool IrsAligned = false;
    bool ShowSecondary = false;

    // The plans and their hold lists, as the server sends them; they change
    // length only through their length records.
    std::vector<plan::TFPLN> ActiveFpln;
    std::vector<plan::TFPLN> SecondaryFpln;
    std::vector<plan::THold> ActiveHolds;
    std::vector<plan::THold> SecondaryHolds;

    // Traffic altitude of each slot (feet), from the last "#TCAS@" of the slot.
    static constexpr std::size_t TrafficSlots = 96;
    std::array<long double, TrafficSlots> TrafficAlt{};

    // Terrain-ahead flags of the client's terrain worker, sent as "#EGPWS@".
    bool TerrainWarning = false;
    bool TerrainCaution = false;
    bool TooLowTerrain = false;
    // Found by the map worker on its slow run; the terrain worker's airport.
    nd::TNearestApt NearestAirport;

    // Display cycle.
    long double DriftAngle = 0;      // degrees, heading minus track
    std::int32_t MapPassCounter = 0; // ticks since the last map-worker launch
    std::int32_t MapRunCounter = 0;  // 0..15, handed to each map worker
    // No map worker is running; the display cycle may start one.
    std::atomic<bool> MapThreadDone{true}; // set by the map worker's thread
};

} // namespace ndclient
