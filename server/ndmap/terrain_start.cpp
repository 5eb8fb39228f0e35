/*
 * Starts terrain runs from the server's state. The inputs are copied once, at the start, while the
 * place to publish is looked up through a callback that the run calls.
 */
#include "server/ndmap/terrain_start.h"

#include "common/nd/nd_scene.h"

namespace ndmap {

terrain::TEGPWS egpwsFields(const model::Fmgs& fmgs, const std::filesystem::path& home)
{
    const core::State& sim = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    terrain::TEGPWS f;
    f.Lat = c.AircraftLat;
    f.Lon = c.AircraftLon;
    f.Alt = sim.Altitude;
    f.RangeNm = c.NdRange;
    f.Vs = sim.VerticalSpeed;
    f.Gs = sim.GroundSpeed;
    f.ShowTerrain = c.TerrainOnNd;
    // This position comes from the map worker's slow runs, so it is only as recent as the last one
    // published.
    f.AptLat = fmgs.ndmap.NearestAirport.lat;
    f.AptLon = fmgs.ndmap.NearestAirport.lon;
    f.AppFolder = (home / "").string();
    f.PicHeading = c.NdMode == terrain::NdModePlan ? 0 : sim.Heading;
    f.Hdg = sim.Heading;
    f.Variation = sim.MagVar;
    // Every mode but ARC counts as rose here, PLAN included.
    f.RoseMode = c.NdMode != terrain::NdModeArc;
    return f;
}

terrain::TerrainTarget terrainTarget(model::Fmgs& fmgs)
{
    core::State& sim = fmgs.core;
    return {fmgs.ndmap.TerrainBitmap.get(),
            fmgs.scene.find<scene::Plane>(nd::TerrainPlaneName),
            fmgs.cycle.NdMode,
            &sim.TerrainWarning,
            &sim.TerrainCaution,
            &sim.TooLowTerrain,
            fmgs.scene.find<scene::Node>(nd::PlanAircraftName)};
}

bool StartEGPWS(model::Fmgs& fmgs, work::Workers& workers, const std::filesystem::path& home)
{
    model::Fmgs* f = &fmgs;
    // The target is built when the callback is called, so its mode can differ from the one in the
    // inputs.
    return terrain::StartTerrainRun(workers, fmgs.ndmap.TerrainThreadDone, egpwsFields(fmgs, home),
                                    fmgs.ndmap.Terrain, [f] { return terrainTarget(*f); });
}

} // namespace ndmap
