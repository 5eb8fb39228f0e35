/*
 * Reduces a camera to a pixel scale and screen axes, computed once in View's constructor, so a
 * moved camera needs a new View.
 */
#include "platform/scene/camera.h"

namespace scene {

Vec3d Camera::targetPoint() const
{
    const Node* t = target.get();
    return t ? t->absolutePosition() : Vec3d{};
}

double Camera::distance() const
{
    return length(targetPoint() - Vec3d(position));
}

double Camera::pixelsPerUnit() const
{
    const double d = distance();
    // Written as a negation so that a NaN distance also gives 0.
    if (!(d > 0) || !std::isfinite(d)) return 0;
    return double(sceneScale) * double(focalLength) * 2.0 * (96.0 / 25.4) / d;
}

View::View(const Camera& camera, double widthPx, double heightPx)
    : eye_(camera.position), centre_(camera.targetPoint()), cx_(widthPx / 2), cy_(heightPx / 2)
{
    ppu_ = camera.pixelsPerUnit();
    forward_ = normalized(centre_ - eye_);
    right_ = normalized(cross(forward_, Vec3d(camera.up)));
    up_ = cross(right_, forward_);
    // normalized() leaves right_ at length 1 or 0, so 0.5 separates the two despite rounding.
    valid_ = ppu_ > 0 && std::isfinite(ppu_) && length(right_) > 0.5;
}

ScreenPoint View::project(Vec3d world) const
{
    const Vec3d d = world - centre_;
    return {cx_ + ppu_ * dot(d, right_), cy_ - ppu_ * dot(d, up_), depth(world)};
}

} // namespace scene
