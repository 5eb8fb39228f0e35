// The server's side of the publish: the nearest airport on the slow run, and
// the TCAS values handed to the rest of the server.

#include "server/ndmap/map_worker.h"

#include <gtest/gtest.h>

namespace {

// Fixture with one run that both tests hand straight to publishScene, with no worker thread. The
// run is built from fmgs.ndmap.MapWorker, so fmgs must stay declared ahead of it.
struct ServerPublish : testing::Test
{
    ServerPublish()
    {
        run.fields.NdMode = 3;
        run.fields.Range = 20;
        run.fields.TrafficShown = true;
        run.state.MapNearestApt = {3.5L, 43.6L, 7.2L, "LFMN"};
    }
    model::Fmgs fmgs;
    nd::MapRun run{{}, fmgs.ndmap.MapWorker};
};

TEST_F(ServerPublish, TheNearestAirportIsPublishedOnTheSlowRunOnly)
{
    // A counter of 14 leaves the airport empty; 15 is the slow run and copies ident and distance
    // from MapNearestApt.
    run.fields.RunCounter = 14;
    ndmap::publishScene(fmgs, run);
    EXPECT_EQ(fmgs.ndmap.NearestAirport.ident, "");
    run.fields.RunCounter = 15;
    ndmap::publishScene(fmgs, run);
    EXPECT_EQ(fmgs.ndmap.NearestAirport.ident, "LFMN");
    EXPECT_EQ(fmgs.ndmap.NearestAirport.distanceNm, 3.5L);
}

TEST_F(ServerPublish, AdvisoriesAreSetAfreshAndTheRaTargetKeptWithoutAnRa)
{
    nd::MapWorkerState& s = run.state;
    s.MapTrafficClass.fill("HIDE");
    // Slot 7 is marked used before it is classed RA; the other slots stay at HIDE.
    fmgs.cycle.TrafficUsed[7] = true;
    s.MapTrafficClass[7] = "RA";
    s.MapRaPresent = true;
    s.MapRaTargetVs = 1200;
    s.MapRaIntruderAbove = false;
    ndmap::publishScene(fmgs, run);
    EXPECT_TRUE(fmgs.ndmap.RaActive);
    EXPECT_FALSE(fmgs.ndmap.TaActive);
    EXPECT_EQ(fmgs.ndmap.RaTarget, 1200);
    EXPECT_FALSE(fmgs.ndmap.RaUp);

    s.MapTrafficClass[7] = "TA";
    s.MapRaPresent = false;
    s.MapTaPresent = true;
    // A new target comes without an RA: -500 must not replace the 1200 published before, while
    // RaActive falls and TaActive rises.
    s.MapRaTargetVs = -500;
    ndmap::publishScene(fmgs, run);
    EXPECT_FALSE(fmgs.ndmap.RaActive);
    EXPECT_TRUE(fmgs.ndmap.TaActive);
    EXPECT_EQ(fmgs.ndmap.RaTarget, 1200);

    s.MapTrafficClass[7] = "HIDE";
    s.MapTaPresent = false;
    ndmap::publishScene(fmgs, run);
    EXPECT_FALSE(fmgs.ndmap.TaActive);
}

} // namespace
