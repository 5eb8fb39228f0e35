#pragma once
// Where the points a procedure file gives only indirectly lie: the end of a
// runway-heading leg, radial/distance points, radial intercepts and DME
// intercepts. The reader runs this on the last point of a block after each
// point line and hold line, so that the previous point is already placed.

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/records.h"

#include <string_view>
#include <vector>

namespace procedures {

enum class BlockKind { SidMain, SidTransition, StarMain, StarTransition, ApprMain, ApprVia };

struct Block
{
    BlockKind kind;
    const Tapt& airport;
    std::string_view runway;                            // of the SID or approach
    const std::vector<TSIDPoints>* mainRoute = nullptr; // of the SID, for its transitions
};

// Fills the computed position of block.back(): CalcLat/CalcLon of a
// radial/distance, radial-intercept or DME-intercept point, Lat/Lon of a
// runway-heading leg in a SID's or approach's main route. A position whose
// start (or runway) is unknown, or that follows such a position, is left as
// it is (0 after reading) and marked NotComputed.
// Throws text::ConversionError when the runway's heading text is no integer.
void placeLastPoint(std::vector<TSIDPoints>& block, const Block& where);

} // namespace procedures
