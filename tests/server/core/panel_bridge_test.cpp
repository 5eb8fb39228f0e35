// Outside panel hardware through the user-area bytes: the whole server core
// on an in-memory simulator, one input/output pass at a time, and the bridge
// alone with the key entry points recorded.

#include "platform/scene/objects.h"
#include "platform/simlink/exchange.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/panel_bridge.h"
#include "server/core/server_core.h"
#include "server/cycle/frame_mcdu_records.h"
#include "server/fpln/scratchpad.h"
#include "server/model/fcu_offsets.h"
#include "server/model/flight_control_offsets.h"
#include "server/model/mcdu_page_names.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

using namespace std::chrono_literals;
using Call = simlink::MemoryLink::Call;
using cycle::FcuKey;
using fpln::McduKey;

namespace {

// Runs the whole server core on an in-memory link without starting its timers: the link is opened
// by hand and each test calls the passes itself. A test puts a byte into the link, runs one pass,
// then looks at the state, the byte left behind or the write log. The two counters tell how often
// a key asked for the FCU window or the MCDU to be shown again.
class PanelBridgeTest : public ::testing::Test
{
protected:
    PanelBridgeTest()
    {
        link.open();
        clock.advance(1000s);
        fmgs.core.ThrottleCfgMissing = true;
        // The switch bytes as the FCU window starts: NAV, 10 NM, both
        // selectors OFF; TCAS on, ALL, STBY.
        link.set<std::uint8_t>(model::NdModeOffset, 2);
        link.set<std::uint8_t>(model::EfisFilterOffset, 2);
        server.setFcuKeyShown([this] { ++fcuShown; });
        server.setMcduKeyShown([this] { ++mcduShown; });
    }

    // One input/output pass; the call log holds only its calls.
    void pass()
    {
        // The step equals the input/output cycle's 50 ms period, so time moves between passes as
        // it does when the timer drives them.
        clock.advance(50ms);
        link.clearCalls();
        server.ioCycle().pass();
    }
    void key(std::uint32_t offset, std::uint8_t code)
    {
        link.set<std::uint8_t>(offset, code);
        pass();
    }
    // The values written at `offset` by the last pass, whether or not they
    // went through.
    std::vector<int> writesAt(std::uint32_t offset) const
    {
        // Only writes that start exactly at `offset` count, and only their first byte is kept,
        // which is enough for the one-byte controls asked about here.
        std::vector<int> out;
        for (const Call& c : link.calls())
            if (c.kind == Call::Kind::Write && c.offset == offset) out.push_back(c.data[0]);
        return out;
    }

