// What the overhead panel does with the server's frame: any text, cut into
// parts as the link cuts it, read into the panel's state, then ticks of the
// systems cycle using what was read (landing elevation, ground spoilers) and
// building the records it sends back.

#include "clients/overhead/server_reader.h"
#include "clients/overhead/systems_cycle.h"
#include "fuzz/check.h"
#include "fuzz/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DisplayInput d(data, size);
    overhead::OverheadState state;
    std::size_t sent = 0;
    overhead::SystemsCycle cycle(d.clock, state, d.link, [&](std::string_view text) {
        // Whatever was read, the panel sends whole records only.
        FUZZ_CHECK(wire::EndsWithFin(text));
        sent += text.size();
        return true;
    });
    if (d.mode & 1) cycle.connectSimulator();

    d.readFrames([&](std::string_view part) { FUZZ_CHECK(!overhead::readServerPart(state, part)); },
                 [&] { cycle.tick(); },
                 [&] { d.clock.advance(std::chrono::milliseconds(overhead::kSystemsCycleMs)); });
    return 0;
}
