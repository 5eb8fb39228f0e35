/*
 * Maps vertical speed to heights on a scale that is compressed beyond 1000 ft/min either way, and
 * moves the needle, its digits and the advisory bands there. Both drawing functions share the
 * mapping, so bands and needle agree.
 */
#include "common/pfd/pfd_vertical_speed.h"

#include "platform/text/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace pfd {

VsPlaces vsPlaces(long double v)
{
    if (std::fabs(v) <= 1000)
        return {static_cast<float>(0.000667L * v), static_cast<float>(0.001333333333L * v),
                static_cast<float>(0.001L * v)};
    // The offset takes the sign of v, which keeps both halves symmetric; 2000 gives inner 0.999,
    // outer about 2 and text 1.5.
    const long double s = v < 0 ? -1 : 1;
    return {static_cast<float>(0.333L * s + 0.000333L * v),
            static_cast<float>(0.667L * s + 0.000666666667L * v),
            static_cast<float>(0.5L * s + 0.0005L * v)};
}

void placeVerticalSpeed(scene::Lines& needle, scene::Text& digits, scene::Node& back, long double v)
{
    VsPlaces p = vsPlaces(v);
    if (p.inner > 1)
        p = {1, 2, 1.5f};
    else if (p.inner < -1)
        p = {-1, -2, -1.5f};
    needle.nodes.edit([&](std::vector<scene::Vec3f>& points) {
        points[0].y = p.inner;
        points[1].y = p.outer;
    });
    digits.position.y = p.text;
    back.position.y = p.text;
    // Taken from v, not from the held places, so the digits go on counting after the needle stops.
    digits.text = std::to_string(std::llabs(text::truncToInt(v / 100)));
}

void placeTcasBands(scene::Polygon& green, scene::Polygon& red, scene::Node& letters, bool active,
                    long double target, bool up)
{
    green.visible = red.visible = letters.visible = active;
    if (!active) return;
    const VsPlaces t = vsPlaces(target);
    const float side = up ? 1.0f : -1.0f;
    const auto place = [&t](scene::Polygon& band, float towards) {
        band.nodes.edit([&](std::vector<scene::Vec3f>& p) {
            p[0].y = t.outer;
            p[1].y = t.inner;
            p[2].y = towards;
            p[3].y = 2 * towards;
        });
    };
    // With up set, green runs from the target to -1 and -2, red to +1 and +2.
    place(green, -side);
    place(red, side);
}

} // namespace pfd
