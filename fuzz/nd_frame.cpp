// What the ND display does with the server's frame: any text, cut into parts
// as the link cuts it, read into the client state and scene (captain's or
// first officer's copy), then a few display cycles drawing what was read.
// Any peer can put records there through the server's relay.

#include "clients/nd/nd_client.h"
#include "fuzz/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::DisplayInput d(data, size);
    ndclient::NdClient nd(d.clock, d.link, (d.mode & 1) != 0);
    nd.sendToServer = [](std::string_view) { return true; };
    nd.openSimulatorLink();

    d.readFrames([&](std::string_view part) { nd.reader.readPart(part); },
                 [&] { nd.runDisplayCycle(); });
    return 0;
}
