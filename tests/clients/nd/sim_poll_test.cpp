// The ND client's simulator poll: opening the link, the two exchanges of a
// tick and their conversions, on the in-process link and on a shared space
// loaded by the simulator stand-in.

#include "clients/nd/nd_client.h"
#include "clients/nd/sim_poll.h"
#include "common/nd/nd_scene.h"
#include "platform/simlink/memory_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/timing/manual_clock.h"
#include "tests/support/scratch_path.h"
#include "tests/support/sim_offsets.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace std::chrono_literals;
using ndclient::NdClient;
using simlink::MemoryLink;

namespace {

// Checks how raw simulator values at numbered offsets become fields of the ND client's state. The
// first and last tests go through a whole NdClient, whose timers on the manual clock open the link
// and then poll; the PollFixture tests write offsets, run one poll directly and read the state.
// That state outlives each poll within a test, and the checks on failed exchanges and out-of-table
// bytes rely on the values left from before. The helper here writes the six characters of an ident
// without the terminating null that its seven-character array also holds.
void setIdent(MemoryLink& link, std::uint32_t offset, const char (&six)[7])
{
    link.setBytes(offset, {reinterpret_cast<const std::uint8_t*>(six), 6});
}

TEST(NdSimPoll, LinkOpensOnTheThirdTryThenPollAndDisplayCycleRun)
{
    timing::ManualClock clock;
    MemoryLink link;
    link.setOpenFails(true);
    NdClient nd(clock, link, false);

    // Tries come every 500 ms, so this covers two failed ones, at 500 and 1,000 ms; the third, at
    // 1,500 ms, succeeds.
    clock.advance(1000ms);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(nd.pollTimer().enabled());
    EXPECT_FALSE(nd.displayCycleTimer().enabled());
    EXPECT_EQ(link.exchangeCount(), 0);

    link.setOpenFails(false);
    clock.advance(500ms);
    // Failed tries are recorded as calls too, so the count is three although the link opened once.
    int opens = 0;
    for (const auto& call : link.calls())
        opens += call.kind == MemoryLink::Call::Kind::Open;
    EXPECT_EQ(opens, 3);
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(nd.pollTimer().enabled());
    EXPECT_TRUE(nd.displayCycleTimer().enabled());
    EXPECT_FALSE(nd.linkOpenTimer().enabled());
    EXPECT_EQ(nd.pollTimer().interval(), 50);
    EXPECT_EQ(nd.displayCycleTimer().interval(), 50);

    link.set<std::int32_t>(0x3324, 35000);
    clock.advance(100ms);
    // The link opened at 1,500 ms and the ticks fall at 1,550 and 1,600 ms: two ticks of two
    // exchanges make four, so opening the link exchanges nothing by itself.
    EXPECT_EQ(link.exchangeCount(), 4) << "two exchanges a tick";
    EXPECT_EQ(nd.state.AltitudeFt, 35000);
}

// Runs the poll without a client or timers. The link is opened up front because nothing else here
// would do it, and the scene holds just the one node the poll moves. The bar refers to a node
// inside the scene, so it must be declared after it.
struct PollFixture : ::testing::Test
{
    PollFixture() { link.open(); }

    void pollAs(bool firstOfficer)
    {
        // Each call builds a new poll object, so whatever carries over from one poll to the next
        // lives in the state.
        ndclient::SimPoll poll(state, firstOfficer, &bar);
        poll.run(link);
    }

