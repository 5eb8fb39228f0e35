// The ND client's reader on a fresh state and scene, fed with the records the
// server's writers make (the one field list of each record on both sides),
// cut into parts as the link cuts a frame.

#include "clients/nd/nd_reader.h"
#include "common/wire/nd_records.h"
#include "common/wire/overhead_records.h"
#include "common/wire/split.h"
#include "platform/text/errors.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using ndclient::NdClientState;
using ndclient::NdReader;

namespace {

// The seed goes into the ident, the position and the altitude, so elements that change places are
// noticed: seed 1 gives WPT1 at 43.625, -7.5 with 5100. Eighths and quarters are exact in binary,
// which lets a value that went through text be compared without a tolerance.
plan::TFPLN sampleElement(int seed)
{
    plan::TFPLN p;
    p.Ident = "WPT" + std::to_string(seed);
    p.Lat = 43.5L + seed / 8.0L;
    p.Lon = -7.25L - seed / 4.0L;
    p.Overfly = seed % 2 == 1;
    p.SpeedCstr = 250;
    p.SpeedCstrKind = "MAX";
    p.AltCstr = 5000 + seed * 100;
    p.AltCstrKind = "MIN";
    p.computed.levelOff = {12.5L, 1.5L, 2.5L};
    p.computed.topOfDescent = {98.25L, 3.5L, 4.5L, 7};
    p.computed.decel = {5.5L, 6.5L, true, 0};
    p.HoldEntry = seed == 3;
    p.LegCourse = 124;
    p.LegDistance = 43;
    p.StarPoint = true;
    p.ViaPoint = true;
    return p;
}

// Only the longitude of the fix depends on the seed: 7.125 for seed 0, 8.125 for seed 1. Comparing
// the second hold therefore also shows that it is not a copy of the first.
plan::THold sampleHold(int seed)
{
    plan::THold h;
    h.FixLat = 43.25L;
    h.FixLon = 7.125L + seed;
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

// Every sent field of a record as text, so two elements compare whole.
struct Collect
{
    std::vector<std::string> out;
    // Default stream formatting gives six significant digits and writes a bool as 1 or 0. Expected
    // and received values are formatted the same way, so the texts can be compared directly.
    template <class T> void put(const T& v)
    {
        std::ostringstream s;
        s << v;
        out.push_back(s.str());
    }
    // These are the names that the wire's field lists call on their handler. Through them the same
    // list that describes a record for sending walks it here.
    void b(const bool& v) { put(v); }
    void i(const std::int32_t& v) { put(v); }
    void r(const long double& v) { put(v); }
    void f(const long double& v) { put(v); }
    void t(const std::string& v) { put(v); }
    void word(const std::string& v) { put(v); }
};

// Runs a field list over one element and returns the texts in the list's order. A field added to
// the list is compared without a change here.
template <class E, class Fields> std::vector<std::string> fieldsOf(const E& e, Fields fields)
{
    Collect c;
    fields(e, c);
    return c.out;
}

// Apart from the two zeros, the values are nonzero, true or not empty, so a field that fails to
// arrive in a fresh state is noticed.
wire::ModeNdOut sampleModeNd()
{
    wire::ModeNdOut m;
    m.NdMode = 4;
    m.NdRange = 80;
    m.ApHeadingTarget = 135;
    m.FmaLateralActive = "NAV";
    m.Selector1Position = 0;
    m.Selector2Position = 2;
    m.FplnAct = 2;
    m.FplnShown = 1;
    m.PlanPti = 3;
    m.SecFplnAct = 1;
    m.SecFplnShown = 0;
    m.SecPlanPti = 1;
    m.IrsAligned = true;
    m.ShowSecondary = true;
    m.EfisFilter = 3;
    m.AppTextVisible = true;
    m.AppText = "ILS26";
    m.XtkText = "1.2L";
    m.XtkVisible = true;
    return m;
}

// Each fixture starts from a fresh scene and state. The reader is built from both of them, so it
// must stay declared last.
struct ReaderFixture
{
    explicit ReaderFixture(bool firstOfficer = false) : reader(scene, s, firstOfficer) {}

    // Every part of `text`, as the link hands them over: each in its own
    // guard, so a part that throws costs only itself. Returns the throws.
    int feed(std::string_view text)
    {
        int failures = 0;
        for (std::string_view part : wire::SplitMessageParts(text, wire::Incomplete::Blank)) {
            if (part.empty()) continue;
            // Only a failed conversion counts as a lost part. Another exception leaves feed() and
            // fails the test, so the counts below stand for bad values and nothing else.
            try {
                reader.readPart(part);
            } catch (const text::ConversionError&) {
                ++failures;
            }
        }
        return failures;
    }
    // The result of find is dereferenced at once, so the name has to be that of a Text in the
    // client's scene.
    scene::Text& text(const char* name) { return *scene.scene.find<scene::Text>(name); }

    ndclient::NdClientScene scene;
    NdClientState s;
    NdReader reader;
};

// Uses the server's own writer, so tests that alter the text start from the real format.
std::string modeNdRecord(const wire::ModeNdOut& m)
{
    std::string out;
    wire::appendModeNdGroup(out, m);
    return out;
}

// Removes one item, from its key up to the next '#', which stays because it opens the following
// item: without "#b@", "#a@1#b@2#c@3" becomes "#a@1#c@3". The search starts at at + 1 to pass the
// key's own '#'. A key that is absent makes erase throw std::out_of_range.
std::string withoutItem(std::string text, std::string_view key)
{
    const auto at = text.find(key);
    const auto end = text.find('#', at + 1);
    text.erase(at, end - at);
    return text;
}

TEST(NdReader, WholeFrameOfRecordsReachesTheState)
{
    const std::vector<plan::TFPLN> active{sampleElement(0), sampleElement(1), sampleElement(2),
                                          sampleElement(3)};
    const std::vector<plan::TFPLN> secondary{sampleElement(5), sampleElement(6)};
    const std::vector<plan::THold> holds{sampleHold(0), sampleHold(1)};
    std::string frame;
    wire::appendOverheadElec(frame, {true, 2, false});
    wire::appendModeNdGroup(frame, sampleModeNd());
    wire::appendPlanRecords(frame, wire::kActivePlanList, active);
    wire::appendPlanRecords(frame, wire::kSecondaryPlanList, secondary);
    wire::appendNoTrafficRecord(frame, 0);
    wire::appendTcasFlagRecord(frame, {true, "TCAS", 1, 1, 0.5L, 0});
    wire::appendHoldRecords(frame, wire::kActiveHoldList, holds);
    wire::appendHoldRecords(frame, wire::kSecondaryHoldList, {});
    // The closing part carries no values for the client. It has to pass through the reader without
    // being counted as a failure.
    frame += "#CONNECTED#fin#";

    ReaderFixture f;
    // Three old holds are put in first, because the frame carries an empty secondary list. On a
    // fresh state the list would be empty whether the record was applied or not.
    f.s.SecondaryHolds.resize(3);
    EXPECT_EQ(f.feed(frame), 0);

    EXPECT_TRUE(f.s.CaptainSidePowered);
    EXPECT_EQ(f.s.ElectricalState, 2);
    EXPECT_FALSE(f.s.FoSidePowered);
    EXPECT_EQ(f.s.NdMode, 4);
    EXPECT_EQ(f.s.NdRange, 80);
    EXPECT_EQ(f.s.SelectedHeading, 135);
    EXPECT_EQ(f.s.LateralModeText, "NAV");
    EXPECT_EQ(f.s.Selector1Position, 0);
    EXPECT_EQ(f.s.Selector2Position, 2);
    EXPECT_EQ(f.s.FplnAct, 2);
    EXPECT_EQ(f.s.FplnShown, 1);
    EXPECT_EQ(f.s.PlanPti, 3);
    EXPECT_EQ(f.s.SecFplnAct, 1);
    EXPECT_EQ(f.s.SecPlanPti, 1);
    EXPECT_TRUE(f.s.IrsAligned);
    EXPECT_TRUE(f.s.ShowSecondary);
    EXPECT_EQ(f.s.EfisOption, 3);
    EXPECT_TRUE(f.text("APPtext").visible);
    EXPECT_EQ(f.text("APPtext").text, "ILS26");
    EXPECT_EQ(f.text("XTKtext").text, "1.2L");
    EXPECT_TRUE(f.text("XTKtext").visible);

    // The field lists work with different handler types, so they are wrapped in generic lambdas to
    // be passed to fieldsOf.
    const auto point = [](const plan::TFPLN& e, auto& h) { wire::planPointFields(e, h); };
    // The size is asserted before the elements are indexed; a plan that arrived short would
    // otherwise be read past its end.
    ASSERT_EQ(f.s.ActiveFpln.size(), active.size());
    for (std::size_t k = 0; k < active.size(); ++k)
        EXPECT_EQ(fieldsOf(f.s.ActiveFpln[k], point), fieldsOf(active[k], point)) << k;
    ASSERT_EQ(f.s.SecondaryFpln.size(), secondary.size());
    EXPECT_EQ(fieldsOf(f.s.SecondaryFpln[1], point), fieldsOf(secondary[1], point));
    const auto hold = [](const plan::THold& h, auto& c) { wire::holdFields(h, c); };
    ASSERT_EQ(f.s.ActiveHolds.size(), 2u);
    EXPECT_EQ(fieldsOf(f.s.ActiveHolds[1], hold), fieldsOf(holds[1], hold));
    EXPECT_TRUE(f.s.SecondaryHolds.empty());

    const scene::Text& flag = f.text("TCASflagND");
    EXPECT_TRUE(flag.visible);
    EXPECT_EQ(flag.text, "TCAS");
    // The record's 0.5 and 0 come out as green and blue, and the colour is opaque.
    EXPECT_EQ(flag.material.emission, (scene::Rgba{1, 0.5f, 0, 1}));
}

// A frame of the real fmgs-server on the cruise scenario, after a plan of
// five fixes was typed as MCDU key records and the FCU keys set ARC at 80 NM.
std::string recordedFrame()
{
    // Binary mode keeps the bytes as they were recorded. A file that cannot be opened gives an
    // empty string, which the test checks for before using the frame.
    std::ifstream in(A320_FIXTURES "/nd/cruise-arc80-frame.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(NdReader, RecordedServerFrame)
{
    const std::string frame = recordedFrame();
    ASSERT_FALSE(frame.empty());
    // The same frame is read for both seats. Mode starts at 5, a value the frame does not carry,
    // so the first officer's 5 shows a selection kept and the captain's 4 one taken over.
    for (bool firstOfficer : {false, true}) {
        ReaderFixture f(firstOfficer);
        f.s.NdMode = 5;
        f.s.AltitudeFt = 35000;
        EXPECT_EQ(f.feed(frame), 0);
        EXPECT_EQ(f.s.NdMode, firstOfficer ? 5 : 4);
        EXPECT_EQ(f.s.NdRange, firstOfficer ? 0 : 80);
        EXPECT_EQ(f.s.EfisOption, firstOfficer ? 0 : 1);
        EXPECT_EQ(f.s.Selector1Position, firstOfficer ? 0 : 1);
        EXPECT_EQ(f.s.SelectedHeading, 135);
        EXPECT_EQ(f.s.LateralModeText, "HDG");
        EXPECT_TRUE(f.s.IrsAligned);
        EXPECT_FALSE(f.text("XTKtext").visible);

        ASSERT_EQ(f.s.ActiveFpln.size(), 5u);
        const char* idents[] = {"TEKOT", "OKTET", "BODRU", "PERUS", "AGEVU"};
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(f.s.ActiveFpln[k].Ident, idents[k]);
        // The plan holds long double, and the parsed value need not equal the double literal in
        // that wider type. The cast compares both as double.
        EXPECT_DOUBLE_EQ(static_cast<double>(f.s.ActiveFpln[0].Lat), 44.4925);
        EXPECT_DOUBLE_EQ(static_cast<double>(f.s.ActiveFpln[0].Lon), 6.341944);
        EXPECT_EQ(f.s.ActiveFpln[0].LegCourse, 92);
        EXPECT_EQ(f.s.ActiveFpln[0].LegDistance, 10);
        EXPECT_TRUE(f.s.SecondaryFpln.empty());
        EXPECT_TRUE(f.s.ActiveHolds.empty());

        const nd::NdPools& p = f.scene.pools;
        EXPECT_TRUE(p.TcasOtherSymbols[0]->visible);
        EXPECT_NEAR(p.TcasOtherSymbols[0]->position.y, -1.5, 1e-5);
        // The text counts hundreds of feet: traffic at 36000 against the own 35000 is 1000 ft
        // above, hence +10.
        EXPECT_EQ(p.TcasAltTexts[0]->text, "+10");
        EXPECT_EQ(f.s.TrafficAlt[0], 36000);
        EXPECT_FALSE(p.TcasUpArrows[0]->visible);
        // The frame has one aircraft, in slot 0, so slots 1 to 95 must show neither of these
        // symbols.
        for (std::size_t slot = 1; slot < 96; ++slot)
            EXPECT_FALSE(p.TcasOtherSymbols[slot]->visible || p.TcasProxSymbols[slot]->visible)
                << slot;
        EXPECT_FALSE(f.text("TCASflagND").visible);
    }
}

TEST(NdReader, ModeGroupWithoutSomeKeysStillSetsTheLaterOnes)
{
    ReaderFixture f;
    // Differs from the 80 in the sample record, so the check can tell a range that was kept from
    // one that was read.
    f.s.NdRange = 10;
    std::string text = modeNdRecord(sampleModeNd());
    // Items are found by their key, not by their place in the group. Taking three out must not
    // shift the values that follow them.
    text = withoutItem(text, "#ILSapp@");
    text = withoutItem(text, "#imodeplan@");
    text = withoutItem(text, "#scaleND@");
    EXPECT_EQ(f.feed(text), 0);
    EXPECT_EQ(f.s.NdRange, 10) << "absent: kept";
    EXPECT_EQ(f.s.PlanPti, 3);
    EXPECT_EQ(f.s.SecPlanPti, 1);
    EXPECT_EQ(f.s.EfisOption, 3);
    EXPECT_EQ(f.text("XTKtext").text, "1.2L");
    EXPECT_TRUE(f.text("XTKtext").visible);
}

TEST(NdReader, FirstOfficerKeepsItsOwnSelectionsAndTakesTheRest)
{
    // The starting values all differ from the sample record's: mode 5 against 4, range 160 against
    // 80, selectors 1 and 1 against 0 and 2, filter 4 against 3. One taken over by mistake is
    // therefore visible.
    ReaderFixture f(true);
    f.s.NdMode = 5;
    f.s.NdRange = 160;
    f.s.Selector1Position = 1;
    f.s.Selector2Position = 1;
    f.s.EfisOption = 4;
    std::string text = modeNdRecord(sampleModeNd());
    // What the first officer skips is not even converted.
    text.replace(text.find("#scaleND@80"), 11, "#scaleND@xx");
    EXPECT_EQ(f.feed(text), 0);
    EXPECT_EQ(f.s.NdMode, 5);
    EXPECT_EQ(f.s.NdRange, 160);
    EXPECT_EQ(f.s.Selector1Position, 1);
    EXPECT_EQ(f.s.Selector2Position, 1);
    EXPECT_EQ(f.s.EfisOption, 4);
    EXPECT_EQ(f.s.SelectedHeading, 135);
    EXPECT_EQ(f.s.LateralModeText, "NAV");
    EXPECT_EQ(f.s.FplnAct, 2);
    EXPECT_EQ(f.s.SecPlanPti, 1);
    EXPECT_TRUE(f.s.IrsAligned);
    EXPECT_EQ(f.text("APPtext").text, "ILS26");

    // The same text read for the other seat. The mode of 4 in it is valid, but the range "xx" does
    // not convert, and the mode must not have been stored by then. So the group takes effect as a
    // whole or not at all.
    ReaderFixture captain;
    EXPECT_EQ(captain.feed(text), 1) << "the captain converts the range";
    EXPECT_EQ(captain.s.NdMode, 0) << "a failed group keeps nothing";
}

TEST(NdReader, CrossTrackTextSide)
{
    struct Case
    {
        const char* text;
        // Only a capital L moves the text to 0.5. An R, a lower-case l and an empty text all give
        // -0.5.
        float across;
    } cases[] = {{"1.2L", 0.5f}, {"0.4R", -0.5f}, {"", -0.5f}, {"L", 0.5f}, {"1.0l", -0.5f}};
    for (const Case& c : cases) {
        ReaderFixture f;
        wire::ModeNdOut m = sampleModeNd();
        m.XtkText = c.text;
        f.feed(modeNdRecord(m));
        EXPECT_EQ(f.text("XTKtext").position.z, c.across) << '"' << c.text << '"';
    }
}

// Goes through the server's own writer, so the traffic tests name values and leave the record's
// format to it.
std::string trafficRecord(int slot, std::string_view cls, long double x, long double y,
                          std::string_view trend, long double altitude, std::string_view text)
{
    std::string out;
    wire::TrafficOut r;
    r.Slot = slot;
    r.Class = cls;
    r.X = x;
    r.Y = y;
    r.Trend = trend;
    r.Altitude = altitude;
    r.AltText = text;
    wire::appendTrafficRecord(out, r);
    return out;
}

TEST(NdReader, HiddenTrafficWithAClimbShowsOnlyTheArrow)
{
    ReaderFixture f;
    const nd::NdPools& p = f.scene.pools;
    // A visible aircraft comes first, as the hiding below would prove nothing on a slot that had
    // never been shown. Its arrow points down, so the next record also has to swap the arrows.
    f.feed(trafficRecord(7, "PROX", 0.5L, 1, "DN", 9000, "+10"));
    ASSERT_TRUE(p.TcasProxSymbols[7]->visible);
    f.feed(trafficRecord(7, "HIDE", 0, 0, "UP", 9000, "+10"));
    EXPECT_FALSE(p.TcasProxSymbols[7]->visible);
    EXPECT_FALSE(p.TcasOtherSymbols[7]->visible);
    EXPECT_FALSE(p.TcasRaSymbols[7]->visible);
    EXPECT_FALSE(p.TcasTaSymbols[7]->visible);
    EXPECT_FALSE(p.TcasAltTexts[7]->visible);
    EXPECT_TRUE(p.TcasUpArrows[7]->visible);
    EXPECT_FALSE(p.TcasDownArrows[7]->visible);

    // Unlike a HIDE record, which can leave an arrow standing, this one clears the arrow too.
    f.feed("#noTCAS@7@fin#");
    EXPECT_FALSE(p.TcasUpArrows[7]->visible);
}

TEST(NdReader, TrafficSymbolsArrowsAndTexts)
{
    struct Case
    {
        const char* cls;
        float arrowOffset;
    } cases[] = {{"PROX", 0.15f}, {"OTHER", 0.15f}, {"RA", 0.2f}, {"TA", 0.2f}};
    for (const Case& c : cases) {
        ReaderFixture f;
        const nd::NdPools& p = f.scene.pools;
        f.s.AltitudeFt = 10000;
        // Slot 95 is the last of the 96, so an index that is off by one shows here.
        f.feed(trafficRecord(95, c.cls, 0.75L, -1.25L, "STEADY", 12000, "+20"));
        scene::Node* symbols[] = {p.TcasProxSymbols[95], p.TcasOtherSymbols[95],
                                  p.TcasRaSymbols[95], p.TcasTaSymbols[95]};
        int shown = 0;
        for (scene::Node* s : symbols)
            shown += s->visible;
        // The visible flags add up as 0 or 1 each; a sum of 1 means that exactly one of the four
        // symbols is on.
        EXPECT_EQ(shown, 1) << c.cls;
        const scene::Lines& up = *p.TcasUpArrows[95];
        // The record's x becomes the position's z and its y stays y. The arrow stands beside the
        // symbol, further off for RA and TA: 0.75 - 0.15 = 0.6 for PROX and OTHER, 0.75 - 0.2 =
        // 0.55 for the other two. It is placed even while STEADY keeps it hidden.
        EXPECT_FLOAT_EQ(up.position.z, 0.75f - c.arrowOffset) << c.cls;
        EXPECT_FLOAT_EQ(up.position.y, -1.25f) << c.cls;
        EXPECT_FALSE(up.visible);
        const scene::Text& alt = *p.TcasAltTexts[95];
        EXPECT_TRUE(alt.visible);
        EXPECT_EQ(alt.text, "+20");
        EXPECT_FLOAT_EQ(alt.position.z, 0.75f);
        // The slot had no earlier record: 0 ft, below the own 10000 ft.
        EXPECT_FLOAT_EQ(alt.position.y, -1.45f) << c.cls;
        // The symbol for OTHER has its colour in lineColor, the other three in their material. The
        // indices follow the symbols array above: 0 is PROX, 2 is RA and 3 is TA. Text and arrow
        // must match the symbol in each case.
        const scene::Rgba colour = std::string_view(c.cls) == "OTHER"
                                       ? p.TcasOtherSymbols[95]->lineColor
                                       : symbols[std::string_view(c.cls) == "PROX" ? 0
                                                 : std::string_view(c.cls) == "RA" ? 2
                                                                                   : 3]
                                             ->material.emission;
        EXPECT_EQ(alt.material.emission, colour) << c.cls;
        EXPECT_EQ(up.lineColor, colour) << c.cls;
        EXPECT_EQ(f.s.TrafficAlt[95], 12000);

        // The next record places the text from 12000 ft, above the own altitude.
        f.feed(trafficRecord(95, c.cls, 0.75L, -1.25L, "DN", 8000, "-20"));
        // The text moves from 0.2 below the symbol to 0.2 above it: -1.25 + 0.2 = -1.05. This
        // record's own 8000 ft would put it below, but that altitude counts only for the record
        // after it.
        EXPECT_FLOAT_EQ(alt.position.y, -1.05f) << c.cls;
        EXPECT_TRUE(p.TcasDownArrows[95]->visible);
    }
}

TEST(NdReader, FirstOfficerShowsTheTcasFlagInPlanOrAboveFortyMiles)
{
    // For the first officer the flag needs mode 5 or a range above 40; exactly 40 is not enough.
    // The captain gets it at 10 and at 40 as well.
    struct Case
    {
        bool firstOfficer;
        std::int32_t mode, range;
        bool shown;
    } cases[] = {{true, 5, 10, true},  {true, 3, 80, true},  {true, 3, 40, false},
                 {true, 4, 20, false}, {false, 3, 10, true}, {false, 4, 40, true}};
    for (const Case& c : cases) {
        ReaderFixture f(c.firstOfficer);
        // Mode and range are set directly in the state, because the flag's record carries neither
        // and the reader has to judge by what the client holds.
        f.s.NdMode = c.mode;
        f.s.NdRange = c.range;
        f.feed("#TCASFLAGnd@-1@TCAS:REDUCE RANGE@1@1@0.5@0@fin#");
        EXPECT_EQ(f.text("TCASflagND").visible, c.shown)
            << "first officer " << c.firstOfficer << ", mode " << c.mode << ", " << c.range;
    }
}

TEST(NdReader, PlanCountShortensAndPointsRefill)
{
    ReaderFixture f;
    EXPECT_EQ(f.feed("#PT@0@LOST@1@2@0@0@@0@@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@0@fin#"), 0);
    EXPECT_TRUE(f.s.ActiveFpln.empty()) << "a point into an empty plan is ignored";

    std::string text;
    wire::appendPlanRecords(
        text, wire::kActivePlanList,
        std::vector<plan::TFPLN>{sampleElement(0), sampleElement(1), sampleElement(2)});
    f.feed(text);
    ASSERT_EQ(f.s.ActiveFpln.size(), 3u);
    // A smaller count cuts the plan from the end and keeps what stands before: of WPT0, WPT1 and
    // WPT2 only WPT0 remains.
    f.feed("#FPLN@1@fin#");
    ASSERT_EQ(f.s.ActiveFpln.size(), 1u);
    EXPECT_EQ(f.s.ActiveFpln[0].Ident, "WPT0");
    // Growing to two again must not bring WPT1 back. The second element stays blank until a point
    // record fills it, as the next feed does.
    f.feed("#FPLN@2@fin#");
    EXPECT_EQ(f.s.ActiveFpln[1].Ident, "") << "a new element starts zero";
    // The writers append to the string, so it is emptied first; otherwise the old plan would be
    // sent again ahead of the new one.
    text.clear();
    wire::appendPlanRecords(text, wire::kActivePlanList,
                            std::vector<plan::TFPLN>{sampleElement(4), sampleElement(5)});
    f.feed(text);
    EXPECT_EQ(f.s.ActiveFpln[1].Ident, "WPT5");
}

TEST(NdReader, BadRecordsAreDroppedAlone)
{
    ReaderFixture f;
    std::string good;
    wire::appendPlanRecords(good, wire::kActivePlanList,
                            std::vector<plan::TFPLN>{sampleElement(0), sampleElement(1)});
    wire::appendHoldRecords(good, wire::kActiveHoldList, std::vector<plan::THold>{sampleHold(0)});
    // Leaves two plan elements and one hold in the state. The cases below choose their indices
    // against these sizes.
    f.feed(good);

    struct Case
    {
        std::string text;
        // Two outcomes are told apart. A count or index out of range is ignored without an
        // exception, such as point 2 of a plan of two, hold 1 of one or slot 96 of 96. A value
        // that is not a number throws and costs its own record.
        int throws;
    } cases[] = {
        {"#FPLN@10001@fin#", 0},
        {"#FPLN@-1@fin#", 0},
        {"#HOLDlength@20000#fin#", 0},
        {"#FPLN@x@fin#", 1},
        {"#PT@2@GONE@1@2@fin#", 0},
        {"#PT@-1@GONE@1@2@fin#", 0},
        {"#PT@1@HALF@1.5@oops@fin#", 1},
        {"#HOLD@1@GONE@R@fin#", 0},
        {"#TCAS@96@PROX@0.5@1@UP@100@-1@+01@fin#", 0},
        {"#TCAS@3@PROX@bad@1@UP@100@-1@+01@fin#", 1},
        {"#noTCAS@-1@fin#", 0},
        {"#OVHDelec@-1@two@-1@fin#", 1},
    };
    for (const Case& c : cases) {
        // Each alongside a good record, which still lands.
        EXPECT_EQ(f.feed(c.text + "#modeND@3#scaleND@20#fin#"), c.throws) << c.text;
        EXPECT_EQ(f.s.NdRange, 20) << c.text;
        // Set back to 0 so that the next case has to deliver the 20 itself and cannot pass on the
        // previous one's.
        f.s.NdRange = 0;
    }
    ASSERT_EQ(f.s.ActiveFpln.size(), 2u);
    EXPECT_EQ(f.s.ActiveFpln[1].Ident, "WPT1");
    EXPECT_EQ(f.s.ActiveFpln[1].Lat, sampleElement(1).Lat) << "a half-read element stays whole";
    ASSERT_EQ(f.s.ActiveHolds.size(), 1u);
    EXPECT_FALSE(f.scene.pools.TcasProxSymbols[3]->visible);
    // The bad electrical record starts with a valid -1, which means true, and fails on "two". The
    // flag staying false shows that its first value was not stored on its own.
    EXPECT_FALSE(f.s.CaptainSidePowered);
}

} // namespace
