#pragma once
// The frame of the PFD's picture: the root whose pitch angle turns the whole
// display by quarter turns, the camera on +X aimed at it, and the power cover
// in front of everything. Under the root stand the picture the server draws
// alike (common/pfd), with this display's spellings, and the start-up's pools.
//
// Places are in scene units: +Y up, +Z to the left as seen, +X toward the
// viewer (a larger X is drawn in front).

#include "common/pfd/pfd_handles.h"
#include "common/pfd/pfd_objects.h"
#include "common/pfd/pfd_pools.h"
#include "platform/scene/camera.h"
#include "platform/scene/node.h"
#include "platform/scene/objects.h"

#include <optional>

namespace pfd {

// The display's design size (client pixels) and the camera's scene scale at it.
inline constexpr int kDesignWidth = 822;
inline constexpr int kDesignHeight = 761;
inline constexpr float kDesignSceneScale = 5;

struct PfdScene
{
    scene::Node* GLDummyCube1 = nullptr;
    scene::Plane* NOELEC = nullptr;
    // What the redraw steps move, bound once.
    PfdHandles objects;
    PfdPools pools;
};

// This display's picture: its band spellings, the names the server leaves
// to other objects, the altitude labels 500 ft apart round the centre.
PfdSceneVariant clientPfdVariant();

// Builds the frame and the picture under `parent`; the cover is shown.
PfdScene buildPfdScene(scene::Node& parent);

// The camera aimed at `root`: 75.6 pixels per unit at the design scale 5.
scene::Camera pfdCamera(const scene::Node& root, float sceneScale);

// The scene scale for a viewer of `widthPx` x `heightPx` with the root turned
// by `rotationDeg`: the picture keeps its size relative to the window's side
// that runs across it (the height upright, the width when turned a quarter).
// The angle counts modulo 360. Another angle than a quarter turn gives none:
// the scale stays as it is.
std::optional<float> pfdSceneScale(double rotationDeg, int widthPx, int heightPx);

} // namespace pfd
