#include "clients/nd/nd_terrain_thread.h"

#include "common/nd/nd_scene.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace ndclient {

namespace {

template <class T> T& need(scene::Node& root, const char* name)
{
    T* node = root.find<T>(name);
    if (!node) throw std::logic_error(std::string("ND object missing: ") + name);
    return *node;
}

} // namespace

terrain::TEGPWS terrainThreadFields(const NdClientState& s, const std::filesystem::path& home)
{
    terrain::TEGPWS t;
    t.Lat = s.AircraftLat;
    t.Lon = s.AircraftLon;
    t.Alt = s.AltitudeFt;
    t.PicHeading = s.NdMode == terrain::NdModePlan ? 0 : s.MagneticHeading;
    t.Variation = s.SimMagneticVariation;
    t.RoseMode = s.NdMode != terrain::NdModeArc;
    t.ShowTerrain = s.TerrainOnNd;
    t.RangeNm = s.NdRange;
    t.AppFolder = (home / "").string();
    t.Vs = s.VerticalSpeed;
    t.Gs = s.GroundSpeed;
    t.AptLon = s.NearestAirport.lon;
    t.AptLat = s.NearestAirport.lat;
    t.Hdg = s.MagneticHeading;
    return t;
}

NdTerrainThread::NdTerrainThread(NdClientState& state, NdClientScene& scene, work::Workers& workers,
                                 timing::Clock& clock, std::filesystem::path home)
    : state_(state), workers_(workers), home_(std::move(home)),
      DummyEGPWS(need<scene::Node>(scene.GLDummyCube2, nd::TerrainGroupName)),
      GLPlane11(need<scene::Plane>(scene.GLDummyCube2, nd::TerrainPlaneName)),
      AvionPlan(need<scene::Node>(scene.GLDummyCube2, nd::PlanAircraftName)),
      terrainTimer_(
          clock, kTerrainTimerMs, [this] { showTerrain(); }, "terrainTimer")
{
    terrainTimer_.start();
}

void NdTerrainThread::showTerrain()
{
    if (state_.TerrainOnNd) {
        StartTerrainThread();
        DummyEGPWS.visible = true;
        return;
    }
    DummyEGPWS.visible = false;
    // Nothing keeps the server alerting for terrain no longer shown.
    state_.TerrainWarning = false;
    state_.TerrainCaution = false;
    state_.TooLowTerrain = false;
}

bool NdTerrainThread::StartTerrainThread()
{
    return terrain::StartTerrainRun(workers_, TerrainThreadDone, terrainThreadFields(state_, home_),
                                    worker, [this] { return target(); });
}

terrain::TerrainTarget NdTerrainThread::target()
{
    terrain::TerrainTarget t{&TerrainBitmap, &GLPlane11, state_.NdMode};
    t.PlanAircraft = &AvionPlan;
    // A run that ends after terrain was deselected leaves the flags cleared.
    if (state_.TerrainOnNd) {
        t.TerrainWarning = &state_.TerrainWarning;
        t.TerrainCaution = &state_.TerrainCaution;
        t.TooLowTerrain = &state_.TooLowTerrain;
    }
    return t;
}

} // namespace ndclient
