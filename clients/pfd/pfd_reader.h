#pragma once
// The PFD's reader of the server frame. It stores values and nothing else: the
// next redraw pass draws them, so a received record needs no repaint.
//
// Of the frame it reads the guidance group "#IRS@", the baro group "#QNH@",
// the speed limits "#SPEEDS@" and the relayed "#OVHDelec@"; every other part
// is ignored. Group items are taken in their fixed order: an item that is
// missing leaves its value as it was, and one out of that order is not
// stored, because the walk never goes back. On the first officer's side the
// captain's LS button, baro STD and baro unit are walked over unstored (that
// side takes them from its own EFIS), and "#FOinhg@" gives the baro unit.

#include "clients/pfd/pfd_frame_values.h"

#include <string_view>

namespace pfd {

// One whole part ("#KEYWORD...fin#"). A value that does not convert throws
// text::ConversionError; the values stored before it stay.
void readPfdPart(std::string_view part, bool firstOfficerMode, PfdFrameValues& values);

} // namespace pfd