    timing::ManualClock clock;
    simlink::MemoryLink link;
    // The order of declaration matters: the server is built from the clock and the link above it,
    // and `fmgs` below is bound to the state inside the server.
    core::ServerCore server{A320_FIXTURES, clock, link};
    model::Fmgs& fmgs = server.fmgs();
    int fcuShown = 0;
    int mcduShown = 0;
};

// The panel's edge cases, one after the other on one server.
TEST_F(PanelBridgeTest, TheEdgeCasesOfThePanelBytes)
{
    cycle::State& c = fmgs.cycle;
    struct Case
    {
        const char* what;
        std::function<void()> run;
    };
    // The rows share one server and its state, so their order counts: a row starts from whatever
    // the rows before it left.
    const Case cases[] = {
        {"FCU code 16 twice toggles the captain's baro unit without a click",
         [&] {
             const bool before = fmgs.core.CaptBaroInHg;
             key(model::FcuKeyOffset, 16);
             EXPECT_NE(fmgs.core.CaptBaroInHg, before);
             EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 0);
             // The first clear went through, so the same code in the byte is a new press. Had the
             // clear failed, it would be taken for the key already handled.
             key(model::FcuKeyOffset, 16);
             EXPECT_EQ(fmgs.core.CaptBaroInHg, before);
             EXPECT_EQ(fcuShown, 0) << "no FCU control was pressed";
         }},
        {"EFIS byte 0x23 selects CSTR and turns the terrain on, writing nothing back",
         [&] {
             // 0x23 has bits 5, 1 and 0 set. Bit 5 is the terrain. Of the two filter bits the
             // lowest wins, which gives filter 0.
             key(model::EfisFilterOffset, 0x23);
             EXPECT_EQ(c.EfisFilter, 0);
             EXPECT_TRUE(c.TerrainOnNd);
             EXPECT_EQ(writesAt(model::EfisFilterOffset), std::vector<int>{});
             key(model::EfisFilterOffset, 0x00);
             EXPECT_EQ(c.EfisFilter, 0) << "no filter bit: the filter stays";
             EXPECT_FALSE(c.TerrainOnNd);
             // Bits 3 and 4 are both set, and again the lower one wins, giving filter 3.
             key(model::EfisFilterOffset, 0x18);
             EXPECT_EQ(c.EfisFilter, 3);
         }},
        {"MCDU code 27 types 0, code 37 types nothing but hides the overfly mark",
         [&] {
             fmgs.fpln.Scratchpad.clear();
             key(model::McduKeyOffset, 27);
             EXPECT_EQ(fmgs.fpln.Scratchpad, "0");
             EXPECT_EQ(link.get<std::uint8_t>(model::McduKeyOffset), 0);
             fpln::setOverflyShown(fmgs, true);
             key(model::McduKeyOffset, 37);
             EXPECT_EQ(fmgs.fpln.Scratchpad, "0");
             EXPECT_FALSE(fpln::overflyShown(fmgs));
             // One for each of the two keys, so code 37 redraws the MCDU even though it types
             // nothing. Setting the mark directly does not count.
             EXPECT_EQ(mcduShown, 2);
         }},
        {"ND mode byte 2 while NAV is checked runs no handler; 4 checks PLAN",
         [&] {
             // Byte 2 stands for mode 3, since the byte is one less than the mode. The rest of the
             // row makes sense only from this position.
             ASSERT_EQ(c.NdMode, 3);
             key(model::NdModeOffset, 2);
             EXPECT_EQ(writesAt(model::NdModeOffset), std::vector<int>{});
             key(model::NdModeOffset, 4);
             EXPECT_EQ(c.NdMode, 5);
             // Unlike byte 2 above, a real change runs the mode's handler, which writes the byte
             // for mode 5, that is 4, exactly once.
             EXPECT_EQ(writesAt(model::NdModeOffset), std::vector<int>{4});
             key(model::NdModeOffset, 7);
             EXPECT_EQ(c.NdMode, 5) << "no mode of that number";
             key(model::NdRangeOffset, 5);
             EXPECT_EQ(c.NdRange, 320);
             // The range byte now agrees with the state, so a further pass must not write it
             // again.
             pass();
             EXPECT_EQ(writesAt(model::NdRangeOffset), std::vector<int>{});
         }},
        {"ECAM codes 6, 6, 7, 7 hand the page choice back and forth",
         [&] {
             c.SdPageAuto = true;
             c.SdPage = "DOOR";
             const std::uint8_t codes[] = {6, 6, 7, 7};
             // The first press of a page key shows its page and ends the automatic choice. The
             // same key again keeps the page but turns the automatic choice back on. Key 7 after
             // that is a different page, so it starts over with PRESS chosen by hand.
             const std::pair<std::string, bool> after[] = {
                 {"BLEED", false}, {"BLEED", true}, {"PRESS", false}, {"PRESS", true}};
             for (std::size_t i = 0; i < 4; ++i) {
                 key(model::SdPageOffset, codes[i]);
                 EXPECT_EQ(std::make_pair(c.SdPage, c.SdPageAuto), after[i]) << "key " << i + 1;
                 EXPECT_EQ(link.get<std::uint8_t>(model::SdPageOffset), 0);
             }
         }},
        {"selector bits 01 give OFF like 00",
         [&] {
             using F = cycle::NavSelectorFlags;
             // The flags are in the order ADF, OFF, VOR. Both bit pairs are 11 here, so the last
             // flag is set for each selector.
             key(model::NavSelectorOffset, 0x0F);
             EXPECT_EQ(c.NavSelector1, (F{false, false, true}));
             EXPECT_EQ(c.NavSelector2, (F{false, false, true}));
             // Bits 1-0 are 01, so selector 1 goes to OFF. Bits 3-2 are 10, so selector 2 goes to
             // ADF.
             key(model::NavSelectorOffset, 0x01 | 0x08);
             EXPECT_EQ(c.NavSelector1, (F{false, true, false}));
             EXPECT_EQ(c.NavSelector2, (F{true, false, false}));
             key(model::NavSelectorOffset, 0x00);
             EXPECT_EQ(c.NavSelector1, (F{false, true, false}));
             EXPECT_EQ(c.NavSelector2, (F{false, true, false}));
         }},
        {"TCAS bits 7-6 = 10 leave TA, TA/RA and STBY as they were",
         [&] {
             key(model::NavSelectorOffset, 0xC0 | 0x30); // TA/RA, THREAT
             EXPECT_EQ(c.NdOptionFlags, (std::array<bool, 8>{1, 0, 0, 1, 1, 0, 0, 0}));
             link.set<std::uint8_t>(model::TcasModeOffset, 1);
             // Bits 5-4 still act and move the choice from THREAT to BELOW, while 10 in bits 7-6
             // names no mode. Flag 3 is therefore set both before and after.
             key(model::NavSelectorOffset, 0x80 | 0x10); // bit 7 alone, BELOW
             EXPECT_EQ(c.NdOptionFlags, (std::array<bool, 8>{0, 0, 0, 1, 0, 0, 1, 0}));
         }},
    };
    // One pass on the seeded switch bytes comes first, so that what a row sees change is due to
    // its own keys.
    pass();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A failed ASSERT inside a row returns only from that row's lambda, so the rows after it
        // still run.
        k.run();
    }
}

