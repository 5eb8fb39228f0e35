// What the E/WD does with the server's frame: any text, cut into parts as the
// link cuts it, read into the display state, then display cycles drawing it
// with the flap and memo steps of the program. Any peer can put records there
// through the server's relay ("#OVHDewd@").

#include "clients/ewd/display_cycle.h"
#include "clients/ewd/ewd_reader.h"
#include "clients/ewd/flaps_memos.h"
#include "fuzz/input.h"
#include "fuzz/parts.h"
#include "platform/simlink/memory_link.h"

#include <QtGlobal>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(quiet);
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    scene::Scene scene;
    ewd::ClientPicture picture = ewd::buildClientPicture(scene.root());
    ewd::EwdState state;
    simlink::MemoryLink link;
    link.open();
    ewd::EwdReader reader(state, picture);
    ewd::DisplayCycle cycle(state, picture, link, ewd::flapsAndMemosHooks(picture));

    const std::string_view text = in.rest();
    const std::size_t cut = (mode & 2) ? text.size() / 2 : text.size();
    for (const std::string_view t : {text.substr(0, cut), text.substr(cut)}) {
        fuzz::readParts(t, [&](std::string_view part) { reader.readPart(part); });
        for (int i = 0; i < 3; ++i)
            try {
                cycle.run();
            } catch (const text::ConversionError&) {
            }
    }
    return 0;
}
