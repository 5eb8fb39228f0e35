#pragma once
// The right-hand side's steps of the redraw pass: the vertical deviation dot
// (step 1), the altitude scale, drum, selected altitude, vertical speed and
// advisory bands (step 5), the baro reference, its blink, the radio altitude
// and the ground line (step 7), and the blink tick. The altitude scale has
// 0.3 scene units per 100 ft.

#include "clients/pfd/pfd_frame_values.h"
#include "clients/pfd/pfd_sim_values.h"
#include "common/pfd/pfd_handles.h"
#include "common/pfd/pfd_pools.h"

#include <cstdint>
#include <string>

namespace pfd {

// Step 1: the dot shows in descent on NAV only, held within 2 units.
void drawVerticalDeviation(const PfdHandles& objects, const PfdFrameValues& frame);

// Step 5.
void drawAltitudeAndVerticalSpeed(const PfdHandles& objects, const PfdPools& pools,
                                  const PfdFrameValues& frame, const PfdSimValues& sim);

// The setting as this side writes it: hPa on the captain's side, inches of
// mercury on the first officer's, shown in the unit `inHg` says.
std::string baroSettingText(double setting, bool inHg, bool firstOfficerMode);

// Whether the baro label blinks: the setting does not suit the side of the
// transition altitude (level, arriving) the aircraft is on.
bool baroShouldBlink(const PfdFrameValues& frame, const PfdSimValues& sim);

// Step 7, apart from the speed band: baro texts, radio altitude, ground line.
// Returns whether the label should blink; when not, the label is made white.
bool drawBaroAndRadioAltitude(const PfdHandles& objects, const PfdFrameValues& frame,
                              const PfdSimValues& sim, bool firstOfficerMode);

// One 500 ms blink tick: shown, then hidden, one tick each.
void baroBlinkTick(scene::Text& label, std::int32_t& blinkCount);

} // namespace pfd