    MemoryLink link;
    ndclient::NdClientState state;
    scene::Scene scene;
    scene::Node& bar = scene.root().addChild(nd::CourseDeviationBarName);
};

TEST_F(PollFixture, VerticalSpeedAtTheEndsOfItsWordIsHeldAtTheScalesEnds)
{
    // At 256 units per m/s these words stand for more than 8 million m/s either way, far beyond
    // the 6,000 ft/min at which the result is held.
    for (const auto& [word, fpm] :
         {std::pair{INT32_MAX, 6000.0L}, std::pair{INT32_MIN, -6000.0L}}) {
        link.set<std::int32_t>(0x02C8, word);
        pollAs(false);
        EXPECT_NEAR(state.VerticalSpeed, fpm, 0.01L) << word;
    }
}

TEST_F(PollFixture, AircraftValuesAreConverted)
{
    link.set<std::int32_t>(0x02B8, 450 * 128);
    link.set<std::uint16_t>(0x0E90, 35);
    link.set<std::uint16_t>(0x0E92, 16384);
    // Latitude scales 90 degrees to 10001750 * 2^32, so half of that is 45. Longitude scales 360
    // degrees to 2^64, so -2^62 is -90.
    link.set<std::int64_t>(0x0560, 21478594576384000);    // 45 N
    link.set<std::int64_t>(0x0568, -4611686018427387904); // 90 W
    link.set<std::int16_t>(0x02A0, 4096);                 // 22.5 E
    // 2^30 of 2^32 is a quarter turn, 90 degrees true; less the variation of 4096 / 65536 * 360 =
    // 22.5, the magnetic heading is 67.5.
    link.set<std::uint32_t>(0x0580, 1u << 30);            // 90 true
    link.set<std::int32_t>(0x3324, -120);
    // The localizer byte moves the bar in the scene, with -127 giving x = -1, whereas the
    // glideslope byte below reaches the state unscaled.
    link.set<std::int8_t>(0x0C48, -127);
    link.set<std::int8_t>(0x0C49, 64);
    // 65536 units are 1 m/s, so this is 100 m/s, or 194.38 kt.
    link.set<std::int32_t>(0x02B4, 100 * 65536);
    link.set<double>(0x2DC8, -3.25);
    // -2560 / 256 is -10 m/s, which is -600 m/min, or -1,968.504 ft/min.
    link.set<std::int32_t>(0x02C8, -2560);
    // 16384 is 90 degrees, but the state holds the bearing to the station, the opposite direction:
    // 90 + 180 = 270. In the same way the 0 set for the second receiver gives 180.
    link.set<std::uint16_t>(0x0C50, 16384);
    link.set<std::int16_t>(0x0C6A, -8192);
    // Four decimal digits, one in each half-byte, with the leading 1 of the frequency left out:
    // 0805 reads as 108.05.
    link.set<std::uint16_t>(0x0352, 0x0805);
    link.set<std::uint16_t>(0x0C60, 0);
    link.set<std::int16_t>(0x02D8, 8192);
    link.set<std::uint8_t>(0x0C4D, 0x03);
    link.set<std::uint16_t>(0x0C4E, 275);
    link.set<std::int8_t>(0x0C4B, 2);
    link.set<std::uint16_t>(0x0306, 455);
    // Only bit 1 is set, so a test for a non-zero byte would wrongly report the distance as
    // available.
    link.set<std::uint8_t>(0x07C0, 0x02);
    pollAs(false);

    EXPECT_NEAR(state.TrueAirspeed, 450, 1e-9);
    EXPECT_NEAR(state.WindSpeed, 35, 1e-9);
    EXPECT_NEAR(state.WindDirection, 90, 1e-9);
    EXPECT_NEAR(state.AircraftLat, 45, 1e-9);
    EXPECT_NEAR(state.AircraftLon, -90, 1e-9);
    EXPECT_NEAR(state.SimMagneticVariation, 22.5, 1e-9);
    EXPECT_NEAR(state.MagneticHeading, 67.5, 1e-9);
    EXPECT_NEAR(state.AltitudeFt, -120, 1e-9);
    EXPECT_FLOAT_EQ(bar.position.x, -1);
    EXPECT_EQ(state.GlideslopeNeedle, 64);
    EXPECT_NEAR(state.GroundSpeed, 194.3844492, 1e-7);
    EXPECT_NEAR(state.LateralVelocity, -3.25, 1e-12);
    EXPECT_NEAR(state.VerticalSpeed, -1968.504, 1e-6);
    EXPECT_NEAR(state.Nav1BearingTo, 270, 1e-9);
    EXPECT_NEAR(state.Adf1RelativeBearing, -45, 1e-9);
    EXPECT_NEAR(state.Nav2Freq, 108.05, 1e-9);
    EXPECT_NEAR(state.Nav2BearingTo, 180, 1e-9);
    EXPECT_NEAR(state.Adf2RelativeBearing, 45, 1e-9);
    EXPECT_TRUE(state.Vor1DmeAvailable);
    EXPECT_NEAR(state.Nav1Course, 275, 1e-9);
    EXPECT_EQ(state.Nav1ToFrom, 2);
    EXPECT_NEAR(state.Vor2Dme, 45.5, 1e-9);
    EXPECT_FALSE(state.Vor2DmeAvailable) << "bit 0 only";
}

TEST_F(PollFixture, RadioWordsBecomeTextsAndFrequencies)
{
    struct Case
    {
        std::uint16_t nav1Bcd;
        const char* nav1Text;
        char nav1Ident[7];
        const char* nav1IdentText;
        std::uint16_t adfExtension;
        long double adfKhz;
        std::uint16_t locInverse;
        long double ilsCourse;
        std::uint16_t dme;
        const char* dmeText;
    };
    // The high byte of the ADF extension adds thousands and its low byte tenths: 0x0105 with
    // 0x0375 is 1000 + 375 + 0.5. The localizer word is turned round and wrapped: 49152 is 270
    // degrees, and 270 + 180 - 360 = 90. Distances are in tenths, and a zero tenth is not written,
    // so 120 gives "12 NM". Ident texts lose their padding, and "D1" its digit.
    const Case cases[] = {
        {0x1090, "110.90", "D1    ", "D", 0x0005, 375.5L, 0, 180, 123, "12.3 NM"},
        {0x1205, "112.05", "      ", "", 0x0105, 1375.5L, 32768, 0, 120, "12 NM"},
        {0x0800, "108.00", "TOU   ", "TOU", 0x0000, 375, 49152, 90, 0, "0 NM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nav1Text);
        link.set<std::uint16_t>(0x0350, c.nav1Bcd);
        setIdent(link, 0x3000, c.nav1Ident);
        setIdent(link, 0x301F, c.nav1Ident);
        setIdent(link, 0x303E, c.nav1Ident);
        setIdent(link, 0x02DC, c.nav1Ident);
        for (std::uint32_t bcd : {0x034C, 0x02D4})
            link.set<std::uint16_t>(bcd, 0x0375);
        for (std::uint32_t extension : {0x0356, 0x02D6})
            link.set<std::uint16_t>(extension, c.adfExtension);
        link.set<std::uint16_t>(0x0870, c.locInverse);
        link.set<std::uint16_t>(0x0300, c.dme);
        pollAs(false);

        EXPECT_EQ(state.Nav1FreqText, c.nav1Text);
        for (const std::string* ident :
             {&state.Nav1Ident, &state.Nav2Ident, &state.Adf1Ident, &state.Adf2Ident})
            EXPECT_EQ(*ident, c.nav1IdentText);
        EXPECT_NEAR(state.Adf1Freq, c.adfKhz, 1e-9);
        EXPECT_NEAR(state.Adf2Freq, c.adfKhz, 1e-9) << "ADF 2 keeps its tenth";
        EXPECT_NEAR(state.IlsCourse, c.ilsCourse, 1e-9);
        EXPECT_EQ(state.Vor1DmeText, c.dmeText);
    }
}

TEST_F(PollFixture, UserBytesSetTheTrafficFlagsAndTerrain)
{
    link.set<std::uint8_t>(0x78EE, 0xC0);
    link.set<std::uint8_t>(0x7B91, 0);
    link.set<std::uint8_t>(0x66CA, 0x20);
    pollAs(false);
    EXPECT_EQ(state.NdOptionFlags, (nd::NdOptionFlags{1, 1, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(state.TerrainOnNd);

    // Bit 7 alone keeps TA/RA; the band and the TCAS mode byte still count.
    link.set<std::uint8_t>(0x78EE, 0xA0);
    link.set<std::uint8_t>(0x7B91, 2);
    // Every bit but 0x20, so terrain must come from that bit alone. The flags are compared whole,
    // and the first two drop from 1 to 0, which shows that a poll replaces them and does not add
    // to them.
    link.set<std::uint8_t>(0x66CA, 0xDF);
    pollAs(false);
    EXPECT_EQ(state.NdOptionFlags, (nd::NdOptionFlags{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_FALSE(state.TerrainOnNd);
}

TEST_F(PollFixture, FirstOfficerEfisBytesCountOnlyInFirstOfficerMode)
{
    link.set<std::uint8_t>(0x66CB, 3);
    link.set<std::uint8_t>(0x66CC, 4);
    link.set<std::uint8_t>(0x66CD, 0x0E); // selector 1 ADF, selector 2 VOR
    link.set<std::uint8_t>(0x66CF, 2);
    // As captain the poll leaves these fields at their start values, though the bytes are set.
    pollAs(false);
    EXPECT_EQ(state.NdMode, 0);
    EXPECT_EQ(state.NdRange, 0);
    EXPECT_EQ(state.Selector1Position, 0);
    EXPECT_EQ(state.Selector2Position, 0);
    EXPECT_EQ(state.EfisOption, 0);

    pollAs(true);
    // The mode is the byte plus one, and the range doubles from 10 with each step: 10 * 2^4 = 160.
    EXPECT_EQ(state.NdMode, 4);
    EXPECT_EQ(state.NdRange, 160);
    EXPECT_EQ(state.Selector1Position, 0);
    EXPECT_EQ(state.Selector2Position, 2);
    EXPECT_EQ(state.EfisOption, 2);

    struct Case
    {
        std::uint8_t rangeByte;
        std::int32_t range;
        std::uint8_t switches;
        std::int32_t selector1, selector2;
    };
    // Each selector has two bits, selector 1 the lowest pair. In a pair, 2 gives position 0, 3
    // gives 2, and 0 or 1 gives 1; so 0x0C is 1 for the first and 2 for the second. The order of
    // the cases matters: range bytes 6 and 255 are outside the table and keep the 320 set by the
    // case with 5.
    const Case cases[] = {
        {0, 10, 0x00, 1, 1},    {5, 320, 0x03, 2, 1}, {6, 320, 0x01, 1, 1},
        {255, 320, 0x0C, 1, 2}, {1, 20, 0x04, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.rangeByte));
        link.set<std::uint8_t>(0x66CC, c.rangeByte);
        link.set<std::uint8_t>(0x66CD, c.switches);
        pollAs(true);
        EXPECT_EQ(state.NdRange, c.range);
        EXPECT_EQ(state.Selector1Position, c.selector1);
        EXPECT_EQ(state.Selector2Position, c.selector2);
    }
}

TEST_F(PollFixture, RangeByteOutOfTableKeepsTheStartRange)
{
    link.set<std::uint8_t>(0x66CC, 6);
    pollAs(true);
    // With no earlier valid byte there is nothing to keep but the initial 0.
    EXPECT_EQ(state.NdRange, 0);
}

TEST_F(PollFixture, EachExchangeFailsOnItsOwn)
{
    link.set<std::uint8_t>(0x66CA, 0x20);
    link.set<std::int32_t>(0x3324, 1000);
    // A poll makes two exchanges, the first carrying the terrain byte and the second the altitude,
    // so failing one leaves the other to apply.
    link.failNextExchanges(1);
    pollAs(false);
    EXPECT_FALSE(state.TerrainOnNd) << "the first exchange failed";
    EXPECT_EQ(state.AltitudeFt, 1000) << "the second still applies";

    // A new value is set before the failure, so that an altitude still at 1,000 shows the old one
    // was kept.
    link.set<std::int32_t>(0x3324, 2000);
    link.failQueueAt(0x3324);
    pollAs(false);
    EXPECT_TRUE(state.TerrainOnNd);
    EXPECT_EQ(state.AltitudeFt, 1000) << "a failed queue call keeps every value of its exchange";
}

// The simulator stand-in loads the cruise scenario into a shared space; the
// poll of this process reads it.
TEST(NdSimPollAcrossProcesses, ReadsTheLoadedCruiseScenario)
{
    const auto file = testsupport::scratchPath("nd-poll-space");
    // A file left by an earlier run that stopped early would otherwise be there when the space is
    // created.
    std::filesystem::remove(file);
    const auto simOffsets = [&](const QStringList& args) {
        return testsupport::runSimOffsets(SIM_OFFSETS, file, args).ok;
    };
    ASSERT_TRUE(simOffsets({"create"}));
    ASSERT_TRUE(simOffsets({"load", A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"}));

    timing::ManualClock clock;
    simlink::SharedSpace space(file);
    NdClient nd(clock, space, true);
    // The link opens at 500 ms and the first poll runs at 550 ms, so the state comes from a single
    // tick.
    clock.advance(550ms);
    // The values are already in the client's state, and the clock does not move again, so no poll
    // meets the closed space.
    space.close();
    std::filesystem::remove(file);

    EXPECT_NEAR(nd.state.AircraftLat, 44.9, 0.01);
    EXPECT_NEAR(nd.state.AircraftLon, 5.9, 0.01);
    EXPECT_NEAR(nd.state.MagneticHeading, 135 - 0.1, 0.01);
    // The client was built with true as its last argument; otherwise the mode and range would not
    // be taken from the first officer's bytes.
    EXPECT_EQ(nd.state.NdMode, 4) << "the first officer's panel fragment";
    EXPECT_EQ(nd.state.NdRange, 160);
}

} // namespace