// What reached the key entry points: an FCU key, an MCDU key or a typed
// virtual-key code.
using Pressed = std::variant<FcuKey, McduKey, std::uint16_t>;

// Tests the step from byte to key without the key handlers: the three entry points only record
// what they are given, so a test can compare the codes with the controls they reach. Baro unit and
// overfly changes do not pass through these entry points and are checked on the state instead.
class BridgeAlone : public ::testing::Test
{
protected:
    BridgeAlone()
    {
        link.open();
        keys.pressFcuKey = [this](FcuKey k) { pressed.emplace_back(k); };
        keys.pressMcduKey = [this](McduKey k) { pressed.emplace_back(k); };
        keys.mcduKeyDown = [this](std::uint16_t k) { pressed.emplace_back(k); };
    }
    // The bridge on these bytes, as after a good panel exchange whose other
    // bytes hold the FCU window's start positions.
    void run(std::uint8_t fcuKey, std::uint8_t mcduKey)
    {
        // The pass data is filled in by hand, and the same bytes are put into the link so that
        // their clearing can be seen there.
        core::IoPass pass(link);
        pass.panel.ndMode = 2;
        pass.panel.efisFilter = 2;
        pass.panel.fcuKey = fcuKey;
        pass.panel.mcduKey = mcduKey;
        link.set<std::uint8_t>(model::FcuKeyOffset, fcuKey);
        link.set<std::uint8_t>(model::McduKeyOffset, mcduKey);
        // Read through the link, as the panel exchange reads them.
        std::uint8_t seen = 0;
        EXPECT_TRUE(simlink::readNow(link, model::FcuKeyOffset, seen) &&
                    simlink::readNow(link, model::McduKeyOffset, seen));
        // Emptied for each run, so the list holds the presses of one call only.
        pressed.clear();
        bridge.run(pass);
        // Both bytes must end at 0 for every code, also for one that reaches no control, such as
        // 255. Otherwise it would stay in the byte.
        EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 0);
        EXPECT_EQ(link.get<std::uint8_t>(model::McduKeyOffset), 0);
    }

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    cycle::FcuPanel panel{fmgs, link, clock};
    core::KeyPresses keys;
    int overflyShown = 0;
    // Built after the members it is given. The constructor body fills in `keys` only later, so the
    // recorders are reached through this same object and not through an earlier copy.
    core::PanelBridge bridge{fmgs, panel, keys, [this] { ++overflyShown; }};
    std::vector<Pressed> pressed;
};

