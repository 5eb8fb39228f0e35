#pragma once
// The server's side of the terrain worker: its inputs from the server's
// state, where it publishes, and its start, which the FCU's ND mode and range
// selections call through model::Hooks::startTerrainWorker. The run itself is
// common/terrain's.

#include "common/terrain/terrain_worker.h"
#include "platform/work/workers.h"
#include "server/model/fmgs.h"

#include <filesystem>

namespace ndmap {

// The run's inputs from the server's state on the window thread; `home` is
// the program folder.
terrain::TEGPWS egpwsFields(const model::Fmgs& fmgs, const std::filesystem::path& home);

// Where a run publishes: TerrainBitmap, the ND's `GLPlane11`, the ND mode now
// and the three terrain flags of core::State; in PLAN the picture follows the
// aircraft symbol `AvionPlan`.
terrain::TerrainTarget terrainTarget(model::Fmgs& fmgs);

// Starts a run on `workers` unless one runs (TerrainThreadDone clear) or the
// ND range is not one of the six; returns whether it started. `workers` must
// be stopped before `fmgs` and its TerrainBitmap go.
bool StartEGPWS(model::Fmgs& fmgs, work::Workers& workers, const std::filesystem::path& home);

} // namespace ndmap
