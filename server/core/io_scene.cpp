#include "server/core/io_scene.h"

#include "common/nd/nd_scene.h"
#include "server/model/pfd_radio_objects.h"
#include "server/model/pfd_scene_objects.h"
#include "server/model/scene_roots.h"

namespace core {

using model::sceneObject;

IoScene::IoScene(const scene::Scene& scene)
    : locDeviationBar(sceneObject(scene, model::LocDeviationBarName)),
      ilsDme(sceneObject(scene, model::IlsDmeTextName)),
      ilsFrequency(sceneObject<scene::Text>(scene, model::IlsFrequencyTextName)),
      ilsIdent(sceneObject<scene::Text>(scene, model::IlsIdentTextName)),
      ewd(ewd::findEwdPicture(model::sceneRoot(scene, model::EwdRootName))),
      selectedSpeed(sceneObject(scene, model::SelectedSpeedName)),
      descentSpeedMax(sceneObject(scene, model::ManagedSpeedHighName)),
      descentSpeedMin(sceneObject(scene, model::ManagedSpeedLowName)),
      approachText(sceneObject<scene::Text>(scene, nd::ApproachTextName))
{
}

} // namespace core
