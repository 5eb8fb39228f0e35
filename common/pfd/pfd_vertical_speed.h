#pragma once
// The vertical speed scale as both PFDs draw it: the needle, its digits and
// the collision-avoidance advisory bands on the same non-linear scale (1 unit
// for the first 1000 ft/min, 1 more for the next 2000).

#include "platform/scene/objects.h"

namespace pfd {

// Heights (scene units) of the needle's inner and outer ends and of the text.
struct VsPlaces
{
    float inner = 0, outer = 0, text = 0;
};

// Unheld places for `feetPerMinute`.
VsPlaces vsPlaces(long double feetPerMinute);

// The needle (nodes 0 and 1), the digits (hundreds, unsigned) and their
// background for `feetPerMinute`, held at the scale's ends (+-6000 ft/min).
void placeVerticalSpeed(scene::Lines& needle, scene::Text& digits, scene::Node& back,
                        long double feetPerMinute);

// The advisory bands: hidden with their letters unless `active`; else the
// inner nodes at the target on the scale, unheld, and the outer nodes on the
// side `up` says (the green band away from it, the red band toward it).
void placeTcasBands(scene::Polygon& green, scene::Polygon& red, scene::Node& letters, bool active,
                    long double targetFeetPerMinute, bool up);

} // namespace pfd
