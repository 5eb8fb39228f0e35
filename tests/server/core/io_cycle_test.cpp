// The 50 ms input/output pass on an in-memory simulator and a manual clock:
// what it reads and writes, in which exchanges, and what it makes of it.

#include "common/pfd/pfd_radio_objects.h"
#include "platform/scene/objects.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/io_cycle.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/engine_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/flight_offsets.h"
#include "server/model/pfd_scene_objects.h"
#include "server/model/radio_offsets.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using Call = simlink::MemoryLink::Call;

namespace {

// Runs the input/output pass against an in-memory simulator and checks two things: the log of
// calls the pass made, and the state it left behind. A test puts raw values at offsets, may hang a
// lambda on one of the cycle's steps, runs a pass and then reads the log, the link or the state.
// The state outlives a pass, so several tests rely on what an earlier pass left and others reset
// fields before each case. The clock moves only when a test moves it. The log is cleared at the
// start of each pass, so it must be read before the next one.
class IoCycleTest : public ::testing::Test
{
protected:
    // The link has to be open before the first pass. The 1000 s put the tick count at 1,000,000
    // ms, the value the time step test expects from its first pass.
    IoCycleTest()
    {
        link.open();
        clock.advance(1000s);
        // No throttle calibration: the thrust detents leave the levers alone.
        s.ThrottleCfgMissing = true;
    }

    // Leaves the clock alone, so repeated calls run at the same tick; a test that cares about the
    // time step advances the clock itself before calling.
    void pass()
    {
        link.clearCalls();
        cycle.pass();
    }
    // The writes of the last pass at one offset, in order, with whether each
    // went through.
    std::vector<std::pair<std::int64_t, bool>> writesAt(std::uint32_t offset) const
    {
        // Pairs each value with the fate of its exchange, so a test can tell a write that was
        // attempted from one that reached the simulator. An empty result means the pass did not
        // try to write there.
        std::vector<std::pair<std::int64_t, bool>> out;
        const auto& calls = link.calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind != Call::Kind::Write || calls[i].offset != offset) continue;
            // Starts at zero because the copy fills just the low bytes, on a little-endian host.
            // Values are therefore zero-extended: a byte of 0xFF comes out as 255, not -1, and a
            // negative 16-bit write would come out positive.
            std::int64_t v = 0;
            std::memcpy(&v, calls[i].data.data(), calls[i].data.size());
            // The write's exchange is the next process call.
            auto p = std::find_if(calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end(),
                                  [](const Call& c) { return c.kind == Call::Kind::Process; });
            // Both the queueing and the process call that follows must succeed. A write with no
            // process call after it counts as not gone through.
            out.emplace_back(v, calls[i].ok && p != calls.end() && p->ok);
        }
        return out;
    }
    // Copies exactly six bytes whatever the text, so a shorter ident needs its zeros written out
    // in the literal, as in "ILL\0\0\0"; a plain "ILL" would be read past its end.
    void setIdent(std::uint32_t offset, const char* six)
    {
        link.setBytes(offset, {reinterpret_cast<const std::uint8_t*>(six), 6});
    }
    // Dereferences the result of the search unchecked, so the name must belong to a text object
    // that the scene already holds.
    const scene::Text& text(const char* name) const { return *fmgs.scene.find<scene::Text>(name); }

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    // Built from the three members above it, so it must stay declared after them: members are
    // constructed in the order of declaration.
    core::IoCycle cycle{fmgs, link, clock};
    core::State& s = fmgs.core;
};

// Every read of the main exchange, transcribed from the offsets table.
const std::vector<std::pair<std::uint32_t, std::uint32_t>> kMainReads = {
    {0x2F78, 8}, {0x2F70, 8}, {0x30B0, 8}, {0x2ED0, 8}, {0x11BA, 2}, {0x036E, 1},
    {0x02BC, 4}, {0x02B8, 4}, {0x11C6, 2}, {0x02C4, 4}, {0x3070, 8}, {0x02B4, 4},
    {0x0560, 8}, {0x0568, 8}, {0x3324, 4}, {0x31E4, 4}, {0x0020, 4}, {0x02C8, 4},
    {0x2DC8, 8}, {0x02A0, 2}, {0x0580, 4}, {0x0E90, 2}, {0x0E92, 2}, {0x0366, 2},
    {0x0330, 2}, {0x0538, 8}, {0x0540, 8}, {0x0550, 8}, {0x0548, 8}, {0x0B0C, 4},
    {0x023B, 1}, {0x023C, 1}, // flight state
    {0x07BC, 4}, {0x07CC, 2}, {0x07D4, 4}, {0x07E2, 2}, {0x07E8, 4}, {0x07F2, 2},
    {0x0810, 4}, {0x07DC, 4}, {0x07E4, 4}, {0x2EE8, 8}, // autopilot
    {0x0350, 2}, {0x0352, 2}, {0x034C, 2}, {0x0356, 2}, {0x02D4, 2}, {0x02D6, 2},
    {0x3000, 6}, {0x301F, 6}, {0x303E, 6}, {0x02DC, 6}, {0x0C48, 1}, {0x0C49, 1},
    {0x0C4B, 1}, {0x0C4C, 1}, {0x0C4D, 1}, {0x0C4E, 2}, {0x0C5E, 2}, {0x0300, 2},
    {0x0306, 2}, {0x07C0, 1}, {0x0C50, 2}, {0x0C60, 2}, {0x0C6A, 2}, {0x02D8, 2},
    {0x0874, 4}, {0x0878, 4}, {0x0870, 2}, {0x0872, 2}, // radios
    {0x2010, 8}, {0x2110, 8}, {0x2018, 8}, {0x2118, 8}, {0x2030, 8}, {0x2130, 8},
    {0x08BE, 2}, {0x0956, 2}, {0x0918, 8}, {0x09B0, 8}, {0x126C, 4}, {0x1270, 4},
    {0x0894, 2}, {0x092C, 2}, {0x08B2, 2}, {0x094A, 2}, {0x0B54, 4}, {0x088C, 2},
    {0x0924, 2}, {0x332E, 2}, // engines
    {0x3328, 2}, {0x3328, 2}, {0x332A, 2}, {0x332C, 2}, {0x0BB2, 2}, {0x0BDC, 4},
    {0x30F0, 2}, {0x30F8, 2}, {0x0BEC, 4}, {0x0BF0, 4}, {0x0BF4, 4}, {0x0D0C, 2},
    {0x341C, 1}, {0x341D, 1}, {0x337D, 1}, {0x0BC4, 2}, // controls
};

