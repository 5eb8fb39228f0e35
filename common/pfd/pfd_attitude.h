#pragma once
// The PFD's attitude objects that the start-up's pools hang under: the
// attitude group `DummyPFD` (turned in the display plane by the bank angle
// through its pitch angle) holding the sky plane `cielPFD` (moved up and down
// by the pitch), and on the sky plane the ground, the horizon, fixed pitch
// marks, the flight path vector `FPVcercle` (ring, wings and fin) and the
// flight path director.
//
// PFD frame, as under the PFD root: seen from the +X camera, Y is up, +Z is to
// the left, X is depth (larger X drawn in front). The sky plane faces the
// camera, so inside it x runs to the right, y up, z towards the viewer.

#include "platform/scene/objects.h"

namespace pfd {

inline constexpr const char* PfdAttitudeGroupName = "DummyPFD";
inline constexpr const char* PfdSkyPlaneName = "cielPFD";
inline constexpr const char* FlightPathVectorName = "FPVcercle";

inline constexpr scene::Rgba PfdSkyColour{0.1961f, 0.6f, 0.8f, 1.0f};

// Declares the objects above under the PFD root; returns the sky plane.
scene::Plane& buildPfdAttitudeObjects(scene::Node& pfdRoot);

} // namespace pfd
