// Overhead panel record: destination elevation and ground spoilers.
// Not built yet: the records keep their place in the frame.
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendOverheadRecords(const model::Fmgs& /*fmgs*/, std::string& /*frame*/) {}

} // namespace cycle
