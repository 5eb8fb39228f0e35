// E/WD records: engine limits and throttle calibration, autothrust and memo state.
// Not built yet: the records keep their place in the frame.
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendEwdRecords(const model::Fmgs& /*fmgs*/, std::string& /*frame*/) {}

} // namespace cycle
