#pragma once
// The PFD objects the input/output pass keeps equal to the NAV1 receiver:
// frequency and ident texts and the DME text's visibility. The PFD picture
// places and styles them; here they are only declared.

#include "platform/scene/node.h"

namespace pfd {

inline constexpr const char* IlsFrequencyTextName = "ILSfreq";
inline constexpr const char* IlsIdentTextName = "ILSID";
inline constexpr const char* IlsDmeTextName = "ILSDME";

// Adds the ident under the PFD root with the frequency and DME texts beneath
// it, hidden with it; all empty, the DME text hidden.
void buildPfdRadioObjects(scene::Node& pfdRoot);

} // namespace pfd
