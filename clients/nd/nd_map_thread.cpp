/*
 * Starts map runs from the client's state and publishes their results into the client's scene.
 * StartMapThread fills a run's fields, takes the navigation files as indexed at that moment and
 * hands the run to the workers. The run's steps then call back here, first for the snapshot of
 * plans and holds and later for the publish.
 */
#include "clients/nd/nd_map_thread.h"

#include "common/navdata/positions.h"
#include "common/nd/snapshot.h"

#include <utility>

namespace ndclient {

namespace {

// The client keeps no traffic table of its own: the publish sees no slot in use.
const nd::TrafficSlots<bool> NoTraffic{};

} // namespace

nd::MapWorkerFields mapThreadFields(const NdClientState& s, std::int32_t runCounter,
                                    const std::string& appFolder)
{
    nd::MapWorkerFields w;
    w.Range = s.NdRange;
    w.Gs = s.GroundSpeed;
    w.AltToTarget = 0;
    w.Vs = s.VerticalSpeed;
    w.Lat = s.AircraftLat;
    w.Lon = s.AircraftLon;
    w.Variation = s.SimMagneticVariation;
    w.ActiveLeg = s.FplnAct;
    w.NdMode = s.NdMode;
    w.CruiseFl = 0;
    w.RunCounter = runCounter;
    w.PlanCentre = s.PlanPti;
    w.Filter = s.EfisOption;
    w.SecPlanCentre = s.SecPlanPti;
    w.AppFolder = appFolder;
    w.DestLat = 0;
    w.DestLon = 0;
    w.RadialInterceptable = false;
    nd::setTrafficOptions(w, s.NdOptionFlags);
    w.EditingSec = s.ShowSecondary;
    return w;
}

void takeMapSnapshot(const NdClientState& s, nd::MapRun& run)
{
    // No traffic is handed over; the null here goes with the empty `NoTraffic` table used by the
    // publish.
    nd::TakeSnapshot({.ActiveFpln = s.ActiveFpln,
                      .SecondaryFpln = s.SecondaryFpln,
                      .ActiveHolds = s.ActiveHolds,
                      .SecondaryHolds = s.SecondaryHolds,
                      .Traffic = nullptr,
                      .AircraftLat = s.AircraftLat,
                      .AircraftLon = s.AircraftLon,
                      .Heading = s.MagneticHeading},
                     run.fields, run.state, run.options);
}

void publishMapThread(NdClientState& s, nd::NdPublishObjects& objects, const nd::NdPools& pools,
                      nd::MapRun& run)
{
    // Other runs leave the airport that an earlier slow run stored.
    if (run.fields.RunCounter == nd::SlowRun) s.NearestAirport = run.state.MapNearestApt;
    // These values come from the state as it is at publish time, not from the run's snapshot,
    // which may be older by then.
    nd::PublishLive live{s.ActiveFpln,  s.SecondaryFpln, s.ActiveHolds,     s.SecondaryHolds,
                         s.FplnAct,     s.SecFplnAct,    NoTraffic,         0,
                         s.AircraftLat, s.AircraftLon,   s.NdOptionFlags[5]};
    // The call wants a place for advisories; what it leaves there is dropped.
    nd::TcasAdvisories unused;
    nd::publishMapScene(objects, pools, run.fields, run.state, live, unused,
                        nd::publishOptions(run.options));
}

NdNavFiles::NdNavFiles(const std::filesystem::path& folder)
    : navaids_(folder, "wpNavAID.txt", navdata::navaidKey, {}, navdata::navaidPosition),
      fixes_(folder, "wpNavFIX.txt", navdata::fixKey, {}, navdata::fixPosition),
      airports_(folder, "airports.dat", navdata::airportKey, {}, navdata::airportPosition)
{
}

void NdNavFiles::indexInBackground(work::Workers& workers)
{
    for (navdata::IndexedFile* f : {&navaids_, &fixes_, &airports_})
        f->indexInBackground(workers);
}

nd::MapNavFiles NdNavFiles::snapshot()
{
    // All three files get their new pass before the first snapshot is taken.
    for (navdata::IndexedFile* f : {&navaids_, &fixes_, &airports_})
        f->newPass();
    return {navaids_.snapshot(), fixes_.snapshot(), airports_.snapshot()};
}

// Joining `home_` with an empty name adds the separator, so "/opt/nd" becomes "/opt/nd/". Both
// `appFolder_` and `files_` are built from the member, because the parameter has been moved from
// by then; `home_` therefore has to stay declared before them.
NdMapThread::NdMapThread(NdClientState& state, NdClientScene& scene, work::Workers& workers,
                         std::filesystem::path home)
    : objects(nd::bindPublishObjects(scene.GLDummyCube2)), state_(state), scene_(scene),
      workers_(workers), home_(std::move(home)), appFolder_((home_ / "").string()),
      files_(home_ / "navdata")
{
    files_.indexInBackground(workers_);
    // Both steps capture this object, so it has to outlive the runs that use them.
    setSteps(nd::mapRunSteps(
        [this](nd::MapRun& run) { takeMapSnapshot(state_, run); },
        [this](nd::MapRun& run) { publishMapThread(state_, objects, scene_.pools, run); },
        nd::ClientMapRun));
}

void NdMapThread::setSteps(nd::MapSteps steps)
{
    // Only the pointer is replaced and the old steps are not altered: a started run holds its own
    // copy of the pointer, which keeps its steps alive.
    steps_ = std::make_shared<const nd::MapSteps>(std::move(steps));
}

void NdMapThread::StartMapThread(std::int32_t runCounter)
{
    // Held by a shared pointer because the closure given to the workers lives on after this call
    // returns.
    auto run = std::make_shared<nd::MapRun>(
        nd::MapRun{mapThreadFields(state_, runCounter, appFolder_), MapWorker});
    run->options = nd::ClientMapRun;
    run->files = files_.snapshot();
    workers_.start(
        [steps = steps_, run](work::Run& worker) { executeMapRun(*steps, *run, worker); },
        state_.MapThreadDone);
}

} // namespace ndclient
