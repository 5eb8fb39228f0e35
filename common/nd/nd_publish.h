#pragma once
// The last step of a map run, on the window thread: the run's results turned
// into the ND scene (path lines, waypoint diamonds and labels, hold lines,
// navaid symbols, the TOC, TOD and DECEL symbols, the PLAN aircraft, the
// traffic symbols and the TCAS flag), and the computed plan values handed
// back to the live plans (plan_write_back.h).
//
// Scene placement: a map symbol placed at ND (x, y) (projection.h) stands at
// (X -0.05, Y x, Z y) in the rose root's frame.
//
// The per-publish objects (symbols, labels, diamonds) are kept in grow-only
// pools under `dummyNDpoints`: a publish reuses them from the start and hides
// the ones it did not use, so nothing is created once the pools have grown.

#include "common/nd/map_worker_state.h"
#include "common/nd/nd_pools.h"
#include "common/nd/traffic.h"
#include "common/plan/records.h"
#include "platform/scene/objects.h"

#include <cstdint>
#include <vector>

namespace nd {

struct NdPublishObjects
{
    // Declared objects of the rose root (nd_scene.cpp).
    scene::Node* points = nullptr; // dummyNDpoints: parent of the per-publish objects
    scene::Lines* fplnLine = nullptr;
    const scene::Lines* diamondTemplate = nullptr; // NDpointslosange
    scene::Lines* tocLine = nullptr;
    scene::Lines* todLine = nullptr;
    scene::Disk* decelPoint = nullptr;
    scene::Disk* circle = nullptr; // cercledisk
    scene::Text* tcasFlag = nullptr;
    scene::Lines* planAircraft = nullptr; // AvionPlan
    scene::Plane* terrainPlane = nullptr; // absent where no terrain is drawn
    const scene::Plane* taSample = nullptr;
    const scene::Disk* raSample = nullptr;

    // This publish's objects, in the order made (views into the pools).
    std::vector<scene::Lines*> VorSymbols;
    std::vector<scene::Lines*> NdbSymbols;
    std::vector<scene::Lines*> FixSymbols;
    std::vector<scene::Lines*> AirportSymbols;
    std::vector<scene::Text*> NavaidLabels;
    std::vector<scene::Text*> WaypointLabels;
    std::vector<scene::Text*> ConstraintLabels;
    std::vector<scene::Lines*> WaypointDiamonds;
    std::vector<scene::Text*> SecWaypointLabels;
    std::vector<scene::Text*> SecConstraintLabels;
    std::vector<scene::Lines*> SecWaypointDiamonds;

    // The pools, children of `points`; the first *Used of each are in use.
    std::vector<scene::Lines*> linePool;
    std::vector<scene::Text*> textPool;
    std::size_t linesUsed = 0;
    std::size_t textsUsed = 0;

    // Pools overrun so far (bits), each logged once.
    unsigned overflowLogged = 0;
};

// Binds the declared objects of the rose root; throws std::logic_error naming
// a missing one.
NdPublishObjects bindPublishObjects(scene::Node& roseRoot);

// The live values the publish reads and the plans and holds it writes.
struct PublishLive
{
    std::vector<plan::TFPLN>& ActiveFpln;
    std::vector<plan::TFPLN>& SecondaryFpln;
    std::vector<plan::THold>& ActiveHolds;
    std::vector<plan::THold>& SecondaryHolds;
    std::int32_t ActiveLegIndex = 0;    // TO index of the active plan's cursor
    std::int32_t SecActiveLegIndex = 0; // and of the secondary plan's
    const TrafficSlots<bool>& TrafficUsed;
    std::int32_t AltitudeHundreds = 0; // own altitude in whole hundreds of ft
    long double AircraftLat = 0;
    long double AircraftLon = 0;
    bool TcasStandby = false;
};

// The TCAS values the publish hands to the rest of the program. RaTarget and
// RaUp change only when an RA is published; the two flags are set afresh.
struct TcasAdvisories
{
    bool TaActive = false;
    bool RaActive = false;
    long double RaTarget = 0; // ft/min
    bool RaUp = false;
};

// What nd-display leaves out: it draws traffic from the server's records and
// takes the active plan's leg values and profile points as received.
struct PublishOptions
{
    bool traffic = true;         // TCAS objects, flag texts and advisories
    bool writeBackActive = true; // leg values and element 0's fields of the active plan
};

// The constraint text of an element: speed (kt) and altitude (ft), 0 = none.
std::string constraintLabel(std::int32_t speedKt, std::int32_t altitudeFt);

// The altitude text of a traffic symbol for traffic at `trafficAltFt`.
std::string trafficAltitudeText(std::int32_t altitudeHundreds, long double trafficAltFt);

// The whole publish. `state` holds the run's results (fields, its launch
// values); `pools` the ND pools (nd_pools.h).
void publishMapScene(NdPublishObjects& objects, const NdPools& pools, const MapWorkerFields& fields,
                     const MapWorkerState& state, PublishLive& live, TcasAdvisories& tcas,
                     const PublishOptions& options = {});

} // namespace nd
