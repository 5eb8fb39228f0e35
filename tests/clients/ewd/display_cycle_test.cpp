/*
 * Drives the E/WD display cycle over an in-process simulator link and checks what it leaves in the
 * state and in the picture. A test writes raw values at simulator offsets or sets state fields,
 * runs the cycle, then reads texts, visibility and roll angles back from the picture's nodes. The
 * fixture's state, picture and link are shared with the cycle, so a change made between two runs
 * takes effect at the next one. The last test needs no link and calls the number formatters
 * directly.
 */
#include "clients/ewd/display_cycle.h"
#include "common/ewd/ewd_texts.h"
#include "tests/clients/ewd/ewd_fixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ewd;
using ewdtest::EwdFixture;

namespace {

// The order is fixed by flag(), which uses the value as an array index: Cl is 3 and picks
// state.LeverCl.
enum class Region { Mrev, Idle, IdleToCl, Cl, FlxMct, Toga };

struct CycleOnLink : EwdFixture
{
    DisplayCycle cycle{state, picture, link};

    // Gives both engines the same N1 and N2 and an EPR of 1.3. The right engine's block lies 0x100
    // above the left one's, so its N1 is at 0x2110 and its EPR at 0x2130.
    void setEngines(double n1, double n2 = 90)
    {
        for (std::uint32_t base : {0x2000u, 0x2100u}) {
            link.set<double>(base + 0x10, n1);
            link.set<double>(base + 0x18, n2);
            link.set<double>(base + 0x30, 1.3);
        }
    }
    bool flag(Region r) const
    {
        const bool flags[] = {state.LeverMrev, state.LeverIdle,   state.LeverIdleToCl,
                              state.LeverCl,   state.LeverFlxMct, state.LeverToga};
        return flags[static_cast<int>(r)];
    }
    // Turns the left marker's roll angle back into N1. The dial has 0 % at 135 degrees and loses
    // 1.8 degrees per percent, so a roll angle of -18 gives (135 + 18) / 1.8 = 85.
    float markerN1() const { return (135 - picture.n1[kLeft].marker->rollAngle()) / 1.8f; }
};

// Runs one cycle per table row. A lever value equal to a calibration point belongs to the region
// above it: -9001 is MREV, -9000 is IDLE. Between c3 = -4000 and c4 = 6000 the command rises
// linearly from 25 % to the CL N1, so axis 1000 gives 25 + 5000 / 10000 * (85 - 25) = 55.
TEST_F(CycleOnLink, LeverRegionsRatingsMarkersAndArcs)
{
    // CL N1 85, so that halfway through the manual range commands 55 %.
    state.ThrustLimits[static_cast<std::size_t>(ThrustLimit::ClN1)] = 85;
    struct Case
    {
        const char* what;
        // Raw lever position, written to offset 0x332E and compared with the calibration points.
        std::int16_t axis;
        // Arming before the cycle; the lever can change it, as MREV clears it and FLX/MCT sets it.
        bool armedBefore;
        // Adds the TOGA region to the one the lever is in. The marker still follows the lever:
        // forced from CL it stays at 85 while the limit text reads 98.5.
        bool togaForced;
        const char* vertical;
        // The complete set of lever flags expected to be true; a region left out must be false.
        std::vector<Region> regions;
        // Expected after the cycle. Active starts false in every row, so a true here was set by
        // the cycle.
        bool armed, active;
        const char* rating;
        const char* limit;
        float marker; // commanded N1, or < 0 for hidden markers
        bool arcs, idle;
    } cases[] = {
        {"below c1 is MREV and disarms",
         -9001,
         true,
         false,
         "CLB",
         {Region::Mrev},
         false,
         false,
         "MREV",
         "",
         -1,
         false,
         false},
        {"exactly c1 is IDLE",
         -9000,
         true,
         false,
         "",
         {Region::Idle},
         false,
         false,
         "",
         "",
         -1,
         false,
         true},
        {"just below c3 is still IDLE",
         -4001,
         false,
         false,
         "",
         {Region::Idle},
         false,
         false,
         "",
         "",
         -1,
         false,
         true},
        {"exactly c3 starts the manual range at 25 %",
         -4000,
         false,
         false,
         "",
         {Region::IdleToCl},
         false,
         false,
         "",
         "25.0",
         25,
         false,
         false},
        {"halfway between c3 and c4 commands 55 %",
         1000,
         false,
         false,
         "",
         {Region::IdleToCl},
         false,
         false,
         "",
         "55.0",
         55,
         false,
         false},
        {"manual range armed in climb: no rating, arcs to the marker",
         1000,
         true,
         false,
         "CLB",
         {Region::IdleToCl},
         true,
         true,
         "",
         "55.0",
         55,
         true,
         false},
        {"exactly c4 is CL; not armed reads CLB and the CL N1",
         6000,
         false,
         false,
         "",
         {Region::Cl},
         false,
         false,
         "CLB",
         "85.0",
         85,
         false,
         false},
        {"CL armed in climb: CLB, active, arcs",
         8000,
         true,
         false,
         "CLB",
         {Region::Cl},
         true,
         true,
         "CLB",
         "85.0",
         85,
         true,
         false},
        {"CL armed and active outside climb: arcs hidden, no rating",
         8000,
         true,
         false,
         "ALT",
         {Region::Cl},
         true,
         true,
         "",
         "",
         85,
         false,
         false},
        {"descent on the idle path hides the arcs",
         8000,
         true,
         false,
         "DES",
         {Region::Cl},
         true,
         true,
         "",
         "",
         85,
         false,
         false},
        {"FLX/MCT arms; in climb reads MCT",
         10000,
         false,
         false,
         "CLB",
         {Region::FlxMct},
         true,
         false,
         "MCT",
         "95.0",
         95,
         true,
         false},
        {"exactly c6 is TOGA",
         14000,
         false,
         false,
         "",
         {Region::Toga},
         true,
         false,
         "TOGA",
         "98.5",
         98.5f,
         true,
         false},
        {"TOGA in climb mode changes nothing in the climb branch",
         14000,
         true,
         false,
         "CLB",
         {Region::Toga},
         true,
         false,
         "",
         "",
         98.5f,
         false,
         false},
        {"TOGA forced from IDLE",
         -5000,
         false,
         true,
         "",
         {Region::Idle, Region::Toga},
         true,
         false,
         "TOGA",
         "98.5",
         -1,
         true,
         true},
        {"TOGA forced from MREV",
         -12000,
         false,
         true,
         "",
         {Region::Mrev, Region::Toga},
         true,
         false,
         "TOGA",
         "98.5",
         -1,
         true,
         false},
        {"TOGA forced from CL",
         8000,
         false,
         true,
         "",
         {Region::Cl, Region::Toga},
         true,
         false,
         "TOGA",
         "98.5",
         85,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh picture each time: markers and arcs keep their state otherwise.
        scene::Scene freshScene;
        // Replaces the fixture's own picture, so markerN1() reads the same nodes that the new
        // cycle draws on.
        picture = buildClientPicture(freshScene.root());
        DisplayCycle fresh{state, picture, link};
        // The state carries over from the row before, and a cycle changes the arming, so the
        // inputs are set again for each row.
        state.AthrArmed = c.armedBefore;
        state.AthrActive = false;
        state.TogaForced = c.togaForced;
        state.VerticalMode = c.vertical;
        // True for the whole table: it hides the arcs in the DES row, while the armed CL row in
        // CLB still shows them.
        state.IdlePath = true;
        setEngines(80);
        link.set<std::int16_t>(0x332E, c.axis);
        fresh.run();

        for (Region r : {Region::Mrev, Region::Idle, Region::IdleToCl, Region::Cl, Region::FlxMct,
                         Region::Toga}) {
            // Flags left over from the previous row are caught here too, because unlisted regions
            // are compared with false.
            const bool expected =
                std::find(c.regions.begin(), c.regions.end(), r) != c.regions.end();
            EXPECT_EQ(flag(r), expected) << "region " << static_cast<int>(r);
        }
        EXPECT_EQ(state.AthrArmed, c.armed);
        EXPECT_EQ(state.AthrActive, c.active);
        EXPECT_EQ(picture.ThrustRatingText->text, c.rating);
        EXPECT_EQ(picture.MaxThrustText->text, c.limit);
        EXPECT_EQ(picture.idletext->visible, c.idle);
        for (std::size_t side : {kLeft, kRight}) {
            const N1Dial& d = picture.n1[side];
            EXPECT_EQ(d.marker->visible, c.marker >= 0);
            if (c.marker >= 0) {
                EXPECT_NEAR(markerN1(), c.marker, 1e-3);
            }
            EXPECT_EQ(d.transient->visible, c.arcs);
            if (c.arcs) {
                // From the needle (80 %) to the marker, clockwise for more thrust.
                EXPECT_FLOAT_EQ(d.transient->startAngle, -d.needle->rollAngle());
                // Arc angles have the opposite sign to roll angles. The needle at 80 % rolls to
                // 135 - 144 = -9, so the arc starts at 9; a marker at 95 % ends it at 36, a sweep
                // of 27, and one at 55 % ends it at -36, a sweep of -45. Where TOGA is forced from
                // IDLE the marker is hidden, and the arc is compared with the angle its node
                // holds.
                EXPECT_FLOAT_EQ(d.transient->startAngle + d.transient->sweepAngle,
                                -d.marker->rollAngle());
            }
        }
    }
}

// Makes both ends of the manual range the same value and puts the lever exactly on it.
// Interpolating there would divide by a width of 0, so the lever must count as CL and not as the
// manual range.
TEST_F(CycleOnLink, EmptyManualRangeNeverDivides)
{
    state.ThrottleCalibration[static_cast<std::size_t>(Calibration::ClLower)] =
        state.calibration(Calibration::IdleUpper);
    link.set<std::int16_t>(0x332E,
                           static_cast<std::int16_t>(state.calibration(Calibration::IdleUpper)));
    cycle.run();
    EXPECT_TRUE(state.LeverCl);
    EXPECT_FALSE(state.LeverIdleToCl);
}

// Uses raw values whose converted results are known. Fuel flow and fuel on board are scaled by
// about 0.4536, pounds to kilograms: 2646 becomes 1200.2 and 26455 becomes 11999.8. Airspeed is in
// 1/128 knot, so 34560 gives 270. N1 and N2 texts are cut to tenths (85.97 reads 85.9), while fuel
// texts are rounded (11999.8 reads 12000).
TEST_F(CycleOnLink, StoresTheSimulatorValuesConverted)
{
    link.set<std::int16_t>(0x332E, -1234);
    link.set<double>(0x2010, 85.97);
    link.set<double>(0x2110, 85.8);
    link.set<double>(0x2018, 92.35);
    link.set<double>(0x2130, 1.05);
    link.set<double>(0x0918, 2646);
    link.set<std::uint16_t>(0x08BE, 11812);
    link.set<std::int32_t>(0x126C, 26455);
    link.set<std::int32_t>(0x02BC, 34560);
    cycle.run();

    EXPECT_EQ(state.ThrottleAxis, -1234);
    EXPECT_NEAR(static_cast<double>(state.FuelFlow[kLeft]), 1200.2, 0.05);
    EXPECT_NEAR(static_cast<double>(state.Egt[kLeft]), 620.0, 0.05);
    EXPECT_NEAR(static_cast<double>(state.FuelOnBoard), 11999.8, 0.05);
    EXPECT_EQ(state.Airspeed, 270);
    EXPECT_EQ(picture.n1[kLeft].value->text, "85.9");
    EXPECT_EQ(picture.n1[kRight].value->text, "85.8");
    EXPECT_EQ(picture.n2Values[kLeft]->text, "92.3");
    EXPECT_EQ(picture.epr[kRight].value->text, "1.05");
    EXPECT_EQ(picture.ffValues[kLeft]->text, "1200");
    EXPECT_EQ(picture.ff2Values[kLeft]->text, "1200");
    EXPECT_EQ(picture.egt[kLeft].value->text, "620");
    EXPECT_EQ(picture.FOBtext->text, "12000");
    EXPECT_FLOAT_EQ(picture.n1[kLeft].needle->rollAngle(), static_cast<float>(n1Angle(85.97)));
    EXPECT_FLOAT_EQ(picture.egt[kLeft].needle->rollAngle(),
                    static_cast<float>(egtAngle(state.Egt[kLeft])));
    EXPECT_FLOAT_EQ(picture.epr[kRight].needle->rollAngle(), 105);
}

TEST_F(CycleOnLink, FailedExchangeDrawsTheStoredValues)
{
    setEngines(85);
    link.set<std::int16_t>(0x332E, 8000); // CL
    cycle.run();
    ASSERT_EQ(picture.n1[kLeft].value->text, "85.0");
    ASSERT_EQ(picture.ThrustRatingText->text, "CLB");

    // The simulator moves on, but neither a failed queue call nor a failed
    // exchange reaches the state; the record's lever values are drawn.
    setEngines(40);
    link.set<std::int16_t>(0x332E, 14000);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt == 0 ? "exchange fails" : "queue call fails");
        if (attempt == 0)
            link.failNextExchanges(1);
        else
            link.failQueueAt(0x2018);
        // The lever flags are now inputs: with no fresh axis value the cycle keeps them, and the
        // rating text follows them.
        state.LeverCl = false;
        state.LeverFlxMct = true; // as "#ATHR@" says
        // Cleared in both passes, so that each starts unarmed whatever the previous cycle did.
        state.AthrArmed = false;
        cycle.run();
        EXPECT_EQ(state.N1[kLeft], 85);
        EXPECT_EQ(picture.n1[kLeft].value->text, "85.0");
        EXPECT_NEAR(markerN1(), 89.5f, 1e-3); // step 8 skipped: still at CL N1
        EXPECT_EQ(picture.ThrustRatingText->text, "MCT");
        EXPECT_EQ(picture.MaxThrustText->text, "95.0");
        // Lifts the queue failure, so that the run after the loop reads the new values.
        link.clearFailures();
    }
    cycle.run();
    EXPECT_EQ(picture.n1[kLeft].value->text, "40.0");
    EXPECT_EQ(picture.ThrustRatingText->text, "TOGA");
}

