/*
 * Tests how traffic is judged as a threat and how it is classed for the map. The TcasThreat tests
 * pass one own aircraft and one intruder to nd::EvaluateTcasThreat and check the time, the RA flag
 * and the vertical speed it returns. The Classes tests put intruders into numbered slots, run
 * nd::classifyTraffic and read the class, place and advisory flags back from the worker state.
 * Both groups place intruders with the same helper, due north of 45 N 6 E, so distance and height
 * decide most cases.
 */
#include "common/geo/geodesy.h"
#include "common/nd/map_run.h"
#include "common/nd/traffic_classes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// An intruder `nm` ahead of an aircraft at (45, 6) flying north.
geo::TLatLon ahead(long double nm)
{
    return geo::SafeDestinationPoint(45, 6, 0, nm, 0);
}

struct Intruder
{
    long double nm;     // ahead of the own aircraft
    long double dAltFt; // above it
    long double headingDeg, gsKt, vsFtMin;
};

// The own aircraft flies level on heading 000 and the intruder's height is given relative to it,
// so a case can change ownAlt to reach another altitude band without changing the geometry.
nd::TThreatResult threat(long double ownAlt, long double ownGs, const Intruder& i)
{
    const geo::TLatLon p = ahead(i.nm);
    return nd::EvaluateTcasThreat(45, 6, ownAlt, 0, ownGs, 0, p.lat, p.lon, ownAlt + i.dAltFt,
                                  i.headingDeg, i.gsKt, i.vsFtMin, 0);
}

} // namespace

TEST(TcasThreat, ClosestSampleGivesTauAndTheOwnAltitudeBandTheAdvisory)
{
    struct Case
    {
        const char* what;
        long double ownAlt, ownGs;
        Intruder intruder;
        // Seconds to the closest sample, or nd::NoThreat when there is no advisory. A false ra
        // alone does not tell a TA from no threat; this value does.
        long double tau;
        bool ra;
    };
    // Head-on at 250 kt each closes at 500 kt, so 3 NM takes 21.6 s and 4 NM takes 28.8 s. The
    // expected 20 and 30 are the sample times nearest to these, not the exact times. 6.65 NM takes
    // 47.9 s and gives 48, which is a TA at 30,000 ft but no threat at 3,000 ft.
    const Case cases[] = {
        {"3 NM head-on at 250 kt: closest at 20 s", 3000, 250, {3, 0, 180, 250, 0}, 20, true},
        {"4 NM head-on: closest at 30 s", 3000, 250, {4, 0, 180, 250, 0}, 30, false},
        {"stationary 2 NM apart above 1,000 ft", 3000, 0, {2, 0, 0, 0, 0}, 0, true},
        {"stationary 2 NM apart at 1,000 ft", 1000, 0, {2, 0, 0, 0, 0}, 0, false},
        {"stationary 900 ft apart: too high", 3000, 0, {2, 900, 0, 0, 0}, nd::NoThreat, false},
        {"stationary 650 ft apart: a TA only", 3000, 0, {2, 650, 0, 0, 0}, 0, false},
        {"5 NM apart: too far", 3000, 0, {5.1L, 0, 0, 0, 0}, nd::NoThreat, false},
        {"closest at 49 s: none", 3000, 250, {6.75L, 0, 180, 250, 0}, nd::NoThreat, false},
        {"closest at 48 s: a TA above FL200", 30000, 250, {6.65L, 0, 180, 250, 0}, 48, false},
        {"closest at 48 s at 3,000 ft: too late",
         3000,
         250,
         {6.65L, 0, 180, 250, 0},
         nd::NoThreat,
         false},
    };
    for (const Case& c : cases) {
        const nd::TThreatResult r = threat(c.ownAlt, c.ownGs, c.intruder);
        EXPECT_EQ(r.Tau, c.tau) << c.what;
        EXPECT_EQ(r.IsRa, c.ra) << c.what;
    }
}

