#pragma once
// nd-display's terrain worker: the common terrain run (common/terrain) every
// 2.5 s while terrain is selected on the ND, with the client's own tiles
// beside the program ("EGPWS data"). Its flags are what the display cycle
// sends to the server as "#EGPWS@", so while terrain is deselected they are
// held false.

#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_client_state.h"
#include "common/terrain/terrain_worker.h"
#include "platform/scene/image.h"
#include "platform/timing/timer.h"
#include "platform/work/workers.h"

#include <atomic>
#include <filesystem>

namespace ndclient {

inline constexpr int kTerrainTimerMs = 2500;

// The inputs of a run from the client's state; `home` is the program folder.
terrain::TEGPWS terrainThreadFields(const NdClientState& s, const std::filesystem::path& home);

class NdTerrainThread
{
public:
    // The timer runs from here on; the runs start on `workers`, which must
    // stop them before this, `state` and `scene` go.
    NdTerrainThread(NdClientState& state, NdClientScene& scene, work::Workers& workers,
                    timing::Clock& clock, std::filesystem::path home);

    // The timer's tick: with terrain selected, start a run and show the
    // terrain; otherwise hide it and clear the flags.
    void showTerrain();
    // Starts a run unless one is under way or the ND has no range yet.
    bool StartTerrainThread();

    timing::Timer& terrainTimer() { return terrainTimer_; }

    std::atomic<bool> TerrainThreadDone{true};
    scene::Image TerrainBitmap{terrain::PictureSize, terrain::PictureSize, terrain::TerrainBlack};
    terrain::TerrainWorkerState worker;

private:
    terrain::TerrainTarget target();

    NdClientState& state_;
    work::Workers& workers_;
    std::filesystem::path home_;
    scene::Node& DummyEGPWS;
    scene::Plane& GLPlane11;
    const scene::Node& AvionPlan; // the PLAN aircraft symbol the picture follows
    timing::Timer terrainTimer_;
};

} // namespace ndclient
