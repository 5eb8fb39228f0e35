// The ND records of the frame: what the writer puts on the wire, and every
// field reaching a reader through the record's one field list after the
// clients' cutting at "##".

#include "common/wire/nd_records.h"
#include "common/wire/split.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace wire;

namespace {

// Builds a plan element whose names, position and constraints move with `seed`, so two elements
// swapped on the way show up. Seed 1 gives "PT1" at 44.5, -8.25 with a speed of 251. The fractions
// sent unrounded are exact in binary, so they can be compared with == after the trip through text.
plan::TFPLN sampleElement(int seed)
{
    plan::TFPLN p;
    p.Ident = "PT" + std::to_string(seed);
    p.Lat = 43.5L + seed;
    p.Lon = -7.25L - seed;
    p.Overfly = true;
    p.SpeedCstr = 250 + seed;
    p.SpeedCstrKind = "MAX";
    p.AltCstr = 5000 + seed;
    p.AltCstrKind = "MIN";
    p.computed.levelOff = {12.5L, 1.5L, 2.5L};
    p.computed.topOfDescent = {98.25L, 3.5L, 4.5L, 7};
    p.computed.decel = {5.5L, 6.5L, true, 9};
    p.HoldEntry = true;
    p.LegCourse = 123.5L; // rounds to even
    p.LegDistance = 42.6L;
    p.StarPoint = true;
    p.ApprPoint = true;
    p.spareFlag = false;
    p.ComputedPoint = true; // not sent
    return p;
}

plan::THold sampleHold()
{
    plan::THold h;
    h.FixLat = 43.25L;
    h.FixLon = 7.125L;
    // The three points go on the wire as six fields in this order, after the fix's own latitude
    // and longitude.
    h.PatternPoints = {{{1.5L, 2.5L}, {3.5L, 4.5L}, {5.5L, 6.5L}}};
    h.InboundCourse = 270;
    h.Turn = "L";
    h.FixIdent = "OKTET";
    h.LegIsTime = true;
    h.LegTime = 1.5L;
    h.HoldLegDistance = 4.2L;
    h.PlanIndex = 3;
    return h;
}

// Collects the keys of a group in order, each with its "#" and "@", so a test can compare the
// order without the values.
std::vector<std::string> keysOf(std::string_view group)
{
    std::vector<std::string> keys;
    for (std::size_t at = group.find('#'); at != std::string_view::npos;) {
        const std::size_t end = group.find_first_of("@#", at + 1);
        // A "#" that meets another "#" before an "@" opens the closing "#fin#", not a key. In
        // "#modeND@5#fin#" the first pass takes "#modeND@", and the second meets the last "#" and
        // stops.
        if (end == std::string_view::npos || group[end] != '@') break;
        keys.emplace_back(group.substr(at, end - at + 1));
        at = group.find('#', end);
    }
    return keys;
}

} // namespace

