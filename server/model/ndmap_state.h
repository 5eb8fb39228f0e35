#pragma once
// State of the ND map and terrain workers as the window thread sees it.
// Members come with the features that need them.

#include "common/nd/map_worker_state.h"
#include "common/nd/nd_pools.h"
#include "common/nd/nd_publish.h"
#include "common/terrain/terrain_worker.h"
#include "platform/scene/image.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace ndmap {

inline constexpr int TerrainBitmapSize = 150; // pixels, square

struct State
{
    // The terrain picture the terrain worker draws; made at start, freed at close.
    std::unique_ptr<scene::Image> TerrainBitmap;

    // --- Values the program starts from (the rest start at zero) ---------
    // The terrain worker's tiles (TerrainTiles, TerrainTileLoaded: every grid
    // empty and every flag false at start) and its tile loader, kept from one
    // run to the next; only the run in progress touches them.
    terrain::TerrainWorkerState Terrain;
    // A worker of that kind may be started; each run clears its flag and sets
    // it again when it ends.
    std::atomic<bool> TerrainThreadDone{true};
    std::atomic<bool> MapThreadDone{true};
    // ND map worker launches: the run number and the passes since the last launch.
    std::int32_t MapRunCounter = 0;
    std::int32_t MapPassCounter = 0;
    // A TCAS resolution advisory is present.
    bool RaActive = false;
    // The advisory's target vertical speed (ft/min), and whether its intruder
    // is above own altitude.
    long double RaTarget = 0;
    bool RaUp = false;

    // The map worker's copies and results, kept from one run to the next;
    // only the run in progress touches them.
    nd::MapWorkerState MapWorker;

    // The ND's symbol pools, built at start (common/nd nd_pools.h).
    nd::NdPools Pools;

    // --- Map publish (common/nd nd_publish.h) -----------------------------
    // A TCAS traffic advisory is present (set by the publish, with RaActive).
    bool TaActive = false;
    // The nearest airport of the last slow run, for the terrain worker.
    nd::TNearestApt NearestAirport;
    // The publish's objects: the declared map items, bound at start, and the
    // per-publish symbols and labels.
    nd::NdPublishObjects Publish;
};

} // namespace ndmap
