/*
 * Assembles the PFD's scene and the camera that looks at it. buildPfdScene sets up the root and
 * its cover, then the picture, then the pools, which need the picture's sky plane, and binds the
 * handles last. One variant goes to all three picture steps, so they work from the same names.
 */
#include "clients/pfd/pfd_scene.h"

#include <cmath>

namespace pfd {

namespace {

// The cover: 10 by 10 units, black, in front of every instrument.
constexpr float kCoverSide = 10;
// Must stay below the camera's x of 10, or the cover would no longer lie in its view.
constexpr float kCoverDepth = 5.5f;

} // namespace

PfdSceneVariant clientPfdVariant()
{
    PfdSceneVariant v;
    v.maxSpeedBandName = "Vitessemax";
    v.stallSpeedBandName = "VStall";
    v.stallSquaresName = "GLDummyCube2";
    v.speedIndexLeftName = "GLPlane1";
    v.speedIndexRightName = "GLPlane4";
    // The centre label, those 500 ft below and above it, then 1000 ft above
    // and below.
    v.altitudeLabelHeights = {-1.5f, 1.5f, 0, 3, -3};
    v.altitudeLabelTexts = {"005", "005", "005", "015", "015"};
    return v;
}

PfdScene buildPfdScene(scene::Node& parent)
{
    PfdScene s;
    s.GLDummyCube1 = &parent.addChild("GLDummyCube1");
    auto& cover = s.GLDummyCube1->addChild<scene::Plane>("NOELEC");
    cover.setDirection({1, 0, 0}); // faces the camera
    cover.position = {kCoverDepth, 0, 0};
    cover.width = kCoverSide;
    cover.height = kCoverSide;
    cover.material.emission = {0, 0, 0, 1};
    cover.visible = true;
    s.NOELEC = &cover;

    const PfdSceneVariant variant = clientPfdVariant();
    scene::Plane& sky = buildPfdPicture(*s.GLDummyCube1, variant);
    s.pools = buildPfdPools(*s.GLDummyCube1, sky, variant);
    s.objects = bindPfdHandles(*s.GLDummyCube1, variant);
    return s;
}

scene::Camera pfdCamera(const scene::Node& root, float sceneScale)
{
    scene::Camera c;
    c.position = {10, 0, 0};
    c.target = scene::Handle<const scene::Node>(&root);
    c.up = {0, 1, 0};
    c.focalLength = 20;
    c.sceneScale = sceneScale;
    return c;
}

std::optional<float> pfdSceneScale(double rotationDeg, int widthPx, int heightPx)
{
    // fmod keeps the sign of the angle, so -90 needs the added 360 to become 270.
    double turn = std::fmod(rotationDeg, 360.0);
    if (turn < 0) turn += 360;
    // A height of 1522 pixels gives 5 * 1522 / 761 = 10; after a quarter turn the width takes the
    // height's place in the same ratio.
    if (turn == 0 || turn == 180) return kDesignSceneScale * float(heightPx) / kDesignHeight;
    if (turn == 90 || turn == 270) return kDesignSceneScale * float(widthPx) / kDesignHeight;
    return std::nullopt;
}

} // namespace pfd
