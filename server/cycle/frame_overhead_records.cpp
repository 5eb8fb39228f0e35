// Overhead panel record: destination elevation and ground spoilers.
#include "common/wire/ewd_records.h"
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendOverheadRecords(const model::Fmgs& fmgs, std::string& frame)
{
    const auto& runways = fmgs.fpln.ActiveToAirport.runways;
    wire::appendOverheadServerRecord(frame, {runways.empty() ? 0 : runways.front().elevationFt,
                                             fmgs.cycle.GroundSpoilersExtended});
}

} // namespace cycle