TEST(TcasThreat, TheResolutionLeavesTheIntruderAndKeepsItsVerticalSpeed)
{
    // The intruder is 200 ft above and descending, so the target is a descent, away from it. The
    // second call mirrors both signs and must give a climb.
    nd::TThreatResult r = threat(3000, 0, {2, 200, 0, 0, -300});
    ASSERT_TRUE(r.IsRa);
    EXPECT_TRUE(r.RaIntruderAbove);
    EXPECT_EQ(r.RaTargetVs, -1000);
    r = threat(3000, 0, {2, -200, 0, 0, 300});
    ASSERT_TRUE(r.IsRa);
    EXPECT_FALSE(r.RaIntruderAbove);
    EXPECT_EQ(r.RaTargetVs, 1000);
}

namespace {

struct Classes : ::testing::Test
{
    nd::MapWorkerState state;
    // Must stay declared after state: members are built in declaration order, and the run writes
    // its results into that object.
    nd::MapRun run{{}, state};

    Classes()
    {
        state.MapAircraftLat = 45;
        state.MapAircraftLon = 6;
        run.live.AltitudeHundreds = 30; // 3,000 ft
        run.fields.NdMode = 3;
        run.fields.Range = 40;
        run.fields.TrafficShown = true;
        state.MapTrafficClass.fill("HIDE");
    }

    // A stationary intruder `nm` ahead, `dAltFt` above.
    void put(std::size_t slot, long double nm, long double dAltFt)
    {
        const geo::TLatLon p = ahead(nm);
        run.live.TrafficUsed[slot] = true;
        state.MapTrafficLat[slot] = p.lat;
        state.MapTrafficLon[slot] = p.lon;
        // The 3000 repeats the own altitude set as AltitudeHundreds = 30 in the constructor;
        // change both together or dAltFt no longer means height above the own aircraft.
        state.MapTrafficAlt[slot] = 3000 + dAltFt;
    }

    const std::string& classOf(std::size_t slot) const { return state.MapTrafficClass[slot]; }
};

} // namespace

TEST_F(Classes, EachUsedSlotIsPlacedAndClassedByDistanceAndHeight)
{
    put(0, 2, 0);       // RA
    put(1, 5.5L, 1000); // PROX
    put(2, 5.5L, 1300); // OTHER
    put(3, 39, -9900);  // OTHER
    put(4, 41, 0);      // HIDE: too far
    put(5, 10, 10000);  // HIDE: too high
    run.live.TrafficUsed[4] = true;
    nd::classifyTraffic(run);
    const char* expected[] = {"RA", "PROX", "OTHER", "OTHER", "HIDE", "HIDE", "HIDE"};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(classOf(i), expected[i]) << i;
    EXPECT_TRUE(state.MapRaPresent);
    EXPECT_FALSE(state.MapTaPresent);
    // Distance ahead goes into X and sideways offset into Y: 5.5 NM ahead at range 40 gives 0.55
    // and 0.
    EXPECT_NEAR(static_cast<double>(state.MapTrafficX[1]), 5.5 * 8 / 40 / 2, 1e-2);
    EXPECT_NEAR(static_cast<double>(state.MapTrafficY[1]), 0, 1e-9);

    // PLAN mode keeps the last places.
    run.fields.NdMode = 5;
    // A marker value: placing the slot again would replace it with about 0.55.
    state.MapTrafficX[1] = 123;
    nd::classifyTraffic(run);
    EXPECT_EQ(state.MapTrafficX[1], 123);
}

