/*
 * Fills the main cycle's state with the moving parts of the PFD. It looks up the PFD root and the
 * sky plane by name, has the common builder make the pools from them, and hands these to `cycle`,
 * so the scene roots must be built first.
 */
#include "server/model/pfd_pools.h"

#include "common/pfd/pfd_attitude.h"
#include "server/model/pfd_scene_objects.h"
#include "server/model/scene_roots.h"

#include <stdexcept>
#include <string>

namespace model {

void buildPfdPools(scene::Scene& scene, cycle::State& cycle)
{
    scene::Node& root = sceneRoot(scene, PfdRootName);
    auto* sky = scene.find<scene::Plane>(pfd::PfdSkyPlaneName);
    if (!sky) throw std::logic_error(std::string("scene object missing: ") + pfd::PfdSkyPlaneName);
    pfd::PfdPools pools = pfd::buildPfdPools(root, *sky, serverPfdVariant());
    // A pool without its own line here is dropped with the local `pools` on return.
    cycle.AltitudeDrumLabels = std::move(pools.AltitudeDrumLabels);
    cycle.AltitudeScaleTicks = std::move(pools.AltitudeScaleTicks);
    cycle.AltitudeScaleLabels = std::move(pools.AltitudeScaleLabels);
    cycle.SpeedScaleLabels = std::move(pools.SpeedScaleLabels);
    cycle.SpeedScaleTicks = std::move(pools.SpeedScaleTicks);
    cycle.HeadingScaleTicks = std::move(pools.HeadingScaleTicks);
    cycle.HeadingScaleLabels = std::move(pools.HeadingScaleLabels);
    cycle.HorizonHeadingTicks = std::move(pools.HorizonHeadingTicks);
    cycle.PitchLadder = std::move(pools.PitchLadder);
}

} // namespace model
