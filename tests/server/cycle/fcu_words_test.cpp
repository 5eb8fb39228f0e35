// The FCU block of the main cycle: window words from outside hardware in,
// window texts and managed dots redrawn, the shown values written back.

#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/fcu_panel.h"
#include "server/cycle/main_cycle.h"
#include "server/model/fcu_offsets.h"
#include "server/model/fmgs.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace {

// Tests of the FCU panel pass over an in-memory link. Each test sets hardware words or cycle
// state, runs UpdateFcuPanel once or more, then checks the window values, the texts, the managed
// dots and the words written back. A word carries both directions: hardware puts a value or a step
// code in it, and the same pass replaces it with what the window shows. The later tests make
// exchanges fail, to show that neither a failed read nor a stale word undoes a window value, and
// run the block from the main cycle.
constexpr std::uint32_t SpeedWord = model::FcuSpeedWordOffset;
constexpr std::uint32_t HeadingWord = model::FcuHeadingWordOffset;
constexpr std::uint32_t AltitudeWord = model::FcuAltitudeWordOffset;
constexpr std::uint32_t VsWord = model::FcuVsWordOffset;

// A fresh panel with its own model, link and clock, so nothing carries over from one case to the
// next.
struct Panel
{
    Panel()
    {
        link.open();
        // What the words hold between passes: nothing to take.
        link.set<std::uint16_t>(SpeedWord, 999);
        link.set<std::int16_t>(HeadingWord, 999);
        link.set<std::uint16_t>(AltitudeWord, 5000);
        link.set<std::int16_t>(VsWord, 9999);
        // These limits bound what a speed step can reach. The SPD+ run further down climbs from
        // 250 to 280 and so stays inside them.
        fmgs.cycle.SpeedLowerLimit = 100;
        fmgs.cycle.SpeedUpperLimit = 400;
    }
    // Heading and V/S words are read signed, so a V/S of -100 comes back as -100 and not as 65436.
    // Speed and altitude are read unsigned, because an altitude such as 50000 does not fit in 16
    // signed bits.
    std::int32_t word(std::uint32_t offset) const
    {
        return offset == HeadingWord || offset == VsWord ? link.get<std::int16_t>(offset)
                                                         : link.get<std::uint16_t>(offset);
    }

    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    // Declared last because members are built in order: the model, link and clock must exist
    // before the panel is given them.
    cycle::FcuPanel panel{fmgs, link, clock};
};

using Text = std::string cycle::State::*;

// One row is one pass: setup changes the neutral start state, then the text and the word are
// compared with what is expected.
struct Case
{
    const char* name;
    std::function<void(cycle::State&, core::State&, simlink::MemoryLink&)> setup;
    Text text;
    std::string shown;
    std::uint32_t offset; // the word written back, 0 for none
    std::int32_t word;
};

} // namespace