TEST_F(IoCycleTest, OnePassMakesThePanelExchangeTheMainReadAndTheDisconnectWrite)
{
    // Stands in for the source of the lamp byte. The value has to turn up unchanged at the lamps
    // offset once the panel exchange has run.
    cycle.steps().lampByte = [] { return std::uint8_t{0xA5}; };
    pass();
    const auto& calls = link.calls();
    std::vector<std::size_t> processes;
    // Collects the log positions of the process calls. Each one closes an exchange, so the calls
    // between two neighbouring positions are the contents of one exchange.
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == Call::Kind::Process) processes.push_back(i);
    // The laws' own exchanges come after these four.
    ASSERT_GE(processes.size(), 4u) << "panel, main read, 0x310A, 0x07BC";
    // The call right after a process call opens the next exchange. These two checks pin the order:
    // the disconnect byte follows the main read, and the autopilot master follows the disconnect
    // byte.
    EXPECT_EQ(calls[processes[1] + 1].offset, 0x310Au);
    EXPECT_EQ(calls[processes[2] + 1].offset, 0x07BCu);

    // Panel exchange: eight key and switch bytes, then four writes.
    const std::vector<std::tuple<Call::Kind, std::uint32_t, std::uint32_t>> panel = {
        {Call::Kind::Read, 0x78EB, 1},  {Call::Kind::Read, 0x78EC, 1},
        {Call::Kind::Read, 0x78ED, 1},  {Call::Kind::Read, 0x78EE, 1},
        {Call::Kind::Read, 0x66C9, 1},  {Call::Kind::Read, 0x7B91, 1},
        {Call::Kind::Read, 0x66CA, 1},  {Call::Kind::Read, 0x66D0, 1},
        {Call::Kind::Write, 0x07C8, 4}, {Call::Kind::Write, 0x07D0, 4},
        {Call::Kind::Write, 0x66C8, 1}, {Call::Kind::Write, 0x2EE0, 4},
    };
    // The position of the first process call equals the number of calls before it, so this says
    // that exactly twelve calls, eight reads and four writes, were queued. Their order is checked
    // too, unlike that of the main read.
    ASSERT_EQ(processes[0], panel.size());
    for (std::size_t i = 0; i < panel.size(); ++i)
        EXPECT_EQ(std::make_tuple(calls[i].kind, calls[i].offset, calls[i].size), panel[i])
            << "call " << i;
    EXPECT_EQ(link.get<std::int32_t>(model::ApHeadingHoldOffset), 1);
    EXPECT_EQ(link.get<std::int32_t>(model::ApAltitudeHoldOffset), 1);
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuLampsOffset), 0xA5);
    EXPECT_EQ(link.get<std::int32_t>(model::FlightDirectorOffset), 1);

    // The main exchange: every offset of the table, reads only, one process.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reads;
    for (std::size_t i = processes[0] + 1; i < processes[1]; ++i) {
        EXPECT_EQ(calls[i].kind, Call::Kind::Read);
        reads.emplace_back(calls[i].offset, calls[i].size);
    }
    auto expected = kMainReads;
    // Sorting both lists makes the order of the reads irrelevant but keeps duplicates: 0x3328
    // stands twice in the table, so the pass must read it twice to match.
    std::sort(reads.begin(), reads.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reads, expected);

    // Then the control-disconnect byte and, with AP1 off, the simulator's
    // autopilot master, each exchanged at once.
    // The laws write the disconnect byte again in their own exchanges.
    EXPECT_EQ(writesAt(model::ControlDisconnectOffset).front(),
              (std::pair<std::int64_t, bool>{255, true}));
    EXPECT_EQ(writesAt(model::ApMasterOffset),
              (std::vector<std::pair<std::int64_t, bool>>{{0, true}}));

    // Engaging AP1 takes away the pass's own write of 0 to the autopilot master; no mode is active
    // here that would write it instead.
    fmgs.cycle.Ap1Engaged = true;
    pass();
    EXPECT_TRUE(writesAt(model::ApMasterOffset).empty());
}

