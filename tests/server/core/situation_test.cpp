// A situation saved from one server core and loaded into a fresh one over the
// sample database: what comes back, what the simulator link sees, and what a
// damaged, cut or partial file set does.

#include "common/plan/kinds.h"
#include "platform/simlink/memory_link.h"
#include "platform/text/numbers.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_core.h"
#include "server/core/situation.h"
#include "server/cycle/lateral_guidance.h"
#include "server/fpln/plan_edit.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "server/model/hold_list.h"
#include "server/model/mcdu_page_names.h"
#include "server/model/radio_offsets.h"
#include "tests/support/scratch_path.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fpln::McduKey;
using Call = simlink::MemoryLink::Call;

// The nine radio words with the bytes the simulator holds, in exchange order.
struct RadioWord
{
    // Also the key by which the tests pick the radio calls out of the link's log.
    std::uint32_t offset;
    // The length gives the width of the word: 2 bytes for the BCD values and extensions, 6 for the
    // idents.
    std::vector<std::uint8_t> bytes;
};
// The order is part of what is tested: the save's reads and the load's writes are compared with
// this list position by position.
const std::vector<RadioWord> kRadios = {
    {model::Nav1BcdOffset, {0x10, 0x11}},
    {model::Adf1IdentOffset, {'N', 'I', 'C', 0, 0, 0}},
    {model::Adf1BcdOffset, {0x34, 0x03}},
    {model::Adf1ExtensionOffset, {0x00, 0x01}},
    {model::Adf2IdentOffset, {'C', 'G', 0, 0, 0, 0}},
    {model::Nav2BcdOffset, {0x45, 0x09}},
    {model::Adf2BcdOffset, {0x12, 0x04}},
    {model::Adf2ExtensionOffset, {0x05, 0x00}},
    {model::Nav2IdentOffset, {'N', 'I', 'Z', 0, 0, 0}},
};

// fs::file_size throws if the file does not exist, so an absent file fails the test instead of
// counting as size 0.
std::uintmax_t sizeOf(const fs::path& f)
{
    return fs::file_size(f);
}

