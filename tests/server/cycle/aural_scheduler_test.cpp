// The aural scheduler on the manual clock, with samples of known lengths:
// what is played, in which order and when.

#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/aural_scheduler.h"
#include "server/cycle/gpws.h"
#include "server/cycle/main_cycle.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Played = audio::RecordingSampleLibrary::Played;
namespace aural = cycle::aural;

// Every sample a length of its own: L(i) = 400 + 10 i ms.
constexpr int L(int sample)
{
    // Lengths differ by sample, so an expected tick also shows which sample's length was used.
    // L(19), the "20" call-out, is 590 ms.
    return 400 + 10 * sample;
}

void addSamples(audio::RecordingSampleLibrary& samples)
{
    // Indexes 0 to 28, lasting 400 to 680 ms. addSample takes seconds, and the division must be
    // floating point or each length would truncate to 0.
    for (int i = 0; i < 29; ++i)
        samples.addSample("sample " + std::to_string(i), L(i) / 1000.0);
}

std::vector<int> indexes(const std::vector<Played>& played)
{
    // Drops the ticks, for tests that check only what was played and in which order.
    std::vector<int> out;
    for (const Played& p : played)
        out.push_back(p.index);
    return out;
}

class Voice : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the scheduler is constructed over an empty
    // library and has to see samples that are added later.
    Voice()
    {
        addSamples(samples);
        fmgs.cycle.FlightPhase = "APPR";
    }

    // Main-cycle passes every 50 ms for `ms`: blocks 1 to 4, or block 4 alone
    // for values a test sets itself. `before` runs ahead of each pass.
    void passes(int ms, bool gpwsBlocks, const std::function<void()>& before = {})
    {
        // passes(1150) makes 23 passes, at 0 to 1100 ms, and leaves the clock at 1150. A time that
        // is not a multiple of 50 rounds up to one more pass.
        for (int t = 0; t < ms; t += 50) {
            if (before) before();
            if (gpwsBlocks) {
                // The blocks are called here without MainCycle, so the helper has to stamp the
                // pass tick itself before they run.
                fmgs.core.PassTick = clock.tickCount();
                cycle::selectCallout(fmgs);
                cycle::keepHighestRadioAltitude(fmgs);
                cycle::evaluateGpwsModes(fmgs);
            }
            // Comes after the blocks, so the scheduler acts on this pass's call-out and alert. The
            // timers then run inside the advance below: a cycle opened at 0 first sounds at 40 ms.
            aural.startOrStop();
            clock.advance(50ms);
        }
    }
    bool cycleRuns() const { return fmgs.cycle.AlertCycleActive || fmgs.cycle.CalloutCycleActive; }
    const std::vector<Played>& played() const { return samples.played(); }

    // Declaration order matters: the library refers to the clock, and the scheduler to all three
    // members above it, so it is built last and destroyed first.
    timing::ManualClock clock;
    model::Fmgs fmgs;
    audio::RecordingSampleLibrary samples{clock};
    cycle::AuralScheduler aural{fmgs, samples, clock};
};

TEST_F(Voice, SampleLengthsAndCalloutSamples)
{
    EXPECT_EQ(aural.lengthMs(aural::TerrainAhead), L(aural::TerrainAhead));
    // An index outside the library gives length 0 instead of failing.
    EXPECT_EQ(aural.lengthMs(99), 0);
    // 0 and 15 have no call-out of their own and give -1, which means no sample.
    const std::vector<std::pair<std::int32_t, int>> table{
        {2500, 8}, {2000, 9},  {1000, 10}, {500, 11}, {400, 12}, {300, 13},
        {200, 14}, {100, 15},  {50, 16},   {40, 17},  {30, 18},  {20, 19},
        {10, 20},  {-100, 21}, {-200, 22}, {0, -1},   {15, -1}};
    for (const auto& [value, sample] : table)
        EXPECT_EQ(cycle::calloutSample(value), sample) << value;
}

TEST_F(Voice, UnchangedCalloutIsRepeatedOnlyOnceRepeatsAreEnabledThenLPlus4000Apart)
{
    fmgs.core.RadioAltitude = 1010; // holding level
    passes(30000, true);
    const int sample = cycle::calloutSample(1000);
    // Makes the indexing below valid and leaves at least two gaps for the loop to compare.
    ASSERT_GE(played().size(), 4u);
    for (const Played& p : played())
        EXPECT_EQ(p.index, sample);
    EXPECT_EQ(played()[0].tickMs, 40u);
    EXPECT_GE(played()[1].tickMs, 40u + cycle::AuralScheduler::CalloutRepeatDelayMs);
    // The 100 ms margin leaves room for waiting up to 50 ms for the next pass plus 40 ms for the
    // tick that plays the sample.
    EXPECT_LT(played()[1].tickMs, 40u + cycle::AuralScheduler::CalloutRepeatDelayMs + 100);
    EXPECT_TRUE(fmgs.cycle.CalloutRepeatEnabled);
    // Starts at 2 because the first gap is set by the repeat delay. The later ones are 500 + 4000
    // = 4500 ms for sample 10.
    for (std::size_t i = 2; i < played().size(); ++i)
        EXPECT_EQ(played()[i].tickMs - played()[i - 1].tickMs,
                  static_cast<std::uint32_t>(L(sample) + 4000));
    // The delay was armed once, by the first call-out.
    EXPECT_FALSE(aural.calloutRepeatDelayTimer().enabled());
}

