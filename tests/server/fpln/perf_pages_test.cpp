// The PERF pages' entries and phase keys through the MCDU keys, with the
// stall speed and the flight phase injected.

#include "mcdu_fixture.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/flight_phase_names.h"

#include <cstdint>
#include <string>
#include <string_view>

using fpln::McduKey;
using model::McduPerf;
namespace page = fpln::page;
namespace phase = cycle::phase;

namespace {

// Common start for the PERF tests: before takeoff, with a stall speed of 100 kt. Tests that need
// another phase or speed change it in their own body before pressing a key.
class PerfPages : public McduFixture
{
protected:
    PerfPages()
    {
        fmgs.cycle.FlightPhase = phase::Preflight;
        ctx.aircraft.StallSpeed = 100;
    }

    // Types `entry` on `pageName` and presses `key`.
    void enterOn(std::string_view pageName, std::string_view entry, McduKey key)
    {
        // The page is set directly and not by the PERF key, because that key would also switch
        // back to the active plan and cancel an armed approach phase.
        s.McduPage = pageName;
        // Typing appends, and a refusal left from the previous entry would lock the scratchpad, so
        // each entry has to start from an empty one.
        s.Scratchpad.clear();
        enter(entry);
        press({key});
    }
};

// One entry on one line key, with the single field of the record it should reach.
struct EntryCase
{
    std::string_view page;
    McduKey key;
    const char* entry;
    // A pointer to member lets the same test body read whichever field the row names.
    std::int32_t McduPerf::*field;
    std::int32_t stored; // the field after the key; the start value when refused
    bool accepted;
};

// Joins the PERF start state with the table rows; each row runs on a fresh fixture, so no entry
// sees the values of another.
class PerfEntries : public PerfPages, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(PerfEntries, AcceptsWithinItsBoundsAndRefusesOutside)
{
    const EntryCase& c = GetParam();
    enterOn(c.page, c.entry, c.key);
    // `c.field` binds before `.*`, so this reads the named field of the active record.
    EXPECT_EQ(s.ActivePerf.*c.field, c.stored);
    // An accepted entry empties the scratchpad, a refused one is replaced by the message.
    EXPECT_EQ(s.Scratchpad, c.accepted ? "" : "NOT ALLOWED");
    EXPECT_EQ(s.McduPage, c.page);
}

// Where a range applies, the rows sit on both sides of its limits: 947 is refused and 948
// accepted, 1084 accepted and 1085 refused. Refused rows expect the field's start value, which
// differs by field: 0 for the QNH, -999 for the temperature, -1 for the flaps, 2000 for the
// altitudes of THR RED/ACC. The pair 1500/2500 is checked through its second half.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, PerfEntries,
    ::testing::Values(
        EntryCase{page::PerfAppr, McduKey::LSK1, "947", &McduPerf::qnhHpa, 0, false},
        EntryCase{page::PerfAppr, McduKey::LSK1, "948", &McduPerf::qnhHpa, 948, true},
        EntryCase{page::PerfAppr, McduKey::LSK1, "1084", &McduPerf::qnhHpa, 1084, true},
        EntryCase{page::PerfAppr, McduKey::LSK1, "1085", &McduPerf::qnhHpa, 0, false},
        EntryCase{page::PerfAppr, McduKey::LSK4, "999", &McduPerf::apprTransAltFt, 0, false},
        EntryCase{page::PerfAppr, McduKey::LSK4, "1000", &McduPerf::apprTransAltFt, 1000, true},
        EntryCase{page::PerfAppr, McduKey::LSK4, "30000", &McduPerf::apprTransAltFt, 30000, true},
        EntryCase{page::PerfAppr, McduKey::LSK4, "30001", &McduPerf::apprTransAltFt, 0, false},
        // 1.3 x a stall speed of 100 kt up to 200 kt.
        EntryCase{page::PerfAppr, McduKey::LSK5, "129", &McduPerf::vappKt, 0, false},
        EntryCase{page::PerfAppr, McduKey::LSK5, "131", &McduPerf::vappKt, 131, true},
        EntryCase{page::PerfAppr, McduKey::LSK5, "200", &McduPerf::vappKt, 200, true},
        EntryCase{page::PerfAppr, McduKey::LSK5, "201", &McduPerf::vappKt, 0, false},
        EntryCase{page::PerfAppr, McduKey::LSK2, "-5", &McduPerf::tempC, -5, true},
        EntryCase{page::PerfAppr, McduKey::LSK2, "5.5", &McduPerf::tempC, -999, false},
        EntryCase{page::PerfTo, McduKey::LSK1, "142", &McduPerf::v1, 142, true},
        EntryCase{page::PerfTo, McduKey::LSK2, "1A", &McduPerf::vr, 0, false},
        EntryCase{page::PerfTo, McduKey::LSK4, "5000", &McduPerf::takeoffTransAltFt, 5000, true},
        EntryCase{page::PerfTo, McduKey::RSK3, "2", &McduPerf::flaps, 2, true},
        EntryCase{page::PerfTo, McduKey::RSK3, "", &McduPerf::flaps, -1, false},
        // THR RED/ACC needs both values.
        EntryCase{page::PerfTo, McduKey::LSK5, "1500/2500", &McduPerf::accFt, 2500, true},
        EntryCase{page::PerfTo, McduKey::LSK5, "1500", &McduPerf::thrRedFt, 2000, false},
        EntryCase{page::PerfTo, McduKey::LSK5, "/2500", &McduPerf::accFt, 2000, false},
        EntryCase{page::PerfTo, McduKey::LSK5, "1500/", &McduPerf::thrRedFt, 2000, false}));

