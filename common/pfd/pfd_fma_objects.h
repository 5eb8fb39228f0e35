#pragma once
// The flight mode annunciator strip at the top of the PFD: three lines of
// five columns (1 autothrust, 2 vertical, 3 lateral, 4 approach capability
// and minimum, 5 engagement status), the MAN TOGA box, the separator between
// columns 2 and 3, the common text over them, the minimum value beside line 3
// of column 4 (its child) and the V/S value beside the vertical mode. Here
// they are only declared, in their design-time state.

#include "platform/scene/node.h"

#include <array>

namespace pfd {

// Texts, by [line][column] (lines 0..2, columns 0..4).
inline constexpr std::array<std::array<const char*, 5>, 3> FmaTextNames{{
    {"L1col1", "L1Col2", "L1Col3", "L1Col4", "L1col5"},
    {"L2col1", "L2Col2", "L2Col3", "L2Col4", "L2col5"},
    {"L3col1", "L3Col2", "L3Col3", "L3Col4", "L3Col5"},
}};
inline constexpr const char* FmaTogaBoxName = "mantogawhitebox";   // lines
inline constexpr const char* FmaSeparatorName = "linecommon";      // lines
inline constexpr const char* FmaCommonTextName = "APFDcommonText"; // text
inline constexpr const char* FmaMinimumValueName = "datext";       // text, child of L3Col4
inline constexpr const char* FmaVsValueName = "VSfmaText";         // text

// Adds the objects above under the PFD root.
void buildPfdFmaObjects(scene::Node& pfdRoot);

} // namespace pfd