TEST_F(IoCycleTest, AFailedReadExchangeFreezesTheValuesWhileTheWritesGoOn)
{
    // The first pass is a good one and loads known values: 250 * 128 is 250 kt in 1/128 kt, and
    // 1073741824 is a quarter of 2^32, so 90 degrees.
    link.set<std::int32_t>(model::IasOffset, 250 * 128);
    link.set<std::uint32_t>(model::TrueHeadingOffset, 1073741824); // 090 true
    link.set<std::int32_t>(model::AltitudeOffset, 12000);
    link.set<std::uint16_t>(model::Nav1BcdOffset, 0x0805);
    setIdent(model::Nav1IdentOffset, "ILL\0\0\0");
    link.set<std::int16_t>(model::ElevatorAxisOffset, 1200);
    link.set<std::int16_t>(model::OnGroundOffset, 1);
    pass();
    ASSERT_EQ(s.Ias, 250);
    ASSERT_EQ(cycle.current().elevatorAxis, 1200);

    // Each source value is changed before the failing pass, so an old value still in the state
    // afterwards shows that nothing was converted. The on-ground flag goes to 0 for the same
    // reason, and LocApprArmInhibit must stay true.
    link.set<std::int32_t>(model::IasOffset, 100 * 128);
    link.set<std::uint32_t>(model::TrueHeadingOffset, 0);
    link.set<std::int32_t>(model::AltitudeOffset, 3000);
    link.set<std::uint16_t>(model::Nav1BcdOffset, 0x1010);
    setIdent(model::Nav1IdentOffset, "ABC\0\0\0");
    link.set<std::int16_t>(model::OnGroundOffset, 0);
    // Both bytes are cleared so that the values found after the next pass can only come from that
    // pass's own writes.
    link.set<std::uint8_t>(model::ControlDisconnectOffset, 0);
    link.set<std::uint8_t>(model::FcuLampsOffset, 0);
    // Refusing one queued read is enough to spoil the whole exchange: values read before and after
    // it in the batch must be dropped as well, or the state would mix two moments.
    link.failQueueAt(model::FlapControlOffset); // a read in the middle of the batch

    // Each step adds its name when it runs, so the list shows both which steps ran and in what
    // order.
    std::vector<std::string> ran;
    auto& st = cycle.steps();
    st.lampByte = [] { return std::uint8_t{0x41}; };
    st.panelBridge = [&](core::IoPass&) { ran.push_back("bridge"); };
    st.throttleSetupAxis = [&](core::IoPass&) { ran.push_back("setup"); };
    st.afterConversions = [&](core::IoPass&) { ran.push_back("after conversions"); };
    pass();

    EXPECT_FALSE(cycle.current().mainExchangeOk);
    EXPECT_EQ(cycle.current().elevatorAxis, 0) << "the scratch is zero-filled every pass";
    EXPECT_EQ(s.Ias, 250);
    EXPECT_NEAR(static_cast<double>(s.Heading), 90, 1e-9);
    EXPECT_EQ(s.Altitude, 12000);
    EXPECT_NEAR(static_cast<double>(s.Nav1Frequency), 108.05, 1e-12);
    EXPECT_EQ(s.Nav1Ident, "ILL");
    EXPECT_TRUE(s.LocApprArmInhibit);
    EXPECT_EQ(text(pfd::IlsFrequencyTextName).text, "108.05");
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuLampsOffset), 0x41)
        << "the panel exchange still ran";
    EXPECT_EQ(link.get<std::uint8_t>(model::ControlDisconnectOffset), 255);
    EXPECT_EQ((std::vector<std::string>{"bridge"}), ran) << "no conversions after a failed read";

    // The simulator gone for good: every exchange fails, the values stay, and
    // every write is still attempted.
    link.clearFailures();
    // Here the process calls themselves fail rather than one queued item. The writes still appear
    // in the log, but marked as not gone through.
    link.setExchangesFail(true);
    ran.clear();
    pass();
    EXPECT_EQ(s.Ias, 250);
    EXPECT_EQ(writesAt(model::FcuLampsOffset),
              (std::vector<std::pair<std::int64_t, bool>>{{0x41, false}}));
    EXPECT_EQ(writesAt(model::FlightDirectorOffset),
              (std::vector<std::pair<std::int64_t, bool>>{{1, false}}));
    // Several exchanges of one pass write this byte, so the number of writes is left open; what
    // matters is that there is at least one, and that each carries 255 and fails.
    const auto disconnects = writesAt(model::ControlDisconnectOffset);
    ASSERT_FALSE(disconnects.empty());
    for (const auto& w : disconnects)
        EXPECT_EQ(w, (std::pair<std::int64_t, bool>{255, false}));
    // The bridge is missing this time too, because the panel exchange it depends on has failed
    // along with the main one.
    EXPECT_EQ(std::vector<std::string>{}, ran);

    link.setExchangesFail(false);
    pass();
    EXPECT_EQ(s.Ias, 100) << "the next good exchange converts again";
    EXPECT_EQ((std::vector<std::string>{"bridge", "setup", "after conversions"}), ran);
    EXPECT_EQ(s.Nav1Ident, "ABC");
}

TEST_F(IoCycleTest, AFailedPanelExchangeSkipsOnlyTheBridge)
{
    link.set<std::uint8_t>(model::FcuKeyOffset, 9);
    link.set<std::int32_t>(model::IasOffset, 180 * 128);
    int bridged = 0;
    cycle.steps().panelBridge = [&](core::IoPass& p) {
        // Counts the runs and checks that the key byte is already in the pass's scratch when the
        // bridge is called.
        ++bridged;
        EXPECT_EQ(p.panel.fcuKey, 9);
    };
    link.failQueueAt(model::NdRangeOffset);
    pass();
    EXPECT_EQ(bridged, 0);
    // The key reads 0 although the simulator holds 9: a failed panel exchange must not leave a key
    // press behind for later steps to act on.
    EXPECT_EQ(cycle.current().panel.fcuKey, 0);
    EXPECT_EQ(s.Ias, 180) << "the main exchange is a chain of its own";
    EXPECT_EQ(link.get<std::uint8_t>(model::ControlDisconnectOffset), 255);

    link.clearFailures();
    // The key is still 9 in the simulator, so once the exchange goes through the bridge runs and
    // sees it.
    pass();
    EXPECT_EQ(bridged, 1);
}

// The server's own speed word, written in an exchange that failed, is written
// again until it goes through; then the word is read again.
TEST_F(IoCycleTest, AnAutopilotSpeedWriteThatMissedItsExchangeIsMadeAgain)
{
    link.set<std::uint16_t>(model::ApSpeedOffset, 200);
    s.ApSpeedTarget = 250;
    // Sets up the state after a missed write: the target is 250, the simulator still says 200.
    // While the flag is up the pass must send 250 out; reading the word first would put the target
    // back to 200.
    s.ApSpeedWordPending = true;
    pass();
    EXPECT_EQ(link.get<std::uint16_t>(model::ApSpeedOffset), 250);
    EXPECT_FALSE(s.ApSpeedWordPending);
    EXPECT_EQ(s.ApSpeedTarget, 250);
    link.set<std::uint16_t>(model::ApSpeedOffset, 210);
    // With the flag down the simulator's word rules again, so a change made on its side, 210,
    // replaces the server's 250.
    pass();
    EXPECT_EQ(s.ApSpeedTarget, 210);
}

