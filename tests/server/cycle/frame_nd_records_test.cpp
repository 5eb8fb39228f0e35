// The ND records of the frame from a small state: the mode group from the
// cycle's values and texts, both plans element by element, each traffic slot
// as the scene shows it with this pass's altitude, the TCAS message and the
// hold lists.

#include "common/plan/kinds.h"
#include "common/wire/nd_records.h"
#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "server/cycle/broadcast_frame.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cycle;

// Holds one aircraft state, the scene objects bound to it and the text the records are appended
// to. Tests change the state or the scene and then call records() or recordOf(), which build
// everything again, so the order of changes before the call does not matter.
class FrameNdRecords : public ::testing::Test
{
protected:
    // The ND records of the state, cut as the clients cut them.
    std::vector<std::string> records()
    {
        // The records are appended, so without this a second call would return those of the first
        // as well.
        text.clear();
        appendNdRecords(fmgs, objects, text);
        std::vector<std::string> out;
        for (std::string_view part : wire::SplitMessageParts(text, wire::Incomplete::Blank))
            out.emplace_back(part);
        // The parts are copied into strings because they are views into text, which the next call
        // overwrites.
        return out;
    }
    std::string recordOf(std::string_view start)
    {
        for (const std::string& r : records())
            if (r.starts_with(start)) return r;
        // A record that is missing gives this text, so the comparison in the test fails with a
        // readable value.
        return "(none)";
    }
    // The bound objects are read-only pointers, as the frame only reads them. They are bound from
    // the fixture's own non-const fmgs, so the tests may write through them.
    scene::Text& approachText() { return *const_cast<scene::Text*>(objects.approachText); }
    scene::Text& crossTrackText() { return *const_cast<scene::Text*>(objects.crossTrackText); }

    model::Fmgs fmgs;
    // Must stay below fmgs, from which it is bound.
    NdFrameObjects objects = bindNdFrameObjects(fmgs);
    std::string text;
};

TEST_F(FrameNdRecords, RecordsComeInTheirOrderAroundTheTrafficSlots)
{
    const std::vector<std::string> r = records();
    // 102 records: the mode group, two plan headers, 96 slots, the TCAS message and two hold
    // lengths. With both plans empty the slots start at index 3 and the message is at 99; the
    // assert comes first because the lines below index by position.
    ASSERT_EQ(r.size(), 1u + 2 + 96 + 1 + 2);
    EXPECT_TRUE(r[0].starts_with("#modeND@"));
    EXPECT_EQ(r[1], "#FPLN@0@fin#");
    EXPECT_EQ(r[2], "#SECFPLN@0@fin#");
    for (int slot = 0; slot < 96; ++slot)
        EXPECT_EQ(r[3 + slot], "#noTCAS@" + std::to_string(slot) + "@fin#");
    EXPECT_TRUE(r[99].starts_with("#TCASFLAGnd@"));
    EXPECT_EQ(r[100], "#HOLDlength@0#fin#");
    EXPECT_EQ(r[101], "#SECHOLDlength@0#fin#");
}

