#pragma once
// The display's picture: the shared engine picture and, in front of it, the
// black cover that hides everything while the display has no power.

#include "common/ewd/ewd_picture.h"

namespace ewd {

struct ClientPicture : EwdPicture
{
    scene::Plane* NOELEC = nullptr; // shown at start
};

// The shared picture under a new root `DummyEWD` below `parent`, and the cover.
ClientPicture buildClientPicture(scene::Node& parent);

} // namespace ewd
