/*
 * Fetches the whole traffic table in one exchange and decodes it slot by slot into the parallel
 * Traffic arrays of the state.
 */
#include "server/cycle/traffic_table.h"

#include "platform/simlink/values.h"
#include "server/model/traffic_offsets.h"

#include <array>
#include <cstdint>

namespace cycle {

void readTrafficTable(simlink::Link& link, State& state)
{
    using namespace model;
    std::array<std::uint8_t, TrafficTableBytes> table{};
    const bool queued = link.read(TrafficTableOffset, TrafficTableBytes, table.data());
    // After a failed exchange the previous table stays whole, as nothing has been decoded yet.
    if (!link.process() || !queued) return;
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        const std::uint8_t* entry = table.data() + i * TrafficEntryBytes;
        // A zero id marks an unused slot; its other fields are decoded all the same.
        state.TrafficUsed[i] = simlink::decodeLE<std::uint32_t>(entry + TrafficIdAt) != 0;
        state.TrafficLat[i] = simlink::decodeLE<float>(entry + TrafficLatAt);
        state.TrafficLon[i] = simlink::decodeLE<float>(entry + TrafficLonAt);
        state.TrafficAlt[i] = simlink::decodeLE<float>(entry + TrafficAltAt);
        // A full turn is 65536, so 16384 gives 90 degrees.
        state.TrafficHeading[i] =
            simlink::decodeLE<std::uint16_t>(entry + TrafficHeadingAt) / 65536.0L * 360;
        state.TrafficGs[i] = simlink::decodeLE<std::uint16_t>(entry + TrafficGsAt);
        state.TrafficVs[i] = simlink::decodeLE<std::int16_t>(entry + TrafficVsAt);
    }
}

} // namespace cycle
