#pragma once
// The ND's symbol pools: every object the ND draws in numbers, made once at
// start under the declared objects of nd_scene.h and never freed, so the ND
// block, the map publish, the frame and the client's parser reach them by
// index and nothing is created while the display runs.
//
// In creation order (traffic pools in the root's frame: nodes (0, up, left)):
//  ActiveHoldLines, SecondaryHoldLines   11 each, made in pairs; green / white,
//                                        width 2, at the map depth, hidden
//  TcasUpArrows .. TcasProxSymbols       96 each, pool by pool, copies of the
//                                        hidden templates, hidden; PROX slot i
//                                        waits at (-0.05, -0.8, 4.5 - 0.25 i)
//  ActivePathLines, SecondaryPathLines,  256 each, made in triples; empty,
//  TurnArcLines                          visible, width 2, green / white / green
//  RoseLabelFrames                       12 groups in `rose`, frame i rolled -30 i
//  RoseRangeMarks, IrsRoseRangeMarks     18 dashes each, made in pairs
//  ArcRangeMarks1..3, IrsArcRangeMarks1..3  7, 13 and 25 dashes at a quarter,
//                                        half and three quarters of the range
//  then for each i of 36: rose tick frame, its short and long tick, arc label
//  frame, arc short- and long-tick frames, their ticks, the arc heading label
//  ("0" .. "35"), and for i < 12 the rose heading label ("0", "3" .. "33").

#include "common/nd/traffic.h"
#include "platform/scene/objects.h"

#include <cstddef>
#include <vector>

namespace nd {

inline constexpr std::size_t HoldLineCount = 11;
inline constexpr std::size_t PathLineCount = 256;
inline constexpr std::size_t RoseRangeMarkCount = 18;
inline constexpr std::size_t ArcRangeMarkCounts[3] = {7, 13, 25};
inline constexpr std::size_t HeadingTickCount = 36;
inline constexpr std::size_t RoseHeadingLabelCount = 12;

struct NdPools
{
    std::vector<scene::Lines*> ActiveHoldLines;
    std::vector<scene::Lines*> SecondaryHoldLines;

    TrafficSlots<scene::Lines*> TcasUpArrows{};
    TrafficSlots<scene::Lines*> TcasDownArrows{};
    TrafficSlots<scene::Text*> TcasAltTexts{};
    TrafficSlots<scene::Plane*> TcasTaSymbols{};
    TrafficSlots<scene::Disk*> TcasRaSymbols{};
    TrafficSlots<scene::Lines*> TcasOtherSymbols{};
    TrafficSlots<scene::Polygon*> TcasProxSymbols{};

    std::vector<scene::Lines*> ActivePathLines;
    std::vector<scene::Lines*> SecondaryPathLines;
    std::vector<scene::Lines*> TurnArcLines;

    std::vector<scene::Node*> RoseLabelFrames;
    std::vector<scene::Disk*> RoseRangeMarks;
    std::vector<scene::Disk*> IrsRoseRangeMarks;
    std::vector<scene::Disk*> ArcRangeMarks1;
    std::vector<scene::Disk*> IrsArcRangeMarks1;
    std::vector<scene::Disk*> ArcRangeMarks2;
    std::vector<scene::Disk*> IrsArcRangeMarks2;
    std::vector<scene::Disk*> ArcRangeMarks3;
    std::vector<scene::Disk*> IrsArcRangeMarks3;

    std::vector<scene::Node*> RoseTickFrames;
    std::vector<scene::Lines*> RoseShortTicks;
    std::vector<scene::Lines*> RoseLongTicks;
    std::vector<scene::Node*> ArcLabelFrames;
    std::vector<scene::Node*> ArcShortTickFrames;
    std::vector<scene::Node*> ArcLongTickFrames;
    std::vector<scene::Lines*> ArcShortTicks;
    std::vector<scene::Lines*> ArcLongTicks;
    std::vector<scene::Text*> ArcHeadingLabels;
    std::vector<scene::Text*> RoseHeadingLabels;
};

// Start angle (degrees) of dash `index` of ArcRangeMarks`ring` (1..3): dashes
// centred every 20, 10 and 5 degrees out to 60 on both sides.
float arcRangeMarkStart(int ring, std::size_t index);

// Builds the pools under the two roots, whose declared objects (nd_scene.h)
// must exist; throws std::logic_error naming a missing one.
NdPools buildNdPools(scene::Node& roseRoot, scene::Node& arcRoot);

} // namespace nd