// One row of the conversion table: how to set the raw value, how to read the result from the
// state, and the expected number. Flags are returned as 0 or 1, or summed as 1 and 2, so that they
// fit the same numeric comparison.
struct Conversion
{
    const char* what;
    std::function<void(simlink::MemoryLink&)> raw;
    std::function<long double(const core::State&)> value;
    long double expected;
    long double tolerance;
};

TEST_F(IoCycleTest, ConvertsRawValuesIntoTheirUnits)
{
    using L = simlink::MemoryLink;
    // Some rows by hand: a vertical speed of 31 * 256 is 31 m/s, or 31 * 60 * 3.28084 = 6102
    // ft/min, held to 6000. Glideslope raw 64990 is 357.0007 degrees, and 360 minus that gives
    // 2.9993; raw 0 therefore gives 360. An altitude of 34999.6 ft rounds to 35000 and gives 350
    // hundreds, while 34999.4 rounds to 34999 and gives 349.
    const Conversion cases[] = {
        {"latitude, 64-bit product first",
         [](L& l) { l.set<std::int64_t>(model::RawLatitudeOffset, 23392432813560156); },
         [](const core::State& s) { return s.RawLatitude / 65536 / 65536; }, 49.0097L, 1e-9L},
        {"east longitude",
         [](L& l) { l.set<std::int64_t>(model::RawLongitudeOffset, 130556831181679344); },
         [](const core::State& s) { return s.RawLongitude * 360 / 65536 / 65536 / 65536; }, 2.5479L,
         1e-9L},
        {"west longitude",
         [](L& l) { l.set<std::int64_t>(model::RawLongitudeOffset, -23278766201906248); },
         [](const core::State& s) { return s.RawLongitude * 360 / 65536 / 65536 / 65536; },
         -0.4543L, 1e-9L},
        {"heading below 0 is not wrapped",
         [](L& l) {
             l.set<std::uint32_t>(model::TrueHeadingOffset, 0x00B60B61); // 1 deg true
             // 910 * 360 / 65536 is 4.9988 degrees. East variation is subtracted from the true
             // heading, so 1 - 4.9988 leaves -3.9988, and code that uses the heading must expect a
             // negative value.
             l.set<std::int16_t>(model::MagVarOffset, 910);              // 5 deg east
         },
         [](const core::State& s) { return s.Heading; }, 1 - 910 * 360.0L / 65536, 1e-6L},
        {"heading above 360 is not wrapped",
         [](L& l) {
             l.set<std::uint32_t>(model::TrueHeadingOffset, 0xFF49F49F); // 359 deg true
             // West variation is negative, so subtracting it adds 2.9993 degrees: 359 becomes
             // 361.9993 and stays above 360.
             l.set<std::int16_t>(model::MagVarOffset, -546);             // 3 deg west
         },
         [](const core::State& s) { return s.Heading; }, 359 + 546 * 360.0L / 65536, 1e-6L},
        {"glideslope angle of raw 0", [](L&) {},
         [](const core::State& s) { return s.GlideslopeAngle; }, 360, 0},
        {"glideslope angle 3 deg",
         [](L& l) { l.set<std::uint16_t>(model::GsInclinationOffset, 64990); },
         [](const core::State& s) { return s.GlideslopeAngle; }, 2.999267578125L, 1e-12L},
        {"localiser course from the inverse course",
         [](L& l) { l.set<std::uint16_t>(model::LocInverseCourseOffset, 16930); },
         [](const core::State& s) { return s.LocCourse; }, 272.999267578125L, 1e-12L},
        {"localiser course of raw 0", [](L&) {}, [](const core::State& s) { return s.LocCourse; },
         180, 0},
        {"VOR bearing not wrapped",
         [](L& l) { l.set<std::uint16_t>(model::Vor2RadialOffset, 65535); },
         [](const core::State& s) { return s.Vor2Bearing; }, 540 - 360.0L / 65536, 1e-12L},
        {"AP altitude rounded to feet, then hundreds truncated",
         [](L& l) { l.set<std::uint32_t>(model::ApAltitudeOffset, 700136816); }, // 35050.00002 ft
         [](const core::State& s) { return s.ApAltitudeTarget; }, 350, 0},
        {"AP altitude rounded up into the next hundred",
         [](L& l) { l.set<std::uint32_t>(model::ApAltitudeOffset, 699130057); }, // 34999.6 ft
         [](const core::State& s) { return s.ApAltitudeTarget; }, 350, 0},
        {"AP altitude just short of a hundred",
         [](L& l) { l.set<std::uint32_t>(model::ApAltitudeOffset, 699126062); }, // 34999.4 ft
         [](const core::State& s) { return s.ApAltitudeTarget; }, 349, 0},
        {"Mach", [](L& l) { l.set<std::uint16_t>(model::MachOffset, 15974); },
         [](const core::State& s) { return s.Mach; }, 15974 / 20480.0L, 1e-15L},
        {"ground speed", [](L& l) { l.set<std::int32_t>(model::GroundSpeedOffset, 65536 * 100); },
         [](const core::State& s) { return s.GroundSpeed; }, 194.3844492L, 1e-9L},
        {"vertical speed", [](L& l) { l.set<std::int32_t>(model::VerticalSpeedOffset, -256 * 5); },
         [](const core::State& s) { return s.VerticalSpeed; }, -5 * 60 * 3.28084L, 1e-9L},
        {"vertical speed just past the scale's end",
         [](L& l) { l.set<std::int32_t>(model::VerticalSpeedOffset, 31 * 256); }, // 6102 ft/min
         [](const core::State& s) { return s.VerticalSpeed; }, 6000, 0},
        {"vertical speed held at the top of the scale",
         [](L& l) { l.set<std::int32_t>(model::VerticalSpeedOffset, INT32_MAX); },
         [](const core::State& s) { return s.VerticalSpeed; }, 6000, 0},
        {"vertical speed held at the bottom of the scale",
         [](L& l) { l.set<std::int32_t>(model::VerticalSpeedOffset, INT32_MIN); },
         [](const core::State& s) { return s.VerticalSpeed; }, -6000, 0},
        {"radio altitude",
         [](L& l) { l.set<std::int32_t>(model::RadioAltitudeOffset, 65536 * 100); },
         [](const core::State& s) { return s.RadioAltitude; }, 328.08399L, 1e-9L},
        {"stall speed from ft/s", [](L& l) { l.set<double>(model::StallSpeedOffset, 227.854); },
         [](const core::State& s) { return s.StallSpeed; }, 135.0L, 1e-3L},
        {"angle of attack from radians",
         [](L& l) { l.set<double>(model::AngleOfAttackOffset, 0.0436); },
         [](const core::State& s) { return s.AngleOfAttack; }, 2.49810L, 1e-4L},
        {"load factor", [](L& l) { l.set<std::int16_t>(model::LoadFactorOffset, 936); },
         [](const core::State& s) { return s.LoadFactor; }, 1.5L, 0},
        {"altimeter", [](L& l) { l.set<std::uint16_t>(model::AltimeterSettingOffset, 16212); },
         [](const core::State& s) { return s.AltimeterSetting; }, 1013.25L, 0},
        {"EGT", [](L& l) { l.set<std::uint16_t>(model::EgtLeftOffset, 16384); },
         [](const core::State& s) { return s.EgtLeft; }, 860, 0},
        {"fuel on board from lb",
         [](L& l) { l.set<std::int32_t>(model::FuelOnBoardOffset, 10000); },
         [](const core::State& s) { return s.FuelOnBoard; }, 4535.9237L, 1e-9L},
        {"glideslope transmitter latitude",
         [](L& l) { l.set<std::int32_t>(model::GsTransmitterLatOffset, 5720723); },
         [](const core::State& s) { return s.GsTransmitterLat; }, 51.4775L, 1e-4L},
        {"glideslope transmitter longitude",
         [](L& l) { l.set<std::int32_t>(model::GsTransmitterLonOffset, -5786275); },
         [](const core::State& s) { return s.GsTransmitterLon; }, -0.4850L, 1e-4L},
        {"gear half down is neither down nor up",
         [](L& l) {
             l.set<std::int32_t>(model::GearNoseOffset, 16383);
             // The remaining leg stays at 0, so the legs disagree and neither flag may be set. The
             // sum counts down as 1 and up as 2: 0 here, and 2 in the next case, where all raws
             // are 0.
             l.set<std::int32_t>(model::GearRightOffset, 16383);
         },
         [](const core::State& s) { return (s.GearDown ? 1 : 0) + (s.GearUp ? 2 : 0); }, 0, 0},
        {"gear up", [](L&) {},
         [](const core::State& s) { return (s.GearDown ? 1 : 0) + (s.GearUp ? 2 : 0); }, 2, 0},
        {"landing and strobe lights are bits 2 and 4",
         [](L& l) { l.set<std::uint16_t>(model::LightSwitchesOffset, 0x0014); },
         [](const core::State& s) { return (s.LandingLights ? 1 : 0) + (s.StrobeLights ? 2 : 0); },
         3, 0},
        {"parking brake only at 16384",
         [](L& l) { l.set<std::int16_t>(model::ParkingBrakeOffset, 16383); },
         [](const core::State& s) { return s.ParkingBrakeSet ? 1 : 0; }, 0, 0},
        {"APU at 95 percent", [](L& l) { l.set<float>(model::ApuNOffset, 95.0f); },
         [](const core::State& s) { return s.ApuAt95 ? 1 : 0; }, 1, 0},
        {"engine running only at 1",
         [](L& l) { l.set<std::int16_t>(model::Eng1CombustionOffset, 2); },
         [](const core::State& s) { return s.Eng1Running ? 1 : 0; }, 0, 0},
    };
    for (const auto& c : cases) {
        // A new simulator, state and cycle for each case, so raws that a case does not set are 0
        // and nothing carries over from the case before.
        simlink::MemoryLink sim;
        sim.open();
        model::Fmgs f;
        core::IoCycle io(f, sim, clock);
        c.raw(sim);
        io.pass();
        // Both sides are narrowed to double before the comparison. A tolerance of 0 asks for exact
        // equality after that step.
        EXPECT_NEAR(static_cast<double>(c.value(f.core)), static_cast<double>(c.expected),
                    static_cast<double>(c.tolerance))
            << c.what;
    }
}