TEST(FcuWords, TakenWordsShownTextsAndWordsWrittenBack)
{
    using C = cycle::State;
    using S = core::State;
    using L = simlink::MemoryLink;
    // Heading values wrap into 0 to 359 by whole turns: 380 - 360 = 20, -20 + 360 = 340, and -380
    // needs two turns, -380 + 720 = 340. Speed, altitude and V/S values out of range are held at
    // the nearest limit instead.
    const Case cases[] = {
        {"heading word above 359 wraps",
         [](C&, S&, L& l) { l.set<std::int16_t>(HeadingWord, 380); }, &C::FcuHeadingText, "020",
         HeadingWord, 20},
        {"negative heading word wraps", [](C&, S&, L& l) { l.set<std::int16_t>(HeadingWord, -20); },
         &C::FcuHeadingText, "340", HeadingWord, 340},
        {"heading word below -360 wraps too",
         [](C&, S&, L& l) { l.set<std::int16_t>(HeadingWord, -380); }, &C::FcuHeadingText, "340",
         HeadingWord, 340},
        {"track window in TRK-FPA",
         [](C& c, S&, L& l) {
             c.HdgVsMode = false;
             l.set<std::int16_t>(HeadingWord, 5);
         },
         &C::FcuHeadingText, "005", HeadingWord, 5},
        {"managed heading shows dashes",
         [](C& c, S&, L&) {
             c.HdgSelected = false;
             // A leftover window value must not show while heading is managed; the word goes back
             // to 999, not to 123.
             c.FcuHdgWindow = 123;
         },
         &C::FcuHeadingText, "---", HeadingWord, 999},
        {"managed speed, no step: dashes", [](C& c, S&, L&) { c.FcuSpeedWindow = 123; },
         &C::FcuSpeedText, "---", SpeedWord, 999},
        {"speed step code presses the knob once",
         [](C&, S& s, L& l) {
             // The first step code in managed speed only selects the present airspeed. The result
             // is 231, not 232, so the step itself is not added.
             s.Ias = 231;
             l.set<std::uint16_t>(SpeedWord, 1000);
         },
         &C::FcuSpeedText, "231", SpeedWord, 231},
        {"speed down code",
         [](C& c, S&, L& l) {
             c.SpdSelected = true;
             l.set<std::uint16_t>(SpeedWord, 600);
         },
         &C::FcuSpeedText, "100", SpeedWord, 100}, // 0 - 1, held at the lower limit
        {"selected speed below 100 is padded",
         [](C& c, S&, L& l) {
             c.SpdSelected = true;
             // A plain value is taken as it is, even under the lower limit of 100; in the case
             // above, the limit holds a step result.
             l.set<std::uint16_t>(SpeedWord, 80);
         },
         &C::FcuSpeedText, "080", SpeedWord, 80},
        {"Mach word below 5",
         [](C& c, S&, L& l) {
             c.MachMode = true;
             c.SpdSelected = true;
             // In Mach mode the word counts hundredths, held between 5 and 99, so 3 becomes 5 and
             // shows as 0.05.
             l.set<std::uint16_t>(SpeedWord, 3);
         },
         &C::FcuSpeedText, "0.05", SpeedWord, 5},
        {"Mach word above 99",
         [](C& c, S&, L& l) {
             c.MachMode = true;
             c.SpdSelected = true;
             l.set<std::uint16_t>(SpeedWord, 120);
         },
         &C::FcuSpeedText, "0.99", SpeedWord, 99},
        {"altitude word above 50000",
         [](C&, S&, L& l) { l.set<std::uint16_t>(AltitudeWord, 60000); }, &C::FcuAltitudeText,
         "50000", AltitudeWord, 50000},
        {"altitude 0", [](C&, S&, L& l) { l.set<std::uint16_t>(AltitudeWord, 0); },
         &C::FcuAltitudeText, "00000", AltitudeWord, 0},
        // One digit shows as "00000": the word gives back what is shown.
        {"altitude 5", [](C&, S&, L& l) { l.set<std::uint16_t>(AltitudeWord, 5); },
         &C::FcuAltitudeText, "00000", AltitudeWord, 0},
        {"altitude 500", [](C&, S&, L& l) { l.set<std::uint16_t>(AltitudeWord, 500); },
         &C::FcuAltitudeText, "00500", AltitudeWord, 500},
        {"altitude 5000", [](C&, S&, L&) {}, &C::FcuAltitudeText, "05000", AltitudeWord, 5000},
        {"V/S word below -8000",
         [](C& c, S&, L& l) {
             // Without an active V/S mode the window would show dashes. The step code in the next
             // case needs no such setup, since it engages the mode itself.
             c.FmaVerticalActive = "V/S";
             l.set<std::int16_t>(VsWord, -9000);
         },
         &C::FcuVsText, "-8000", VsWord, -8000},
        {"V/S down code engages V/S", [](C&, S&, L& l) { l.set<std::int16_t>(VsWord, 9500); },
         &C::FcuVsText, "-100", VsWord, -100},
        {"V/S dashes outside V/S", [](C& c, S&, L&) { c.FcuVsWindow = 700; }, &C::FcuVsText,
         "-----", VsWord, 9999},
        {"baro hPa", [](C&, S& s, L&) { s.AltimeterSetting = 1013.4L; }, &C::FcuBaroText, "1013", 0,
         0},
        {"baro hPa below 1000", [](C&, S& s, L&) { s.AltimeterSetting = 998; }, &C::FcuBaroText,
         "0998", 0, 0},
        {"baro inHg",
         [](C&, S& s, L&) {
             s.AltimeterSetting = 1013.25L;
             s.CaptBaroInHg = true;
         },
         &C::FcuBaroText, "29.92", 0, 0},
        {"baro STD",
         [](C& c, S& s, L&) {
             s.AltimeterSetting = 1013.25L;
             c.BaroStd = true;
         },
         &C::FcuBaroText, "STd ", 0, 0},
    };
    for (const Case& k : cases) {
        Panel p;
        k.setup(p.fmgs.cycle, p.fmgs.core, p.link);
        p.panel.UpdateFcuPanel();
        EXPECT_EQ(p.fmgs.cycle.*k.text, k.shown) << k.name;
        // The baro cases have offset 0 and no word to compare.
        if (k.offset != 0) {
            EXPECT_EQ(p.word(k.offset), k.word) << k.name;
        }
    }
}

