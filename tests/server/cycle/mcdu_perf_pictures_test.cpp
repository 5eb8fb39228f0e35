// The server's MCDU screen rendered offscreen on PERF TAKE OFF and on INIT B
// with its fuel prediction, as the MCDU window's viewer draws it. With
// A320_MCDU_PICTURES set to a folder, the pictures are written there
// (perfto.png, initb.png).

#include "mcdu_pictures_fixture.h"
#include "server/model/flight_phase_names.h"

using fpln::McduKey;

namespace {

using PerfPictures = McduPicturesFixture;

TEST_F(PerfPictures, TakeOffPageWithItsBoxesAndEntries)
{
    fmgs.core.LocApprArmInhibit = true; // parked: before take-off
    fmgs.cycle.FlightPhase = cycle::phase::Preflight;
    s.ActivePerf.v1 = 142;
    s.ActivePerf.flaps = 1;
    press({McduKey::PERF});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::PerfTo);
    ASSERT_EQ(text("DATA1L").text, "142");
    const Counts n = colours(picture("perfto.png"));
    EXPECT_GT(n.turq, 50);  // V1, FLAPS, THR RED/ACC
    EXPECT_GT(n.amber, 50); // the VR, V2 and TRANS ALT boxes
}

TEST_F(PerfPictures, InitBWithThePrediction)
{
    fmgs.core.FuelRate = 2400;
    model::McduInitB& b = s.ActiveInitB;
    b.Zfw = 60.5L;
    b.Block = 8.0L;
    b.TripFuel = 4.2L;
    b.TripHours = 1;
    b.TripMinutes = 5;
    s.ActiveFromAirport.icao = "LFPG";
    press({McduKey::INIT, McduKey::LEFT});
    pass();
    ASSERT_EQ(text("TitleLine").text, "INIT FUEL PREDICTION      ");
    const Counts n = colours(picture("initb.png"));
    EXPECT_GT(n.turq, 50);  // the entries
    EXPECT_GT(n.green, 50); // trip, weights and extra
}

} // namespace