TEST_F(IoCycleTest, RadiosGiveFrequenciesIdentsAndThePfdTexts)
{
    // The four BCD digits leave out the leading 1 of the frequency: 0x0805 is 108.05 and 0x1475 is
    // 114.75.
    link.set<std::uint16_t>(model::Nav1BcdOffset, 0x0805);
    link.set<std::uint16_t>(model::Nav2BcdOffset, 0x1475);
    link.set<std::uint16_t>(model::Adf1BcdOffset, 0x0375);
    // The extension adds digits at both ends: its high byte is the thousands and its low byte the
    // tenths. 0x0375 with 0x0105 gives 1000 + 375 + 0.5 = 1375.5.
    link.set<std::uint16_t>(model::Adf1ExtensionOffset, 0x0105);
    link.set<std::uint16_t>(model::Adf2BcdOffset, 0x0375);
    link.set<std::uint16_t>(model::Adf2ExtensionOffset, 0x0105);
    setIdent(model::Nav1IdentOffset, "IPHRXY");
    // Digits, lower-case letters, hyphens and zero bytes are dropped from an ident, so "A1B"
    // becomes "AB", "i-B" becomes "B" and six zeros become an empty text.
    setIdent(model::Nav2IdentOffset, "A1B\0\0\0");
    setIdent(model::Adf1IdentOffset, "i-B\0\0\0");
    setIdent(model::Adf2IdentOffset, "\0\0\0\0\0\0");
    link.set<std::uint8_t>(model::Nav1CodeFlagsOffset, 0xC9); // bits 0, 3, 6, 7
    // Full needle deflection to one side: 127 units move the bar by one scene unit, so its x is
    // expected at -1.
    link.set<std::int8_t>(model::LocNeedleOffset, -127);
    // The distance word counts tenths, so 123 is 12.3.
    link.set<std::uint16_t>(model::Dme1DistanceOffset, 123);
    link.set<std::uint8_t>(model::Dme2FlagsOffset, 0x03);
    pass();

    EXPECT_NEAR(static_cast<double>(s.Nav1Frequency), 108.05, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.Nav2Frequency), 114.75, 1e-12);
    EXPECT_EQ(s.Adf1Frequency, 1375.5L) << "ADF 1 keeps the tenths";
    EXPECT_EQ(s.Adf2Frequency, 1375.0L) << "ADF 2 rounds half to even";
    EXPECT_EQ(s.Nav1Ident, "IPH") << "first three bytes only";
    EXPECT_EQ(s.Nav2Ident, "AB");
    EXPECT_EQ(s.Adf1Ident, "B");
    EXPECT_EQ(s.Adf2Ident, "");
    EXPECT_EQ(text(pfd::IlsFrequencyTextName).text, "108.05");
    EXPECT_EQ(text(pfd::IlsIdentTextName).text, "IPH");
    EXPECT_TRUE(s.Dme1Available);
    EXPECT_TRUE(text(pfd::IlsDmeTextName).visible);
    EXPECT_EQ(s.Nav1CodeBit3, 1);
    EXPECT_EQ(s.Nav1CodeBit6, 1);
    EXPECT_EQ(s.Nav1CodeBit7, 1);
    EXPECT_EQ(s.Dme1Distance, 12.3L);
    EXPECT_TRUE(s.Dme2Available);
    EXPECT_EQ(s.LocDeviation, -127);
    EXPECT_EQ(fmgs.scene.find(model::LocDeviationBarName)->position.x, -1.0f);

    // Only bit 3 is left of the earlier flags. DME 1 must go unavailable and its text hidden,
    // while the frequency text still follows the new word and keeps its last zero: 110.10.
    link.set<std::uint8_t>(model::Nav1CodeFlagsOffset, 0x08);
    link.set<std::uint16_t>(model::Nav1BcdOffset, 0x1010);
    pass();
    EXPECT_FALSE(s.Dme1Available);
    EXPECT_FALSE(text(pfd::IlsDmeTextName).visible);
    EXPECT_EQ(s.Nav1CodeBit6, 0);
    EXPECT_EQ(text(pfd::IlsFrequencyTextName).text, "110.10");
}

