/*
 * Looks up by name, once, the scene objects that the input/output pass later draws into.
 */
#include "server/core/io_scene.h"

#include "common/nd/nd_scene.h"
#include "common/pfd/pfd_objects.h"
#include "common/pfd/pfd_radio_objects.h"
#include "server/model/pfd_scene_objects.h"
#include "server/model/scene_roots.h"

namespace core {

using model::sceneObject;

// The members other than ewd are references, so they can only be bound in this list, and the scene
// has to outlive this object. The names must already exist in the scene at this point.
IoScene::IoScene(const scene::Scene& scene)
    : locDeviationBar(sceneObject(scene, model::LocDeviationBarName)),
      ilsDme(sceneObject(scene, pfd::IlsDmeTextName)),
      ilsFrequency(sceneObject<scene::Text>(scene, pfd::IlsFrequencyTextName)),
      ilsIdent(sceneObject<scene::Text>(scene, pfd::IlsIdentTextName)),
      ewd(ewd::findEwdPicture(model::sceneRoot(scene, model::EwdRootName))),
      selectedSpeed(sceneObject(scene, pfd::SelectedSpeedName)),
      descentSpeedMax(sceneObject(scene, pfd::ManagedSpeedHighName)),
      descentSpeedMin(sceneObject(scene, pfd::ManagedSpeedLowName)),
      approachText(sceneObject<scene::Text>(scene, nd::ApproachTextName))
{
}

} // namespace core