TEST_F(BridgeAlone, EveryFcuCodeReachesItsControl)
{
    // Codes 16 and 18 press no key because they switch the captain's and the first officer's baro
    // unit directly. 20 and 255 lie outside the known codes.
    const std::pair<int, std::vector<Pressed>> cases[] = {
        {1, {FcuKey::SPDSEL}},
        {2, {FcuKey::SPDMANAGED}},
        {3, {FcuKey::HDGSEL}},
        {4, {FcuKey::HDGMANAGED}},
        {5, {FcuKey::ALTSEL}},
        {6, {FcuKey::ALTMANAGED}},
        {7, {FcuKey::VSpull}},
        {8, {FcuKey::VSpush}},
        {9, {FcuKey::AP1}},
        {10, {FcuKey::ATHR}},
        {11, {FcuKey::APPR}},
        {12, {FcuKey::FD}},
        {13, {FcuKey::ILS}},
        {14, {FcuKey::QNHstd}},
        {15, {FcuKey::QNHqnh}},
        {16, {}},
        {17, {FcuKey::HDGTK}},
        {18, {}},
        {19, {FcuKey::SPDMACH}},
        {20, {}},
        {255, {}},
    };
    for (const auto& [code, expected] : cases) {
        // Read anew for each code, because the switch made by code 16 or 18 stays in force for the
        // rows that follow.
        const bool capt = fmgs.core.CaptBaroInHg, fo = fmgs.core.FoBaroInHg;
        run(static_cast<std::uint8_t>(code), 0);
        EXPECT_EQ(pressed, expected) << "code " << code;
        // Comparing with != acts as an exclusive or: for code 16 the expected unit is the opposite
        // of the one before, for any other code it is the same.
        EXPECT_EQ(fmgs.core.CaptBaroInHg, capt != (code == 16)) << "code " << code;
        EXPECT_EQ(fmgs.core.FoBaroInHg, fo != (code == 18)) << "code " << code;
    }
}

TEST_F(BridgeAlone, EveryMcduCodeReachesItsKey)
{
    using K = McduKey;
    // The cast selects the variant's virtual-key alternative, so a typed code cannot be confused
    // with an FCU or MCDU key of the same number.
    const auto typed = [](int vk) { return Pressed(static_cast<std::uint16_t>(vk)); };
    // Runs of codes are checked at both ends: 1 to 26 are the letters, 27 to 36 the digits, 38 to
    // 43 the left line keys and 44 to 49 the right ones. An offset wrong by one would show at
    // either end.
    std::vector<std::pair<int, std::vector<Pressed>>> cases = {
        {1, {typed('A')}},  {26, {typed('Z')}}, {27, {typed('0')}}, {36, {typed('9')}},
        {37, {typed(58)}},  {38, {K::LSK1}},    {43, {K::LSK6}},    {44, {K::RSK1}},
        {49, {K::RSK6}},    {50, {typed(8)}},   {51, {}},           {52, {K::DIRTO}},
        {53, {K::PROG}},    {54, {K::PERF}},    {55, {K::INIT}},    {56, {K::FPLN}},
        {57, {K::RADNAV}},  {58, {K::LEFT}},    {59, {K::RIGHT}},   {60, {K::UP}},
        {61, {K::DOWN}},    {62, {typed(32)}},  {63, {typed(111)}}, {64, {typed(107)}},
        {65, {typed(109)}}, {66, {typed(110)}}, {67, {K::SECFPLN}}, {68, {}},
        {255, {}},
    };
    for (const auto& [code, expected] : cases) {
        run(0, static_cast<std::uint8_t>(code));
        EXPECT_EQ(pressed, expected) << "code " << code;
    }
    // Code 51 toggles the overfly mark and redraws the MCDU.
    const bool shown = fpln::overflyShown(fmgs);
    run(0, 51);
    EXPECT_NE(fpln::overflyShown(fmgs), shown);
    run(0, 51);
    EXPECT_EQ(fpln::overflyShown(fmgs), shown);
    // Counts the redraw callback, not the mark: once for code 51 in the table above and twice
    // here.
    EXPECT_EQ(overflyShown, 3);
}

TEST(FcuLampByte, LightsFollowTheFcuState)
{
    struct Case
    {
        const char* what;
        std::function<void(model::Fmgs&)> set;
        int byte;
    };
    const Case cases[] = {
        {"all off, HDG-V/S", [](model::Fmgs&) {}, 0x00},
        {"TRK-FPA", [](model::Fmgs& f) { f.cycle.HdgVsMode = false; }, 0x08},
        {"AP1, A/THR, APPR",
         [](model::Fmgs& f) {
             f.cycle.Ap1Engaged = true;
             f.core.AthrArmed = true;
             f.cycle.ApprArmed = true;
         },
         0x07},
        {"STD, LS, FD, Mach",
         [](model::Fmgs& f) {
             f.cycle.BaroStd = f.cycle.LsOn = f.cycle.FdOn = f.cycle.MachMode = true;
         },
         0xF0},
    };
    for (const Case& c : cases) {
        model::Fmgs fmgs;
        // Set explicitly because the other mode lights 0x08, which would then appear in every row.
        fmgs.cycle.HdgVsMode = true;
        c.set(fmgs);
        EXPECT_EQ(core::fcuLampByte(fmgs), c.byte) << c.what;
    }
}

