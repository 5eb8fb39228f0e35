#include "server/model/pfd_attitude.h"

namespace model {

scene::Plane& buildPfdAttitudeObjects(scene::Node& pfdRoot)
{
    scene::Node& attitude = pfdRoot.addChild(PfdAttitudeGroupName);
    auto& sky = attitude.addChild<scene::Plane>(PfdSkyPlaneName);
    sky.setDirection({1, 0, 0}); // faces the camera
    sky.width = 50;
    sky.height = 50;
    sky.material.emission = PfdSkyColour;
    // Its ring and stubs come with the drawing of the flight path.
    sky.addChild(FlightPathVectorName);
    return sky;
}

} // namespace model
