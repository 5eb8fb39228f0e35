#pragma once
// Redraw arithmetic that the server's PFD and pfd-display do alike: the
// heading scales, the ILS DME text, the attitude sphere, the
// flight path director's height, the speed bands' squares and the ground line.

#include "platform/scene/objects.h"

#include <string>
#include <vector>

namespace pfd {

// Scene units per degree of heading, on the horizon and on the heading scale.
inline constexpr float HeadingUnitsPerDeg = 0.085f;

// The place across the sky plane of horizon tick 0 for `heading` as stored
// (not wrapped): the tick of the hundreds below it, 0.85 per 10 degrees.
float horizonTickBase(long double heading);

// Places the 108 heading labels (three sets, pfd_pools.h) by their scene Z
// for a heading in [0, 360).
void placeHeadingLabels(const std::vector<scene::Text*>& labels, float heading);

// "12.7 NM": the distance cut, not rounded, to one decimal.
std::string dmeText(long double distanceNm);

// The attitude sphere turned by the bank, the sky moved by the pitch (one unit
// per 10 degrees) and the slip index placed by the ball (-127 .. 127).
struct AttitudeNodes
{
    scene::Node& attitude;
    scene::Node& rollPointer;
    scene::Node& sky;
    scene::Node& slip;
};
void placeAttitude(const AttitudeNodes& nodes, long double bankDeg, long double pitchDeg,
                   long double slipBall);

// Height on the sky plane of the flight path director for the director's
// pitch and the flight path offset (degrees): -(pitch - offset) / 10.
float flightPathDirectorHeight(long double fdPitchDeg, long double pathOffsetDeg);

// Keeps a speed band's squares (the holder made with it) at its node 0, the
// speed end, after the band was moved.
void placeBandSquares(scene::Lines& band);

// The ground line's upper end at the ground's height on the altitude scale,
// held within -1.7 and -0.26; its lower end stays at the tape's foot (-1.7),
// so high above the ground it has no length.
void placeGroundLine(scene::Lines& groundLine, long double groundElevationFt,
                     long double altitudeFt);

} // namespace pfd
