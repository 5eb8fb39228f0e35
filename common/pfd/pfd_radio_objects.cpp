#include "common/pfd/pfd_radio_objects.h"

#include "platform/scene/objects.h"

namespace pfd {

void buildPfdRadioObjects(scene::Node& pfdRoot)
{
    pfdRoot.addChild<scene::Text>(IlsFrequencyTextName);
    pfdRoot.addChild<scene::Text>(IlsIdentTextName);
    pfdRoot.addChild<scene::Text>(IlsDmeTextName).visible = false;
}

} // namespace pfd
