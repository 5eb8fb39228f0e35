// What the E/WD does with the server's frame: any text, cut into parts as the
// link cuts it, read into the display state, then display cycles drawing it
// with the flap and memo steps of the program. Any peer can put records there
// through the server's relay ("#OVHDewd@").

#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "clients/ewd/flaps_memos.h"
#include "fuzz/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DisplayInput d(data, size);
    scene::Scene scene;
    ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
    ewd::EwdState state;
    d.link.open();
    ewd::EwdReader reader(state, picture);
    ewd::DisplayCycle cycle(state, picture, d.link, ewd::flapsAndMemosHooks(picture));

    d.readFrames([&](std::string_view part) { reader.readPart(part); }, [&] { cycle.run(); });
    return 0;
}
