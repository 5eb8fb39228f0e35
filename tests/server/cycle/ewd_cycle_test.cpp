// The E/WD blocks of the main cycle: memos, ground spoilers, FCU lamps,
// indications, and the flight-warning phase with its automatic page, run
// through whole passes on the manual clock.

#include "common/ewd/ewd_texts.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/ewd_blocks.h"
#include "server/cycle/ewd_engine_display.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/flight_control_offsets.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs the whole cycle against a simulator in memory. A test sets inputs through s and c, calls
// pass(), and reads the result from the flags, the picture, the panel's lamps or the calls
// recorded by the link. Panel and cycle share one model, link and clock, so what one changes the
// other sees.
class EwdCycle : public ::testing::Test
{
protected:
    EwdCycle()
    {
        link.open();
        // The sample calibration and MCT limit.
        s.CurrentThrottleCalibration = {-16384, -9000, -7000, -4000, 6000, 10000, 14000, 16383};
        s.ThrustLimits[static_cast<std::size_t>(core::ThrustRating::Mct)].N1 = 95;
        // The lamp test depends on this: the cycle gets the panel from outside, and the test reads
        // the lamps back from the same object.
        cycle.setFcuPanel(&panel);
        // Captures the fixture and not the value, so a test can change fctlRunning between passes.
        cycle.setFctlPageRunning([this] { return fctlRunning; });
    }

    // Time moves after the pass, so a timer started in one pass has already run 50 ms at the next,
    // in addition to what the test advances itself.
    void pass()
    {
        cycle.pass();
        clock.advance(50ms);
    }

    // The values written to the spoiler control, in order.
    std::vector<std::int32_t> spoilerWrites() const
    {
        std::vector<std::int32_t> out;
        for (const auto& c : link.calls())
            if (c.kind == simlink::MemoryLink::Call::Kind::Write &&
                c.offset == model::SpoilerControlOffset) {
                std::int32_t v = 0;
                // Puts the value together from its lowest byte up: 16383 is stored as FF 3F 00 00,
                // giving 0xFF + (0x3F << 8). The control is a 32-bit word, so the write must hold
                // four bytes.
                for (std::size_t i = 0; i < 4; ++i)
                    v |= static_cast<std::int32_t>(c.data[i]) << (8 * i);
                out.push_back(v);
            }
        return out;
    }

    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    // Short names for parts of the model above, not copies. Members are initialised in the order
    // of declaration, so the model must stay above its references, and the model, link and clock
    // above the panel and the cycle.
    core::State& s = fmgs.core;
    cycle::State& c = fmgs.cycle;
    cycle::FcuPanel panel{fmgs, link, clock};
    cycle::MainCycle cycle{fmgs, link, clock};
    // Refers into the cycle's own picture, so it has to come after the cycle.
    ewd::EwdPicture& picture = cycle.ewdPicture();
    bool fctlRunning = false;
};

TEST_F(EwdCycle, MemoFlagsFollowTheirInputs)
{
    struct Case
    {
        // The index column names the memo flag to look at. Two memos, 5 and 9, are on in a model
        // with nothing set, since they report something switched off.
        const char* what;
        std::function<void(model::Fmgs&)> set;
        std::size_t index;
        bool expected;
    } cases[] = {
        {"nothing set: spoilers not armed", [](model::Fmgs&) {}, 0, false},
        {"spoilers armed", [](model::Fmgs& f) { f.cycle.GroundSpoilersArmed = true; }, 0, true},
        {"parking brake", [](model::Fmgs& f) { f.core.ParkingBrakeSet = true; }, 1, true},
        {"wing anti-ice", [](model::Fmgs& f) { f.core.WingAntiIce = true; }, 2, true},
        {"engine 2 anti-ice", [](model::Fmgs& f) { f.core.Eng2AntiIce = true; }, 3, true},
        {"landing lights", [](model::Fmgs& f) { f.core.LandingLights = true; }, 4, true},
        {"strobe off", [](model::Fmgs&) {}, 5, true},
        {"strobe on", [](model::Fmgs& f) { f.core.StrobeLights = true; }, 5, false},
        {"seat belts", [](model::Fmgs& f) { f.core.SeatBeltsSign = true; }, 6, true},
        {"no smoking", [](model::Fmgs& f) { f.core.NoSmokingSign = true; }, 7, true},
        {"APU at 95 %", [](model::Fmgs& f) { f.core.ApuAt95 = true; }, 8, true},
        {"transponder not in mode C", [](model::Fmgs&) {}, 9, true},
        {"mode C, TCAS not STBY", [](model::Fmgs& f) { f.cycle.NdOptionFlags[0] = true; }, 9,
         false},
        {"mode C, TCAS STBY",
         [](model::Fmgs& f) {
             // Flag 0 alone clears memo 9; flag 5 on top of it brings the memo back, so the memo
             // needs both inputs to be right before it goes out.
             f.cycle.NdOptionFlags[0] = true;
             f.cycle.NdOptionFlags[5] = true;
         },
         9, true},
    };
    for (const Case& k : cases) {
        // A new model and cycle for each row, so an input set by one row cannot light a memo in
        // the next.
        model::Fmgs f;
        simlink::MemoryLink l;
        timing::ManualClock clk;
        cycle::MainCycle mc(f, l, clk);
        k.set(f);
        mc.pass();
        EXPECT_EQ(f.cycle.EwdMemoFlags[k.index], k.expected) << k.what;
    }
}