TEST_F(IoCycleTest, OnTheGroundClearsTheDescentPaths)
{
    // Both flags are set before an airborne pass that must not touch them; that makes the pass on
    // the ground the only thing that can have cleared them.
    fmgs.cycle.IdlePath = fmgs.cycle.GeomPath = true;
    pass();
    EXPECT_FALSE(s.LocApprArmInhibit);
    EXPECT_TRUE(fmgs.cycle.IdlePath && fmgs.cycle.GeomPath) << "airborne leaves them";

    // The failed-read test uses 1 and this one -1, so either value has to count as being on the
    // ground.
    link.set<std::int16_t>(model::OnGroundOffset, -1);
    pass();
    EXPECT_TRUE(s.LocApprArmInhibit);
    EXPECT_FALSE(fmgs.cycle.IdlePath || fmgs.cycle.GeomPath);
}

TEST_F(IoCycleTest, FlapLeverGoesThroughOnePlusFAsTheLeverMoves)
{
    struct Case
    {
        // Detents are numbered 0 to 5 with 1+F as number 2, so the lever's second position is 2
        // here and full is 5.
        int previous;
        std::int32_t control;
        std::int32_t iasKt;
        int detent;
        std::vector<std::pair<std::int64_t, bool>> writes;
    };
    // In the second row the lever moves from 0 to 3277 at 250 kt. The pass first selects 1+F and
    // writes 6553, then finds the speed above 210 kt and writes 3277, ending at detent 1 within
    // the same pass. The limit itself does not retract: 211 kt does, 210 does not.
    const Case cases[] = {
        {0, 3277, 150, 2, {{6553, true}}},               // 0 -> 1 selects 1+F
        {0, 3277, 250, 1, {{6553, true}, {3277, true}}}, // and above 210 kt back to 1
        {2, 3277, 150, 0, {{0, true}}},                  // 1+F through 1 goes to 0
        {2, 6553, 211, 1, {{3277, true}}},               // 1+F retracts above 210 kt
        {2, 6553, 210, 2, {}},
        {1, 3277, 250, 1, {}},
        {1, 4000, 100, 1, {}}, // between detents: unchanged
        {3, 16383, 100, 5, {}},
        {4, 0, 100, 0, {}},
    };
    for (const auto& c : cases) {
        // Both fields start from the case's own detent, since the result depends on where the
        // lever came from and the previous case has left its own values there.
        s.FlapLeverDetent = s.PreviousFlapLeverDetent = c.previous;
        // Has to be set again for each case because the pass itself may have written another lever
        // position to this offset.
        link.set<std::int32_t>(model::FlapControlOffset, c.control);
        link.set<std::int32_t>(model::IasOffset, c.iasKt * 128);
        pass();
        SCOPED_TRACE(testing::Message() << "from " << c.previous << " at " << c.control);
        EXPECT_EQ(s.FlapLeverDetent, c.detent);
        EXPECT_EQ(s.PreviousFlapLeverDetent, c.detent);
        EXPECT_EQ(writesAt(model::FlapControlOffset), c.writes);
    }
}

