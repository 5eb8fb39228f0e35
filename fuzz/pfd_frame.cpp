// What the PFD does with the server's frame: any text, cut into parts as the
// link cuts it, read into the frame values (captain's or first officer's
// copy), then redraw passes drawing them. Any peer can put records there
// through the server's relay ("#OVHDelec@").

#include "clients/pfd/pfd_client.h"
#include "fuzz/input.h"
#include "fuzz/parts.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QtGlobal>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(quiet);
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    timing::ManualClock clock;
    simlink::MemoryLink link;
    pfd::PfdClient pfd(clock, link, (mode & 1) != 0);
    pfd.connectSimulator();

    const std::string_view text = in.rest();
    const std::size_t cut = (mode & 2) ? text.size() / 2 : text.size();
    for (const std::string_view t : {text.substr(0, cut), text.substr(cut)}) {
        fuzz::readParts(t, [&](std::string_view part) { pfd.readPart(part); });
        for (int i = 0; i < 3; ++i) {
            try {
                pfd.readSimulatorBatch();
                pfd.redraw();
            } catch (const text::ConversionError&) {
            }
            clock.advance(std::chrono::milliseconds(50));
        }
    }
    return 0;
}