TEST_F(PanelBridgeTest, TheLampByteFollowsAnAp1KeyOnTheNextPass)
{
    pass();
    // Read after a pass, so that it holds the lamps as the server wrote them and not the link's
    // initial content.
    const int before = link.get<std::uint8_t>(model::FcuLampsOffset);
    key(model::FcuKeyOffset, 9);
    EXPECT_TRUE(fmgs.cycle.Ap1Engaged);
    EXPECT_EQ(fcuShown, 1) << "the FCU window shows it as after a client key";
    // The key is handled in one pass and its lamp appears in the next. AP1 is bit 0, so no other
    // lamp may change.
    pass();
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuLampsOffset), before | 1);
    key(model::FcuKeyOffset, 9);
    pass();
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuLampsOffset), before);
}

TEST_F(PanelBridgeTest, KeysWaitForAGoodExchangeAndActOnceWhateverTheirClear)
{
    pass();
    // The panel exchange fails: nothing acts, the byte stays.
    link.set<std::uint8_t>(model::FcuKeyOffset, 9);
    // The failure is placed at the ECAM byte, not at the FCU key byte. One failed item spoils the
    // whole panel exchange, so the FCU code must not be used either.
    link.failQueueAt(model::SdPageOffset);
    pass();
    EXPECT_FALSE(fmgs.cycle.Ap1Engaged);
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 9);
    link.clearFailures();
    // The code was left in the byte, so the press is only delayed and acts on the first good
    // exchange.
    pass();
    EXPECT_TRUE(fmgs.cycle.Ap1Engaged);
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 0);

    // The clearing write fails (the exchange after the panel exchange): the
    // code read again is the key already taken, and its clear is written on
    // the next pass.
    int exchanges = 0;
    // Exchange 0 of the pass is the panel exchange, which succeeds and arms the failure of the
    // next one, the one carrying the clear. `exchanges` must be set back to 0 before each reuse,
    // or nothing would fail.
    const auto clearFails = [&](simlink::MemoryLink& l) {
        if (exchanges++ == 0) l.failNextExchanges(1);
    };
    link.setOnExchange(clearFails);
    const bool before = fmgs.core.FoBaroInHg;
    key(model::FcuKeyOffset, 18);
    EXPECT_NE(fmgs.core.FoBaroInHg, before);
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 18);
    link.setOnExchange({});
    pass();
    EXPECT_NE(fmgs.core.FoBaroInHg, before) << "acted once";
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 0);
    // With the byte now at 0, a further pass shows that the remembered code does not act late.
    pass();
    EXPECT_NE(fmgs.core.FoBaroInHg, before);

    // Another code in the byte before the clear went through is a new key.
    exchanges = 0;
    link.setOnExchange(clearFails);
    // The earlier clear went through, so 18 is a new press and puts the unit back to `before`. Its
    // own clear then fails.
    key(model::FcuKeyOffset, 18);
    EXPECT_EQ(fmgs.core.FoBaroInHg, before);
    link.setOnExchange({});
    const bool ap1 = fmgs.cycle.Ap1Engaged;
    // 9 replaces the 18 that was never cleared. It must act at once, without 18 acting a second
    // time, and the byte must still end at 0.
    key(model::FcuKeyOffset, 9);
    EXPECT_NE(fmgs.cycle.Ap1Engaged, ap1);
    EXPECT_EQ(fmgs.core.FoBaroInHg, before);
    EXPECT_EQ(link.get<std::uint8_t>(model::FcuKeyOffset), 0);

    // The same for the ECAM key byte.
    exchanges = 0;
    link.setOnExchange(clearFails);
    key(model::SdPageOffset, 5); // ENGINE
    link.setOnExchange({});
    // Taken after the first press. Handling the code twice would flip this flag, as a second press
    // of a page key does, while the page itself would look right.
    const bool automatic = fmgs.cycle.SdPageAuto;
    pass();
    EXPECT_EQ(fmgs.cycle.SdPage, "ENGINE");
    EXPECT_EQ(fmgs.cycle.SdPageAuto, automatic) << "one press, not two";
    EXPECT_EQ(link.get<std::uint8_t>(model::SdPageOffset), 0);
}