TEST(NdRecords, WriterTable)
{
    // The three values set to Unset are the three -999 fields in the expected record; the
    // untouched ones go out as 0 or as empty text.
    plan::TFPLN noLeg;
    noLeg.Ident = "HOLD L";
    noLeg.LegCourse = plan::Unset;
    noLeg.LegDistance = plan::Unset;
    noLeg.computed.topOfDescent.index = plan::Unset;
    const std::vector<plan::TFPLN> noLegPlan{noLeg};

    // A hidden slot's record carries no X and Y: the trend follows the class directly, which makes
    // it two fields shorter than the placed one.
    TrafficOut hidden;
    hidden.Slot = 5;
    hidden.Class = kTrafficHide;
    hidden.Trend = kTrendUp;
    hidden.Altitude = 12000;
    hidden.AltText = "-02";
    TrafficOut placed;
    placed.Slot = 95;
    placed.Class = kTrafficProx;
    // The value keeps the float's own error, so the wire shows 0.100000001490116, cut to 15
    // significant digits, and not 0.1.
    placed.X = 0.1f; // the scene's float, widened
    placed.Y = -0.5f;
    placed.Trend = kTrendSteady;
    placed.Altitude = 8000.5L;
    placed.AltText = "+10";

    struct Case
    {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The writers append to the string they are given, so each case starts from an empty one and
    // its expected text is the whole output.
    const auto write = [](auto&& f) {
        std::string out;
        f(out);
        return out;
    };
    // A list is a header with its count followed by one record per element, and an empty list
    // still sends the header with 0. Plan headers end their count with "@", hold headers with "#",
    // so the two need different walks when read.
    const Case cases[] = {
        {"empty active plan",
         write([](std::string& o) { appendPlanRecords(o, kActivePlanList, {}); }), "#FPLN@0@fin#"},
        {"empty secondary plan",
         write([](std::string& o) { appendPlanRecords(o, kSecondaryPlanList, {}); }),
         "#SECFPLN@0@fin#"},
        {"empty hold list",
         write([](std::string& o) { appendHoldRecords(o, kActiveHoldList, {}); }),
         "#HOLDlength@0#fin#"},
        {"empty secondary hold list",
         write([](std::string& o) { appendHoldRecords(o, kSecondaryHoldList, {}); }),
         "#SECHOLDlength@0#fin#"},
        {"no leg drawn",
         write([&](std::string& o) { appendPlanRecords(o, kActivePlanList, noLegPlan); }),
         "#FPLN@1@fin##PT@0@HOLD L@0@0@0@0@@0@@0@0@0@0@0@0@0@0@0@-999@-999@-999@0@0@0@0@0@0@0@0@"
         "0@fin#"},
        {"hidden used slot", write([&](std::string& o) { appendTrafficRecord(o, hidden); }),
         "#TCAS@5@HIDE@UP@12000@-1@-02@fin#"},
        {"placed slot", write([&](std::string& o) { appendTrafficRecord(o, placed); }),
         "#TCAS@95@PROX@0.100000001490116@-0.5@STEADY@8000.5@-1@+10@fin#"},
        {"unused slot", write([](std::string& o) { appendNoTrafficRecord(o, 17); }),
         "#noTCAS@17@fin#"},
        {"TCAS message", write([](std::string& o) {
             // The four numbers after the message are alpha, red, green and blue, the order in
             // which tcasFlagFields takes them back.
             appendTcasFlagRecord(o, {true, "TCAS", 1, 1, 0.5L, 0});
         }),
         "#TCASFLAGnd@-1@TCAS@1@1@0.5@0@fin#"},
        {"hold", write([](std::string& o) {
             const std::vector<plan::THold> holds{sampleHold()};
             appendHoldRecords(o, kActiveHoldList, holds);
         }),
         "#HOLDlength@1#fin##HOLD@0@OKTET@L@270@3@-1@1.5@4.2@43.25@7.125@1.5@2.5@3.5@4.5@5.5@6.5@"
         "fin#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST(NdRecords, ModeGroupKeysComeInTheirOrder)
{
    ModeNdOut m;
    m.NdMode = 5;
    m.NdRange = 20;
    m.FmaLateralActive = "NAV";
    m.AppText = "ILS 09";
    std::string out;
    appendModeNdGroup(out, m);
    // The reader walks a group forward and takes its items in order, so the order of these keys is
    // part of the format and is compared whole.
    const std::vector<std::string> expected{
        "#modeND@",  "#scaleND@",    "#APHDG@",        "#APFDle@",       "#track1@",
        "#track2@",  "#ILSapp@",     "#fplnact@",      "#fplnshown@",    "#imodeplan@",
        "#planpti@", "#secfplnact@", "#secfplnshown@", "#secimodeplan@", "#secplanpti@",
        "#NAV1e0@",  "#NAV1e1@",     "#NAV1e2@",       "#NAV2e0@",       "#NAV2e1@",
        "#NAV2e2@",  "#IRS@",        "#ShowSec@",      "#EFISsel@",      "#APPtxtV@",
        "#APPtxtT@", "#XTK@",        "#XTKvis@"};
    EXPECT_EQ(keysOf(out), expected);
    EXPECT_TRUE(out.starts_with("#modeND@5#scaleND@20#APHDG@0#APFDle@NAV#track1@0"));
    // An empty text still sends its key: "#XTK@" is followed at once by the next "#".
    EXPECT_TRUE(out.ends_with("#APPtxtT@ILS 09#XTK@#XTKvis@0#fin#"));
}

TEST(NdRecords, EveryRecordReadsBackThroughItsFieldList)
{
    ModeNdOut m;
    m.NdMode = 4;
    m.NdRange = 80;
    m.ApHeadingTarget = 271.5L; // sent 272
    m.FmaLateralActive = "HDG";
    m.Selector1Position = 2;
    m.Selector2Position = 0;
    m.IlsApproach = true;
    m.FplnAct = 3;
    m.FplnShown = 2;
    m.PlanOffset = 1;
    m.PlanPti = 3;
    m.SecFplnAct = 1;
    m.SecFplnShown = -1;
    m.SecPlanOffset = 2;
    m.SecPlanPti = 1;
    // The set flag is the third of one selector and the first of the other, so exchanged selectors
    // or a reversed flag order would show.
    m.NavSelector1 = {false, false, true};
    m.NavSelector2 = {true, false, false};
    m.IrsAligned = true;
    m.ShowSecondary = true;
    m.EfisFilter = 4;
    m.AppTextVisible = true;
    m.AppText = "ILS 22";
    m.XtkText = "1.2L";
    m.XtkVisible = true;

    const std::vector<plan::TFPLN> plan{sampleElement(0), sampleElement(1)};
    const std::vector<plan::THold> holds{sampleHold()};
    TrafficOut t;
    t.Slot = 9;
    t.Class = kTrafficRa;
    t.X = 0.25f;
    t.Y = 1.75f;
    t.Trend = kTrendDown;
    t.Altitude = 9100;
    t.AltText = "+05";

    // One string collects the records as a client receives them; the order of these calls fixes
    // the part numbers used below.
    std::string frame;
    appendModeNdGroup(frame, m);
    appendPlanRecords(frame, kSecondaryPlanList, plan);
    appendTrafficRecord(frame, t);
    appendTcasFlagRecord(frame, {true, "TRAFFIC", 1, 0.75L, 0.5L, 0.25L});
    appendHoldRecords(frame, kActiveHoldList, holds);
    frame += "#CONNECTED#fin#";

    const auto parts = SplitMessageParts(frame, Incomplete::Blank);
    // Part 0 is the mode group, 1 the plan header, 2 and 3 its elements, 4 the traffic, 5 the TCAS
    // message, 6 the hold header, 7 the hold and 8 the closing marker. A wrong count must stop the
    // test here, since the parts are then read by number.
    ASSERT_EQ(parts.size(), 1u + 1 + 2 + 1 + 1 + 1 + 1 + 1);

    ModeNdIn mi;
    // The walk starts behind the keyword, so the group's first value is the text up to the next
    // "#".
    GroupReader g{GroupWalk(parts[0], kModeNd.size())};
    modeNdFields(mi, g);
    EXPECT_EQ(mi.NdMode, 4);
    EXPECT_EQ(mi.NdRange, 80);
    EXPECT_EQ(mi.ApHeadingTarget, 272);
    EXPECT_EQ(mi.FmaLateralActive, "HDG");
    EXPECT_EQ(mi.Selector1Position, 2);
    EXPECT_TRUE(mi.IlsApproach);
    EXPECT_EQ(mi.FplnAct, 3);
    EXPECT_EQ(mi.FplnShown, 2);
    EXPECT_EQ(mi.PlanOffset, 1);
    EXPECT_EQ(mi.PlanPti, 3);
    EXPECT_EQ(mi.SecFplnAct, 1);
    EXPECT_EQ(mi.SecFplnShown, -1);
    EXPECT_EQ(mi.SecPlanOffset, 2);
    EXPECT_EQ(mi.SecPlanPti, 1);
    EXPECT_EQ(mi.NavSelector1, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(mi.NavSelector2, (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(mi.IrsAligned);
    EXPECT_TRUE(mi.ShowSecondary);
    EXPECT_EQ(mi.EfisFilter, 4);
    EXPECT_TRUE(mi.AppTextVisible);
    EXPECT_EQ(mi.AppText, "ILS 22");
    EXPECT_EQ(mi.XtkText, "1.2L");
    EXPECT_TRUE(mi.XtkVisible);

    ASSERT_TRUE(parts[1].starts_with(kSecondaryPlanList.header));
    for (int k = 0; k < 2; ++k) {
        const auto part = parts[2 + k];
        ASSERT_TRUE(part.starts_with(kSecondaryPlanList.element));
        FieldReader r{FieldWalk(part, kSecondaryPlanList.element.size(), kNoCut)};
        // Starts at a value the record does not hold, so an index that was never read cannot pass
        // for 0.
        std::int32_t index = -1;
        // The element's number comes before the fields that planPointFields knows, so it has to be
        // read first; otherwise each later field would be taken one place early.
        r.i(index);
        EXPECT_EQ(index, k);
        plan::TFPLN p;
        planPointFields(p, r);
        // Standing at "fin#" shows that the field list took as many fields as the writer sent,
        // neither fewer nor more.
        EXPECT_TRUE(r.walk.atFin());
        // The expected element is the sent one with what the wire changes: 123.5 becomes 124, 42.6
        // becomes 43, and ComputedPoint keeps its default.
        plan::TFPLN expected = sampleElement(k);
        expected.LegCourse = 124; // rounded
        expected.LegDistance = 43;
        expected.ComputedPoint = false;
        EXPECT_EQ(p.Ident, expected.Ident);
        EXPECT_EQ(p.Lat, expected.Lat);
        EXPECT_EQ(p.Lon, expected.Lon);
        EXPECT_EQ(p.Overfly, expected.Overfly);
        EXPECT_EQ(p.SpeedCstr, expected.SpeedCstr);
        EXPECT_EQ(p.SpeedCstrKind, expected.SpeedCstrKind);
        EXPECT_EQ(p.AltCstr, expected.AltCstr);
        EXPECT_EQ(p.AltCstrKind, expected.AltCstrKind);
        EXPECT_EQ(p.computed.levelOff.distanceNm, expected.computed.levelOff.distanceNm);
        EXPECT_EQ(p.computed.levelOff.lat, expected.computed.levelOff.lat);
        EXPECT_EQ(p.computed.levelOff.lon, expected.computed.levelOff.lon);
        EXPECT_EQ(p.computed.topOfDescent.lat, expected.computed.topOfDescent.lat);
        EXPECT_EQ(p.computed.topOfDescent.lon, expected.computed.topOfDescent.lon);
        EXPECT_EQ(p.computed.topOfDescent.index, expected.computed.topOfDescent.index);
        EXPECT_EQ(p.computed.topOfDescent.distanceNm, expected.computed.topOfDescent.distanceNm);
        EXPECT_EQ(p.computed.decel.lat, expected.computed.decel.lat);
        EXPECT_EQ(p.computed.decel.lon, expected.computed.decel.lon);
        EXPECT_EQ(p.computed.decel.found, expected.computed.decel.found);
        EXPECT_EQ(p.HoldEntry, expected.HoldEntry);
        EXPECT_EQ(p.HoldExit, expected.HoldExit);
        EXPECT_EQ(p.LegCourse, expected.LegCourse);
        EXPECT_EQ(p.LegDistance, expected.LegDistance);
        EXPECT_EQ(p.SidPoint, expected.SidPoint);
        EXPECT_EQ(p.StarPoint, expected.StarPoint);
        EXPECT_EQ(p.SidTransPoint, expected.SidTransPoint);
        EXPECT_EQ(p.StarTransPoint, expected.StarTransPoint);
        EXPECT_EQ(p.ApprPoint, expected.ApprPoint);
        EXPECT_EQ(p.ViaPoint, expected.ViaPoint);
        EXPECT_EQ(p.ComputedPoint, false);
    }

    TrafficIn ti;
    FieldReader tr{FieldWalk(parts[4], kTcas.size(), kNoCut)};
    trafficFields(ti, tr);
    EXPECT_EQ(ti.Slot, 9);
    // Class and trend were constants on the writer's side and arrive as their wire texts, "RA" and
    // "DN".
    EXPECT_EQ(ti.Class, "RA");
    EXPECT_EQ(ti.X, 0.25L);
    EXPECT_EQ(ti.Y, 1.75L);
    EXPECT_EQ(ti.Trend, "DN");
    EXPECT_EQ(ti.Altitude, 9100);
    EXPECT_TRUE(ti.Used);
    EXPECT_EQ(ti.AltText, "+05");

    TcasFlagIn fi;
    // This reader uses the client's cut, which limits the text kept behind the keyword; the record
    // is far too short to lose a field to it.
    FieldReader fr{FieldWalk(parts[5], kTcasFlagNd.size(), kClientCut)};
    tcasFlagFields(fi, fr);
    EXPECT_TRUE(fi.Visible);
    EXPECT_EQ(fi.Message, "TRAFFIC");
    EXPECT_EQ(fi.Alpha, 1);
    EXPECT_EQ(fi.Red, 0.75L);
    EXPECT_EQ(fi.Green, 0.5L);
    EXPECT_EQ(fi.Blue, 0.25L);

    // The hold header's count runs to the next "#".
    EXPECT_EQ(GroupWalk(parts[6], kActiveHoldList.header.size()).first(), "1");
    // Like a plan element, a hold carries its number in the list ahead of its own fields.
    FieldReader hr{FieldWalk(parts[7], kActiveHoldList.element.size(), kNoCut)};
    std::int32_t holdIndex = -1;
    hr.i(holdIndex);
    EXPECT_EQ(holdIndex, 0);
    plan::THold h;
    holdFields(h, hr);
    const plan::THold eh = sampleHold();
    EXPECT_EQ(h.FixIdent, eh.FixIdent);
    EXPECT_EQ(h.Turn, eh.Turn);
    EXPECT_EQ(h.InboundCourse, eh.InboundCourse);
    EXPECT_EQ(h.PlanIndex, eh.PlanIndex);
    EXPECT_EQ(h.LegIsTime, eh.LegIsTime);
    EXPECT_EQ(h.LegTime, eh.LegTime);
    EXPECT_EQ(h.HoldLegDistance, 4.2L);
    EXPECT_EQ(h.FixLat, eh.FixLat);
    EXPECT_EQ(h.FixLon, eh.FixLon);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(h.PatternPoints[c].lat, eh.PatternPoints[c].lat);
        EXPECT_EQ(h.PatternPoints[c].lon, eh.PatternPoints[c].lon);
    }
}

TEST(NdRecords, ReadersKeepWhatAShortRecordLeavesOut)
{
    // A "#modeND@" without "#ILSapp@" and "#imodeplan@" still sets the later keys.
    ModeNdIn m;
    // These two are set to values other than those of a fresh record, so a reader that cleared
    // absent items would be caught.
    m.IlsApproach = true;
    m.PlanOffset = 7;
    const std::string group =
        "#modeND@3#scaleND@40#APHDG@90#APFDle@NAV#track1@1#track2@1#fplnact@2#fplnshown@1"
        "#planpti@2#secfplnact@0#fin#";
    GroupReader g{GroupWalk(group, kModeNd.size())};
    modeNdFields(m, g);
    EXPECT_EQ(m.NdMode, 3);
    EXPECT_TRUE(m.IlsApproach);
    EXPECT_EQ(m.PlanOffset, 7);
    // This key follows the absent "#imodeplan@", so reading it shows that a failed search leaves
    // the walk where it was.
    EXPECT_EQ(m.PlanPti, 2);
    EXPECT_EQ(m.SecFplnAct, 0);

    // A plan element cut after its latitude keeps the rest.
    plan::TFPLN p;
    p.Lon = 5;
    // The 4 skips "#PT@". The walk then yields 0, "ABC" and 1.5 and reaches "fin#", so the
    // longitude finds no field and keeps the 5 set above.
    FieldReader r{FieldWalk("#PT@0@ABC@1.5@fin#", 4, kNoCut)};
    std::int32_t index = -1;
    r.i(index);
    planPointFields(p, r);
    EXPECT_EQ(p.Ident, "ABC");
    EXPECT_EQ(p.Lat, 1.5L);
    EXPECT_EQ(p.Lon, 5);
}