TEST_F(IoCycleTest, FlapConfigurationFromTheSurfaces)
{
    // The index in these tables is the configuration number. Slat angles repeat, 18 for 1 and 2
    // and 22 for 3 and 4, so the flap angle must tell those pairs apart: slats 22 with flaps 15 is
    // 3, with flaps 20 it is 4.
    s.SlatsPositions = {0, 18, 18, 22, 22, 27};
    s.FlapsPositions = {0, 0, 10, 15, 20, 35};
    struct Case
    {
        double slat, flap;
        int config;
    };
    const Case cases[] = {
        {0, 0, 0},
        {18, 0, 1},
        {18.9, 1, 1},
        {18, 10, 2},
        {22, 15, 3},
        {22, 20, 4},
        {27, 35, 5},
        {28, 40, 5},
        {20, 12, 3},
        {18, 17, 4},
        {0, 36, 5},
        {1.5, 0, 1},
        // Between positions the highest entry passed counts; flaps out beyond
        // entry 1 (0) read as 1+F even with the slats in.
        {0, 0.5, 2},
    };
    for (const auto& c : cases) {
        // Surface angles are stored in 1/256 degree, so 18 degrees is 4608. The cast cuts off the
        // rest: 18.9 becomes 4838.
        link.set<std::int16_t>(model::SlatSurfaceOffset, static_cast<std::int16_t>(c.slat * 256));
        link.set<std::int16_t>(model::FlapSurfaceOffset, static_cast<std::int16_t>(c.flap * 256));
        pass();
        EXPECT_EQ(s.FlapConfig, c.config) << "slats " << c.slat << ", flaps " << c.flap;
    }

    // Without aircraft data a clean aircraft is clean, whatever the surfaces.
    s.SlatsPositions = {};
    s.FlapsPositions = {};
    // The angles that gave 2 and 5 with the tables filled must now give 0.
    for (const auto& c : {Case{0, 0, 0}, Case{18, 10, 0}, Case{27, 35, 0}}) {
        link.set<std::int16_t>(model::SlatSurfaceOffset, static_cast<std::int16_t>(c.slat * 256));
        link.set<std::int16_t>(model::FlapSurfaceOffset, static_cast<std::int16_t>(c.flap * 256));
        pass();
        EXPECT_EQ(s.FlapConfig, c.config) << "no table, slats " << c.slat;
    }
}

TEST_F(IoCycleTest, AlphaFloorHandsOverToTogaLockUntilTheAutothrustIsDisarmed)
{
    // The steps move the speed to either side of this value: 140 is below it, 160 and 220 are
    // above.
    fmgs.cycle.AlphaFloorSpeed = 150;
    // Set once and never changed. When the expected axis goes back to 3000 in a later step, the
    // 16383 before it was an override in the state and not a write to the simulator.
    link.set<std::int16_t>(model::ThrottleAxisOffset, 3000);
    struct Step
    {
        std::int32_t iasKt;
        std::int32_t armSwitch;
        bool alphaFloor, togaLock;
        std::int32_t axis;
    };
    // Each step works with the arm state read by the pass before it. The first step is armed but
    // does not trigger, the second does; in the fifth the switch is already off but the lock ends
    // only in the sixth. Speed alone does not end the lock, as the step at 220 kt shows.
    const Step steps[] =
        {
            {140, 1, false, false, 3000}, // not armed before this pass's read
            {140, 1, true, false, 16383},
            {160, 1, false, true, 16383}, // speed back: TOGA lock takes over
            {220, 1, false, true, 16383},
            {220, 0, false, true, 16383}, // disarmed by this read: seen next pass
            {140, 0, false, false, 3000},
            {140, 1, false, false, 3000},
            {140, 1, true, false, 16383},
        };
    int n = 0;
    for (const auto& st : steps) {
        link.set<std::int32_t>(model::IasOffset, st.iasKt * 128);
        link.set<std::int32_t>(model::AthrArmOffset, st.armSwitch);
        pass();
        SCOPED_TRACE(testing::Message() << "pass " << ++n);
        EXPECT_EQ(s.AlphaFloor, st.alphaFloor);
        EXPECT_EQ(s.TogaLock, st.togaLock);
        EXPECT_EQ(s.ThrottleAxisRaw, st.axis);
        // The stored arm state follows the switch in the same pass, although the decision above
        // has already been taken with the older one.
        EXPECT_EQ(s.AthrArmed, st.armSwitch == 1);
    }
}

TEST_F(IoCycleTest, ThrustDetentsSeeTheAlphaFloorAxisAndSetLeverOne)
{
    fmgs.cycle.AlphaFloorSpeed = 150;
    // Set by hand because the protection looks at the arm state of the pass before; without it the
    // single pass below would not trigger alpha floor.
    s.AthrArmed = true;
    link.set<std::int32_t>(model::AthrArmOffset, 1);
    link.set<std::int32_t>(model::IasOffset, 100 * 128);
    link.set<std::int16_t>(model::Throttle1LeverOffset, 5000);
    link.set<std::int16_t>(model::Throttle2LeverOffset, 6000);
    link.set<double>(model::N1LeftOffset, 40.0);
    std::int32_t axisSeen = 0;
    // Starts at -1 so that the 0 expected below proves that the step ran and found the engine
    // value not yet converted.
    long double n1Seen = -1;
    std::int32_t commanded = 0;
    // The setup label's step runs right after the detents.
    cycle.steps().throttleSetupAxis = [&](core::IoPass& p) {
        axisSeen = s.ThrottleAxisRaw;
        n1Seen = s.N1Left;
        commanded = p.throttle1Lever;
    };
    pass();
    EXPECT_EQ(axisSeen, 16383);
    EXPECT_EQ(n1Seen, 0) << "engine values are converted after the detents";
    // The simulator's own 5000 for lever 1 gives way to the command, while lever 2 keeps the 6000
    // that was read.
    EXPECT_EQ(s.Throttle1Lever, commanded) << "lever 1 holds what the detents commanded";
    EXPECT_EQ(s.Throttle2Lever, 6000);
    EXPECT_EQ(s.N1Left, 40);
}