// An altitude the hardware sets is the target flown, as after an altitude
// key: at once outside cruise, in cruise only with a knob push or pull.
TEST(FcuWords, AnAltitudeWordTakenIsTheTargetFlown)
{
    for (const char* flightPhase : {"CLIMB", "TOYMODE", "CRZ"}) {
        SCOPED_TRACE(flightPhase);
        Panel p;
        cycle::State& c = p.fmgs.cycle;
        c.FlightPhase = flightPhase;
        // Window and target start equal, so a difference after the pass can only come from the
        // word taken.
        c.FcuAltWindow = 5000;
        c.FcuAltTarget = 5000;
        p.link.set<std::uint16_t>(AltitudeWord, 7300);
        p.panel.UpdateFcuPanel();
        EXPECT_EQ(c.FcuAltWindow, 7300);
        EXPECT_EQ(c.FcuAltTarget, std::string(flightPhase) == "CRZ" ? 5000 : 7300);
    }
}

TEST(FcuWords, DotsShowWhatIsManaged)
{
    Panel p;
    cycle::State& c = p.fmgs.cycle;
    c.SpdSelected = false;
    c.HdgSelected = true;
    c.AltSelected = true;
    // Each dot starts opposite to what its selected flag calls for, so a pass that left a dot
    // untouched would fail.
    c.SpdManagedDot = false;
    c.HdgManagedDot = true;
    c.AltManagedDot = true;
    p.panel.UpdateFcuPanel();
    EXPECT_TRUE(c.SpdManagedDot);
    EXPECT_FALSE(c.HdgManagedDot);
    EXPECT_FALSE(c.AltManagedDot);
}

TEST(FcuWords, AStepCodeActsOnceAndAFailedReadTakesNothing)
{
    Panel p;
    cycle::State& c = p.fmgs.cycle;
    c.FcuHdgWindow = 10;
    c.HeadingTarget = 10;
    // 1000 is the step-up code here. The first pass turns 10 into 11 and writes 11 over the code,
    // so the second pass reads a plain 11 and does not step again.
    p.link.set<std::int16_t>(HeadingWord, 1000);
    p.panel.UpdateFcuPanel();
    p.panel.UpdateFcuPanel();
    EXPECT_EQ(c.FcuHdgWindow, 11);
    EXPECT_EQ(p.word(HeadingWord), 11);

    p.link.set<std::int16_t>(HeadingWord, 200);
    // The one failure hits the pass's read of the words, so 200 is not taken and the window keeps
    // 11.
    p.link.failNextExchanges(1);
    p.panel.UpdateFcuPanel();
    EXPECT_EQ(c.FcuHdgWindow, 11);
    EXPECT_EQ(c.FcuHeadingText, "011");
    // The word written back goes over the 11 read last: the newer word stands.
    EXPECT_EQ(p.word(HeadingWord), 200);
}