// The lower bound is worked out when the key is pressed, not kept from an earlier moment, so the
// same entry of 150 is first refused and then accepted.
TEST_F(PerfPages, TheApproachSpeedBoundFollowsTheStallSpeedOfTheMoment)
{
    ctx.aircraft.StallSpeed = 120; // 156 kt at least
    enterOn(page::PerfAppr, "150", McduKey::LSK5);
    EXPECT_EQ(s.ActivePerf.vappKt, 0);
    // Now 1.3 x 110 = 143 kt, which 150 clears.
    ctx.aircraft.StallSpeed = 110;
    enterOn(page::PerfAppr, "150", McduKey::LSK5);
    EXPECT_EQ(s.ActivePerf.vappKt, 150);
}

// RSK2 stores the minimum descent altitude and RSK3 the decision height. Storing one sets the
// other to NotEntered, so the two are not held together.
TEST_F(PerfPages, DecisionHeightAndMinimumDescentAltitudeClearEachOther)
{
    enterOn(page::PerfAppr, "400", McduKey::RSK2);
    EXPECT_EQ(s.ActivePerf.mdaFt, 400);
    // The word NO counts as a decision height entry with its own stored value, so it clears the
    // altitude just as a number does.
    enterOn(page::PerfAppr, "NO", McduKey::RSK3);
    EXPECT_EQ(s.ActivePerf.dhFt, McduPerf::NoDecisionHeight);
    EXPECT_EQ(s.ActivePerf.mdaFt, McduPerf::NotEntered);
    EXPECT_EQ(s.Scratchpad, "");

    enterOn(page::PerfAppr, "250", McduKey::RSK2);
    EXPECT_EQ(s.ActivePerf.mdaFt, 250);
    EXPECT_EQ(s.ActivePerf.dhFt, McduPerf::NotEntered);

    enterOn(page::PerfAppr, "200", McduKey::RSK3);
    EXPECT_EQ(s.ActivePerf.dhFt, 200);
    EXPECT_EQ(s.ActivePerf.mdaFt, McduPerf::NotEntered);

    // A refused entry changes neither.
    enterOn(page::PerfAppr, "NOPE", McduKey::RSK3);
    EXPECT_EQ(s.Scratchpad, "NOT ALLOWED");
    EXPECT_EQ(s.ActivePerf.dhFt, 200);
    // The other side is cleared only once an entry is accepted: this refused altitude must not
    // wipe the height of 200.
    enterOn(page::PerfAppr, "X", McduKey::RSK2);
    EXPECT_EQ(s.ActivePerf.dhFt, 200);
    EXPECT_EQ(s.ActivePerf.mdaFt, McduPerf::NotEntered);
}

