// The server core on its own, without a window: what it wires when made, and
// the client key records reaching the FCU panel and the MCDU through it.

#include "platform/audio/recording_sample_library.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/cycle/aural_scheduler.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class ServerCoreTest : public ::testing::Test
{
protected:
    timing::ManualClock clock;
    simlink::MemoryLink link;
    core::ServerCore server{A320_FIXTURES, clock, link};
    fpln::State& s = server.fmgs().fpln;
};

TEST_F(ServerCoreTest, LeavesOnlyTheProgramsSlotsEmptyUntilTheyAreInstalled)
{
    EXPECT_EQ(server.emptySlots(),
              (std::vector<std::string>{"linkStarter", "mainCycle.frameSink",
                                        "mainCycle.auralScheduler", "ioCycle.throttleSetupAxis",
                                        "fcuKeyShown", "mcduKeyShown", "passDrawn",
                                        "hooks.launchNdMapWorker", "hooks.startTerrainWorker"}));
    server.startLink();
    server.mainCycle().setFrameSink([](std::string_view) {});
    audio::RecordingSampleLibrary samples{clock};
    cycle::AuralScheduler aural{server.fmgs(), samples, clock};
    server.mainCycle().setAuralScheduler(&aural);
    server.ioCycle().steps().throttleSetupAxis = [](core::IoPass&) {};
    server.setFcuKeyShown([] {});
    server.setMcduKeyShown([] {});
    server.setPassDrawn([] {});
    server.fmgs().hooks.launchNdMapWorker = [] {};
    server.fmgs().hooks.startTerrainWorker = [] {};
    EXPECT_EQ(server.emptySlots(), std::vector<std::string>{});
}

TEST_F(ServerCoreTest, ClientKeyRecordsReachTheMcduAndTheFcuPanel)
{
    int mcduShown = 0, fcuShown = 0;
    server.setMcduKeyShown([&] { ++mcduShown; });
    server.setFcuKeyShown([&] { ++fcuShown; });
    EXPECT_EQ(s.McduPage, fpln::page::InitA) << "the MCDU starts on its first page";
    s.McduPage = fpln::page::Prog;

    server.clientMessages().handleRead(1, "#MCDUkey@0@INIT#");
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    server.clientMessages().handleRead(1, "#MCDUkey@1@KEY@65@fin#");
    EXPECT_EQ(s.Scratchpad, "A");
    EXPECT_EQ(server.fmgs().scene.find<scene::Text>(model::ScratchTextName)->text, "A");
    EXPECT_EQ(mcduShown, 2);

    const cycle::State& c = server.fmgs().cycle;
    const long double before = c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow;
    server.clientMessages().handleRead(2, "#FCUkey@0@HDG+@fin#");
    EXPECT_EQ(fcuShown, 1);
    EXPECT_NE(c.HdgVsMode ? c.FcuHdgWindow : c.FcuTrkWindow, before);
}

} // namespace
