// MCDU screen records, copied from the MCDU texts of the scene as this pass rendered them.
// Not built yet: the records keep their place in the frame.
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendMcduRecords(const model::Fmgs& /*fmgs*/, std::string& /*frame*/) {}

} // namespace cycle
