#pragma once
// The server's side of the ND map worker: the launch from the server's state,
// its snapshot of the live plans, holds and traffic, its publish into the
// server, and the failure call. The steps between are common/nd's.

#include "common/nd/map_run.h"
#include "platform/work/workers.h"
#include "server/model/fmgs.h"
#include "server/navdb/database.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace ndmap {

// The fields a run starts from, read from the server's state on the window
// thread; `home` is the program folder. Hdg stays for the snapshot.
nd::MapWorkerFields launchFields(const model::Fmgs& fmgs, const std::filesystem::path& home);
// Elevation (ft) of the runway of the active plan's approach, among the
// destination's runways; 0 when none is chosen. Also set at the launch.
std::int32_t approachRunwayElevationFt(const fpln::State& f);

// Step 2: copies the live plans, holds, traffic and aircraft position, the
// heading, and the values the traffic step reads live.
void takeSnapshot(const model::Fmgs& fmgs, nd::MapRun& run);
// Step 11: hands the run's results to the server.
void publishScene(model::Fmgs& fmgs, nd::MapRun& run);
// The failure call of a run that threw: nothing is shown or published; the
// done flag is set once it returns.
void SignalMapDone(model::Fmgs& fmgs);

class MapWorker
{
public:
    // The runs start on `workers`, which must stop them before `fmgs` goes.
    MapWorker(model::Fmgs& fmgs, work::Workers& workers, std::filesystem::path home);

    // Copies the inputs and starts a run; the main cycle calls it only while
    // MapThreadDone is set, and the start clears it.
    void launch();

    // The navigation files the runs read come from `database`'s caches,
    // taken at each launch; without it the runs read none.
    void useDatabase(navdb::Database& database) { database_ = &database; }

    const nd::MapSteps& steps() const { return *steps_; }
    // Replaces the steps of the next runs (a run under way keeps its own).
    void setSteps(nd::MapSteps steps);

private:
    model::Fmgs& fmgs_;
    work::Workers& workers_;
    std::filesystem::path home_;
    std::shared_ptr<const nd::MapSteps> steps_;
    navdb::Database* database_ = nullptr;
};

// The navigation files of `database` as its caches hold them now.
nd::MapNavFiles mapNavFiles(navdb::Database& database);

} // namespace ndmap
