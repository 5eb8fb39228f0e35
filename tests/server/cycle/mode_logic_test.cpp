// The mode rules of one pass: which strings change, in which order, and the
// values the pass leaves behind.

#include "platform/scene/node.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/scene_roots.h"
#include "tests/server/cycle/mode_logic_fixture.h"

#include <cmath>

namespace cycletest {
namespace {

// Each test sets up aircraft, receivers, push-buttons and mode strings by hand, runs the mode
// logic for a pass, and compares the strings or a few other values with the expected ones. Inputs
// go in through c, sim and fmgs.fpln, and results come back through modes() and writesAt(). The
// rows of a table share one fixture object, so a value set for one row is still there for the
// next; a loop has to set again whatever its rows vary. fly() also writes the on-ground flag and
// the radio altitude, so a test that wants other values there sets them after calling it.
struct ToyBandCase
{
    long double altitudeFt;
    // Vertical mode expected after the pass; the mode before it is the same in all rows.
    const char* verticalActive;
};

// The limits follow from the distance to 10000 ft. 8499 is 1501 ft below and still climbs, 8500 is
// exactly 1500 ft below and captures; 9980 is 20 ft off and stays ALT*, 9981 is 19 ft off and
// holds ALT.
TEST_F(ModeLogicTest, ToyModeAutopilotFollowsTheAltitudeBands)
{
    // Target 10000 ft; "V/S" before the pass: every band sets its mode, and
    // within 20 ft of the target the capture has ended.
    const ToyBandCase cases[] = {
        {8499, "CLB"},  {8500, "ALT*"},  {9980, "ALT*"},  {9981, "ALT"},  {10000, "ALT"},
        {10019, "ALT"}, {10020, "ALT*"}, {11500, "ALT*"}, {11501, "DES"},
    };
    for (const auto& k : cases) {
        c.FlightPhase = "TOYMODE";
        c.Ap1Engaged = true;
        fly(k.altitudeFt, 10000);
        // Neither NAV nor V/S is an expected result of the table, so a pass that left the strings
        // alone would fail on every row.
        setModes({"NAV", "", "V/S", ""});
        run();
        EXPECT_EQ(modes(), (Modes{"HDG", "", k.verticalActive, ""})) << k.altitudeFt;
    }

    // The phase is still TOYMODE from the last row. 8000 ft is 2000 ft below the target and would
    // give CLB with AP1 engaged, so unchanged strings show that the bands need the autopilot.
    c.Ap1Engaged = false;
    fly(8000, 10000);
    setModes({"NAV", "", "V/S", ""});
    run();
    EXPECT_EQ(modes(), (Modes{"NAV", "", "V/S", ""})) << "without AP1";
}

// In toy mode with AP1 a localiser mode stays while the LOC or APPR
// push-button that engaged it is on and its beam is received; anything else
// becomes HDG, with LOC armed again while a push-button is on.
TEST_F(ModeLogicTest, ToyModeAutopilotKeepsAPushedLocaliser)
{
    const struct
    {
        const char* lateral;
        bool locArmed;
        bool apprArmed;
        // 1 stands for a beam being received, 0 for none. LOC is expected to be armed again only
        // in the rows with 0 here and a push-button on; the NAV row has both push-buttons on with
        // a beam and still ends with nothing armed.
        std::int32_t toFrom;
        const char* after;
        const char* armedAfter;
    } cases[] = {
        {"LOC", false, true, 1, "LOC", ""},   {"LOC", true, true, 1, "LOC", ""},
        {"LOC*", true, true, 1, "LOC*", ""},  {"LOC", true, false, 1, "LOC", ""},
        {"LOC", false, false, 1, "HDG", ""},  {"NAV", true, true, 1, "HDG", ""},
        {"LOC", true, true, 0, "HDG", "LOC"}, {"LOC*", true, false, 0, "HDG", "LOC"},
        {"LOC", false, false, 0, "HDG", ""},
    };
    for (const auto& k : cases) {
        c.FlightPhase = "TOYMODE";
        c.Ap1Engaged = true;
        c.LocArmed = k.locArmed;
        c.ApprArmed = k.apprArmed;
        sim.Nav1ToFrom = k.toFrom;
        // At the target the altitude bands give ALT, which is also the mode set below, so only the
        // lateral side is in play and only that is checked.
        fly(10000, 10000);
        setModes({k.lateral, "", "ALT", ""});
        run();
        EXPECT_EQ(c.FmaLateralActive, k.after)
            << k.lateral << " LOC " << k.locArmed << " APPR " << k.apprArmed << " " << k.toFrom;
        EXPECT_EQ(c.FmaLateralArmed, k.armedAfter)
            << k.lateral << " LOC " << k.locArmed << " APPR " << k.apprArmed << " " << k.toFrom;
    }
}

// One row holds the push-buttons, the selected approach and the state of both beams going into a
// pass, with the four mode strings before and after it.
struct ApproachCase
{
    const char* name;
    bool apprArmed;
    bool locArmed;
    const char* approach; // selected approach, "" = none
    // Counts only together with an approach name: the row with this flag and no name ends in APP
    // NAV and FINAL, as the VOR approach does.
    bool ils;
    std::int32_t toFrom;
    bool locCaptured;
    bool gsCaptured;
    // Glideslope needle, negative when the aircraft is below the path. 127 keeps it far out of the
    // capture band, while -49 lies inside it.
    std::int32_t gsNeedle;
    Modes before;
    Modes after;
};

// Arming and capture both happen within one pass. The third row starts with nothing armed and ends
// in LOC and G/S with both armed strings empty again, so arming has to come before capture, and
// capture has to clear what was armed.
TEST_F(ModeLogicTest, ApproachModesArmAndCapture)
{
    // clang-format off
    const ApproachCase cases[] = {
        {"ILS without a signal arms both beams",
         true, false, "ILS26", true, 0, false, false, 127,
         {"NAV", "", "ALT", ""}, {"NAV", "LOC", "ALT", "G/S"}},
        {"localiser outside the band shows LOC*",
         true, false, "ILS26", true, 1, false, false, 127,
         {"NAV", "", "ALT", ""}, {"LOC*", "LOC", "ALT", "G/S"}},
        {"both beams captured in the arming pass",
         true, false, "ILS26", true, 1, true, true, 0,
         {"NAV", "", "ALT", ""}, {"LOC", "", "G/S", ""}},
        {"glideslope within 50 shows G/S*",
         true, false, "ILS26", true, 1, true, false, -49,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "G/S*", "G/S"}},
        {"glideslope at 50 is not yet in capture",
         true, false, "ILS26", true, 1, true, false, 50,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "ALT", "G/S"}},
        {"other approach in NAV gives APP NAV and FINAL",
         true, false, "VOR26", false, 0, false, false, 0,
         {"NAV", "NAV", "ALT", "ALT"}, {"APP NAV", "", "FINAL", ""}},
        {"an ILS flag without a selected approach is no ILS",
         true, false, "", true, 1, true, true, 0,
         {"NAV", "", "ALT", ""}, {"APP NAV", "", "FINAL", ""}},
        {"LOC push-button alone captures the localiser only",
         false, true, "ILS26", true, 1, true, true, 0,
         {"HDG", "LOC", "ALT", ""}, {"LOC", "", "ALT", ""}},
        {"nothing pressed arms nothing",
         false, false, "ILS26", true, 1, true, true, 0,
         {"NAV", "", "ALT", ""}, {"NAV", "", "ALT", ""}},
    };
    // clang-format on
    for (const auto& k : cases) {
        // Level at the target altitude, so the altitude rules have no reason to move ALT and a
        // vertical change comes from the approach rules.
        fly(3000, 3000);
        c.FlightPhase = "APPR";
        c.ApprArmed = k.apprArmed;
        c.LocArmed = k.locArmed;
        fmgs.fpln.ActiveArrival.ApprName = k.approach;
        fmgs.fpln.ActiveArrival.IlsApproach = k.ils;
        sim.Nav1ToFrom = k.toFrom;
        sim.LocCaptured = k.locCaptured;
        sim.GsCaptured = k.gsCaptured;
        sim.GsDeviation = k.gsNeedle;
        sim.Nav1CodeBit6 = 1;
        sim.GsUsable = true;
        // At 150 kt a 3 degree path comes down at about 795 ft/min. The aircraft flies level, so
        // when it is below the path, as in the -49 row, the path comes to it; G/S* needs that
        // closing motion.
        sim.GroundSpeed = 150;
        sim.GlideslopeAngle = 3;
        setModes(k.before);
        run();
        EXPECT_EQ(modes(), k.after) << k.name;
    }
}

