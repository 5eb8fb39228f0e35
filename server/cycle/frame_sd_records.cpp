// System display page record.
#include "common/wire/ewd_records.h"
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendSdRecord(const model::Fmgs& fmgs, std::string& frame)
{
    const model::McduInitB& b = fmgs.fpln.ActiveInitB;
    // Gross weight in units of 100 kg from the two weights in tonnes.
    wire::appendSdRecord(frame, {fmgs.cycle.SdPage, {b.Zfw * 10 + b.Block * 10}});
}

} // namespace cycle
