/*
 * Feeds a map run from the server's state and takes its results back. launch() fills a run with
 * scalar inputs, navigation files and the runway elevation, then starts it together with the
 * current steps. Within the run, takeSnapshot copies plans, holds and traffic in, and publishScene
 * later writes to the server's map state. That one run object carries the data between the steps,
 * which reach the server through a plain pointer.
 */
#include "server/ndmap/map_worker.h"

#include "common/nd/map_run.h"
#include "common/nd/snapshot.h"

#include <utility>

namespace ndmap {

nd::MapWorkerFields launchFields(const model::Fmgs& fmgs, const std::filesystem::path& home)
{
    const core::State& sim = fmgs.core;
    const cycle::State& c = fmgs.cycle;
    const fpln::State& f = fmgs.fpln;
    nd::MapWorkerFields w;
    w.Range = c.NdRange;
    w.Gs = sim.GroundSpeed;
    // The target is held in hundreds: 350 with an altitude of 34000 gives 350 * 100 - 34000 =
    // 1000, positive while the target is above the aircraft.
    w.AltToTarget = static_cast<long double>(sim.ApAltitudeTarget) * 100 - sim.Altitude;
    w.Vs = sim.VerticalSpeed;
    w.Lat = c.AircraftLat;
    w.Lon = c.AircraftLon;
    w.Variation = sim.MagVar;
    w.ActiveLeg = f.ActiveFplnCursor.toIndex;
    w.NdMode = c.NdMode;
    w.CruiseFl = f.ActiveInitA.CruiseFl;
    w.RunCounter = fmgs.ndmap.MapRunCounter;
    w.PlanCentre = c.PlanPointIndex;
    w.Filter = c.EfisFilter;
    w.SecPlanCentre = c.SecPlanPointIndex;
    w.AppFolder = (home / "").string();
    w.DestLat = f.ActiveToAirport.lat;
    w.DestLon = f.ActiveToAirport.lon;
    w.RadialInterceptable = c.RadialInterceptable;
    nd::setTrafficOptions(w, c.NdOptionFlags);
    w.EditingSec = f.EditingSecondary;
    return w;
}

std::int32_t approachRunwayElevationFt(const fpln::State& f)
{
    // The idents must match exactly and the first match wins. A runway that is not found gives the
    // same 0 as one at sea level.
    for (const model::Tpiste& runway : f.ActiveToAirport.runways)
        if (runway.ident == f.ActiveArrival.Runway) return runway.elevationFt;
    return 0;
}

void takeSnapshot(const model::Fmgs& fmgs, nd::MapRun& run)
{
    const cycle::State& c = fmgs.cycle;
    const fpln::State& f = fmgs.fpln;
    // The snapshot call gets a pointer to this local, which is valid only until the function
    // returns.
    const nd::SnapshotTraffic traffic{c.TrafficLat,     c.TrafficLon, c.TrafficAlt,
                                      c.TrafficHeading, c.TrafficGs,  c.TrafficVs};
    nd::TakeSnapshot({f.ActiveFpln, f.SecondaryFpln, f.ActiveHolds, f.SecondaryHolds, &traffic,
                      c.AircraftLat, c.AircraftLon, fmgs.core.Heading},
                     run.fields, run.state, run.options);
    run.live.TrafficUsed = c.TrafficUsed;
    run.live.AltitudeHundreds = c.AltitudeHundreds;
}

nd::MapNavFiles mapNavFiles(navdb::Database& database)
{
    return {database.navaids.navaidSnapshot(), database.navaids.fixSnapshot(),
            database.airports.airportSnapshot()};
}

void publishScene(model::Fmgs& fmgs, nd::MapRun& run)
{
    ndmap::State& m = fmgs.ndmap;
    fpln::State& f = fmgs.fpln;
    const cycle::State& c = fmgs.cycle;
    // Other runs leave the previous nearest airport in place; egpwsFields reads it as the terrain
    // run's airport position.
    if (run.fields.RunCounter == nd::SlowRun) m.NearestAirport = run.state.MapNearestApt;
    nd::PublishLive live{f.ActiveFpln,
                         f.SecondaryFpln,
                         f.ActiveHolds,
                         f.SecondaryHolds,
                         f.ActiveFplnCursor.toIndex,
                         f.SecondaryFplnCursor.toIndex,
                         c.TrafficUsed,
                         c.AltitudeHundreds,
                         c.AircraftLat,
                         c.AircraftLon,
                         c.NdOptionFlags[5]};
    // The advisories go in with their present values and are copied back after the call, so what
    // one publish leaves in them is where the next one starts.
    nd::TcasAdvisories tcas{m.TaActive, m.RaActive, m.RaTarget, m.RaUp};
    nd::publishMapScene(m.Publish, m.Pools, run.fields, run.state, live, tcas);
    m.TaActive = tcas.TaActive;
    m.RaActive = tcas.RaActive;
    m.RaTarget = tcas.RaTarget;
    m.RaUp = tcas.RaUp;
}

void SignalMapDone(model::Fmgs&) {}

MapWorker::MapWorker(model::Fmgs& fmgs, work::Workers& workers, std::filesystem::path home)
    : fmgs_(fmgs), workers_(workers), home_(std::move(home))
{
    // The steps capture the server state and not this object, so a run still holding them does not
    // depend on the MapWorker.
    model::Fmgs* f = &fmgs_;
    setSteps(nd::mapRunSteps([f](nd::MapRun& run) { takeSnapshot(*f, run); },
                             [f](nd::MapRun& run) { publishScene(*f, run); }));
}

void MapWorker::setSteps(nd::MapSteps steps)
{
    // A new object replaces the pointer and the old steps are not altered, because a run under way
    // may still be reading them through its own shared pointer.
    steps_ = std::make_shared<const nd::MapSteps>(std::move(steps));
}

void MapWorker::launch()
{
    auto run =
        std::make_shared<nd::MapRun>(nd::MapRun{launchFields(fmgs_, home_), fmgs_.ndmap.MapWorker});
    // The files and the elevation must be in the run before start, which hands it over to the
    // worker.
    if (database_) run->files = mapNavFiles(*database_);
    run->DestRunwayElevationFt = approachRunwayElevationFt(fmgs_.fpln);
    model::Fmgs* f = &fmgs_;
    workers_.start(
        [steps = steps_, run](work::Run& worker) { executeMapRun(*steps, *run, worker); },
        fmgs_.ndmap.MapThreadDone, [f] { SignalMapDone(*f); });
}

} // namespace ndmap
