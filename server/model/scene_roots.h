#pragma once
// The roots of the one shared scene, one builder per display root. Each root
// turns its whole picture in the screen plane through its pitch angle (the
// display windows' rotate items and the saved layout). Objects declared under
// a root are added to its builder as the features that draw them arrive.

#include "common/nd/nd_scene.h"
#include "platform/scene/scene.h"

#include <stdexcept>
#include <string>

namespace model {

inline constexpr const char* PfdRootName = "GLDummyCube1";    // the PFD picture
inline constexpr const char* NdRootName = nd::RoseRootName;   // the ND rose modes
inline constexpr const char* NdArcRootName = nd::ArcRootName; // the ND arc mode
inline constexpr const char* McduRootName = "DummyMCDU";      // the MCDU screen
inline constexpr const char* EwdRootName = "DummyEWD";        // the E/WD picture

scene::Node& buildPfdRoot(scene::Scene& scene);
scene::Node& buildNdRoot(scene::Scene& scene);
scene::Node& buildNdArcRoot(scene::Scene& scene);
scene::Node& buildMcduRoot(scene::Scene& scene);
scene::Node& buildEwdRoot(scene::Scene& scene);

// Every root above, in that order, as children of the scene's root.
void buildSceneRoots(scene::Scene& scene);

// A root built above; throws std::logic_error when the scene lacks it.
scene::Node& sceneRoot(const scene::Scene& scene, const char* name);

// A declared object of the kind asked; throws std::logic_error naming it when
// the scene has none. For blocks that bind their objects once, at start.
template <class T = scene::Node> T& sceneObject(const scene::Scene& scene, const char* name)
{
    T* found = scene.find<T>(name);
    if (!found) throw std::logic_error(std::string("scene object missing: ") + name);
    return *found;
}

} // namespace model
