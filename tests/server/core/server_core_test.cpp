// The server core on its own, without a window: what it wires when made, the
// client key records reaching the FCU panel and the MCDU through it, and its
// start in the air on the simulator's first values.

#include "platform/audio/recording_sample_library.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/cycle/aural_scheduler.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_phase_names.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/mcdu_scratchpad_objects.h"
#include "tests/support/test_aircraft.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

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

// A start in the air at FL350 whose first exchanges fail (a bridge holding the
// space's lock, a simulator that answers late), with the main pass scheduled
// before the input/output pass or after it. The start takes the aircraft only
// once the simulator has been read: the manual laws hold the read pitch and
// bank, and the FCU windows and their words show the read heading, speed and
// altitude, not the start's zeros nor the words a scenario left in the space,
// also when the exchanges fail again for the start's pass right after the
// first good read.
TEST(ServerCoreStart, AnAirborneStartTakesTheAircraftOnlyOnceTheSimulatorIsRead)
{
    struct Case
    {
        const char* name;
        bool mainFirst;
        int failedExchanges;         // -1: every exchange fails for 2 s
        bool startPassFails = false; // then from the first good read for 60 ms
    };
    const Case cases[] = {
        {"main first, link good", true, 0},
        {"main first, 5 exchanges fail", true, 5},
        {"main first, lock held", true, -1},
        {"I/O first, 3 exchanges fail", false, 3},
        {"I/O first, 40 exchanges fail", false, 40},
        {"I/O first, lock held", false, -1},
        {"main first, lock held, start's pass fails", true, -1, true},
        {"I/O first, lock held, start's pass fails", false, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        timing::ManualClock clock;
        simlink::MemoryLink link;
        core::ServerCore server{A320_FIXTURES, clock, link};
        test_support::TestAircraft aircraft{link};
        auto& a = aircraft.s;
        a.onGround = false;
        a.groundFt = 0;
        a.altitudeFt = 35000;
        a.ias = 270;
        a.pitchUpDeg = 3.4;
        a.bankLeftDeg = 10;
        a.headingTrue = 119;
        a.magVar = 0;
        aircraft.write();
        link.set<std::uint16_t>(model::MachOffset, static_cast<std::uint16_t>(0.78 * 20480));
        // The FCU words a scenario left; with the lock held the start words
        // do not replace them.
        link.set<std::int16_t>(model::FcuHeadingWordOffset, 135);
        link.set<std::uint16_t>(model::FcuAltitudeWordOffset, 12000);

        if (k.failedExchanges < 0)
            link.setExchangesFail(true);
        else
            link.failNextExchanges(k.failedExchanges);
        server.startLink();
        clock.advance(500ms);
        ASSERT_TRUE(link.isOpen());
        // Re-armed after the main cycle's timer, the I/O timer fires second.
        if (k.mainFirst) server.linkStarter().ioCycleTimer().restart();
        clock.advance(2000ms);
        const model::Fmgs& fmgs = server.fmgs();
        if (k.failedExchanges < 0) {
            EXPECT_EQ(fmgs.cycle.FlightPhase, "") << "nothing read yet";
            bool failing = false;
            if (k.startPassFails) {
                // The exchange after the first good read fails no more; the
                // ones of the start's pass and the next pass do.
                link.setOnExchange([&](simlink::MemoryLink& l) {
                    if (!fmgs.core.SimulatorRead || failing) return;
                    failing = true;
                    l.setExchangesFail(true);
                });
            }
            link.setExchangesFail(false);
            if (k.startPassFails) {
                for (int i = 0; i < 100 && fmgs.cycle.FlightPhase.empty(); ++i)
                    clock.advance(10ms);
                ASSERT_TRUE(failing);
                EXPECT_EQ(fmgs.cycle.FcuHdgWindow, 119) << "the start took the read heading";
                clock.advance(60ms);
                link.setExchangesFail(false);
            }
            clock.advance(500ms);
        }

        const cycle::State& c = fmgs.cycle;
        EXPECT_EQ(c.FlightPhase, cycle::phase::ToyMode);
        EXPECT_NEAR(static_cast<double>(fmgs.core.PitchHoldTarget), -3.4, 1e-6);
        EXPECT_NEAR(static_cast<double>(fmgs.core.BankHoldTarget), 10, 1e-6);
        EXPECT_EQ(c.FcuHdgWindow, 119);
        EXPECT_EQ(c.HeadingTarget, 119);
        EXPECT_EQ(link.get<std::int16_t>(model::FcuHeadingWordOffset), 119);
        EXPECT_EQ(c.FcuSpeedWindow, 270);
        EXPECT_NEAR(static_cast<double>(c.FcuMachWindow), 0.78, 1e-9);
        EXPECT_EQ(c.FcuAltWindow, 35000);
        EXPECT_EQ(link.get<std::uint16_t>(model::FcuAltitudeWordOffset), 35000);
    }
}

} // namespace
