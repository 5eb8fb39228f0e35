// The saved flight situation as the server loads it: the four files made from
// the input, loaded into a real server core over the sample navigation files,
// then a few passes of both cycles drawing and sending what was restored.
//
// The input: a mode byte, the number of plan points, then FMGS.sav1 and
// FMGS.sav2 at their sizes, FMGSfpln.sav of that many points, and FMGShold.sav
// the rest. The mode cuts the plan file inside a point and leaves the hold
// file out.

#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "fuzz/scratch.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/core/situation.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    fuzz::Input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::size_t points = in.byte();
    const auto home = fuzz::scratchFolder() / "situation";
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    fuzz::writeFile(home / core::SituationFlagsFileName, in.take(core::SituationFlagsSize));
    fuzz::writeFile(home / core::SituationDataFileName, in.take(core::SituationDataSize));
    fuzz::writeFile(home / core::SituationFplnFileName,
                    in.take(points * core::SituationFplnPointSize - (mode & 1)));
    if (!(mode & 2)) fuzz::writeFile(home / core::SituationHoldFileName, in.rest());

    timing::ManualClock clock;
    simlink::MemoryLink link;
    link.open();
    core::ServerCore server(A320_SOURCE_DIR "/data/sample", clock, link);
    std::size_t frames = 0;
    server.mainCycle().setFrameSink([&](std::string_view frame) { frames += !frame.empty(); });
    server.fmgs().hooks.launchNdMapWorker = [] {};
    server.fmgs().hooks.startTerrainWorker = [] {};
    server.setFcuKeyShown([] {});
    server.setMcduKeyShown([] {});
    server.setPassDrawn([] {});
    server.ioCycle().steps().throttleSetupAxis = [](core::IoPass&) {};

    core::loadSituation(home, server.fmgs(), link, server.fcuPanel());
    for (int i = 0; i < 4; ++i) {
        clock.advance(std::chrono::milliseconds(50));
        server.ioCycle().pass();
        server.mainCycle().pass();
    }
    return 0;
}
