#include "clients/nd/nd_client_scene.h"

#include "common/nd/nd_scene.h"

namespace ndclient {

namespace {

scene::Node& roseRoot(scene::Scene& s)
{
    scene::Node& root = s.root().addChild(nd::RoseRootName);
    nd::buildRoseObjects(root, nd::clientSceneVariant());
    return root;
}

scene::Node& arcRoot(scene::Scene& s)
{
    scene::Node& root = s.root().addChild(nd::ArcRootName);
    nd::buildArcObjects(root, nd::clientSceneVariant());
    return root;
}

// Halfway between the rose root and the camera, facing it: nearer than
// every other object, so it is drawn last.
scene::Plane& cover(scene::Node& roseRoot)
{
    auto& plane = roseRoot.addChild<scene::Plane>(CoverName);
    plane.setDirection({1, 0, 0});
    plane.position = {5, 0, 0};
    plane.width = CoverSize;
    plane.height = CoverSize;
    plane.material.emission = {0, 0, 0, 1};
    plane.visible = false;
    return plane;
}

} // namespace

NdClientScene::NdClientScene()
    : GLDummyCube2(roseRoot(scene)), NDmodeARC(arcRoot(scene)), NOELEC(cover(GLDummyCube2))
{
    NOELEC.visible = true;
    pools = nd::buildNdPools(GLDummyCube2, NDmodeARC);
    GLCamera1 = nd::ndCamera(GLDummyCube2);
}

} // namespace ndclient
