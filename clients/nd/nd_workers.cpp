#include "clients/nd/nd_workers.h"

namespace ndclient {

NdWorkers::NdWorkers(NdClient& client, const std::filesystem::path& home)
    : map(client.state, client.scene, workers, home),
      terrain(client.state, client.scene, workers, client.displayCycleTimer().clock(), home),
      client_(client)
{
    client_.StartMapThread = [this](std::int32_t runCounter) { map.StartMapThread(runCounter); };
}

NdWorkers::~NdWorkers()
{
    client_.StartMapThread = nullptr;
    workers.stopAll();
}

} // namespace ndclient