TEST_F(Voice, DescentFromSixtyFeetCallsEveryBandAndRetardFourTimes)
{
    fmgs.cycle.GpwsMaxRadioAltitude = 3000; // after the flight, mode 3 is done
    // With this gear, flap setting and sink rate no GPWS alert sounds, so the list checked below
    // holds call-outs and retards alone.
    fmgs.core.GearDown = true;
    fmgs.core.FlapConfig = 5;
    fmgs.core.VerticalSpeed = -700;
    passes(8000, true, [&] {
        // Feet per minute over elapsed milliseconds: 20 ft is reached after about 3429 ms and 0
        // after about 5143 ms. The clamp below then holds 0 for the rest of the 8 seconds, which
        // gives the remaining retards time to play.
        const long double ft = 60 - 700.0L * clock.nowMs() / 60000;
        fmgs.core.RadioAltitude = std::max<long double>(ft, 0);
    });
    // The "10" call-out (sample 20) falls between the first and second retard, yet the gap checks
    // below show that it does not delay the second one.
    EXPECT_EQ(indexes(played()), (std::vector<int>{16, 17, 18, 19, aural::Retard, 20, aural::Retard,
                                                   aural::Retard, aural::Retard}));
    // Retard right after "20", then every L(retard) + 10 ms.
    std::vector<std::uint32_t> retards;
    std::uint32_t twenty = 0;
    for (const Played& p : played()) {
        if (p.index == aural::Retard) retards.push_back(p.tickMs);
        if (p.index == 19) twenty = p.tickMs;
    }
    ASSERT_EQ(retards.size(), 4u);
    // 590 + 10 = 600 ms after the start of "20".
    EXPECT_EQ(retards[0], twenty + L(19) + 10);
    for (std::size_t i = 1; i < retards.size(); ++i)
        EXPECT_EQ(retards[i] - retards[i - 1], static_cast<std::uint32_t>(L(aural::Retard) + 10));
    // The altitude is still 0 here, so it is the count of four that ends the retards, not a change
    // of height.
    EXPECT_FALSE(aural.retardTimer().enabled());
    EXPECT_FALSE(cycleRuns());
}

TEST_F(Voice, TerrainAheadWarningThenPullUpAndNoTraffic)
{
    fmgs.core.RadioAltitude = 100;
    fmgs.core.TerrainWarning = true;
    fmgs.ndmap.TaActive = true;
    // Long enough for both samples to start, but short of the end of "pull up", so the cycle must
    // still be open.
    passes(1150, true);
    // The second sample starts one 40 ms tick after the first has ended. Neither a call-out nor
    // the active traffic advisory gets in between.
    EXPECT_EQ(played(), (std::vector<Played>{{40, aural::TerrainAhead},
                                             {40 + L(aural::TerrainAhead) + 40, aural::PullUp}}));
    EXPECT_TRUE(fmgs.cycle.AlertCycleActive);
    // The end timer closes the cycle L(pull up) after it; the warning, still
    // there, is announced again.
    passes(300, true);
    EXPECT_EQ(played().back().index, aural::TerrainAhead);
    EXPECT_FALSE(fmgs.cycle.TcasAuralLatch);
}

