/*
 * Declares the ident text with the frequency and DME texts as children, so they follow its
 * visibility.
 */
#include "common/pfd/pfd_radio_objects.h"

#include "platform/scene/objects.h"

namespace pfd {

void buildPfdRadioObjects(scene::Node& pfdRoot)
{
    auto& ident = pfdRoot.addChild<scene::Text>(IlsIdentTextName);
    ident.addChild<scene::Text>(IlsFrequencyTextName);
    ident.addChild<scene::Text>(IlsDmeTextName).visible = false;
}

} // namespace pfd
