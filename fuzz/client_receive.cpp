// What a client program does with what arrives from the server: the bytes
// cut into reads anywhere, put back into whole records, split, and each part
// read by the MCDU terminal's and the FCU panel's readers. A record comes out
// of the reassembly only once and never grows: output never exceeds input.

#include "clients/fcu/fcu_display.h"
#include "clients/link/link_params.h"
#include "clients/link/server_connection.h"
#include "clients/mcdu/mcdu_reader.h"
#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "platform/net/framing.h"
#include "platform/scene/scene.h"
#include "platform/timing/manual_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    scene::Scene scene;
    mcdu::McduScreen screen = mcdu::buildMcduScreen(scene.root());
    mcdu::McduReader mcduReader(screen);
    fcu::FcuDisplay display;
    fcu::FcuReader fcuReader(display);

    timing::ManualClock clock;
    clientlink::ServerConnection connection(
        clock, clientlink::clientLinkParams(clientlink::ClientProgram::Mcdu), {});
    std::size_t parts = 0;
    connection.setPartReader([&](std::string_view part) {
        parts += part.size();
        const bool mcduChanged = mcduReader.readPart(part);
        const bool fcuChanged = fcuReader.readPart(part);
        return mcduChanged || fcuChanged;
    });

    fuzz::Input in(data, size);
    const std::string_view cuts = in.take(in.byte() % 8);
    const std::string_view text = in.rest();
    net::ClientBoundFraming framing;
    std::size_t fed = 0, out = 0;
    for (std::size_t i = 0; fed < text.size(); ++i) {
        const std::size_t n =
            cuts.empty() ? text.size() : 1 + std::uint8_t(cuts[i % cuts.size()]) * 4;
        const std::string_view read = text.substr(fed, n);
        fed += read.size();
        const QByteArray records =
            framing.feed(QByteArrayView(read.data(), qsizetype(read.size())));
        out += std::size_t(records.size());
        FUZZ_CHECK(out <= fed);
        connection.takeRecords(records);
        FUZZ_CHECK(parts <= out);
    }
    connection.close();
    return 0;
}
