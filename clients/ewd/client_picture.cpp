#include "clients/ewd/client_picture.h"

namespace ewd {

ClientPicture buildClientPicture(scene::Node& parent)
{
    ClientPicture p;
    static_cast<EwdPicture&>(p) = buildEwdPicture(parent);
    auto& cover = p.face->addChild<scene::Plane>("NOELEC");
    cover.position = {0, 0, 1};
    cover.width = 20;
    cover.height = 20;
    cover.material.emission = {0, 0, 0, 1};
    p.NOELEC = &cover;
    return p;
}

} // namespace ewd
