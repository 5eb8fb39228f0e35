// What the overhead panel does with the server's frame: any text, cut into
// parts as the link cuts it, read into the panel's state, then ticks of the
// systems cycle using what was read (landing elevation, ground spoilers) and
// building the records it sends back.

#include "clients/overhead/server_reader.h"
#include "clients/overhead/systems_cycle.h"
#include "fuzz/check.h"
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
    overhead::OverheadState state;
    std::size_t sent = 0;
    overhead::SystemsCycle cycle(clock, state, link, [&](std::string_view text) {
        // Whatever was read, the panel sends whole records only.
        FUZZ_CHECK(wire::EndsWithFin(text));
        sent += text.size();
        return true;
    });
    if (mode & 1) cycle.connectSimulator();

    const std::string_view text = in.rest();
    const std::size_t cut = (mode & 2) ? text.size() / 2 : text.size();
    for (const std::string_view t : {text.substr(0, cut), text.substr(cut)}) {
        fuzz::readParts(
            t, [&](std::string_view part) { FUZZ_CHECK(!overhead::readServerPart(state, part)); });
        for (int i = 0; i < 3; ++i) {
            try {
                cycle.tick();
            } catch (const text::ConversionError&) {
            }
            clock.advance(std::chrono::milliseconds(overhead::kSystemsCycleMs));
        }
    }
    return 0;
}