// Binary mode, so that two reads of a file can be compared byte for byte.
std::vector<char> readAll(const fs::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One server core with its own link, over the sample navigation database.
struct Core
{
    Core() { link.open(); }
    // Members are built in the order they are declared: clock and link come before the server
    // because its constructor is given them.
    timing::ManualClock clock;
    simlink::MemoryLink link;
    core::ServerCore server{A320_SOURCE_DIR "/data/sample", clock, link};
    // These three are shortcuts into the server's own state, not copies, so a test that writes
    // through `s` or `c` changes what the server works on.
    model::Fmgs& fmgs = server.fmgs();
    fpln::State& s = fmgs.fpln;
    cycle::State& c = fmgs.cycle;

    // Feeds the text to the MCDU one key at a time. A character is sent as its own code, except
    // '/' and '.', which go as 111 and 110.
    void type(std::string_view text)
    {
        for (char ch : text) {
            int code = ch;
            if (ch == '/') code = 111;
            if (ch == '.') code = 110;
            server.mcdu().keyDown(static_cast<std::uint16_t>(code));
        }
    }
    // Makes an entry the way a user would: the page is set, the scratchpad emptied, the text typed
    // and the line key pressed. An accepted entry leaves the scratchpad empty, so text still in it
    // means the entry was refused. A failed ASSERT leaves this helper but not the calling test.
    void enterOn(std::string_view page, std::string_view text, McduKey key)
    {
        s.McduPage = page;
        s.Scratchpad.clear();
        type(text);
        server.mcdu().pressKey(key);
        ASSERT_EQ(s.Scratchpad, "") << page << " " << text;
    }
    // Passes the link and the FCU panel as well as the state, because a load also writes radio
    // words and FCU windows.
    core::SituationResult load(const fs::path& home)
    {
        return core::loadSituation(home, fmgs, link, server.fcuPanel());
    }
};

// Gives each test an empty directory for its save files and the builders of a typical flight. The
// directory is removed before and after, so files of a run that broke off do not leak into the
// next.
class SituationFiles : public ::testing::Test
{
protected:
    // Also called by hand in the table test, to give each row an empty home without a new fixture.
    void SetUp() override
    {
        fs::remove_all(home);
        fs::create_directories(home);
    }
    void TearDown() override { fs::remove_all(home); }

    // A member, because it needs `home`; the test that uses it calls it once with the link working
    // and once with a failing write.
    void loadKeepsSwitchesAndWindows(bool wordsFail);

    // A flight as the pages and the FCU leave it: INIT A, INIT B and PERF
    // entries, FCU selections, a SID and an arrival, a hold on the arrival.
    void buildFlight(Core& a)
    {
        // The page entries are made in this phase; it becomes CLIMB at the end of the function,
        // which is the value the load tests expect.
        a.c.FlightPhase = "PREFLIGHT";
        a.enterOn(fpln::page::InitA, "LFPG/LFMN", McduKey::RSK1);
        a.enterOn(fpln::page::InitA, "AFR1234X", McduKey::LSK3);
        // The centre of gravity comes first and the weight second: ZfwCg is later expected as
        // 25.5.
        a.enterOn(fpln::page::InitB, "25.5/62.3", McduKey::RSK1);
        a.enterOn(fpln::page::PerfTo, "142", McduKey::LSK1);
        a.enterOn(fpln::page::PerfAppr, "1013", McduKey::LSK1);
        cycle::FcuPanel& fcu = a.server.fcuPanel();
        fcu.checkNdRange(40);
        fcu.checkNdMode(4);
        // Position 2 on side 1 sets the third flag of NavSelector1, and position 0 on side 2 the
        // first flag of NavSelector2, as the load test checks.
        fcu.setSelectorPosition(1, 2);
        fcu.setSelectorPosition(2, 0);
        fcu.pullSpeedKnob();

        auto& plan = a.s.ActiveFpln;
        // Drops whatever the entries above left in the plan, so that the indices used below are
        // exactly those of the elements added here.
        plan.clear();
        auto sid = fpln::newPoint("RWY09L", 49.02L, 2.53L);
        sid.SidPoint = true;
        sid.ComputedPoint = true;
        sid.AltCstr = 1500;
        sid.AltCstrKind = "MIN";
        plan.push_back(sid);
        auto sidTrans = fpln::newPoint("OPALE", 49.5L, 2.9L);
        sidTrans.SidTransPoint = true; // not stored
        sidTrans.SpeedCstr = 250;
        sidTrans.SpeedCstrKind = "MAX";
        plan.push_back(sidTrans);
        auto star = fpln::newPoint("NERAS", 43.9L, 7.5L);
        star.StarPoint = true;
        star.Overfly = true;
        plan.push_back(star);
        plan.push_back(fpln::newDiscontinuity());
        auto appr = fpln::newPoint("CI04R", 43.6L, 7.15L);
        appr.ApprPoint = true;
        appr.RunwayPoint = true;
        plan.push_back(appr);
        // Computed points are stored with each element, so filling two on element 0 is enough to
        // see that they survive.
        plan[0].computed.topOfDescent = {150, 44.2L, 6.8L, 2};
        plan[0].computed.decel = {43.7L, 7.2L, true, 4};
        plan[1].LegCourse = 123.25L;
        plan[1].LegDistance = 301.5L;
        plan[2].PassAltitude = 9000;
        plan::THold hold;
        hold.FixLat = star.Lat;
        hold.FixLon = star.Lon;
        hold.FixIdent = "NERAS";
        hold.Turn = "L";
        hold.InboundCourse = 224;
        hold.LegIsTime = true;
        hold.LegTime = 1;
        // Element 2 is NERAS, the point the hold's fix data was copied from.
        const std::int32_t at[] = {2};
        // Adds the "HOLD L" leg at 3 and an element at 4 that carries HoldExit, so the five
        // elements become seven and the discontinuity moves to 5.
        ASSERT_TRUE(model::InsertHolds(plan, a.s.ActiveHolds, at, std::span(&hold, 1)));
        // The TO element is 3, the hold leg just inserted, so after a load the guidance has an
        // active hold to fly.
        a.s.ActiveFplnCursor = {0, 3, 1};
        a.s.ActiveArrival = {"ILS04R", "NO VIA", "NERAS1A", "NO TRANS", "04R", true};

        a.c.FmaLateralActive = "NAV";
        a.c.FmaVerticalActive = "CLB";
        a.c.FmaVerticalArmed = "ALT";
        a.c.Ap1Engaged = true;
        a.c.HdgManaged = true;
        // Has a fraction on purpose: this field is stored as a float and must come back as 250.5.
        a.c.ManagedSpeed = 250.5L;
        a.c.AltConstraintTarget = 7000;
        a.fmgs.core.ApAltitudeTarget = 330;
        a.fmgs.core.ApSpeedTarget = 280;
        a.fmgs.core.Throttle1Lever = 12000;
        a.fmgs.core.AthrArmed = true;
        a.c.FlightPhase = "CLIMB";
        a.s.McduPage = fpln::page::Fpln;
    }

    // Puts known bytes behind the radio offsets. Without this call the save would record whatever
    // a new link holds.
    void putRadios(simlink::MemoryLink& link)
    {
        for (const RadioWord& r : kRadios)
            link.setBytes(r.offset, r.bytes);
    }

    const fs::path home = testsupport::scratchPath("situation-home");
};

// Compares the stored fields of a saved element `a` with its loaded copy `b`. Values are compared
// exactly, since the ten-byte floats must lose nothing.
void expectSamePoint(const plan::TFPLN& a, const plan::TFPLN& b)
{
    EXPECT_EQ(a.Ident, b.Ident);
    EXPECT_EQ(a.Lat, b.Lat);
    EXPECT_EQ(a.Lon, b.Lon);
    EXPECT_EQ(a.LegCourse, b.LegCourse);
    EXPECT_EQ(a.LegDistance, b.LegDistance);
    EXPECT_EQ(a.SpeedCstr, b.SpeedCstr);
    EXPECT_EQ(a.AltCstr, b.AltCstr);
    EXPECT_EQ(a.AltCstrKind, b.AltCstrKind);
    EXPECT_EQ(a.SpeedCstrKind, b.SpeedCstrKind);
    EXPECT_EQ(a.Overfly, b.Overfly);
    EXPECT_EQ(a.SidPoint, b.SidPoint);
    EXPECT_EQ(a.StarPoint, b.StarPoint);
    EXPECT_EQ(a.ComputedPoint, b.ComputedPoint);
    EXPECT_EQ(a.PassAltitude, b.PassAltitude);
    EXPECT_EQ(a.computed.topOfDescent.index, b.computed.topOfDescent.index);
    EXPECT_EQ(a.computed.topOfDescent.distanceNm, b.computed.topOfDescent.distanceNm);
    EXPECT_EQ(a.computed.decel.found, b.computed.decel.found);
    EXPECT_EQ(a.computed.decel.lat, b.computed.decel.lat);
    EXPECT_EQ(a.HoldEntry, b.HoldEntry);
    EXPECT_EQ(a.HoldExit, b.HoldExit);
    EXPECT_EQ(a.HoldIndex, b.HoldIndex);
    // Not stored: cleared on every loaded element.
    EXPECT_FALSE(b.SidTransPoint || b.StarTransPoint || b.ApprPoint || b.ViaPoint || b.spareFlag ||
                 b.RunwayPoint);
}

// The full round trip: one core saves, a second one that shares nothing with it but the files
// loads, and then state, radio writes and guidance are checked on the second.
TEST_F(SituationFiles, AFreshServerLoadsWhatWasSavedAndTheRadiosGoBackInOrder)
{
    Core a;
    buildFlight(a);
    putRadios(a.link);
    // Building the flight also used the link, so the log is emptied to leave just the calls of the
    // save.
    a.link.clearCalls();
    ASSERT_TRUE(core::saveSituation(home, a.fmgs, a.link).ok());
    std::vector<std::uint32_t> reads;
    for (const Call& call : a.link.calls())
        if (call.kind == Call::Kind::Read) reads.push_back(call.offset);
    std::vector<std::uint32_t> order;
    for (const RadioWord& r : kRadios)
        order.push_back(r.offset);
    // Equality of the whole lists also rules out an extra or repeated read.
    EXPECT_EQ(reads, order) << "nine reads, one exchange";
    EXPECT_EQ(sizeOf(home / "FMGS.sav1"), 368u);
    EXPECT_EQ(sizeOf(home / "FMGS.sav2"), 58184u);
    // Seven elements of 432 bytes make 3024.
    EXPECT_EQ(sizeOf(home / "FMGSfpln.sav"), a.s.ActiveFpln.size() * 432);
    EXPECT_EQ(sizeOf(home / "FMGShold.sav"), 152u);
    // The files are first written under a .tmp name; after a good save none of those may remain.
    for (const char* name : {"FMGS.sav1", "FMGS.sav2", "FMGSfpln.sav", "FMGShold.sav"})
        EXPECT_FALSE(fs::exists(home / (std::string(name) + ".tmp")));

    Core b;
    // The saved flight has runway 04R, but the runway is not stored, so the load must leave this
    // different value alone. The same goes for EditingSecondary below.
    b.s.ActiveArrival.Runway = "22L";
    b.s.EditingSecondary = true;
    b.link.clearCalls();
    ASSERT_TRUE(b.load(home).ok());

    // What the pages entered.
    EXPECT_EQ(b.s.ActiveInitA.FromIcao, "LFPG");
    EXPECT_EQ(b.s.ActiveInitA.ToIcao, "LFMN");
    EXPECT_EQ(b.s.ActiveInitA.FlightNumber, "AFR1234X");
    EXPECT_EQ(b.s.ActiveInitB.Zfw, a.s.ActiveInitB.Zfw);
    EXPECT_EQ(b.s.ActiveInitB.ZfwCg, 25.5L);
    EXPECT_EQ(b.s.ActiveInitB.TripDistance, a.s.ActiveInitB.TripDistance);
    EXPECT_EQ(b.s.ActivePerf.v1, 142);
    EXPECT_EQ(b.s.ActivePerf.qnhHpa, 1013);
    EXPECT_EQ(b.s.ActivePerf.flaps, a.s.ActivePerf.flaps);
    EXPECT_EQ(b.s.SpeedLimit.SpeedKt, a.s.SpeedLimit.SpeedKt);
    EXPECT_EQ(b.s.ActiveFromAirport.icao, "LFPG");
    ASSERT_EQ(b.s.ActiveToAirport.runways.size(), a.s.ActiveToAirport.runways.size());
    EXPECT_FALSE(b.s.ActiveToAirport.runways.empty());
    EXPECT_EQ(b.s.ActiveToAirport.runways.back().ident, a.s.ActiveToAirport.runways.back().ident);
    EXPECT_EQ(b.s.ActiveToAirport.runways.back().lat, a.s.ActiveToAirport.runways.back().lat);
    EXPECT_EQ(b.s.ActiveToAirport.lat, a.s.ActiveToAirport.lat);
    // The FCU.
    EXPECT_EQ(b.c.NdRange, 40);
    EXPECT_EQ(b.c.NdMode, 4);
    EXPECT_EQ(b.c.NavSelector1, (cycle::NavSelectorFlags{false, false, true}));
    EXPECT_EQ(b.c.NavSelector2, (cycle::NavSelectorFlags{true, false, false}));
    EXPECT_EQ(b.c.SpdSelected, a.c.SpdSelected);
    // The window is stored as a 32-bit integer, so the expected value is rounded the same way:
    // half to even, which would turn 250.5 into 250.
    EXPECT_EQ(b.c.FcuSpeedWindow, text::roundHalfEven32(a.c.FcuSpeedWindow));
    EXPECT_EQ(b.c.FcuAltWindow, a.c.FcuAltWindow);
    EXPECT_EQ(b.c.HdgVsMode, a.c.HdgVsMode);
    // Modes, targets, page and phase.
    EXPECT_EQ(b.c.FmaLateralActive, "NAV");
    EXPECT_EQ(b.c.FmaVerticalActive, "CLB");
    EXPECT_EQ(b.c.FmaVerticalArmed, "ALT");
    EXPECT_TRUE(b.c.Ap1Engaged);
    EXPECT_TRUE(b.c.HdgManaged);
    EXPECT_TRUE(b.fmgs.core.AthrArmed);
    EXPECT_EQ(b.c.ManagedSpeed, 250.5L);
    EXPECT_EQ(b.c.AltConstraintTarget, 7000);
    EXPECT_EQ(b.fmgs.core.ApAltitudeTarget, 330);
    EXPECT_EQ(b.fmgs.core.ApSpeedTarget, 280);
    EXPECT_EQ(b.fmgs.core.Throttle1Lever, 12000);
    EXPECT_EQ(b.c.FlightPhase, "CLIMB");
    EXPECT_EQ(b.s.McduPage, fpln::page::Fpln);
    EXPECT_TRUE(b.s.EditingSecondary) << "not stored";
    // The arrival, but its runway.
    EXPECT_EQ(b.s.ActiveArrival.ApprName, "ILS04R");
    EXPECT_EQ(b.s.ActiveArrival.StarName, "NERAS1A");
    EXPECT_TRUE(b.s.ActiveArrival.IlsApproach);
    EXPECT_EQ(b.s.ActiveArrival.Runway, "22L");
    // The plan, its cursor and its hold.
    ASSERT_EQ(b.s.ActiveFpln.size(), a.s.ActiveFpln.size());
    // The index in the trace tells which element differs, since expectSamePoint does not know its
    // position.
    for (std::size_t i = 0; i < a.s.ActiveFpln.size(); ++i) {
        SCOPED_TRACE(i);
        expectSamePoint(a.s.ActiveFpln[i], b.s.ActiveFpln[i]);
    }
    EXPECT_EQ(b.s.ActiveFplnCursor.toIndex, 3);
    EXPECT_EQ(b.s.ActiveFplnCursor.firstLine, 1);
    ASSERT_EQ(b.s.ActiveHolds.size(), 1u);
    EXPECT_EQ(b.s.ActiveHolds[0].FixIdent, "NERAS");
    EXPECT_EQ(b.s.ActiveHolds[0].InboundCourse, 224);
    // The link between plan and hold runs both ways: the hold names element 2, and the elements
    // from there on carry the entry flag, the leg and the exit flag.
    EXPECT_EQ(b.s.ActiveHolds[0].PlanIndex, 2);
    EXPECT_TRUE(b.s.ActiveFpln[2].HoldEntry);
    EXPECT_EQ(b.s.ActiveFpln[3].Ident, "HOLD L");
    EXPECT_TRUE(b.s.ActiveFpln[4].HoldExit);

    // The radios, written in their order in one exchange.
    std::vector<std::uint32_t> radioOffsets;
    for (const RadioWord& r : kRadios)
        radioOffsets.push_back(r.offset);
    std::vector<Call> writes;
    // The load writes other words too, such as the FCU windows, so the log is narrowed to the nine
    // radio offsets before the order is compared.
    for (const Call& call : b.link.calls())
        if (call.kind == Call::Kind::Write && std::ranges::count(radioOffsets, call.offset) > 0)
            writes.push_back(call);
    // Fatal, because the loop below indexes `writes` by the radio list's length.
    ASSERT_EQ(writes.size(), kRadios.size());
    for (std::size_t i = 0; i < kRadios.size(); ++i) {
        EXPECT_EQ(writes[i].offset, kRadios[i].offset) << i;
        EXPECT_EQ(writes[i].data, kRadios[i].bytes) << i;
    }
    // The bytes 10 11 read as one little-endian word.
    EXPECT_EQ(b.link.get<std::uint16_t>(model::Nav1BcdOffset), 0x1110);

    // The guidance flies the loaded hold: its leg is active, the fix ahead.
    b.c.AircraftLat = 44.2L;
    b.c.AircraftLon = 7.0L;
    b.link.clearCalls();
    cycle::flyHold(b.fmgs, b.link);
    bool headingWritten = false;
    // Any write to the heading offset will do: the point is that the loaded hold is flown at all,
    // not which heading results.
    for (const Call& call : b.link.calls())
        headingWritten |= call.kind == Call::Kind::Write && call.offset == model::ApHeadingOffset;
    EXPECT_TRUE(headingWritten);
}

// The main cycle and the panel bridge take the loaded ND switches and FCU
// windows on their next passes instead of the ones the link held before,
// also when the load's write of the window words fails (a held lock).
TEST_F(SituationFiles, ALoadedSituationKeepsItsNdSwitchesAndFcuWindows)
{
    // Both rounds use the same home; the second save replaces the files of the first.
    for (const bool wordsFail : {false, true}) {
        SCOPED_TRACE(wordsFail ? "the load's word write fails" : "link good");
        loadKeepsSwitchesAndWindows(wordsFail);
    }
}

void SituationFiles::loadKeepsSwitchesAndWindows(bool wordsFail)
{
    Core a;
    // Mode 5, range 320, speed 250 and altitude 12000 all differ from what the second core will
    // hold, so each later check can tell loaded values from old ones.
    a.server.fcuPanel().checkNdMode(5);
    a.server.fcuPanel().checkNdRange(320);
    a.c.FcuSpeedWindow = 250;
    a.server.fcuPanel().pullSpeedKnob();
    a.c.FcuAltWindow = 12000;
    a.c.FlightPhase = "CRZ";
    ASSERT_TRUE(core::saveSituation(home, a.fmgs, a.link).ok());

    // NAV, 10 NM, a selected speed of 180 and 5000 ft, as the passes hold them.
    Core b;
    // The link counts modes from 0 and the state from 1: byte 2 becomes mode 3, and the loaded
    // mode 5 is later found on the link as 4.
    b.link.set<std::uint8_t>(model::NdModeOffset, 2);
    // Runs n rounds of 50 ms each: the I/O pass first, so that the main pass works on the words
    // just exchanged.
    const auto passes = [&b](int n) {
        for (int i = 0; i < n; ++i) {
            b.clock.advance(std::chrono::milliseconds(50));
            b.server.ioCycle().pass();
            b.server.mainCycle().pass();
        }
    };
    passes(2); // the start
    b.server.fcuPanel().pullSpeedKnob();
    // The FCU knobs turned to 180 kt and 5,000 ft.
    b.link.set<std::uint16_t>(model::FcuSpeedWordOffset, 180);
    b.link.set<std::uint16_t>(model::FcuAltitudeWordOffset, 5000);
    passes(2);
    // These are preconditions, hence ASSERT: if the core did not hold the other values first, the
    // checks after the load would prove nothing.
    ASSERT_EQ(b.c.NdMode, 3);
    ASSERT_EQ(b.c.NdRange, 10);
    ASSERT_EQ(b.c.FcuSpeedWindow, 180);
    ASSERT_EQ(b.c.FcuAltWindow, 5000);

    // The load must still report success. The loaded windows have to win later even though their
    // words did not reach the link at this point.
    if (wordsFail) b.link.failQueueAt(model::FcuSpeedWordOffset);
    ASSERT_TRUE(b.load(home).ok());
    // Cleared before the next passes so that these can bring the words on the link up to date.
    b.link.clearFailures();
    passes(2);
    EXPECT_EQ(b.c.NdMode, 5);
    EXPECT_EQ(b.c.NdRange, 320);
    EXPECT_EQ(b.c.FcuSpeedWindow, 250);
    // The target follows the window because the speed knob was pulled on both cores, making the
    // speed a selected one.
    EXPECT_EQ(b.c.SpeedTarget, 250);
    EXPECT_EQ(b.c.FcuAltWindow, 12000);
    EXPECT_EQ(b.link.get<std::uint8_t>(model::NdModeOffset), 4);
    EXPECT_EQ(b.link.get<std::uint8_t>(model::NdRangeOffset), 5);
    // True in both rounds, so after a failed write the passes sent the loaded 250 and did not take
    // the old 180 back from the link.
    EXPECT_EQ(b.link.get<std::uint16_t>(model::FcuSpeedWordOffset), 250);
    EXPECT_EQ(b.link.get<std::uint16_t>(model::FcuAltitudeWordOffset), 12000);
}

// Each row saves the standard flight, optionally altered by `before`, lets `files` damage the
// result on disk, loads it into a new core and hands that core and the load's result to `check`.
TEST_F(SituationFiles, EdgeCasesOfTheFiles)
{
    struct Case
    {
        const char* name;
        std::function<void(Core&)> before = [](Core&) {}; // on the saving core
        std::function<void(const fs::path&)> files = [](const fs::path&) {};
        std::function<void(Core&, const core::SituationResult&)> check;
    };
    const auto element = [](const char* ident) { return fpln::newPoint(ident, 44, 7); };
    const std::vector<Case> cases = {
        {"an empty plan gives an empty file and loads empty",
         [](Core& a) { a.s.ActiveFpln.clear(); },
         [](const fs::path& h) { EXPECT_EQ(fs::file_size(h / "FMGSfpln.sav"), 0u); },
         [](Core& b, const core::SituationResult& r) {
             EXPECT_TRUE(r.ok());
             EXPECT_TRUE(b.s.ActiveFpln.empty());
             EXPECT_EQ(b.s.ActiveFplnCursor.toIndex, 0);
             EXPECT_EQ(b.s.ActiveFplnCursor.firstLine, -1);
         }},
        {"a page of the secondary plan comes back, the edited plan stays",
         [](Core& a) { a.s.McduPage = fpln::page::SecFpln; },
         {},
         [](Core& b, const core::SituationResult& r) {
             EXPECT_TRUE(r.ok());
             EXPECT_EQ(b.s.McduPage, fpln::page::SecFpln);
             EXPECT_FALSE(b.s.EditingSecondary);
         }},
        {"a cursor past the plan is brought inside",
         [element](Core& a) {
             a.s.ActiveFpln = {element("A"), element("B")};
             a.s.ActiveFplnCursor = {0, 7, 9};
         },
         {},
         [](Core& b, const core::SituationResult&) {
             // With two elements the last index is 1, so both 7 and 9 are brought down to it.
             EXPECT_EQ(b.s.ActiveFplnCursor.toIndex, 1);
             EXPECT_EQ(b.s.ActiveFplnCursor.firstLine, 1);
         }},
        {"a negative cursor is brought inside",
         [element](Core& a) {
             a.s.ActiveFpln = {element("A"), element("B")};
             a.s.ActiveFplnCursor = {0, -4, -5};
         },
         {},
         [](Core& b, const core::SituationResult&) {
             // The lower limits differ: 0 for the TO element, but -1 for the first line.
             EXPECT_EQ(b.s.ActiveFplnCursor.toIndex, 0);
             EXPECT_EQ(b.s.ActiveFplnCursor.firstLine, -1);
         }},
        {"without the hold file: no holds and no hold flags",
         {},
         [](const fs::path& h) { fs::remove(h / "FMGShold.sav"); },
         [](Core& b, const core::SituationResult& r) {
             // The hold file is optional, unlike the other three. The plan still contains the hold
             // elements, so their flags and indices have to be cleared or they would refer to
             // holds that are not there.
             EXPECT_TRUE(r.ok());
             EXPECT_TRUE(b.s.ActiveHolds.empty());
             for (const plan::TFPLN& e : b.s.ActiveFpln) {
                 EXPECT_FALSE(e.HoldEntry || e.HoldExit) << e.Ident;
                 if (plan::isHoldLeg(e)) {
                     EXPECT_EQ(e.HoldIndex, plan::Unset);
                 }
             }
         }},
        {"a hold index past the loaded list is cleared",
         {},
         [](const fs::path& h) {
             // The hold fix (element 2) names hold 5.
             std::fstream f(h / "FMGSfpln.sav", std::ios::in | std::ios::out | std::ios::binary);
             // Two whole records, then the HoldIndex field at 420 within the third: 2 * 432 + 420
             // = 1284.
             f.seekp(2 * 432 + 420);
             // The integer 5, low byte first. One hold is saved, so 0 is the sole valid index.
             const char five[4] = {5, 0, 0, 0};
             f.write(five, 4);
         },
         [](Core& b, const core::SituationResult& r) {
             EXPECT_TRUE(r.ok());
             // Clearing the fix takes the whole group with it: entry flag, leg index and exit
             // flag, and then the hold itself.
             EXPECT_FALSE(b.s.ActiveFpln[2].HoldEntry);
             EXPECT_EQ(b.s.ActiveFpln[3].HoldIndex, plan::Unset);
             EXPECT_FALSE(b.s.ActiveFpln[4].HoldExit);
             EXPECT_TRUE(b.s.ActiveHolds.empty()) << "no fix takes it any more";
         }},
        {"a plan file cut inside a record restores nothing",
         {},
         [](const fs::path& h) { fs::resize_file(h / "FMGSfpln.sav", 432 * 2 + 100); },
         [](Core& b, const core::SituationResult& r) {
             EXPECT_EQ(r.outcome, core::SituationResult::Outcome::Failed);
             EXPECT_NE(r.message.find("FMGSfpln.sav"), std::string::npos) << r.message;
             // This value comes from FMGS.sav2, which is intact here, so the files have to be
             // checked before anything is put into the state.
             EXPECT_EQ(b.s.ActiveInitA.FromIcao, "");
             EXPECT_EQ(b.c.FlightPhase, "");
         }},
        {"a short FMGS.sav2 restores nothing",
         {},
         [](const fs::path& h) { fs::resize_file(h / "FMGS.sav2", 1000); },
         [](Core& b, const core::SituationResult& r) {
             EXPECT_EQ(r.outcome, core::SituationResult::Outcome::Failed);
             // Stored in the intact FMGS.sav1, and still not restored.
             EXPECT_EQ(b.c.FmaLateralActive, "");
         }},
        {"a missing file shows the message and changes nothing",
         {},
         [](const fs::path& h) { fs::remove(h / "FMGS.sav2"); },
         [](Core& b, const core::SituationResult& r) {
             // An outcome of its own, distinct from Failed, with a fixed text. The lines are
             // parted by \r, and the optional hold file is not listed.
             EXPECT_EQ(r.outcome, core::SituationResult::Outcome::FilesMissing);
             EXPECT_EQ(r.message, "Cannot find save files,check\r-'FMGS.sav1'\r-'FMGS.sav2'\r"
                                  "-'FMGSfpln.sav'\rare in PFD folder");
             EXPECT_EQ(b.c.FlightPhase, "");
             EXPECT_TRUE(b.s.ActiveFpln.empty());
             // The load gives up before it touches the simulator.
             EXPECT_TRUE(b.link.calls().empty());
         }},
        {"radios saved while the link was down are not written",
         [](Core& a) { a.link.setExchangesFail(true); },
         {},
         [](Core& b, const core::SituationResult& r) {
             EXPECT_TRUE(r.ok());
             for (const Call& call : b.link.calls())
                 for (const RadioWord& w : kRadios)
                     EXPECT_FALSE(call.kind == Call::Kind::Write && call.offset == w.offset)
                         << call.offset;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the home, since the fixture does this once per test and not once per row.
        SetUp();
        {
            Core a;
            buildFlight(a);
            putRadios(a.link);
            // Rows that pass {} hold an empty std::function, which would throw if called; the
            // defaults in Case apply just where a row leaves the member out.
            if (c.before) c.before(a);
            ASSERT_TRUE(core::saveSituation(home, a.fmgs, a.link).ok());
        }
        if (c.files) c.files(home);
        Core b;
        // The selectors stay where a fresh panel has them: no selector write.
        b.fmgs.fpln.ActiveFpln.clear();
        b.c.FlightPhase.clear();
        b.link.clearCalls();
        const core::SituationResult r = b.load(home);
        c.check(b, r);
    }
}

// A save replaces its files together or not at all. A directory in the place of one temporary file
// makes the write fail, and the files of the first save must stay as they were.
TEST_F(SituationFiles, AFailedSaveLeavesThePreviousFilesAsTheyWere)
{
    Core a;
    buildFlight(a);
    ASSERT_TRUE(core::saveSituation(home, a.fmgs, a.link).ok());
    const auto before1 = readAll(home / "FMGS.sav1");
    const auto before3 = readAll(home / "FMGSfpln.sav");

    // The phase and the plan now differ from the saved ones, so a file that was replaced after all
    // would show in the byte comparison.
    a.c.FlightPhase = "DES";
    a.s.ActiveFpln.resize(1);
    fs::create_directory(home / "FMGSfpln.sav.tmp"); // where the third file is written first
    const core::SituationResult r = core::saveSituation(home, a.fmgs, a.link);
    EXPECT_EQ(r.outcome, core::SituationResult::Outcome::Failed);
    EXPECT_NE(r.message.find("FMGSfpln.sav.tmp"), std::string::npos) << r.message;
    EXPECT_EQ(readAll(home / "FMGS.sav1"), before1);
    EXPECT_EQ(readAll(home / "FMGSfpln.sav"), before3);
    // The save removes the temporary files it made itself, but not the directory it found.
    EXPECT_FALSE(fs::exists(home / "FMGS.sav1.tmp"));
    EXPECT_FALSE(fs::exists(home / "FMGS.sav2.tmp"));
    EXPECT_TRUE(fs::is_directory(home / "FMGSfpln.sav.tmp")) << "not ours to remove";

    Core b;
    ASSERT_TRUE(b.load(home).ok());
    EXPECT_EQ(b.c.FlightPhase, "CLIMB");
    // The five points of the flight plus the two elements of the hold, not the single element left
    // in memory.
    EXPECT_EQ(b.s.ActiveFpln.size(), 7u);
}

// The link points to a file with known content. The save must fail and leave that content
// unchanged, not write through the link.
TEST_F(SituationFiles, ATemporaryNameThatIsALinkIsNotFollowed)
{
    Core a;
    buildFlight(a);
    const fs::path outside = home / "outside";
    {
        std::ofstream(outside) << "keep";
    }
    fs::create_symlink(outside, home / "FMGS.sav2.tmp");
    EXPECT_FALSE(core::saveSituation(home, a.fmgs, a.link).ok());
    EXPECT_EQ(readAll(outside), (std::vector<char>{'k', 'e', 'e', 'p'}));
    // The obstacle concerns the second file, yet the first is not in place either: no final name
    // is taken until the temporary files have been written.
    EXPECT_FALSE(fs::exists(home / "FMGS.sav1"));
}

} // namespace
