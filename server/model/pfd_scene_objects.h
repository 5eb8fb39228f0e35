#pragma once
// The server's side of the PFD picture (common/pfd): its spellings of the two
// speed bands, the camera of its PFD window, and the localiser deviation bar
// the input/output pass moves (its x is the needle / 127), which belongs to
// the ND's course line.

#include "common/nd/nd_scene.h"
#include "common/pfd/pfd_objects.h"
#include "platform/scene/camera.h"
#include "platform/scene/node.h"

namespace model {

// The server's spellings of the maximum and stall speed bands.
inline constexpr const char* MaxSpeedBandName = "vitesseMax";
inline constexpr const char* StallSpeedBandName = "Vstall";

inline constexpr const char* LocDeviationBarName = nd::CourseDeviationBarName;

// The server's picture: its band spellings, the three objects it leaves
// unnamed, the altitude labels in the gaps of the tick runs.
pfd::PfdSceneVariant serverPfdVariant();

// The PFD's camera for a viewer of that size: on the root's +X axis at 10
// units, focal length 20, scene scale 5 at 761 pixels high (75.6 pixels per
// unit), scaled with the viewer's height, or with its width while the root is
// turned a quarter or three quarters round.
scene::Camera pfdCamera(const scene::Node& pfdRoot, double widthPx, double heightPx);

} // namespace model