TEST_F(ModeLogicTest, IlsArmingRunsAgainAfterTheGroundAndAltitudeRules)
{
    // This approach and the APPR push-button stay in force for both passes of the test.
    fmgs.fpln.ActiveArrival = {"ILS26", "NO VIA", "", "NO TRANS", "26", true};
    c.ApprArmed = true;

    // On the ground the climb is armed, then the ILS arming takes VV back.
    fly(0, 3000);
    // Must follow fly(), which clears this flag; true puts the aircraft on the ground.
    sim.LocApprArmInhibit = true;
    setModes({"HDG", "", "", "G/S"});
    run();
    EXPECT_EQ(c.FmaVerticalArmed, "G/S");

    // Descending on the glideslope near the FCU altitude: a captured
    // glideslope arms neither ALT nor DES, and nothing arms it again.
    c.FlightPhase = "APPR";
    // 300 ft above the FCU altitude is well inside the 1500 ft at which an altitude capture can
    // start, so ALT* would be possible here if the captured glideslope did not hold it off.
    fly(3300, 3000, -700);
    sim.LocCaptured = true;
    sim.GsCaptured = true;
    sim.GsUsable = true;
    sim.Nav1ToFrom = 1;
    setModes({"LOC", "", "G/S", ""});
    run();
    EXPECT_EQ(modes(), (Modes{"LOC", "", "G/S", ""}));
}