TEST_F(PerfPages, WindTakesDirectionSpeedOrBothAndIgnoresOtherText)
{
    struct Case
    {
        const char* entry;
        std::int32_t dir;
        std::int32_t speed;
        const char* scratchpadAfter;
    };
    // The rows build on one another and must stay in this order. "/15" keeps the 270 of the row
    // before, and "90/1234" stores 123, the first three digits of the speed. The rows after it are
    // ignored, so they all still expect 90 and 123.
    const Case cases[] = {
        {"270", 270, -999, ""},   {"/15", 270, 15, ""},      {"050/20", 50, 20, ""},
        {"90/1234", 90, 123, ""}, {"27X", 90, 123, "27X"},   {"180/", 90, 123, "180/"},
        {"/", 90, 123, "/"},      {"A/20", 90, 123, "A/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        enterOn(page::PerfAppr, c.entry, McduKey::LSK3);
        EXPECT_EQ(s.ActivePerf.windDirDeg, c.dir);
        EXPECT_EQ(s.ActivePerf.windSpeedKt, c.speed);
        // Ignored text stays as typed; unlike the other entries of this page, no NOT ALLOWED
        // replaces it.
        EXPECT_EQ(s.Scratchpad, c.scratchpadAfter);
    }
}

TEST_F(PerfPages, PreselectionOnlyBeforeTakeoffSelectsTheSpeed)
{
    enterOn(page::PerfClb, "ABC", McduKey::LSK4); // ignored, no message
    EXPECT_EQ(s.Scratchpad, "ABC");
    EXPECT_EQ(s.ActivePerf.preselKt, 0);
    EXPECT_FALSE(fmgs.cycle.SpdSelected);

    enterOn(page::PerfClb, "280", McduKey::LSK4);
    EXPECT_EQ(s.ActivePerf.preselKt, 280);
    EXPECT_TRUE(fmgs.cycle.SpdSelected);
    EXPECT_EQ(s.Scratchpad, "");

    // Reset by hand, because the accepted 280 had set it; otherwise the check below could not tell
    // whether the entry in climb set it again.
    fmgs.cycle.SpdSelected = false;
    fmgs.cycle.FlightPhase = phase::Climb;
    enterOn(page::PerfClb, "300", McduKey::LSK4);
    // Still the value from before takeoff: in climb the key neither stores 300 nor clears it from
    // the scratchpad.
    EXPECT_EQ(s.ActivePerf.preselKt, 280);
    EXPECT_FALSE(fmgs.cycle.SpdSelected);
    EXPECT_EQ(s.Scratchpad, "300");
}

// One entry has to arrive in four places: the plan's record, the speed target, the FCU speed
// window and the autopilot speed word on the link.
TEST_F(PerfPages, V2OnTheActivePlanIsTheSpeedTargetAtOnce)
{
    link.open();
    // Planted as 0 so that the 145 read back must come from the entry.
    link.set<std::uint16_t>(model::ApSpeedOffset, 0);
    enterOn(page::PerfTo, "145", McduKey::LSK3);
    EXPECT_EQ(s.ActivePerf.v2, 145);
    EXPECT_EQ(fmgs.cycle.SpeedTarget, 145);
    EXPECT_EQ(fmgs.cycle.FcuSpeedWindow, 145);
    EXPECT_EQ(link.get<std::uint16_t>(model::ApSpeedOffset), 145);

    // A refused entry writes nothing.
    link.clearCalls();
    // The log was emptied just before, so a call found in it could only come from this entry.
    enterOn(page::PerfTo, "14S", McduKey::LSK3);
    EXPECT_EQ(s.ActivePerf.v2, 145);
    EXPECT_TRUE(link.calls().empty());

    // A failed write is not reported.
    link.setExchangesFail(true);
    // The record takes the new speed whether or not the link does, and the scratchpad empties as
    // after any accepted entry.
    enterOn(page::PerfTo, "150", McduKey::LSK3);
    EXPECT_EQ(s.ActivePerf.v2, 150);
    EXPECT_EQ(s.Scratchpad, "");
}

TEST_F(PerfPages, V2OnTheSecondaryPlanStaysInItsRecord)
{
    link.open();
    s.EditingSecondary = true;
    // Drops what opening the link may have logged. The check at the end wants the log empty, so
    // even a read would fail it.
    link.clearCalls();
    enterOn(page::PerfTo, "145", McduKey::LSK3);
    EXPECT_EQ(s.SecondaryPerf.v2, 145);
    // The active record and both cycle speeds stay at 0: V2 becomes a target only when it is
    // entered on the active plan.
    EXPECT_EQ(s.ActivePerf.v2, 0);
    EXPECT_EQ(fmgs.cycle.SpeedTarget, 0);
    EXPECT_EQ(fmgs.cycle.FcuSpeedWindow, 0);
    EXPECT_TRUE(link.calls().empty());
}

TEST_F(PerfPages, NextAndPreviousPhaseKeysPageThroughBeforeTakeoff)
{
    press({McduKey::PERF});
    ASSERT_EQ(s.McduPage, page::PerfTo);
    // The order in which RSK6 walks forward and LSK6 walks back.
    const std::string_view order[] = {page::PerfTo, page::PerfClb, page::PerfCrz, page::PerfDes,
                                      page::PerfAppr};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        press({McduKey::RSK6});
        EXPECT_EQ(s.McduPage, order[i]);
    }
    press({McduKey::RSK6}); // APPR is the last
    EXPECT_EQ(s.McduPage, page::PerfAppr);

    // The way back is walked in the takeoff phase, where LSK6 still pages; in climb the same key
    // arms the approach phase instead.
    fmgs.cycle.FlightPhase = phase::Takeoff;
    // Counts down from 4 to 1 and stops before 0, because the index is unsigned and `order[i - 1]`
    // must stay inside the array.
    for (std::size_t i = std::size(order) - 1; i > 0; --i) {
        press({McduKey::LSK6});
        EXPECT_EQ(s.McduPage, order[i - 1]);
    }
    press({McduKey::LSK6}); // nothing before TAKE OFF
    EXPECT_EQ(s.McduPage, page::PerfTo);
    // None of the LSK6 presses, including the one with no page left to go to, may have counted as
    // arming the approach phase.
    EXPECT_FALSE(s.ApprPhaseConfirm);
}