// Changing DisplayPowered does not move the cover by itself; the next cycle does. The exchanges
// are still failing when power goes off again, so the cover's return does not depend on them
// either.
TEST_F(CycleOnLink, CoverFollowsDisplayPower)
{
    EXPECT_TRUE(picture.NOELEC->visible);
    EXPECT_GT(picture.NOELEC->position.z, 0); // in front of the whole picture
    cycle.run();
    EXPECT_TRUE(picture.NOELEC->visible);
    state.DisplayPowered = true;
    link.setExchangesFail(true); // the cover goes whatever the exchange does
    cycle.run();
    EXPECT_FALSE(picture.NOELEC->visible);
    state.DisplayPowered = false;
    cycle.run();
    EXPECT_TRUE(picture.NOELEC->visible);
}

// Checks the order through what each hook can see. In the first run the fuel text is ready (1000
// lb is 453.6 kg, shown as 454) but the N2 text is still empty. In the second run the exchange
// fails, so the store hook is skipped while the other two run and find the N2 text drawn by the
// first run.
TEST_F(CycleOnLink, SecondHalfHooksRunInTheirPlaces)
{
    std::vector<std::string> log;
    DisplayCycle withHooks{state,
                           picture,
                           link,
                           {[&](EwdState&, const SimReads& r) {
                                log.push_back(
                                    "store flap lever " +
                                    std::to_string(r.value<std::int32_t>(SimRead::FlapLever)));
                            },
                            [&](EwdState&) {
                                // Fuel on board is drawn already, the engine values not yet.
                                log.push_back("flaps after FOB " + picture.FOBtext->text.get() +
                                              " N2 " + picture.n2Values[kLeft]->text.get());
                            },
                            [&](EwdState&) { log.push_back("memos"); }}};
    link.set<std::int32_t>(0x0BDC, 16383);
    link.set<std::int32_t>(0x126C, 1000);
    link.set<double>(0x2018, 50);
    withHooks.run();
    link.failNextExchanges(1);
    withHooks.run();
    EXPECT_EQ(log, (std::vector<std::string>{"store flap lever 16383", "flaps after FOB 454 N2 ",
                                             "memos", "flaps after FOB 454 N2 50.0", "memos"}));
}

// Tenths are cut, not rounded, yet the double 85.8, whose exact value lies just below 85.8, must
// not read 85.7. Whole numbers round halves to even: 632.5 gives 632 and 633.5 gives 634. EPR has
// at most three decimals and keeps its point, so 1 reads "1.".
TEST(EngineTexts, TruncatedRoundedAndEpr)
{
    struct Case
    {
        std::string (*format)(long double);
        long double value;
        const char* text;
    } cases[] = {
        {tenthsText, 99.99L, "99.9"},    {tenthsText, 85.97L, "85.9"}, {tenthsText, 85.8, "85.8"},
        {tenthsText, 0, "0.0"},          {roundedText, 632.5L, "632"}, {roundedText, 633.5L, "634"},
        {roundedText, 1200.49L, "1200"}, {eprText, 1.05, "1.05"},      {eprText, 1.296, "1.296"},
        {eprText, 1.2961, "1.296"},      {eprText, 1.3, "1.3"},        {eprText, 1, "1."},
        {eprText, 1.000001, "1.000"}, // a fraction whose shortest text has an exponent
        {eprText, 1.00001, "1.000"},     {eprText, 0.95, "0.95"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.format(c.value), c.text) << static_cast<double>(c.value);
}

} // namespace
