#pragma once
// The ND client's scene: the same ND branch as the server's, with the
// client's start texts, its roots in front of the camera, the blank cover
// `NOELEC` over everything, and the symbol pools built at once so that the
// parser and the map publish never create objects while the display runs.

#include "common/nd/nd_pools.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"

namespace ndclient {

inline constexpr const char* CoverName = "NOELEC";
// Side of the cover; it hides the whole picture at the camera's scale.
inline constexpr float CoverSize = 20;

class NdClientScene
{
public:
    // The declared objects, then the cover shown (an unpowered display
    // until the display cycle says otherwise), then the pools.
    NdClientScene();
    NdClientScene(const NdClientScene&) = delete;
    NdClientScene& operator=(const NdClientScene&) = delete;

    scene::Scene scene;
    scene::Node& GLDummyCube2;
    scene::Node& NDmodeARC;
    scene::Plane& NOELEC;
    nd::NdPools pools;
    // 10 units in front of the rose root: focal length 80, scene scale 1.5.
    scene::Camera GLCamera1;
};

} // namespace ndclient
