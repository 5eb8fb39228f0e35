#pragma once
// The PFD objects the input/output pass keeps equal to the NAV1 receiver:
// frequency and ident texts, the DME text's visibility and the localiser
// deviation bar (its x is the needle / 127). The PFD picture places and
// styles them; here they are only declared.

#include "platform/scene/node.h"

namespace model {

inline constexpr const char* IlsFrequencyTextName = "ILSfreq";
inline constexpr const char* IlsIdentTextName = "ILSID";
inline constexpr const char* IlsDmeTextName = "ILSDME";
inline constexpr const char* LocDeviationBarName = "VOR1devline";

// Adds the four objects under the PFD root: empty texts, the DME text hidden.
void buildPfdRadioObjects(scene::Node& pfdRoot);

} // namespace model