// Two separate ways lead to the memo, each with its own height limit, and both need the approach
// phase and more than 80 kt.
TEST_F(EwdCycle, LandingMemoBelow800FtGearUpOrBelow2000FtGearDown)
{
    struct Case
    {
        const char* phase;
        long double ias, altitude;
        // Gear up and gear down are independent inputs, which is why a row can set both and test
        // that one branch holds where the other fails.
        bool gearUp, gearDown, expected;
    } cases[] = {
        {"APPR", 140, 700, true, false, true},
        {"APPR", 140, 900, true, false, false}, // gear up, too high
        {"APPR", 140, 1900, false, true, true}, // the gear-down branch
        {"APPR", 140, 2100, false, true, false},
        {"APPR", 140, 900, true, true, true},  // up fails, down holds
        {"APPR", 80, 700, true, false, false}, // not above 80 kt
        {"TAKEOFF", 140, 700, true, false, false},
        {"PREFLIGHT", 140, 700, false, true, false},
    };
    for (const Case& k : cases) {
        // The rows share the fixture, so all five inputs are written each time and nothing carries
        // over.
        c.FlightPhase = k.phase;
        s.Ias = k.ias;
        s.Altitude = k.altitude;
        s.GearUp = k.gearUp;
        s.GearDown = k.gearDown;
        pass();
        EXPECT_EQ(c.EwdMemoFlags[10], k.expected)
            << k.phase << " " << static_cast<double>(k.altitude) << " up " << k.gearUp;
    }
}

TEST_F(EwdCycle, TakeoffMemo120sAfterBothEnginesRunOnTheGroundNeverInFlight)
{
    s.LocApprArmInhibit = true; // on the ground
    s.Eng1Running = true;
    pass();
    // Far beyond 120 s, to show that the time with one engine does not count.
    clock.advance(200s);
    pass();
    EXPECT_FALSE(c.EwdMemoFlags[11]) << "one engine only";

    s.Eng2Running = true;
    pass(); // the timer starts
    // With the 50 ms of pass() this makes 119.05 s, still short; the next step brings it to 120.1
    // s.
    clock.advance(119s);
    pass();
    EXPECT_FALSE(c.EwdMemoFlags[11]);
    clock.advance(1s);
    pass();
    EXPECT_TRUE(c.EwdMemoFlags[11]);

    // Airborne: cleared on every pass, although the timer goes on.
    s.LocApprArmInhibit = false;
    pass();
    EXPECT_FALSE(c.EwdMemoFlags[11]);
    // A full further period in the air must not bring the memo back. The timer is still enabled at
    // the end, so it is the air condition that holds the flag down.
    clock.advance(120s);
    pass();
    EXPECT_FALSE(c.EwdMemoFlags[11]);
    EXPECT_TRUE(cycle.takeoffMemoTimer().enabled());
}

