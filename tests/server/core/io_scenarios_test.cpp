// The sample simulator scenarios as the input/output pass sees them: they set
// every value the pass reads, and the pass makes sense of them.

#include "platform/simlink/memory_link.h"
#include "platform/text/files.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/core/sim_reads.h"
#include "server/model/fcu_offsets.h"
#include "tools/sim-offsets/offset_values.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Replays a sample scenario file through one input/output pass and checks the core state that
// comes out. Loading writes each parsed line into an in-memory link and notes which bytes were
// set, so that coverage of the pass's reads can be checked before the pass runs. The fixture then
// fills the slat and flap tables, runs a single pass and leaves the state for the test to compare
// with expected values.
struct Scenario
{
    simlink::MemoryLink link;
    std::set<std::uint32_t> offsets; // every byte the file sets
};

// Must stay void, because ASSERT_TRUE returns from the function without a value; the result goes
// out through sc.
void load(const std::string& name, Scenario& sc)
{
    const std::string file = A320_SOURCE_DIR "/data/sample/sim/" + name;
    const auto lines = text::readTextLines(file);
    ASSERT_TRUE(lines) << file;
    for (std::size_t n = 0; n < lines->size(); ++n) {
        std::string error;
        const auto w = simoffsets::parseScenarioLine((*lines)[n], error);
        // No write and an empty error means a line with nothing to set, which is skipped below; no
        // write with an error text fails the load.
        ASSERT_TRUE(w || error.empty()) << name << ":" << n + 1 << ": " << error;
        if (!w) continue;
        sc.link.setBytes(w->offset, w->bytes);
        for (std::size_t i = 0; i < w->bytes.size(); ++i)
            sc.offsets.insert(w->offset + static_cast<std::uint32_t>(i));
    }
    sc.link.open();
}

// Offsets of the pass's reads that the scenario leaves unset.
std::set<std::uint32_t> unset(const Scenario& sc)
{
    std::set<std::uint32_t> missing;
    // A read counts as missing if even one of its bytes is unset, and is reported once by its
    // start offset.
    for (const auto& r : core::MainReads)
        for (std::uint32_t i = 0; i < r.size; ++i)
            if (!sc.offsets.count(r.offset + i)) missing.insert(r.offset);
    // These are checked by their first byte only.
    for (std::uint32_t panel :
         {model::FcuKeyOffset, model::NdModeOffset, model::NdRangeOffset, model::NavSelectorOffset,
          model::McduKeyOffset, model::TcasModeOffset, model::EfisFilterOffset,
          model::SdPageOffset})
        if (!sc.offsets.count(panel)) missing.insert(panel);
    return missing;
}

class Scenarios : public ::testing::Test
{
protected:
    void run(const char* name)
    {
        load(name, sc);
        EXPECT_EQ(unset(sc), std::set<std::uint32_t>{}) << name;
        // The scenario fills only the link, so these tables have to be set directly, before the
        // pass.
        fmgs.core.SlatsPositions = {0, 18, 18, 22, 22, 27};
        fmgs.core.FlapsPositions = {0, 0, 10, 15, 20, 35};
        cycle.pass();
        ASSERT_TRUE(cycle.current().mainExchangeOk);
    }

    Scenario sc;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    // Built from fmgs, link and clock, so it must be declared after them.
    core::IoCycle cycle{fmgs, sc.link, clock};
    core::State& s = fmgs.core;
};

TEST_F(Scenarios, ParkedAtTheGate)
{
    run("parked-at-gate.txt");
    // The raw value is degrees times 2^32, so 49.0097 is held as about 2.105e11.
    EXPECT_NEAR(static_cast<double>(s.RawLatitude / 65536 / 65536), 49.0097, 1e-4);
    EXPECT_NEAR(static_cast<double>(s.Altitude - s.GroundElevation), 0, 1);
    EXPECT_TRUE(s.LocApprArmInhibit);
    EXPECT_TRUE(s.GearDown);
    EXPECT_TRUE(s.ParkingBrakeSet);
    EXPECT_FALSE(s.Eng1Running || s.Eng2Running);
    EXPECT_EQ(s.Ias, 0);
    EXPECT_EQ(s.FlapConfig, 0);
    EXPECT_EQ(s.LoadFactor, 1);
    EXPECT_NEAR(static_cast<double>(s.CruiseDesignSpeed), 450, 0.01);
    EXPECT_EQ(s.ApAltitudeTarget, 50);
    EXPECT_NEAR(static_cast<double>(s.Nav1Frequency), 110.10, 1e-9);
    EXPECT_EQ(s.Nav1Ident, "ICG");
    EXPECT_NEAR(static_cast<double>(s.LocCourse), 266, 0.01);
    EXPECT_NEAR(static_cast<double>(s.GlideslopeAngle), 3, 0.01);
    EXPECT_TRUE(s.SeatBeltsSign && s.NoSmokingSign);
    EXPECT_EQ(cycle.current().panel.ndMode, 2);
}

TEST_F(Scenarios, CruiseAtFlightLevel350)
{
    run("cruise-fl350.txt");
    EXPECT_EQ(s.Altitude, 35000);
    EXPECT_NEAR(static_cast<double>(s.RadioAltitude), 33500, 1);
    EXPECT_FALSE(s.LocApprArmInhibit);
    EXPECT_TRUE(s.GearUp);
    EXPECT_TRUE(s.Eng1Running && s.Eng2Running);
    EXPECT_EQ(s.Ias, 270);
    EXPECT_NEAR(static_cast<double>(s.Mach), 0.78, 1e-3);
    EXPECT_NEAR(static_cast<double>(s.Heading), 134.9, 0.01);
    // Counted in hundreds of feet, unlike Altitude: 350 here against 35000 above.
    EXPECT_EQ(s.ApAltitudeTarget, 350);
    EXPECT_NEAR(static_cast<double>(s.ApMachTarget), 0.78, 1e-3);
    EXPECT_TRUE(s.AthrArmed);
    EXPECT_EQ(s.FlapConfig, 0);
    EXPECT_NEAR(static_cast<double>(s.FuelOnBoard), 12000, 1);
    // The comparison is exact, so the L suffix matters where long double is wider than double.
    EXPECT_EQ(s.Dme1Distance, 12.3L);
    EXPECT_TRUE(s.Dme1Available);
    // The bearing is not wrapped at 360: it is expected near 495, which is 135 after the
    // subtraction, close to the heading of 134.9.
    EXPECT_NEAR(static_cast<double>(s.Vor1Bearing - 360), 135, 1e-9) << "station ahead";
    EXPECT_EQ(s.Nav1Ident, "MTL");
    EXPECT_TRUE(s.StrobeLights);
    EXPECT_FALSE(s.SeatBeltsSign);
}

} // namespace