TEST_F(Voice, GpwsAlertsAndTrafficAdvisoriesTakeTheirSamples)
{
    struct Case
    {
        const char* what;
        std::int32_t state;
        // Chooses the sample within one state: state 1 gives "sink rate" for variant 0 and "pull
        // up" for variant 1.
        std::int32_t variant;
        bool ta;
        bool ra;
        // The sign selects the sample: negative descends, while zero and above climbs.
        long double raTargetFpm;
        std::vector<int> played; // in the first 100 ms
    };
    // The combined cases fix the ranking: terrain ahead beats a traffic advisory, which beats
    // modes 1, 3 and 5. A resolution beats both mode 2 and a simultaneous traffic advisory.
    const std::vector<Case> cases{
        {"sink rate", 1, 0, false, false, 0, {aural::SinkRate}},
        {"pull up", 1, 1, false, false, 0, {aural::PullUp}},
        {"terrain, terrain", 2, 0, false, false, 0, {aural::Terrain}},
        {"dont sink", 3, 0, false, false, 0, {aural::DontSink}},
        {"too low terrain", 4, 2, false, false, 0, {aural::TooLowTerrain}},
        {"glideslope", 5, 0, false, false, 0, {aural::Glideslope}},
        {"terrain ahead", 6, 0, false, false, 0, {aural::TerrainAhead}},
        {"too low terrain ahead", 7, 0, false, false, 0, {aural::TooLowTerrain}},
        {"traffic over mode 1", 1, 0, true, false, 0, {aural::TrafficTraffic}},
        {"traffic over mode 3", 3, 0, true, false, 0, {aural::TrafficTraffic}},
        {"traffic over mode 5", 5, 0, true, false, 0, {aural::TrafficTraffic}},
        {"traffic under terrain ahead", 6, 0, true, false, 0, {aural::TerrainAhead}},
        {"climb", 0, 0, true, true, 1500, {aural::ClimbClimb}},
        {"level off counts as climb", 0, 0, false, true, 0, {aural::ClimbClimb}},
        {"resolution alone", 0, 0, false, true, -1500, {aural::DescendDescend}},
        {"resolution over mode 2", 2, 0, false, true, -1500, {aural::DescendDescend}},
    };
    for (const Case& c : cases) {
        // A fresh clock, model and scheduler for each case, so no latch, open cycle or running
        // timer carries over from the one before.
        timing::ManualClock clk;
        model::Fmgs f;
        audio::RecordingSampleLibrary lib{clk};
        addSamples(lib);
        cycle::AuralScheduler s{f, lib, clk};
        f.cycle.GpwsAlertState = c.state;
        f.cycle.GpwsAlertVariant = c.variant;
        f.ndmap.TaActive = c.ta;
        f.ndmap.RaActive = c.ra;
        f.ndmap.RaTarget = c.raTargetFpm;
        s.startOrStop();
        // Past the 40 ms tick but well short of the shortest sample, 400 ms, so exactly one sample
        // can have started and its cycle is still open.
        clk.advance(100ms);
        EXPECT_EQ(indexes(lib.played()), c.played) << c.what;
        EXPECT_TRUE(f.cycle.AlertCycleActive) << c.what;
        // Terrain ahead leaves the advisory unannounced.
        EXPECT_EQ(f.cycle.TcasAuralLatch, (c.ta || c.ra) && c.state < 6) << c.what;
    }
}

TEST_F(Voice, TooLowFlapsAndGearByIasAndGear)
{
    struct Case
    {
        std::int32_t variant;
        long double iasKt;
        bool gearDown;
        int sample;
    };
    // Gear up at 150 kt gives "gear" in both variants, and "flaps" needs variant 1 with the gear
    // down. At the higher speeds both variants fall back to "terrain". The cases only bracket the
    // speed limits and do not fix their exact values.
    const std::vector<Case> cases{
        {0, 150, false, aural::TooLowGear},   {0, 191, false, aural::TooLowTerrain},
        {1, 150, false, aural::TooLowGear},   {1, 150, true, aural::TooLowFlaps},
        {1, 160, true, aural::TooLowTerrain},
    };
    for (const Case& c : cases) {
        timing::ManualClock clk;
        model::Fmgs f;
        audio::RecordingSampleLibrary lib{clk};
        addSamples(lib);
        cycle::AuralScheduler s{f, lib, clk};
        f.cycle.GpwsAlertState = 4;
        f.cycle.GpwsAlertVariant = c.variant;
        f.core.Ias = c.iasKt;
        f.core.GearDown = c.gearDown;
        s.startOrStop();
        clk.advance(100ms);
        EXPECT_EQ(indexes(lib.played()), std::vector<int>{c.sample})
            << "variant " << c.variant << " at " << static_cast<double>(c.iasKt) << " kt";
    }
}

TEST_F(Voice, FlapModeOffSilencesTooLowFlapsButItsCycleLastsLOfIt)
{
    fmgs.cycle.GpwsAlertState = 4;
    fmgs.cycle.GpwsAlertVariant = 1;
    fmgs.core.Ias = 150;
    fmgs.core.GearDown = true;
    fmgs.core.GpwsFlapModeOff = true;
    aural.startOrStop();
    clock.advance(40ms);
    EXPECT_TRUE(played().empty());
    // Stopping 1 ms short and then stepping 1 ms fixes the end of the cycle at exactly 40 +
    // L(TooLowFlaps), although nothing was played.
    clock.advance(std::chrono::milliseconds(L(aural::TooLowFlaps) - 1));
    EXPECT_TRUE(fmgs.cycle.AlertCycleActive);
    clock.advance(1ms);
    EXPECT_FALSE(fmgs.cycle.AlertCycleActive);
    EXPECT_FALSE(aural.repeatTimer().enabled());
}