TEST_F(PerfPages, TwoPressesOfLsk6InFlightActivateTheApproachPhase)
{
    fmgs.cycle.FlightPhase = phase::Climb;
    press({McduKey::PERF});
    ASSERT_EQ(s.McduPage, page::PerfClb);
    // The first press only arms: phase and page stay as they were until a second press confirms.
    press({McduKey::LSK6});
    EXPECT_TRUE(s.ApprPhaseConfirm);
    EXPECT_EQ(fmgs.cycle.FlightPhase, phase::Climb);
    EXPECT_EQ(s.McduPage, page::PerfClb);

    // Paging on keeps it armed; the PERF key cancels it.
    press({McduKey::RSK6});
    EXPECT_TRUE(s.ApprPhaseConfirm);
    press({McduKey::PERF});
    EXPECT_FALSE(s.ApprPhaseConfirm);

    // The PERF key has disarmed it and returned to the climb page, so both presses are needed
    // again: one to arm, one to change the phase.
    press({McduKey::LSK6, McduKey::LSK6});
    EXPECT_EQ(fmgs.cycle.FlightPhase, phase::Appr);
    EXPECT_TRUE(s.ApprPhaseConfirm); // not cleared by the new phase
}

TEST_F(PerfPages, Lsk6DoesNothingOnTheSecondaryPlanInFlightNorOnTakeOff)
{
    fmgs.cycle.FlightPhase = phase::Des;
    s.EditingSecondary = true;
    s.McduPage = page::PerfDes;
    // Pressed twice because a single press would at most arm; only the second could change the
    // phase.
    press({McduKey::LSK6, McduKey::LSK6});
    EXPECT_FALSE(s.ApprPhaseConfirm);
    EXPECT_EQ(fmgs.cycle.FlightPhase, phase::Des);
    EXPECT_EQ(s.McduPage, page::PerfDes);

    // Back on the active plan and still in descent, so here it is the take-off page alone that
    // keeps LSK6 from arming.
    s.EditingSecondary = false;
    s.McduPage = page::PerfTo;
    press({McduKey::LSK6, McduKey::LSK6});
    EXPECT_FALSE(s.ApprPhaseConfirm);
    EXPECT_EQ(fmgs.cycle.FlightPhase, phase::Des);
    EXPECT_EQ(s.McduPage, page::PerfTo);
}

TEST_F(PerfPages, TheSecondaryPlanKeepsItsOwnRecord)
{
    // Both plans use the same PERF pages; this flag alone decides which record an entry goes to.
    // It survives both entries because enterOn does not press a page key.
    s.EditingSecondary = true;
    enterOn(page::PerfAppr, "1013", McduKey::LSK1);
    enterOn(page::PerfTo, "1000/1500", McduKey::LSK5);
    EXPECT_EQ(s.SecondaryPerf.qnhHpa, 1013);
    EXPECT_EQ(s.SecondaryPerf.thrRedFt, 1000);
    EXPECT_EQ(s.ActivePerf.qnhHpa, 0);
    // 2000 is the start value, so the active record was not touched.
    EXPECT_EQ(s.ActivePerf.thrRedFt, 2000);
}

} // namespace
