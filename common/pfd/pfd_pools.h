#pragma once
// The PFD pools the start-up builds and every redraw moves, relabels, shows
// and hides, alike in the server and the display. Each pool keeps its objects
// in creation order; each shows its start text until the first pass. Lines
// have two nodes, width 2 and white unless said; texts are in "Arial",
// centred both ways and white unless said.
//
// Under the PFD root every object faces the camera: its position has x as
// depth, y as height and z across (positive to the left); a line's nodes run
// x to the right and y up from that position.
//  AltitudeDrumLabels   24 texts, scale 0.18, green, at x 3.11, z -2.78:
//                       [0..11] "00" "10" .. "90" "00" "10" at y 0, 0.15 .. 1.65,
//                       [12..23] "00" "90" .. "10" "00" "10" at y 0, -0.15 .. -1.65.
//  AltitudeScaleTicks   32 ticks, nodes x 2.55 .. 2.8, at x 3.1, bottom up: runs
//                       of four, 0.3 apart, between the gaps y -6.3 + 1.5 n (n 0..8).
//  AltitudeScaleLabels  5 texts, height 0.17, at x 3.1, z -2.3, made in the
//                       gaps y -3.3, -1.8, -0.3, 1.2, 2.7 of the tick runs, at
//                       the heights and with the texts of the variant.
//  HeadingScaleTicks    216 ticks at depth x 1.2 with their place across in the
//                       nodes' x, 0.085 per degree, heading 0 at the centre:
//                       [36 s + i] long (y -3.76 .. -3.56) at headingScaleValue(s, i),
//                       [108 + 36 s + i] short (y -3.7 .. -3.56) 5 degrees right of it.
//  HeadingScaleLabels   108 texts "0" .. "35" (tens of degrees), bold, scale 0.35,
//                       at x 1.2, y -3.95, z -0.085 h for h = headingScaleValue(s, i).
//  SpeedScaleLabels     21 texts "40" "60" .. "440", height 0.17, at x 3.1,
//                       z 2.75, y 0.7 k - 0.07; aligned left and on the
//                       baseline, as a text of the scene library stands when
//                       nothing centres it.
//  SpeedScaleTicks      42 ticks, nodes x -2.062 .. -2.15, at x 3.1:
//                       [k] 0.09 and [21 + k] 0.44 above speed label k.
// On the sky plane (x to the right, y up, z towards the viewer):
//  HorizonHeadingTicks  32 ticks from the horizon to 0.15 below it, at z 1.01,
//                       placed by their nodes' x: [0] at 0, [1..15] 0.85 k to the
//                       right, [16..31] 0.85 (k - 15) to the left.
//  PitchLadder          72 lines and 18 texts at z 1.1, one unit per 10 degrees,
//                       the upper half then the lower half; for each 10 degrees
//                       outwards: the 2.5, 5 and 7.5 degree lines (0.2, 0.6, 0.2
//                       wide, width 1), the 10 degree line (1.4 wide) and its text
//                       (the value, height 0.17, level with the line, ending
//                       0.08 left of it; its child, the same value, begins
//                       0.08 right of it).

#include "common/pfd/pfd_objects.h"
#include "platform/scene/objects.h"

#include <cstddef>
#include <vector>

namespace pfd {

inline constexpr std::size_t HeadingScaleSetSize = 36;
inline constexpr std::size_t HeadingScaleSets = 3;
inline constexpr std::size_t SpeedScaleLabelCount = 21;

inline constexpr scene::Rgba PfdGreen{0.196f, 0.8f, 0.196f, 1.0f};

// Heading (degrees) of entry `index` of heading scale set `set`: set 0 reads
// 0 .. 350, set 1 360 .. 710, set 2 -10 .. -360.
constexpr int headingScaleValue(std::size_t set, std::size_t index)
{
    const int i = static_cast<int>(index);
    return set == 0 ? 10 * i : set == 1 ? 10 * (i + 36) : -10 * (i + 1);
}

struct PfdPools
{
    std::vector<scene::Text*> AltitudeDrumLabels;
    std::vector<scene::Lines*> AltitudeScaleTicks;
    std::vector<scene::Text*> AltitudeScaleLabels;
    std::vector<scene::Text*> SpeedScaleLabels;
    std::vector<scene::Lines*> SpeedScaleTicks;
    std::vector<scene::Lines*> HeadingScaleTicks;
    std::vector<scene::Text*> HeadingScaleLabels;
    std::vector<scene::Lines*> HorizonHeadingTicks;
    std::vector<scene::Node*> PitchLadder; // lines and texts
};

// Builds the pools above, in the start-up's order, under the PFD root and
// its sky plane.
PfdPools buildPfdPools(scene::Node& pfdRoot, scene::Plane& sky, const PfdSceneVariant& variant);

} // namespace pfd
