#include "server/core/io_scene.h"

#include "common/pfd/pfd_radio_objects.h"
#include "server/model/pfd_scene_objects.h"

namespace core {

IoScene::IoScene(const scene::Scene& scene)
    : locDeviationBar(scene, model::LocDeviationBarName), ilsDme(scene, pfd::IlsDmeTextName),
      ilsFrequency(scene, pfd::IlsFrequencyTextName),
      ilsIdent(scene, pfd::IlsIdentTextName), engines{Engine{{scene, "N1Lline"},
                                                             {scene, "N1Ltext"},
                                                             {scene, "LVRposL"},
                                                             {scene, "N1transientL"}},
                                                      Engine{{scene, "N1Rline"},
                                                             {scene, "N1Rtext"},
                                                             {scene, "LVRposR"},
                                                             {scene, "N1transientR"}}},
      thrustRating(scene, "ThrustRatingText"), maxThrust(scene, "MaxThrustText"),
      idle(scene, "idletext"), selectedSpeed(scene, "APselIAS"),
      descentSpeedMax(scene, "APIASdesmax"), descentSpeedMin(scene, "APIASdesmin"),
      approachText(scene, "APPtext")
{
}

} // namespace core
