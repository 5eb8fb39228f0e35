// What the PFD does with the server's frame: any text, cut into parts as the
// link cuts it, read into the frame values (captain's or first officer's
// copy), then redraw passes drawing them. Any peer can put records there
// through the server's relay ("#OVHDelec@").

#include "clients/pfd/pfd_client.h"
#include "fuzz/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DisplayInput d(data, size);
    pfd::PfdClient pfd(d.clock, d.link, (d.mode & 1) != 0);
    pfd.connectSimulator();

    d.readFrames([&](std::string_view part) { pfd.readPart(part); },
                 [&] {
                     pfd.readSimulatorBatch();
                     pfd.redraw();
                 },
                 [&] { d.clock.advance(std::chrono::milliseconds(50)); });
    return 0;
}
