#pragma once
// nd-display's worker threads: the map worker, started by the display cycle
// through the client's StartMapThread hook, and the terrain worker with its
// own timer. Made after the client and gone before it: closing stops every
// run before the scene and the state they publish into are freed.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_map_thread.h"
#include "clients/nd/nd_terrain_thread.h"
#include "platform/work/workers.h"

#include <filesystem>

namespace ndclient {

class NdWorkers
{
public:
    // Installs the hook and starts the terrain timer on the client's clock;
    // `home` is the program folder.
    NdWorkers(NdClient& client, const std::filesystem::path& home);
    // Removes the hook and stops every run.
    ~NdWorkers();
    NdWorkers(const NdWorkers&) = delete;
    NdWorkers& operator=(const NdWorkers&) = delete;

    work::Workers workers;
    NdMapThread map;
    NdTerrainThread terrain;

private:
    NdClient& client_;
};

} // namespace ndclient