TEST_F(EwdCycle, GroundSpoilersExtendOnARejectedTakeoffAndRetractWhenDisarmed)
{
    c.FlightPhase = "TAKEOFF";
    s.LocApprArmInhibit = true;
    s.Ias = 100;
    s.ThrottleAxisRaw = 2000; // above idle: nothing
    c.GroundSpoilersArmed = true;
    pass();
    EXPECT_TRUE(spoilerWrites().empty());

    s.ThrottleAxisRaw = -5000; // idle, armed
    // Clearing before the pass limits the check to the writes of that one pass.
    link.clearCalls();
    pass();
    // -5000 lies between the calibration values -7000 and -4000, the idle range.
    EXPECT_EQ(spoilerWrites(), std::vector<std::int32_t>{16383});
    EXPECT_TRUE(c.GroundSpoilersExtended);

    s.ThrottleAxisRaw = -10000; // reverse, armed: both tests write
    link.clearCalls();
    pass();
    // Extension is written again although the spoilers are already out; it does not wait for a
    // change of state.
    EXPECT_EQ(spoilerWrites(), (std::vector<std::int32_t>{16383, 16383}));

    c.GroundSpoilersArmed = false; // reverse unarmed: the second test alone
    link.clearCalls();
    pass();
    EXPECT_EQ(spoilerWrites(), std::vector<std::int32_t>{16383});

    // The limit itself belongs to neither side: at -7000 nothing extends and nothing retracts,
    // while -6999 below is enough to retract.
    s.ThrottleAxisRaw = -7000; // at the reverse idle upper limit: kept
    link.clearCalls();
    pass();
    EXPECT_TRUE(spoilerWrites().empty());

    c.FlightPhase = "CLIMB"; // above it, disarmed, in any phase
    s.ThrottleAxisRaw = -6999;
    link.clearCalls();
    pass();
    EXPECT_EQ(spoilerWrites(), std::vector<std::int32_t>{0});
    EXPECT_FALSE(c.GroundSpoilersExtended);
    // Retraction is written once: the flag is now false, so another pass with the same lever
    // position stays silent.
    link.clearCalls();
    pass();
    EXPECT_TRUE(spoilerWrites().empty());

    // Each write is an exchange of its own.
    c.FlightPhase = "TAKEOFF";
    s.ThrottleAxisRaw = -10000;
    link.clearCalls();
    pass();
    const auto& calls = link.calls();
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == simlink::MemoryLink::Call::Kind::Write &&
            calls[i].offset == model::SpoilerControlOffset) {
            // A write as the last call has no exchange after it, and reading calls[i + 1] would
            // run past the list.
            ASSERT_LT(i + 1, calls.size());
            EXPECT_EQ(calls[i + 1].kind, simlink::MemoryLink::Call::Kind::Process);
        }
}

TEST_F(EwdCycle, SpoilersStayInAboveTaxiSpeedOrInTheAir)
{
    c.FlightPhase = "TAKEOFF";
    // Reverse and armed, so speed and the ground condition are what keep the spoilers in. First
    // the speed is exactly at the limit, then it is high enough but the aircraft is airborne.
    s.ThrottleAxisRaw = -10000;
    c.GroundSpoilersArmed = true;
    s.LocApprArmInhibit = true;
    s.Ias = 72; // not above 72 kt
    pass();
    s.Ias = 100;
    s.LocApprArmInhibit = false;
    pass();
    EXPECT_TRUE(spoilerWrites().empty());
}

TEST_F(EwdCycle, FlapAndSlatLinesByConfiguration)
{
    struct Case
    {
        std::int32_t config;
        std::vector<std::string> shown;
        const char* text;
    } cases[] = {
        {0, {"FLAP0line", "SLAT0line"}, "0"},   {1, {"SLAT1Line"}, "1"},
        {2, {"FLAP1Line", "SLAT1Line"}, "1+F"}, {3, {"FLAP2Line", "SLAT2Line"}, "2"},
        {4, {"FLAP3Line", "SLAT2Line"}, "3"},   {5, {"FLAP4Line", "SLAT3Line"}, "FULL"},
    };
    for (const Case& k : cases) {
        s.FlapConfig = k.config;
        pass();
        std::vector<std::string> shown;
        // Goes through all lines, not just the expected ones, so a line left over from the
        // previous configuration shows up. Flaps are collected before slats, which sets the order
        // of names in the table.
        for (const scene::Lines* l : picture.flapLines)
            if (l->visible) shown.push_back(l->name());
        for (const scene::Lines* l : picture.slatLines)
            if (l->visible) shown.push_back(l->name());
        EXPECT_EQ(shown, k.shown) << k.config;
        EXPECT_EQ(picture.FlapsText->text, k.text);
    }
}