// G/S and G/S* are shown only on a glideslope received and usable, G/S* only
// while the aircraft closes on the path (150 kt along a 3 degree path: it
// comes down at 795 ft/min). Otherwise the vertical mode flown is shown: ALT
// at the autopilot altitude, else V/S at the present vertical speed, its
// window and the simulator's V/S word with it; G/S is armed again.
TEST_F(ModeLogicTest, GlideslopeModesNeedAUsableGlideslopeFlownToward)
{
    struct Case
    {
        const char* name;
        bool usable;
        // Positive is above the path, negative below it. The size stays within the capture band
        // except for the 60 of the last row, where G/S is already engaged.
        std::int32_t needle;
        // The vertical speed is weighed against the path's -795 ft/min. Above the path, -1000
        // closes by 205 ft/min and captures, while level flight or a climb at 1875 moves away;
        // below the path, level flight closes by 795.
        long double altitudeFt, vsFpm;
        // Decides what replaces a lost glideslope: 3010 ft against 3000 is close enough for ALT,
        // whereas 2600 ft against 6000 falls back to V/S.
        std::int32_t targetFt;
        Modes before;
        Modes after;
    };
    // clang-format off
    const Case cases[] = {
        {"below the path, level: in capture", true, -40, 3000, 0, 3000,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "G/S*", "G/S"}},
        {"above the path, descending faster than it", true, 40, 3000, -1000, 3000,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "G/S*", "G/S"}},
        {"above the path, level: flying away", true, 40, 3000, 0, 3000,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "ALT", "G/S"}},
        {"below the path, climbing: in capture", true, -40, 2500, 1875, 6000,
         {"LOC", "", "V/S", "G/S"}, {"LOC", "", "G/S*", "G/S"}},
        {"above the path, climbing away: capture ended", true, 40, 3500, 1875, 6000,
         {"LOC", "", "G/S*", "G/S"}, {"LOC", "", "V/S", "G/S"}},
        {"not usable: no capture", false, -40, 3000, 0, 3000,
         {"LOC", "", "ALT", "G/S"}, {"LOC", "", "ALT", "G/S"}},
        {"not usable in capture: ALT at the altitude", false, -40, 3010, 0, 3000,
         {"LOC", "", "G/S*", "G/S"}, {"LOC", "", "ALT", "G/S"}},
        {"lost when engaged: V/S", false, 0, 2600, -730, 6000,
         {"LOC", "", "G/S", ""}, {"LOC", "", "V/S", "G/S"}},
        {"usable and engaged: stays", true, 60, 2600, -730, 6000,
         {"LOC", "", "G/S", ""}, {"LOC", "", "G/S", ""}},
    };
    // clang-format on
    fmgs.fpln.ActiveArrival = {"ILS26L", "NO VIA", "", "NO TRANS", "26L", true};
    for (const auto& k : cases) {
        c.FlightPhase = "APPR";
        c.ApprArmed = true;
        fly(k.altitudeFt, k.targetFt, k.vsFpm);
        sim.Nav1ToFrom = 1;
        sim.LocCaptured = true;
        sim.GsUsable = k.usable;
        sim.GsDeviation = k.needle;
        // Kept false so that no row can reach G/S through a capture; the last row keeps the G/S it
        // started with.
        sim.GsCaptured = false;
        sim.GroundSpeed = 150;
        sim.GlideslopeAngle = 3;
        // Cleared for each row, so a vertical speed left by an earlier row cannot satisfy the
        // checks below.
        c.FcuVsWindow = c.FcuVsTarget = 0;
        setModes(k.before);
        run();
        EXPECT_EQ(modes(), k.after) << k.name;
        // Only a row that enters V/S during the pass takes over the present vertical speed, which
        // leaves two rows to check.
        if (k.after[2] == "V/S" && k.before[2] != "V/S") {
            // Rounded to the nearest hundred: 1875 becomes 1900 and -730 becomes -700.
            const auto vs = static_cast<std::int32_t>(std::lround(k.vsFpm / 100) * 100);
            EXPECT_EQ(c.FcuVsWindow, vs) << k.name;
            EXPECT_EQ(c.FcuVsTarget, vs) << k.name;
            // The comparison wants exactly one write in the pass. The simulator's word has 16 bits
            // and writesAt() reads it unsigned, so -700 is expected as 64836.
            EXPECT_EQ(writesAt(model::ApVsOffset),
                      (std::vector<std::uint32_t>{static_cast<std::uint16_t>(vs)}))
                << k.name;
        }
    }
}

