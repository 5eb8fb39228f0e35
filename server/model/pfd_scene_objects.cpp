/*
 * Supplies what the server adds to the common PFD picture: the variant it is built from and a
 * camera that follows the viewer's size and the root's quarter turns.
 */
#include "server/model/pfd_scene_objects.h"

#include <cmath>

namespace model {

pfd::PfdSceneVariant serverPfdVariant()
{
    pfd::PfdSceneVariant v;
    v.maxSpeedBandName = MaxSpeedBandName;
    v.stallSpeedBandName = StallSpeedBandName;
    v.altitudeLabelHeights = {-3.3f, -1.8f, -0.3f, 1.2f, 2.7f};
    v.altitudeLabelTexts = {"005", "005", "005", "015", "015"};
    return v;
}

scene::Camera pfdCamera(const scene::Node& pfdRoot, double widthPx, double heightPx)
{
    constexpr double designHeightPx = 761;
    // Rounded to the nearest quarter turn: 90 gives 1 and -90 gives -1, both sideways; 180 gives
    // 2, upright. Testing `!= 0` keeps negative odd turns, whose remainder is -1.
    const long quarters = std::lround(pfdRoot.pitchAngle() / 90.0f);
    const bool sideways = quarters % 2 != 0;
    scene::Camera camera;
    camera.position = (pfdRoot.absolutePosition() + scene::Vec3d{10, 0, 0}).toFloat();
    camera.target = &pfdRoot;
    camera.up = {0, 1, 0};
    camera.focalLength = 20;
    camera.sceneScale = static_cast<float>(5 * (sideways ? widthPx : heightPx) / designHeightPx);
    return camera;
}

} // namespace model
