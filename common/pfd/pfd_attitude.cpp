#include "common/pfd/pfd_attitude.h"

#include "common/pfd/pfd_objects.h"
#include "common/pfd/pfd_shapes.h"

namespace pfd {

namespace {

using namespace shapes;

constexpr scene::Rgba GroundColour{0.42f, 0.26f, 0.15f, 1};

// The bird: a ring with two wings and a fin, in front of the pitch scale. Its
// default orientation in the sky's frame makes its roll undo the sky's turn,
// so with the bank as its roll it stays upright on the screen.
void buildFlightPathVector(scene::Plane& sky)
{
    auto& fpv =
        disk(sky, FlightPathVectorName, {0, 0, 1.15f}, 0.07f, 0.09f, DarkGreen, Facing::AsParent);
    lines(fpv, "GLLines34", {}, {{-0.22f, 0}, {-0.09f, 0}}, DarkGreen, 2, Facing::AsParent);
    lines(fpv, "GLLines36", {}, {{0.09f, 0}, {0.22f, 0}}, DarkGreen, 2, Facing::AsParent);
    lines(fpv, "GLLines37", {}, {{0, 0.09f}, {0, 0.17f}}, DarkGreen, 2, Facing::AsParent);
}

// The flight path director: ring, wings and wing tips; hidden until the
// flight director shows it.
void buildFlightPathDirector(scene::Plane& sky)
{
    auto& fpd = lines(sky, FlightPathDirectorName, {0, 0, 1.16f}, {{-0.4f, 0}, {-0.13f, 0}},
                      DarkGreen, 2, Facing::AsParent);
    fpd.visible = false;
    disk(fpd, "GLDisk32", {}, 0.11f, 0.13f, DarkGreen, Facing::AsParent);
    lines(fpd, "GLLines94", {}, {{0.13f, 0}, {0.4f, 0}}, DarkGreen, 2, Facing::AsParent);
    polygon(fpd, "GLPolygon1", {}, {{-0.4f, 0}, {-0.34f, 0.05f}, {-0.34f, -0.05f}}, DarkGreen,
            Facing::AsParent);
    polygon(fpd, "GLPolygon8", {}, {{0.4f, 0}, {0.34f, 0.05f}, {0.34f, -0.05f}}, DarkGreen,
            Facing::AsParent);
}

// Short dark green pairs either side of the centre, above and below the horizon.
void buildFixedPitchMarks(scene::Plane& sky)
{
    const char* names[] = {"GLLines99",  "GLLines100", "GLLines101", "GLLines102",
                           "GLLines103", "GLLines104", "GLLines105", "GLLines106"};
    const float heights[] = {2.95f, 3.05f, -1.45f, -1.55f};
    int n = 0;
    for (const float y : heights)
        for (const float side : {-1.0f, 1.0f})
            lines(sky, names[n++], {0, y, 1.05f}, {{0.4f * side, 0}, {0.6f * side, 0}}, DarkGreen,
                  2, Facing::AsParent);
}

} // namespace

scene::Plane& buildPfdAttitudeObjects(scene::Node& pfdRoot)
{
    scene::Node& attitude = pfdRoot.addChild(PfdAttitudeGroupName);
    auto& sky = plane(attitude, PfdSkyPlaneName, {}, 50, 50, PfdSkyColour);
    plane(sky, "terrePFD", {0, -25, 0.01f}, 50, 50, GroundColour, Facing::AsParent);
    lines(sky, "lignehorizon", {0, 0, 0.02f}, {{-25, 0}, {25, 0}}, White, 4, Facing::AsParent);
    buildFixedPitchMarks(sky);
    buildFlightPathVector(sky);
    buildFlightPathDirector(sky);
    return sky;
}

} // namespace pfd