TEST_F(Voice, ResolutionThenTrafficThenNothingEndsWithClearOfConflictOnce)
{
    fmgs.ndmap.RaActive = true;
    fmgs.ndmap.RaTarget = -1500;
    passes(1000, false);
    fmgs.ndmap.RaActive = false;
    fmgs.ndmap.TaActive = true;
    // Three seconds of an unchanged advisory must give a single "traffic", since the list below
    // holds it once.
    passes(3000, false);
    fmgs.ndmap.TaActive = false;
    // Leaves ample time for a second "clear of conflict" to show up if the latch were not dropped
    // after the first.
    passes(8000, false);
    EXPECT_EQ(indexes(played()), (std::vector<int>{aural::DescendDescend, aural::TrafficTraffic,
                                                   aural::ClearOfConflict}));
    EXPECT_FALSE(fmgs.cycle.TcasAuralLatch);
    EXPECT_FALSE(cycleRuns());
}

TEST_F(Voice, ACycleWithNothingLeftToSayEnds)
{
    // The advisory is gone by the first tick: nothing plays, the cycle ends.
    fmgs.ndmap.TaActive = true;
    // This only opens the cycle. The sample is chosen at the 40 ms tick from the values of that
    // moment, so an advisory withdrawn in between is not spoken.
    aural.startOrStop();
    fmgs.ndmap.TaActive = false;
    clock.advance(40ms);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(cycleRuns());

    // Gone before a pass that comes ahead of the tick: the pass ends it.
    fmgs.ndmap.TaActive = true;
    aural.startOrStop();
    fmgs.ndmap.TaActive = false;
    aural.startOrStop();
    EXPECT_FALSE(cycleRuns());
    // A timer left running would tick later for a cycle that has already ended.
    EXPECT_FALSE(aural.repeatTimer().enabled());

    // Either way the next advisory is spoken.
    fmgs.ndmap.TaActive = true;
    passes(100, false);
    EXPECT_EQ(indexes(played()), std::vector<int>{aural::TrafficTraffic});
}

TEST_F(Voice, SilentSamplesStillCloseTheirCycles)
{
    timing::ManualClock clk;
    model::Fmgs f;
    audio::RecordingSampleLibrary lib{clk};
    // Added without a length, unlike the fixture's samples. The library still records the play,
    // but the cycle cannot rely on a sample's duration to reach its end.
    for (int i = 0; i < 29; ++i)
        lib.addSilent("missing");
    cycle::AuralScheduler s{f, lib, clk};
    f.cycle.GpwsAlertState = 3;
    s.startOrStop();
    clk.advance(100ms);
    EXPECT_EQ(indexes(lib.played()), std::vector<int>{aural::DontSink});
    // With a normal sample the cycle would still be open at 100 ms. No further pass runs, so the
    // unchanged alert does not open a new one.
    EXPECT_FALSE(f.cycle.AlertCycleActive);
}

// The whole main cycle: its first four blocks speak through the scheduler.
TEST(VoiceInTheMainCycle, TwentyFeetInApproachCallsTwentyAndRetardFourTimes)
{
    simlink::MemoryLink link;
    timing::ManualClock clock;
    model::Fmgs fmgs;
    audio::RecordingSampleLibrary samples{clock};
    addSamples(samples);
    cycle::AuralScheduler aural{fmgs, samples, clock};
    cycle::MainCycle main{fmgs, link, clock};
    // The main cycle gets a plain pointer, so the scheduler is declared before it and outlives it.
    main.setAuralScheduler(&aural);
    fmgs.cycle.FlightPhase = "APPR";
    // Held at 25 for all 220 passes: "20" is called once and the retards stop after four, though
    // the height never changes.
    fmgs.core.RadioAltitude = 25;
    for (int t = 0; t < 11000; t += 50) {
        main.pass();
        clock.advance(50ms);
    }
    // The whole main cycle runs here, so this confirms that no other block moved the phase away
    // from the approach that the test set.
    EXPECT_EQ(fmgs.cycle.FlightPhase, "APPR");
    const int r = aural::Retard;
    // The first retard comes at 40 + 590 + 10 = 640 ms, and each later one L(r) + 10 ms after the
    // one before.
    EXPECT_EQ(samples.played(), (std::vector<Played>{{40, 19},
                                                     {40 + L(19) + 10, r},
                                                     {40 + L(19) + 10 + (L(r) + 10), r},
                                                     {40 + L(19) + 10 + 2 * (L(r) + 10), r},
                                                     {40 + L(19) + 10 + 3 * (L(r) + 10), r}}));
}

} // namespace