struct GroundLateralCase
{
    const char* name;
    bool onGround;
    // Separate from the altitude, which stays at 3000 ft in all rows, so the 30 ft limit can be
    // tried without disturbing the vertical modes.
    long double radioAltitudeFt;
    bool navInhibit;
    Modes before;
    Modes after;
};

// The limit for NAV is strict: 31 ft engages it and empties the armed string in the same pass, 30
// ft leaves it armed. The inhibit row is at 3000 ft, where height alone would allow NAV.
TEST_F(ModeLogicTest, GroundArmingAndLateralEngagement)
{
    // clang-format off
    const GroundLateralCase cases[] = {
        {"on the ground the climb is armed whatever was armed", true, 0, false,
         {"", "", "", "ALT"}, {"", "", "", "CLB"}},
        {"a heading pull engages HDG on the next pass", false, 3000, false,
         {"", "HDG", "ALT", ""}, {"HDG", "", "ALT", ""}},
        {"NAV engages above 30 ft and its arming goes in the same pass", false, 31, false,
         {"HDG", "NAV", "ALT", ""}, {"NAV", "", "ALT", ""}},
        {"NAV stays armed at 30 ft", false, 30, false,
         {"HDG", "NAV", "ALT", ""}, {"HDG", "NAV", "ALT", ""}},
        {"a direct-to inhibit keeps NAV armed", false, 3000, true,
         {"HDG", "NAV", "ALT", ""}, {"HDG", "NAV", "ALT", ""}},
    };
    // clang-format on
    for (const auto& k : cases) {
        fly(3000, 3000);
        // This and the radio altitude replace what fly() has just written, so they have to stay
        // below that call.
        sim.LocApprArmInhibit = k.onGround;
        sim.RadioAltitude = k.radioAltitudeFt;
        fmgs.fpln.NavEngageInhibit = k.navInhibit;
        setModes(k.before);
        run();
        EXPECT_EQ(modes(), k.after) << k.name;
    }
}

