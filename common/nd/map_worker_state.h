#pragma once
// The ND map worker's values: the fields one run starts from, and the state
// that carries its copies and results from run to run. One MapWorkerState per
// program; only the run in progress uses it (the done flag gates the next).

#include "common/geo/geodesy.h"
#include "common/nd/map_files.h"
#include "common/nd/map_records.h"
#include "common/nd/option_flags.h"
#include "common/nd/projection.h"
#include "common/nd/traffic.h"
#include "common/plan/records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nd {

// What a run starts from, filled at its launch; Hdg is set by the snapshot.
struct MapWorkerFields
{
    long double Range = 0;       // NM, 10 to 320
    long double Gs = 0;          // ground speed, kt
    long double AltToTarget = 0; // ft still to climb to the autopilot altitude
    long double Vs = 0;          // ft/min
    long double Lat = 0;         // aircraft position at the launch
    long double Lon = 0;
    long double Hdg = 0;         // magnetic heading, degrees
    long double Variation = 0;   // magnetic variation, degrees, east positive
    std::int32_t ActiveLeg = 0;  // index of the active TO waypoint
    std::int32_t NdMode = 0;     // 1 ILS, 2 VOR, 3 NAV, 4 ARC, 5 PLAN
    std::int32_t CruiseFl = 0;   // 0 = not entered
    std::int32_t RunCounter = 0; // 0 to 15; 15 selects the slow work
    std::int32_t PlanCentre = 0; // active-plan point at the PLAN centre
    std::int32_t Filter = 0;     // EFIS filter: 0 CSTR, 1 WPT, 2 NDB, 3 VOR, 4 ARPT
    std::int32_t SecPlanCentre = 0;
    std::string AppFolder;   // program folder, ending with the separator
    long double DestLat = 0; // destination airport of the active plan
    long double DestLon = 0;
    bool RadialInterceptable = false;
    bool TaOnly = false;      // TCAS in TA only
    bool TcasStandby = false; // TCAS in standby
    bool BandThreat = false;  // traffic display THRT
    bool BandAll = false;     // ALL
    bool BandAbove = false;   // ABV
    bool BandBelow = false;   // BLW
    bool TrafficShown = false;
    bool EditingSec = false; // the secondary plan is edited and drawn
};

// The TCAS panel flags into a run's fields, as both programs launch it.
inline void setTrafficOptions(MapWorkerFields& w, const NdOptionFlags& options)
{
    w.TaOnly = options[2];
    w.TcasStandby = options[5];
    w.BandThreat = options[4];
    w.BandAll = options[1];
    w.BandAbove = options[7];
    w.BandBelow = options[6];
    w.TrafficShown = options[0];
}

inline constexpr std::size_t HoldPointCount = 22;    // racetrack points per hold
inline constexpr std::size_t TurnArcPointCount = 21; // points per turn arc

// Copies taken by the snapshot, and results in ND coordinates (see
// projection.h). Everything keeps its value until a run overwrites it.
struct MapWorkerState
{
    std::vector<plan::TFPLN> MapActivePlan;
    std::vector<plan::TFPLN> MapSecondaryPlan;
    std::vector<plan::THold> MapActiveHolds;
    std::vector<plan::THold> MapSecondaryHolds;
    long double MapAircraftLat = 0;
    long double MapAircraftLon = 0;
    TrafficSlots<long double> MapTrafficLat{};
    TrafficSlots<long double> MapTrafficLon{};
    TrafficSlots<long double> MapTrafficAlt{};     // ft
    TrafficSlots<long double> MapTrafficHeading{}; // degrees
    TrafficSlots<long double> MapTrafficGs{};      // kt
    TrafficSlots<long double> MapTrafficVs{};      // ft/min

    std::vector<TlistNavaids> NearbyNavaids; // file order
    TNearestApt MapNearestApt;
    std::vector<long double> MapNavaidX; // one per nearby symbol
    std::vector<long double> MapNavaidY;

    TrafficSlots<long double> MapTrafficX{};
    TrafficSlots<long double> MapTrafficY{};
    TrafficSlots<std::string> MapTrafficClass; // "RA", "TA", "PROX", "OTHER", "HIDE"
    bool MapTaPresent = false;
    bool MapRaPresent = false;
    long double MapRaTargetVs = 0; // ft/min, of the last RA slot
    bool MapRaIntruderAbove = false;

    std::vector<long double> MapFplnX; // one per active-plan element
    std::vector<long double> MapFplnY;
    std::vector<long double> MapSecFplnX; // one per secondary-plan element
    std::vector<long double> MapSecFplnY;
    long double MapLevelOffX = 0;
    long double MapLevelOffY = 0;
    long double MapTodX = 0;
    long double MapTodY = 0;
    long double MapDecelX = 0;
    long double MapDecelY = 0;
    std::vector<std::array<long double, HoldPointCount>> MapHoldX; // one per active hold
    std::vector<std::array<long double, HoldPointCount>> MapHoldY;
    std::vector<std::array<long double, HoldPointCount>> MapSecHoldX;
    std::vector<std::array<long double, HoldPointCount>> MapSecHoldY;
    std::vector<std::array<long double, TurnArcPointCount>> MapTurnArcX; // per active element
    std::vector<std::array<long double, TurnArcPointCount>> MapTurnArcY;
    std::vector<bool> MapTurnArcShown;
    geo::TLatLon MapTurnCentre; // scratch: centre of the turn circle being drawn

    // --- Legs and publish: what this run computed, so that the publish
    // writes back only that. Cleared by the point step (8) of every run.
    std::vector<bool> MapActiveLegComputed; // per element: LegCourse, LegDistance
    std::vector<bool> MapSecLegComputed;
    bool MapLevelOffDistanceComputed = false; // element 0's level-off distance
    bool MapLevelOffPointComputed = false;    // and its position
    // The descent profile ran: PredictedAlt (PassAltitude), element 0's TOD,
    // FL100 and DECEL fields.
    bool MapProfileComputed = false;
    // The racetracks were made: the holds' corner points.
    bool MapActiveHoldsComputed = false;
    bool MapSecHoldsComputed = false;
    MapFilesReported FilesReported; // bad lines reported once per file version

    // The last nearby symbols read and placed, taken again while what they
    // came from is the same: a parked aircraft reads and places the same
    // symbols run after run.
    struct NearbyKept
    {
        const void* reader = nullptr; // the list's reader, null before the first
        NavFile file;
        long double lat = 0, lon = 0;
        std::vector<TlistNavaids> read;
        std::optional<NdProjector> projector;
        std::vector<TlistNavaids> placed; // the symbols as placed
        std::vector<long double> x, y;
    } Nearby;
};

} // namespace nd
