/*
 * Rotates a vector about an axis; 90 degrees about +Z takes +X to +Y, within rounding.
 */
#include "platform/scene/geometry.h"

#include <numbers>

namespace scene {

Vec3d rotated(Vec3d v, Vec3d axis, double degrees)
{
    // Rodrigues' formula.
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return v * c + cross(axis, v) * s + axis * (dot(axis, v) * (1.0 - c));
}

} // namespace scene
