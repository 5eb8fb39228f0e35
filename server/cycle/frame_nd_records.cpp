// ND records: the ND mode group, both flight plans, the traffic slots, the ND TCAS message and both
// hold lists. Not built yet: the records keep their place in the frame.
#include "server/cycle/broadcast_frame.h"

namespace cycle {

void appendNdRecords(const model::Fmgs& /*fmgs*/, std::string& /*frame*/) {}

} // namespace cycle
