#pragma once
// The one server record the overhead panel reads: the destination's landing
// elevation and the ground spoilers, which arm the autobrake.

#include "clients/overhead/overhead_state.h"

#include <string_view>

namespace overhead {

// Stores an "#OVHDserver@" part in `s`; other parts are ignored. A field that
// does not convert throws text::ConversionError and stores nothing. Returns
// false: nothing the windows show depends on it directly.
bool readServerPart(OverheadState& s, std::string_view part);

} // namespace overhead