TEST_F(EwdCycle, EngineTextsAndNeedles)
{
    s.N2Left = 85.34L;
    // A double 85.3 widened to long double is not exactly 85.3; the text must still show one clean
    // decimal.
    s.N2Right = static_cast<double>(85.3); // as read from the simulator
    s.FuelFlowLeft = 1200.5L;
    s.FuelFlowRight = 1201.5L;
    s.EgtLeft = 703;
    s.EprLeft = 1.4523L;
    s.EprRight = 1.5L;
    s.FuelOnBoard = 5432.5L;
    pass();
    EXPECT_EQ(picture.n2Values[0]->text, "85.3");
    EXPECT_EQ(picture.n2Values[1]->text, "85.3");
    EXPECT_EQ(picture.ffValues[0]->text, "1200");
    // Halves go to the even number: 1201.5 reads 1202 here, while 1200.5 above reads 1200 and the
    // fuel on board 5432.5 reads 5432.
    EXPECT_EQ(picture.ff2Values[1]->text, "1202");
    EXPECT_EQ(picture.egt[0].value->text, "703");
    // 703 / 7.03 = 100, so the needle stands at 90 - 100 = -10 degrees.
    EXPECT_FLOAT_EQ(picture.egt[0].needle->rollAngle(), 90 - 703 / 7.03f);
    EXPECT_EQ(picture.epr[0].value->text, "1.452");
    EXPECT_EQ(picture.epr[1].value->text, "1.5");
    // From EPR 1, a span of 0.6 turns the needle 180 degrees: 0.5 gives 150, and 120 - 150 = -30.
    EXPECT_FLOAT_EQ(picture.epr[1].needle->rollAngle(), 120 - 0.5f * 180 / 0.6f);
    EXPECT_EQ(picture.FOBtext->text, "5432");

    // A whole EPR keeps its point; a fraction too small for plain decimals
    // reads as zeros, never as digits of an exponent.
    for (auto [epr, text] : {std::pair{1.0L, "1."}, {1.0000035L, "1.000"}})
        EXPECT_EQ(ewd::eprText(epr), text);
}

TEST_F(EwdCycle, FcuLampsFollowTheirFlags)
{
    pass();
    EXPECT_EQ(panel.lamps(), cycle::FcuLamps{});
    c.FdOn = true;
    c.ApprArmed = true;
    s.AthrArmed = true;
    pass();
    EXPECT_EQ(panel.lamps(), (cycle::FcuLamps{true, false, true, false, true, false}));
    // The flags for APPR and A/THR are left from the pass before, so their lamps stay lit. Across
    // the three states each of the six lamps is seen both on and off.
    c.FdOn = false;
    c.LsOn = true;
    c.LocArmed = true;
    c.Ap1Engaged = true;
    pass();
    EXPECT_EQ(panel.lamps(), (cycle::FcuLamps{false, true, true, true, true, true}));
}

// The two displays exclude each other, and at first neither is checked, so the first choice always
// lays out the picture.
TEST(EwdEngineDisplay, ChoosingTheCheckedDisplayAgainChangesNothing)
{
    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    cycle::MainCycle mc(fmgs, link, clock);
    ewd::EwdPicture& p = mc.ewdPicture();
    cycle::EwdEngineDisplay display(p);
    EXPECT_FALSE(display.n1Checked());
    EXPECT_FALSE(display.eprChecked());

    display.chooseEpr();
    EXPECT_TRUE(display.eprChecked());
    EXPECT_FALSE(display.n1Checked());
    EXPECT_TRUE(p.epr[0].disk->visible);
    EXPECT_FLOAT_EQ(p.n1[0].disk->position.y, -0.5f);
    // A second choice does not lay the picture out again: what moved since stays.
    p.n1[0].disk->position.y = 7;
    // The 7 is a value that no layout sets; it survives if the choice returns early.
    display.chooseEpr();
    EXPECT_FLOAT_EQ(p.n1[0].disk->position.y, 7);

    // A real change does lay the picture out, so the 7 is replaced by the N1 position.
    display.chooseN1();
    EXPECT_TRUE(display.n1Checked());
    EXPECT_FALSE(display.eprChecked());
    EXPECT_FLOAT_EQ(p.n1[0].disk->position.y, 4.0f);
    EXPECT_FLOAT_EQ(p.egt[1].disk->position.y, 1.0f);
    EXPECT_FLOAT_EQ(p.N2Line->position.y, -0.8f);
    EXPECT_FALSE(p.epr[1].disk->visible);
    EXPECT_TRUE(p.FFline->visible);
    EXPECT_FALSE(p.FF2->visible);
    // The rating at scene z -1.5, y 2.7.
    const scene::Vec3d rating = p.ThrustRatingText->absolutePosition();
    EXPECT_NEAR(rating.z, -1.5, 1e-6);
    EXPECT_NEAR(rating.y, 2.7, 1e-6);
}

} // namespace
