/*
 * Builds the display roots under the scene's root and finds them again by name. Each builder adds
 * its root and then fills it with that display's objects; `buildSceneRoots` runs them all, and has
 * to come before any `sceneRoot` lookup.
 */
#include "server/model/scene_roots.h"

#include "common/ewd/ewd_picture.h"
#include "server/model/mcdu_boxes.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "server/model/mcdu_screen_objects.h"
#include "server/model/pfd_scene_objects.h"

#include <stdexcept>
#include <string>

namespace model {

scene::Node& buildPfdRoot(scene::Scene& scene)
{
    scene::Node& root = scene.root().addChild(PfdRootName);
    pfd::buildPfdPicture(root, serverPfdVariant());
    return root;
}

scene::Node& buildNdRoot(scene::Scene& scene)
{
    scene::Node& root = scene.root().addChild(NdRootName);
    nd::buildRoseObjects(root, nd::serverSceneVariant());
    return root;
}

scene::Node& buildNdArcRoot(scene::Scene& scene)
{
    scene::Node& root = scene.root().addChild(NdArcRootName);
    nd::buildArcObjects(root, nd::serverSceneVariant());
    return root;
}

scene::Node& buildMcduRoot(scene::Scene& scene)
{
    scene::Node& root = scene.root().addChild(McduRootName);
    buildMcduScreenObjects(root);
    buildMcduScratchpad(root);
    buildMcduBoxTemplate(root);
    return root;
}

// Here the common picture builder makes the root itself, so `EwdRootName` is not passed in;
// `sceneRoot` finds this root only while that builder gives it the same name.
scene::Node& buildEwdRoot(scene::Scene& scene)
{
    return *ewd::buildEwdPicture(scene.root()).DummyEWD;
}

void buildSceneRoots(scene::Scene& scene)
{
    buildPfdRoot(scene);
    buildNdRoot(scene);
    buildNdArcRoot(scene);
    buildMcduRoot(scene);
    buildEwdRoot(scene);
}

scene::Node& sceneRoot(const scene::Scene& scene, const char* name)
{
    // A null result means the root was not built yet or bears another name; throwing here spares
    // callers a null check.
    scene::Node* root = scene.find(name);
    if (!root) throw std::logic_error(std::string("scene root missing: ") + name);
    return *root;
}

} // namespace model
