#pragma once
// nd-display's map worker: the server's run (common/nd) with the client's
// differences (nd::ClientMapRun: no traffic, the plan's leg values and
// profile points as the server sent them), started by the display cycle from
// the client's state, reading the client's own "navdata" folder, and
// publishing into the client's ND scene.

#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_client_state.h"
#include "common/navdata/indexed_file.h"
#include "common/nd/map_run.h"
#include "common/nd/nd_publish.h"
#include "platform/work/workers.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ndclient {

// The fields a run starts from, read from the client's state on the window
// thread; `appFolder` is the program folder ending with the separator. What
// the client does not receive (the altitude still to climb, the cruise level,
// the destination, a radial to intercept) stays 0 or false.
nd::MapWorkerFields mapThreadFields(const NdClientState& s, std::int32_t runCounter,
                                    const std::string& appFolder);

// The snapshot: the received plans and holds, the aircraft and its heading.
void takeMapSnapshot(const NdClientState& s, nd::MapRun& run);

// The publish: the nearest airport on the slow run, then the scene, with the
// received active plan left as it is.
void publishMapThread(NdClientState& s, nd::NdPublishObjects& objects, const nd::NdPools& pools,
                      nd::MapRun& run);

// The three navigation files the runs read, from `navdataFolder`, each
// indexed again when it changes.
class NdNavFiles
{
public:
    explicit NdNavFiles(const std::filesystem::path& navdataFolder);
    // Reads the files on `workers` from now on (stop them before this goes).
    void indexInBackground(work::Workers& workers);
    // The files as indexed now; looks at each file once per call.
    nd::MapNavFiles snapshot();

private:
    navdata::IndexedFile navaids_;
    navdata::IndexedFile fixes_;
    navdata::IndexedFile airports_;
};

class NdMapThread
{
public:
    // The runs start on `workers`, which must stop them before `state` and
    // `scene` go. Files come from `home`/"navdata".
    NdMapThread(NdClientState& state, NdClientScene& scene, work::Workers& workers,
                std::filesystem::path home);

    // Fills the fields, clears MapThreadDone and starts a run; the display
    // cycle calls it only while MapThreadDone is set.
    void StartMapThread(std::int32_t runCounter);

    const nd::MapSteps& steps() const { return *steps_; }
    // Replaces the steps of the next runs (a run under way keeps its own).
    void setSteps(nd::MapSteps steps);

    // The worker store, carried from run to run.
    nd::MapWorkerState MapWorker;
    nd::NdPublishObjects objects;

private:
    NdClientState& state_;
    NdClientScene& scene_;
    work::Workers& workers_;
    std::filesystem::path home_;
    // The program folder as each run takes it, made once.
    std::string appFolder_;
    NdNavFiles files_;
    std::shared_ptr<const nd::MapSteps> steps_;
};

} // namespace ndclient
