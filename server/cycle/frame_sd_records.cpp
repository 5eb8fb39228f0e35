// System display page record.
// Not built yet: the records keep their place in the frame.
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendSdRecord(const model::Fmgs& /*fmgs*/, std::string& /*frame*/) {}

} // namespace cycle