TEST_F(PanelBridgeTest, GroundSpoilersAndTheTakeoffConfigTest)
{
    cycle::State& c = fmgs.cycle;
    link.set<std::uint8_t>(model::NoSmokingSignOffset, 1);
    link.set<std::uint8_t>(model::SeatBeltsSignOffset, 1);
    pass();
    // Gives the takeoff data the flap setting that goes with the present lever position, one less
    // except at 0: FlapConfig 2 gives 1. A mismatch would make the test fail for a reason other
    // than the spoilers.
    fmgs.fpln.ActivePerf.flaps = fmgs.core.FlapConfig == 0 ? 0 : fmgs.core.FlapConfig - 1;

    // On this byte code 3 runs the takeoff configuration test, 1 arms the ground spoilers and 2
    // disarms them.
    key(model::SdPageOffset, 3);
    EXPECT_FALSE(c.ToConfigNormal) << "spoilers not armed";
    key(model::SdPageOffset, 1);
    EXPECT_TRUE(c.GroundSpoilersArmed);
    key(model::SdPageOffset, 3);
    EXPECT_TRUE(c.ToConfigNormal);
    pass();
    EXPECT_TRUE(c.ToConfigNormal) << "kept while every condition holds";

    // Not cleared on a pass whose main exchange failed, even though the
    // spoilers are no longer armed; cleared on the next good one.
    c.GroundSpoilersArmed = false;
    link.failQueueAt(model::FlapControlOffset);
    pass();
    EXPECT_TRUE(c.ToConfigNormal);
    link.clearFailures();
    pass();
    EXPECT_FALSE(c.ToConfigNormal);

    // A sign goes off.
    key(model::SdPageOffset, 1);
    key(model::SdPageOffset, 3);
    ASSERT_TRUE(c.ToConfigNormal);
    link.set<std::uint8_t>(model::SeatBeltsSignOffset, 0);
    pass();
    EXPECT_FALSE(c.ToConfigNormal);

    // Disarming retracts extended spoilers at once.
    c.GroundSpoilersExtended = true;
    // Starts from a deflected value, so that the 0 written by the disarm key can be seen.
    link.set<std::int32_t>(model::SpoilerControlOffset, 16383);
    key(model::SdPageOffset, 2);
    EXPECT_EQ(link.get<std::int32_t>(model::SpoilerControlOffset), 0);
    EXPECT_FALSE(c.GroundSpoilersExtended);
    EXPECT_FALSE(c.GroundSpoilersArmed);
}

TEST_F(PanelBridgeTest, TheTcasPageFollowsItsKeysAfterTheNextPass)
{
    // The main pass hands its frame to this sink, which stays empty until someone installs one.
    // The frame itself does not matter here.
    server.mainCycle().setFrameSink([](std::string_view) {});
    pass();
    fmgs.fpln.McduPage = fpln::page::Tcas;
    // Codes 38 to 43 are LSK1 to LSK6 and 44 to 49 RSK1 to RSK6, so 41 is LSK4 and 45 is RSK2.
    key(model::McduKeyOffset, 41); // LSK4: TA
    key(model::McduKeyOffset, 45); // RSK2: THREAT
    pass();
    // The input/output pass before this takes the selection in, and only the main pass redraws the
    // page, so the colours are read after both.
    server.mainCycle().pass();
    const char* names[] = {"DATA3L", "DATA4L", "DATA5L", "DATA1R", "DATA2R", "DATA3R", "DATA4R"};
    // Turquoise marks the chosen option in each group: DATA4L beside LSK4 and DATA2R beside RSK2.
    // The others must be white, which also shows that the earlier choices were released.
    const char* expected[] = {"white", "turq", "white", "white", "turq", "white", "white"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto* text = fmgs.scene.find<scene::Text>(names[i]);
        ASSERT_NE(text, nullptr) << names[i];
        EXPECT_EQ(std::string(cycle::TextColorName(*text)), expected[i])
            << names[i] << " " << text->text;
    }
}

} // namespace
