#pragma once
// The picture of a server display window: a viewer of some roots of the
// shared scene, seen by a camera on the +X axis, drawn with anti-aliasing
// (the highest level) until the anti-aliasing selector says otherwise.

#include "platform/scene/node.h"
#include "platform/scene/scene_viewer.h"

#include <initializer_list>

namespace shell {

// The first root is the camera's target. The viewer is a child of `parent`.
scene::SceneViewer* makeSceneViewer(QWidget* parent,
                                    std::initializer_list<const scene::Node*> roots);

} // namespace shell