TEST_F(IoCycleTest, CaptureFlagsAndTheGlideslopeLatch)
{
    // A glideslope is usable with its usable byte at 1 and flag bit 6 set.
    struct Case
    {
        std::int8_t loc, gs;
        std::int8_t toFrom;
        std::uint8_t gsUsable, codeFlags;
        bool apprArmed, latchBefore;
        bool locCaptured, gsUsableAfter, gsCaptured, latch;
    };
    // The limits are exclusive and the same on both sides: a localiser needle of 14 or -14 is
    // captured and 15 is not, a glideslope needle of 19 is and 20 is not. A to/from value of 0
    // rules out the localiser even with the needle centred, and a usable byte of 2 does not count
    // as usable.
    const Case cases[] = {
        {14, 19, 1, 1, 0x40, true, false, true, true, true, true},
        {-14, -19, 2, 1, 0x40, false, false, true, true, true, false},
        {15, 20, 1, 1, 0x40, true, false, false, true, false, false},
        {0, 0, 0, 2, 0x40, true, false, false, false, false, false},
        {0, 50, 1, 1, 0x40, true, true, true, true, false, true}, // the latch holds
        {0, 50, 1, 1, 0x40, false, true, true, true, false, false},
        {0, 0, 1, 1, 0xBF, true, false, true, false, false, false}, // bit 6 clear
        {0, 0, 1, 0, 0x40, true, true, true, false, false, false},  // lost: the latch ends
    };
    for (const auto& c : cases) {
        link.set<std::int8_t>(model::LocNeedleOffset, c.loc);
        link.set<std::int8_t>(model::GsNeedleOffset, c.gs);
        link.set<std::int8_t>(model::Nav1ToFromOffset, c.toFrom);
        link.set<std::uint8_t>(model::GsUsableOffset, c.gsUsable);
        link.set<std::uint8_t>(model::Nav1CodeFlagsOffset, c.codeFlags);
        fmgs.cycle.ApprArmed = c.apprArmed;
        // Gives each case its own starting latch. A glideslope needle at 50 is not captured, so a
        // latch that is still set after the pass was held and not set anew; it needs the approach
        // armed and the glideslope usable to stay.
        s.GsTrackLatch = c.latchBefore;
        pass();
        SCOPED_TRACE(testing::Message() << int(c.loc) << "/" << int(c.gs) << " usable "
                                        << int(c.gsUsable) << " flags " << int(c.codeFlags));
        EXPECT_EQ(s.LocCaptured, c.locCaptured);
        EXPECT_EQ(s.GsUsable, c.gsUsableAfter);
        EXPECT_EQ(s.GsCaptured, c.gsCaptured);
        EXPECT_EQ(s.GsTrackLatch, c.latch);
    }
}

TEST_F(IoCycleTest, TimeStepIsBoundedAndStartsAtOnePeriod)
{
    // Bound once as a reference, so each later check reads the step of the latest pass without
    // fetching it again.
    const long double& h = cycle.current().h;
    // First pass: the clock shows 1000 s of uptime, the step is one period.
    pass();
    EXPECT_EQ(h, 0.05L);
    EXPECT_EQ(s.PassTick, 1000000u);
    EXPECT_EQ(s.LastPassTick, 1000000u);

    struct Case
    {
        std::chrono::milliseconds wait;
        long double h;
    };
    // The step follows the elapsed time between a floor of 0.001 s and a cap of 0.5 s. No elapsed
    // time still gives a step above zero for the laws to work with, and a 20 s pause does not
    // become one huge step.
    const Case cases[] = {{50ms, 0.05L}, {120ms, 0.12L}, {0ms, 0.001L}, {20s, 0.5L}};
    for (const auto& c : cases) {
        clock.advance(c.wait);
        pass();
        EXPECT_NEAR(static_cast<double>(h), static_cast<double>(c.h), 1e-12) << c.wait.count();
    }

    // Across the wrap of the 32-bit tick count.
    clock.advance(std::chrono::milliseconds((std::int64_t{1} << 32) - clock.nowMs() - 20));
    pass();
    clock.advance(50ms);
    // The previous pass stood 20 ms before the wrap, so 50 ms later the tick is 30. The difference
    // has to be taken in 32 bits: 30 minus 4294967276 comes to 50 ms there, where a wider type
    // would give a large negative number.
    pass();
    EXPECT_EQ(s.PassTick, 30u);
    EXPECT_NEAR(static_cast<double>(h), 0.05, 1e-12);
}

TEST_F(IoCycleTest, FlightControlPageTimerStartsWhenAnAxisMovesInPhaseTwo)
{
    int enabled = 0;
    // Counts the calls, so the check also catches a timer that is started twice in one pass.
    cycle.steps().enableFctlPageTimer = [&] { ++enabled; };
    struct Case
    {
        std::int16_t aileron, elevator, rudder;
        int phase;
        bool starts;
    };
    // A single unit on aileron or elevator is enough, while the rudder must go beyond 10000 to
    // either side: 10000 does not start the timer and -10001 does. In phase 1 large aileron and
    // elevator inputs do nothing.
    const Case cases[] = {
        {0, 0, 0, 2, false},     {1, 0, 0, 2, true},      {0, -1, 0, 2, true},
        {0, 0, 10000, 2, false}, {0, 0, -10001, 2, true}, {500, 500, 0, 1, false},
    };
    for (const auto& c : cases) {
        link.set<std::int16_t>(model::AileronAxisOffset, c.aileron);
        link.set<std::int16_t>(model::ElevatorAxisOffset, c.elevator);
        link.set<std::int16_t>(model::RudderAxisOffset, c.rudder);
        fmgs.cycle.EcamPhase = c.phase;
        // Reset for each case because the step is called again whenever a pass meets the
        // conditions; the second and third cases both expect a call of their own.
        enabled = 0;
        pass();
        EXPECT_EQ(enabled, c.starts ? 1 : 0)
            << c.aileron << " " << c.elevator << " " << c.rudder << " phase " << c.phase;
    }
}

} // namespace
