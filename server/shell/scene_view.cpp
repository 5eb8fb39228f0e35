/*
 * Gives a new viewer its camera, roots and starting anti-aliasing level, so that the display
 * windows start from the same setup.
 */
#include "server/shell/scene_view.h"

#include "server/shell/anti_aliasing.h"

#include <vector>

namespace shell {

scene::SceneViewer* makeSceneViewer(QWidget* parent,
                                    std::initializer_list<const scene::Node*> roots)
{
    auto* viewer = new scene::SceneViewer(parent);
    std::vector<scene::Handle<const scene::Node>> subtrees;
    for (const scene::Node* root : roots)
        subtrees.emplace_back(root);
    scene::Camera camera;
    camera.position = {10, 0, 0};
    // An empty list has no first element to read, so no target is set then.
    if (roots.size() > 0) camera.target = *roots.begin();
    viewer->setCamera(camera);
    viewer->setSubtrees(std::move(subtrees));
    viewer->setAntiAliasing(BuiltInAntiAliasing);
    return viewer;
}

} // namespace shell