TEST_F(FrameNdRecords, ModeGroupCarriesTheNdStateAndThePlanCentres)
{
    State& c = fmgs.cycle;
    c.NdMode = 5;
    c.NdRange = 40;
    // Sent as a whole number: 271.5 becomes 272.
    fmgs.core.ApHeadingTarget = 271.5L;
    c.FmaLateralActive = "NAV";
    // True is sent as -1 and false as 0, so this selector becomes 0, 0, -1.
    c.NavSelector1 = {false, false, true};
    c.NavSelector2 = {true, false, false};
    c.EfisFilter = 3;
    fpln::State& f = fmgs.fpln;
    f.ActiveArrival.IlsApproach = true;
    f.ActiveArrival.ApprName = "ILS22";
    f.ActiveFpln.resize(4);
    f.ActiveFpln[1].Ident = plan::DiscontinuityIdent;
    f.ActiveFplnCursor.toIndex = 2;
    f.ActiveFplnCursor.firstLine = 0;
    c.PlanPointIndex = 2; // the element after the discontinuity
    f.SecondaryFplnCursor.toIndex = 1;
    f.SecondaryFplnCursor.firstLine = -1;
    // The secondary plan has no elements here. The index 6 is still sent as it is in secplanpti,
    // while secimodeplan becomes 0.
    c.SecPlanPointIndex = 6; // kept from before the plan emptied
    f.ActiveInitA.IrsAligned = true;
    f.EditingSecondary = true;
    approachText().visible = true;
    approachText().text = "ILS22";
    // A hidden text is still sent: the record has both "1.2L" and a visibility of 0.
    crossTrackText().visible = false;
    crossTrackText().text = "1.2L";

    EXPECT_EQ(recordOf("#modeND@"),
              "#modeND@5#scaleND@40#APHDG@272#APFDle@NAV#track1@2#track2@0#ILSapp@-1"
              "#fplnact@2#fplnshown@0#imodeplan@2#planpti@2"
              "#secfplnact@1#secfplnshown@-1#secimodeplan@0#secplanpti@6"
              "#NAV1e0@0#NAV1e1@0#NAV1e2@-1#NAV2e0@-1#NAV2e1@0#NAV2e2@0"
              "#IRS@-1#ShowSec@-1#EFISsel@3#APPtxtV@-1#APPtxtT@ILS22#XTK@1.2L#XTKvis@0#fin#");
}

TEST_F(FrameNdRecords, PlanElementsCarryTheirLegsAndElementZeroThePlanPoints)
{
    fpln::State& f = fmgs.fpln;
    f.SecondaryFpln.resize(2);
    plan::TFPLN& first = f.SecondaryFpln[0];
    first.Ident = "TEKOT";
    first.Lat = 44.4925L;
    first.Lon = 6.341944L;
    // Course and distance go out as whole numbers, 92.57 as 93 and 9.75 as 10, while the
    // coordinates keep their decimals.
    first.LegCourse = 92.57L;
    first.LegDistance = 9.75L;
    first.computed.topOfDescent = {105.5L, 44.1L, 6.2L, 1};
    first.computed.levelOff = {3.25L, 44.3L, 6.3L};
    first.computed.decel = {44.2L, 6.4L, true, 1};
    first.StarPoint = true;
    plan::TFPLN& last = f.SecondaryFpln[1];
    last.Ident = "HOLD L";
    // Unset is not replaced by zero or an empty field: the course, the distance and the top of
    // descent index each go out as -999.
    last.LegCourse = plan::Unset;
    last.LegDistance = plan::Unset;
    last.computed.topOfDescent.index = plan::Unset;
    f.SecondaryHolds.resize(1);
    f.SecondaryHolds[0].FixIdent = "TEKOT";
    f.SecondaryHolds[0].Turn = "L";

    const std::vector<std::string> r = records();
    ASSERT_EQ(r[2], "#SECFPLN@2@fin#");
    EXPECT_EQ(r[3], "#PTsec@0@TEKOT@44.4925@6.341944@0@0@@0@@44.3@6.3@44.1@6.2@44.2@6.4@0@0@-1"
                    "@93@10@1@105.5@3.25@0@-1@0@0@0@0@0@fin#");
    EXPECT_EQ(r[4], "#PTsec@1@HOLD L@0@0@0@0@@0@@0@0@0@0@0@0@0@0@0@-999@-999@-999@0@0@0@0@0@0@0"
                    "@0@0@fin#");
    // Hold records follow their length record, so the single secondary hold ends the frame and its
    // length stands just before it.
    EXPECT_EQ(r.back(), "#secHOLD@0@TEKOT@L@0@0@0@0@0@0@0@0@0@0@0@0@0@fin#");
    EXPECT_EQ(r[r.size() - 2], "#SECHOLDlength@1#fin#");
}