// Slot numbers matter here, because slots are classed in rising order within one pass. Slot 3
// comes before the TA in slot 10 and stays hidden, while slot 20 comes after it and is shown.
TEST_F(Classes, TheThreatBandHidesOtherTrafficUntilAnAdvisoryAndThenWhatIsFarAboveOrBelow)
{
    run.fields.BandThreat = true;
    put(3, 10, 0);     // OTHER before any advisory: hidden
    put(10, 2, 650);   // TA
    put(20, 10, 2000); // OTHER within 2,700 ft after the TA: shown
    put(21, 10, 2800); // OTHER beyond 2,700 ft: hidden
    nd::classifyTraffic(run);
    EXPECT_EQ(classOf(3), "HIDE");
    EXPECT_EQ(classOf(10), "TA");
    EXPECT_EQ(classOf(20), "OTHER");
    EXPECT_EQ(classOf(21), "HIDE");
}

TEST_F(Classes, TaOnlyTurnsAnRaIntoATaWithoutSettingTheTaFlag)
{
    // At 2 NM and 200 ft the intruder earns an RA, which is then shown as a TA. Neither presence
    // flag is raised, so a class of TA does not imply MapTaPresent.
    run.fields.TaOnly = true;
    put(7, 2, 200);
    nd::classifyTraffic(run);
    EXPECT_EQ(classOf(7), "TA");
    EXPECT_FALSE(state.MapRaPresent);
    EXPECT_FALSE(state.MapTaPresent);
    EXPECT_TRUE(state.MapRaIntruderAbove) << "the RA values stay";
}

TEST_F(Classes, DisplayFiltersByBandAndMode)
{
    struct Case
    {
        const char* what;
        void (*set)(nd::MapWorkerFields&);
        long double dAltFt;
        const char* cls;
    };
    // At 10 NM the intruder is too far for an advisory, so the filters alone decide between OTHER
    // and HIDE. The 2,700 ft limit itself still counts as inside.
    const Case cases[] = {
        {"ALL within 2,700", [](nd::MapWorkerFields& f) { f.BandAll = true; }, 2700, "OTHER"},
        {"ALL beyond 2,700", [](nd::MapWorkerFields& f) { f.BandAll = true; }, -2800, "HIDE"},
        {"ABV 9,900 above", [](nd::MapWorkerFields& f) { f.BandAbove = true; }, 9900, "OTHER"},
        {"ABV 2,800 below", [](nd::MapWorkerFields& f) { f.BandAbove = true; }, -2800, "HIDE"},
        {"BLW 9,900 below", [](nd::MapWorkerFields& f) { f.BandBelow = true; }, -9900, "OTHER"},
        {"BLW 2,800 above", [](nd::MapWorkerFields& f) { f.BandBelow = true; }, 2800, "HIDE"},
        {"standby", [](nd::MapWorkerFields& f) { f.TcasStandby = true; }, 0, "HIDE"},
        {"TCAS off", [](nd::MapWorkerFields& f) { f.TrafficShown = false; }, 0, "HIDE"},
    };
    for (const Case& c : cases) {
        // The rows share one fixture, so the fields are saved and put back; otherwise BandAll from
        // the first row would still be set in the ABV rows.
        nd::MapWorkerFields fields = run.fields;
        c.set(run.fields);
        put(0, 10, c.dAltFt);
        nd::classifyTraffic(run);
        EXPECT_EQ(classOf(0), c.cls) << c.what;
        run.fields = fields;
    }
}

TEST_F(Classes, ASlotNotInUseIsHiddenWhateverTheFilters)
{
    put(4, 2, 0);
    run.live.TrafficUsed[4] = false;
    state.MapTrafficX[4] = 7;
    // A stale class from earlier use: it must be overwritten with HIDE and must not raise
    // MapRaPresent.
    state.MapTrafficClass[4] = "RA";
    for (bool shown : {true, false}) {
        run.fields.TrafficShown = shown;
        run.fields.BandAll = shown;
        nd::classifyTraffic(run);
        EXPECT_EQ(classOf(4), "HIDE");
        EXPECT_EQ(state.MapTrafficX[4], 7) << "its place stays";
        EXPECT_FALSE(state.MapRaPresent);
    }
}