struct VerticalCase
{
    const char* name;
    const char* phase;
    long double altitudeFt;
    std::int32_t targetFt;
    long double vsFpm;
    Modes before;
    Modes after;
    std::int32_t fcuAltFt = 0; // FCU altitude window when not the target
};

// Distance and vertical speed both count. At 10150 ft against 10000, CLB turns into V/S in level
// flight, but with 800 ft/min the same start ends in ALT* with ALT armed. 8501 ft is 1499 ft away
// and captures; 9981 ft is 19 ft away and holds.
TEST_F(ModeLogicTest, VerticalModesFollowTheTarget)
{
    // clang-format off
    const VerticalCase cases[] = {
        {"managed climb engages in NAV away from the target", "CLIMB", 5000, 10000, 0,
         {"NAV", "", "", ""}, {"NAV", "", "CLB", "ALT"}},
        {"V/S is not replaced by the managed climb", "CLIMB", 5000, 10000, 0,
         {"NAV", "", "V/S", ""}, {"NAV", "", "V/S", "CLB"}},
        {"CLB through a target 150 ft below becomes V/S", "CRZ", 10150, 10000, 0,
         {"HDG", "", "CLB", ""}, {"HDG", "", "V/S", ""}},
        {"climbing through it, the armed altitude then captures", "CRZ", 10150, 10000, 800,
         {"HDG", "", "CLB", ""}, {"HDG", "", "ALT*", "ALT"}},
        {"DES below the target becomes V/S", "CRZ", 9899, 10000, 0,
         {"HDG", "", "DES", ""}, {"HDG", "", "V/S", ""}},
        {"ALT* within 1500 ft", "CRZ", 8501, 10000, 1500,
         {"HDG", "", "CLB", ""}, {"HDG", "", "ALT*", "ALT"}},
        {"exactly 20 ft from the target stays ALT*", "CRZ", 9980, 10000, 0,
         {"HDG", "", "ALT*", "ALT"}, {"HDG", "", "ALT*", "ALT"}},
        {"19 ft from the target holds ALT", "CRZ", 9981, 10000, 0,
         {"HDG", "", "ALT*", "ALT"}, {"HDG", "", "ALT", ""}},
        {"FINAL stays armed when the altitude holds", "APPR", 2990, 3000, 0,
         {"APP NAV", "", "ALT*", "FINAL"}, {"APP NAV", "", "ALT", "FINAL"}},
        {"a target raised in CLIMB climbs again", "CLIMB", 8800, 10000, 0,
         {"HDG", "", "ALT", ""}, {"HDG", "", "CLB", "ALT"}},
        {"a target lowered in DES descends again", "DES", 11200, 10000, 0,
         {"HDG", "", "ALT", ""}, {"HDG", "", "DES", "ALT"}},
        {"an FCU altitude below arms DES in NAV", "CRZ", 35000, 35000, 0,
         {"NAV", "", "ALT", ""}, {"NAV", "", "ALT", "DES"}, 20000},
        {"no DES arming while taking off", "TAKEOFF", 35000, 35000, 0,
         {"NAV", "", "ALT", ""}, {"NAV", "", "ALT", ""}, 20000},
        {"an armed DES goes in selected heading", "CRZ", 35000, 35000, 0,
         {"HDG", "", "ALT", "DES"}, {"HDG", "", "ALT", ""}, 20000},
        {"an armed DES goes once below the FCU altitude", "CRZ", 19999, 20000, 0,
         {"NAV", "", "ALT", "DES"}, {"NAV", "", "ALT", ""}},
    };
    // clang-format on
    for (const auto& k : cases) {
        c.FlightPhase = k.phase;
        fly(k.altitudeFt, k.targetFt, k.vsFpm);
        // Replaces the window that fly() set equal to the target. With the aircraft and the target
        // at 35000 ft and the window at 20000, ALT holds while the lower window can arm DES.
        if (k.fcuAltFt != 0) c.FcuAltWindow = k.fcuAltFt;
        setModes(k.before);
        run();
        EXPECT_EQ(modes(), k.after) << k.name;
    }
}