// Each slot by the scene's symbols: the first visible of PROX, OTHER, RA, TA
// gives the class and the position; the arrows the trend; the altitude and
// the used flag come from this pass's table.
TEST_F(FrameNdRecords, TrafficSlotsAsTheSceneShowsThem)
{
    const nd::NdPools& pools = *objects.pools;
    State& c = fmgs.cycle;
    // Fills only what comes from the tables and the altitude text. Symbols and arrows are set
    // separately, so a slot can be used and have nothing visible.
    const auto slot = [&](std::size_t i, long double alt, const char* text) {
        c.TrafficUsed[i] = true;
        c.TrafficAlt[i] = alt;
        pools.TcasAltTexts[i]->text = text;
    };
    slot(1, 12000, "-02"); // used, every symbol hidden
    slot(2, 36000.5L, "+10");
    pools.TcasProxSymbols[2]->visible = true;
    // The record gives the third coordinate, then the second, and leaves out the first. 0.1f
    // appears as 0.100000001490116 because the float is written with more digits than it holds
    // exactly.
    pools.TcasProxSymbols[2]->position = {-0.05f, 0.5f, 0.1f};
    pools.TcasOtherSymbols[2]->visible = true; // PROX comes first
    pools.TcasUpArrows[2]->visible = true;
    slot(3, 9000, "");
    pools.TcasTaSymbols[3]->visible = true;
    pools.TcasTaSymbols[3]->position = {-0.05f, -1.25f, 0.75f};
    pools.TcasRaSymbols[3]->visible = true; // RA before TA
    // Differs from the TA position above, so the record shows that the position is taken from the
    // same symbol as the class.
    pools.TcasRaSymbols[3]->position = {-0.05f, 1, -0.5f};
    pools.TcasDownArrows[3]->visible = true;
    slot(4, 9000, "+01");
    pools.TcasTaSymbols[4]->visible = true;
    pools.TcasTaSymbols[4]->position = {-0.05f, 0.25f, -0.75f};
    pools.TcasUpArrows[4]->visible = true;
    pools.TcasDownArrows[4]->visible = true; // UP wins
    // Shown by the last publish, unused in this pass.
    pools.TcasOtherSymbols[5]->visible = true;
    pools.TcasUpArrows[5]->visible = true;

    const std::vector<std::string> r = records();
    struct Case
    {
        std::size_t slot;
        const char* record;
    };
    const Case cases[] = {
        {0, "#noTCAS@0@fin#"},
        {1, "#TCAS@1@HIDE@STEADY@12000@-1@-02@fin#"},
        {2, "#TCAS@2@PROX@0.100000001490116@0.5@UP@36000.5@-1@+10@fin#"},
        {3, "#TCAS@3@RA@-0.5@1@DN@9000@-1@@fin#"},
        {4, "#TCAS@4@TA@-0.75@0.25@UP@9000@-1@+01@fin#"},
        {5, "#noTCAS@5@fin#"},
    };
    // The plans are empty and add no element records, so slot n is at index 3 + n.
    for (const Case& k : cases)
        EXPECT_EQ(r[3 + k.slot], k.record) << k.slot;

    // A hidden slot gives 6 fields, a placed one 8.
    const auto count = [](std::string_view part) {
        // Counts the fields after the tag. The two a hidden slot lacks are the coordinates: slot,
        // class, trend, altitude, used flag and text make 6.
        wire::FieldWalk walk(part, wire::kTcas.size(), wire::kNoCut);
        std::size_t n = 0;
        for (; !walk.atFin() && walk.hasField(); ++n)
            walk.next();
        return n;
    };
    EXPECT_EQ(count(r[3 + 1]), 6u);
    EXPECT_EQ(count(r[3 + 2]), 8u);
}

TEST_F(FrameNdRecords, TcasMessageSendsItsVisibilityTextAndColour)
{
    scene::Text& flag = *const_cast<scene::Text*>(objects.tcasFlag);
    flag.visible = true;
    flag.text = "TCAS:REDUCE RANGE";
    // The record ends in 1, 1, 0.5, 0, so the colour values do not go out in the order they have
    // here.
    flag.material.emission = {1, 0.5f, 0, 1};
    EXPECT_EQ(recordOf("#TCASFLAGnd@"), "#TCASFLAGnd@-1@TCAS:REDUCE RANGE@1@1@0.5@0@fin#");
}

} // namespace
