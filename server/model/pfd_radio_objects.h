#pragma once
// The PFD objects the input/output pass keeps equal to the NAV1 receiver:
// frequency and ident texts and the DME text's visibility. The PFD picture
// places and styles them; here they are only declared. The pass also moves
// the localiser deviation bar (its x is the needle / 127), which belongs to
// the ND's course line (common/nd nd_scene.h).

#include "common/nd/nd_scene.h"
#include "platform/scene/node.h"

namespace model {

inline constexpr const char* IlsFrequencyTextName = "ILSfreq";
inline constexpr const char* IlsIdentTextName = "ILSID";
inline constexpr const char* IlsDmeTextName = "ILSDME";
inline constexpr const char* LocDeviationBarName = nd::CourseDeviationBarName;

// Adds the three texts under the PFD root, empty, the DME text hidden.
void buildPfdRadioObjects(scene::Node& pfdRoot);

} // namespace model
