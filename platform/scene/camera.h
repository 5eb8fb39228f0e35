#pragma once
// The camera of a viewer and the orthographic mapping it gives.
//
// A camera at `position` looks at its target with `up` as the screen's up.
// One scene unit at the target spans
//     pixelsPerUnit = sceneScale x focalLength x 2 x (96 / 25.4) / distance
// pixels (focal length in millimetres at 96 pixels per inch): 37.8 at focal
// length 50, distance 10, scale 1. The picture is orthographic: every depth is
// drawn at that scale, and depth only orders the drawing.

#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

namespace scene {

struct Camera
{
    Vec3f position{0, 0, 10};
    // Aimed at this node's absolute position; at the scene origin when unset or
    // when the node has been deleted.
    Handle<const Node> target;
    Vec3f up{0, 1, 0};
    float focalLength = 50;
    float sceneScale = 1;

    Vec3d targetPoint() const;
    double distance() const;
    // 0 when the camera sits on its target.
    double pixelsPerUnit() const;
};

struct ScreenPoint
{
    double x = 0, y = 0; // pixels, y downward, origin at the top-left corner
    double depth = 0;    // along the line of sight from the camera: larger is farther
};

// World -> pixels for one camera and one viewport; the target is at the centre.
class View
{
public:
    View(const Camera& camera, double widthPx, double heightPx);

    // False when the camera sits on its target or `up` lies along the line of
    // sight: nothing can be drawn.
    bool valid() const { return valid_; }
    double pixelsPerUnit() const { return ppu_; }
    ScreenPoint project(Vec3d world) const;
    double depth(Vec3d world) const { return dot(world - eye_, forward_); }
    // Pixel offsets of a world-space vector (no translation).
    double dx(Vec3d v) const { return ppu_ * dot(v, right_); }
    double dy(Vec3d v) const { return -ppu_ * dot(v, up_); }

private:
    bool valid_ = false;
    double ppu_ = 0;
    Vec3d eye_, centre_, forward_, right_, up_;
    double cx_ = 0, cy_ = 0;
};

} // namespace scene