// The switch needs the pending flag and a count of at least five passes. The count is not cleared
// by the switch, which is why the second descent changes over on its first pass, with the counter
// going from 5 to 6.
TEST_F(ModeLogicTest, IdleDescentTurnsGeometricAfterFivePassesOnlyOnce)
{
    c.FlightPhase = "DES";
    fly(10000, 10000);
    setModes({"HDG", "", "ALT", ""});
    c.IdlePath = true;
    c.DescentPathPending = true;
    for (int i = 1; i <= 4; ++i) {
        run();
        EXPECT_TRUE(c.IdlePath) << "pass " << i;
    }
    run();
    EXPECT_FALSE(c.IdlePath);
    EXPECT_TRUE(c.GeomPath);
    EXPECT_FALSE(c.DescentPathPending);
    EXPECT_EQ(c.DescentPathCounter, 5);

    // The count is kept: a later descent levels onto the geometric path at once.
    c.IdlePath = true;
    // Only the flags go back to the idle state; the counter is left at 5 on purpose.
    c.GeomPath = false;
    c.DescentPathPending = true;
    run();
    EXPECT_TRUE(c.GeomPath);
    EXPECT_EQ(c.DescentPathCounter, 6);
}

// Each step starts in a phase whose conditions hold, and the pass has to leave that phase as it
// is. With thrust reduction at 1500 ft and acceleration at 2000 ft, the take-off step at 1000 ft
// lies below both and the climb step at 3000 ft above both.
TEST_F(ModeLogicTest, PhasesUpToTheClimbAndOpenClimbSelectsAltitude)
{
    fmgs.fpln.ActivePerf.thrRedFt = 1500;
    fmgs.fpln.ActivePerf.accFt = 2000;
    const struct
    {
        const char* phase;
        bool onGround;
        long double altitudeFt;
        bool toga;
    } steps[] = {
        {"PREFLIGHT", true, 0, false},
        {"TAKEOFF", false, 1000, true},
        {"CLIMB", false, 3000, false},
        {"TOYMODE", false, 3000, false},
    };
    for (const auto& k : steps) {
        c.FlightPhase = k.phase;
        fly(k.altitudeFt, 5000);
        sim.LocApprArmInhibit = k.onGround;
        sim.GroundSpeed = k.onGround ? 0 : 150;
        sim.ThrLeverToga = k.toga;
        run();
        EXPECT_EQ(c.FlightPhase, k.phase);
    }

    fly(1000, 5000);
    setModes({"HDG", "", "CLB", ""});
    // Cleared first, so the true expected below can only come from this pass, with CLB flown in
    // HDG 4000 ft below the FCU altitude.
    c.AltSelected = false;
    run();
    EXPECT_TRUE(c.AltSelected);
}

} // namespace
} // namespace cycletest