// A lock holder makes most exchanges fail, reads and writes alike: every
// key's step shows and stays, and no older word read back takes it away.
TEST(FcuWords, KeysUnderALockHolderAreKept)
{
    using K = cycle::FcuKey;
    const struct
    {
        const char* name;
        K key;
        std::uint32_t offset;
        // The windows have different number types; long double lets one comparison serve them all.
        std::function<long double(const cycle::State&)> window;
        std::int32_t start, step;
    } cases[] = {
        {"HDG+", K::HDGplus, HeadingWord, [](const cycle::State& c) { return c.FcuHdgWindow; }, 160,
         1},
        {"SPD+", K::IASplus, SpeedWord, [](const cycle::State& c) { return c.FcuSpeedWindow; }, 250,
         1},
        {"ALT+", K::ALTplus, AltitudeWord,
         [](const cycle::State& c) { return static_cast<long double>(c.FcuAltWindow); }, 5000,
         1000},
        {"V/S+", K::VSplus, VsWord,
         [](const cycle::State& c) { return static_cast<long double>(c.FcuVsWindow); }, 0, 100},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Panel p;
        cycle::State& c = p.fmgs.cycle;
        c.SpdSelected = true;
        p.fmgs.core.ApSpeedTarget = 250; // the selected speed a first step starts from
        // The start values, at most 5000, fit in a signed word, so this cast stores the same bits
        // for the unsigned words too.
        p.link.set<std::int16_t>(k.offset, static_cast<std::int16_t>(k.start));
        p.panel.UpdateFcuPanel();
        ASSERT_EQ(k.window(c), k.start);

        // After each exchange that goes ahead, the next 0 to 7 fail.
        std::mt19937 holder(116);
        p.link.setOnExchange(
            [&](simlink::MemoryLink& l) { l.failNextExchanges(static_cast<int>(holder() % 8)); });
        std::int32_t expected = k.start;
        int fellBack = 0;
        // Thirty presses stay clear of wrap and limits: heading ends at 190, speed at 280,
        // altitude at 35000 and V/S at 3000. Any mismatch is therefore a lost or repeated step.
        for (int press = 0; press < 30; ++press) {
            p.panel.pressFcuKey(k.key);
            expected += k.step;
            for (int pass = 0; pass < 6; ++pass) {
                p.clock.advance(std::chrono::milliseconds(50));
                p.panel.UpdateFcuPanel();
                // Counted over 30 presses of 6 passes, so a bad run gives one total rather than up
                // to 180 messages.
                if (k.window(c) != expected) ++fellBack;
            }
        }
        EXPECT_EQ(fellBack, 0) << "passes of 180 not showing the last key";

        // Removing the callback stops new failures and clearFailures drops those still pending.
        // The callback also refers to holder, which is destroyed before the link.
        p.link.setOnExchange({});
        p.link.clearFailures();
        // With exchanges working again, the last value must reach the word, and reading the word
        // back must not change the window.
        p.panel.UpdateFcuPanel();
        p.panel.UpdateFcuPanel();
        EXPECT_EQ(k.window(c), expected);
        EXPECT_EQ(p.word(k.offset), expected);
    }
}

TEST(FcuWords, TheMainCycleRunsThemEveryPass)
{
    Panel p;
    // The cycle and the panel work on the same model, link and clock, so the word set below
    // reaches the window through a cycle pass.
    cycle::MainCycle cycle(p.fmgs, p.link, p.clock);
    cycle.pass(); // no panel: the block does nothing
    EXPECT_EQ(p.fmgs.cycle.FcuAltitudeText, "");
    cycle.setFcuPanel(&p.panel);
    p.link.set<std::uint16_t>(AltitudeWord, 12000);
    cycle.pass();
    EXPECT_EQ(p.fmgs.cycle.FcuAltitudeText, "12000");
    EXPECT_EQ(p.fmgs.cycle.FcuAltWindow, 12000);
}
