/*
 * Turns flight values into scene positions for the PFD parts that are redrawn alike in both
 * programs. Each function stands alone and keeps no state: it computes from its arguments, then
 * returns the result or writes it straight into the caller's nodes.
 */
#include "common/pfd/pfd_steps.h"

#include "common/pfd/pfd_pools.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>

namespace pfd {

float horizonTickBase(long double heading)
{
    // The two truncations drop to whole tens, then to whole hundreds: heading 237 gives base 20,
    // and (20 - 23.7) * 0.85 is -3.145.
    const long double base = 10 * std::trunc(std::trunc(heading / 10) / 10);
    return static_cast<float>((base - heading / 10) * 0.85L);
}

void placeHeadingLabels(const std::vector<scene::Text*>& labels, float heading)
{
    // Higher values get a smaller z, which lies further right. The list must hold every set, one
    // after the other.
    for (std::size_t set = 0; set < HeadingScaleSets; ++set)
        for (std::size_t i = 0; i < HeadingScaleSetSize; ++i)
            labels[set * HeadingScaleSetSize + i]->position.z =
                HeadingUnitsPerDeg * (heading - static_cast<float>(headingScaleValue(set, i)));
}

std::string dmeText(long double distanceNm)
{
    return text::formatTruncated(distanceNm, 1, '.') + " NM";
}

void placeAttitude(const AttitudeNodes& nodes, long double bankDeg, long double pitchDeg,
                   long double slipBall)
{
    const auto bank = static_cast<float>(bankDeg);
    nodes.attitude.setPitchAngle(bank);
    nodes.rollPointer.setPitchAngle(bank);
    nodes.sky.position.y = static_cast<float>(pitchDeg / 10);
    nodes.slip.position.z = -static_cast<float>(slipBall) / 127 * 0.5f;
}

float flightPathDirectorHeight(long double fdPitchDeg, long double pathOffsetDeg)
{
    return static_cast<float>(-(fdPitchDeg - pathOffsetDeg) / 10);
}

void placeBandSquares(scene::Lines& band)
{
    if (band.childCount() > 0 && !band.nodes.empty()) band.child(0).position.y = band.nodes[0].y;
}

void placeGroundLine(scene::Lines& groundLine, long double groundElevationFt,
                     long double altitudeFt)
{
    // This is 0.3 units per 100 ft: ground at 500 ft seen from 1000 ft gives -1.5.
    const long double top = (groundElevationFt / 100 - altitudeFt / 100) * 1.5L / 5;
    groundLine.nodes.edit([&](std::vector<scene::Vec3f>& p) {
        p[1].y = static_cast<float>(std::clamp(top, -1.7L, -0.26L));
    });
}

} // namespace pfd
