// The broadcast frame: the records in their order with
// their field counts, and the frame of a pass reaching the sink.

#include "common/wire/split.h"
#include "common/wire/walk.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/main_cycle.h"
#include "server/navdb/airports.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace cycle;

// The frame cut as the clients cut it.
std::vector<std::string_view> parts(const std::string& f)
{
    // The parts are views that own no characters, so a test that keeps them must also keep the
    // frame in a named string; parts(build()) stored in a variable would outlive its text.
    return wire::SplitMessageParts(f, wire::Incomplete::Blank);
}

// Cuts a record whose values stand between "@" signs. The keyword must include its closing "@",
// because the walk starts right after it: with "#FCU@" the first field is the speed text. The
// fields come back as copies and stay valid after the frame is gone.
std::vector<std::string> fields(std::string_view part, std::string_view keyword)
{
    wire::FieldWalk walk(part, keyword.size(), wire::kNoCut);
    std::vector<std::string> out;
    // Two ends are possible: the fin marker, or no further field. The second test stops the loop
    // on a record that lost its marker, and the check below then fails and prints that record.
    while (!walk.atFin() && walk.hasField())
        out.emplace_back(walk.next());
    EXPECT_TRUE(walk.atFin()) << part;
    return out;
}

// Keys and values of a group record, in order.
std::vector<std::pair<std::string, std::string>> pairs(std::string_view part)
{
    // In a group record one "#" both closes a value and opens the next key, so the record cannot
    // be cut into plain fields. Keys are kept with their "#" and "@", as in "#V1@", and the
    // record's own keyword counts as the first key.
    std::vector<std::pair<std::string, std::string>> out;
    EXPECT_TRUE(part.ends_with("#fin#")) << part;
    // Four characters go, "fin#", so "#TOGAlk@-1#fin#" becomes "#TOGAlk@-1#" and the last value
    // ends like the others.
    part.remove_suffix(4); // leaves the "#" that closes the last value
    while (!part.empty() && part != "#") {
        const auto at = part.find('@');
        // The search starts at the "@", past the "#" that opens the key. In "#APFDva@#APFDle@NAV#"
        // the "@" is at 7 and the next "#" at 8, so the value has length 8 - 7 - 1 = 0 and comes
        // out empty.
        const auto next = part.find('#', at);
        out.emplace_back(std::string(part.substr(0, at + 1)),
                         std::string(part.substr(at + 1, next - at - 1)));
        // Removes up to the closing "#" but not the "#" itself, which is the start of the next
        // key; after the last pair it is all that remains and ends the loop.
        part.remove_prefix(next);
    }
    return out;
}

// Fixture for the frame builder alone: a test sets fields of the model, calls build() and cuts the
// text with the helpers above. No cycle pass runs, so flags and texts that a pass would work out
// are set by hand. GoogleTest makes a new fixture per test, so the model starts from its defaults.
class FrameTest : public ::testing::Test
{
protected:
    // Can be called repeatedly in one test: the frame string and both bindings are made anew, so a
    // second call shows what changed in the model since the first.
    std::string build()
    {
        std::string f;
        buildFrame(fmgs, bindNdFrameObjects(fmgs), bindMcduScreen(fmgs), f);
        return f;
    }
    model::Fmgs fmgs;
};

TEST_F(FrameTest, RecordsComeInTheirOrderAndTheFrameEndsConnected)
{
    const std::string f = build();
    EXPECT_TRUE(std::string_view(f).ends_with("#CONNECTED#fin#"));
    const auto p = parts(f);
    // With empty plans, empty hold lists and no traffic.
    std::vector<std::string> keywords{"#FCU@",    "#FOEFIS@", "#IRS@",        "#QNH@",
                                      "#SPEEDS@", "#modeND@", "#FPLN@0@fin#", "#SECFPLN@0@fin#"};
    // A slot without traffic still has its own record, so the 96 slots keep the number of parts
    // fixed at 8 + 96 + 13 = 117.
    for (int slot = 0; slot < 96; ++slot)
        keywords.push_back("#noTCAS@" + std::to_string(slot) + "@fin#");
    for (const char* k : {"#TCASFLAGnd@", "#HOLDlength@0#fin#", "#SECHOLDlength@0#fin#", "#TITLE@",
                          "#DATA1L@", "#LABEL1L@", "#LABEL1R@", "#MCDUcarres@", "#EWD@", "#ATHR@",
                          "#SD@", "#OVHDserver@", "#CONNECTED#fin#"})
        keywords.emplace_back(k);
    // Must be fatal: the loop below indexes both lists with the same k, and the fixed positions
    // further down rely on the full count.
    ASSERT_EQ(p.size(), keywords.size()) << f;
    for (std::size_t k = 0; k < p.size(); ++k)
        EXPECT_TRUE(p[k].starts_with(keywords[k])) << p[k];
    // The display records fill parts 5 to 106, which is 102 parts: three, then 96 traffic slots,
    // then three more. Later records are therefore written as their position without that block
    // plus nd; #EWD@ is 10 + 102 = 112.
    const std::size_t nd = 102; // records 6 to 12
    EXPECT_EQ(pairs(p[5]).size(), 28u);
    // Part 104: #modeND@ at 5, two plan records, then the 96 slots at 8 to 103.
    EXPECT_EQ(fields(p[5 + 99], "#TCASFLAGnd@").size(), 6u);
    EXPECT_EQ(fields(p[0], "#FCU@").size(), 22u);
    EXPECT_EQ(fields(p[1], "#FOEFIS@").size(), 1u);
    EXPECT_EQ(pairs(p[2]).size(), 26u);
    EXPECT_EQ(pairs(p[3]).size(), 21u);
    EXPECT_EQ(fields(p[4], "#SPEEDS@").size(), 20u);
    EXPECT_EQ(fields(p[10 + nd], "#EWD@").size(), 18u);
    EXPECT_EQ(fields(p[11 + nd], "#ATHR@").size(), 28u);
    EXPECT_EQ(fields(p[12 + nd], "#SD@").size(), 2u);
    EXPECT_EQ(fields(p[13 + nd], "#OVHDserver@").size(), 2u);
}

// The record of `keyword` in a frame, cut into its fields.
std::vector<std::string> recordFields(const std::string& f, std::string_view keyword)
{
    // Takes the first part that starts with the keyword. The "@" in the keyword keeps a short name
    // from matching a longer one that begins alike. Since the fields are copied, a temporary frame
    // may be passed, as most callers do.
    for (std::string_view part : parts(f))
        if (part.starts_with(keyword)) return fields(part, keyword);
    // Tells a missing record from one without fields; the test goes on with an empty list.
    ADD_FAILURE() << keyword << " missing";
    return {};
}

TEST_F(FrameTest, EwdRecordSendsLimitsAndCalibrationWithTheReverseIdleUpperLimitAgain)
{
    fmgs.core.ThrustRefN1 = true;
    // Four pairs of N1 and EPR limits, sent pair by pair in array order and without padding zeros:
    // 104 and 1.6.
    fmgs.core.ThrustLimits = {{{98.5L, 1.53L}, {95, 1.49L}, {89.5L, 1.42L}, {104, 1.6L}}};
    // All eight values differ, so a swapped pair would show. The third, -7000, is the one sent
    // once more at the end, which makes 1 + 8 + 8 + 1 = 18 fields.
    fmgs.core.CurrentThrottleCalibration = {-16384, -9000, -7000, -4000, 6000, 10000, 14000, 16383};
    const auto e = recordFields(build(), "#EWD@");
    EXPECT_EQ(e, (std::vector<std::string>{"-1", "98.5", "1.53", "95", "1.49", "89.5", "1.42",
                                           "104", "1.6", "-16384", "-9000", "-7000", "-4000",
                                           "6000", "10000", "14000", "16383", "-7000"}));
}

TEST_F(FrameTest, AthrRecordSendsLeversModesMemosAndTheTakeoffFlaps)
{
    core::State& s = fmgs.core;
    s.AthrArmed = true;
    s.ThrLeverCl = true;
    s.TogaLock = true;
    s.GearDown = true;
    fmgs.cycle.FmaVerticalActive = "CLB";
    // Memos 1 and 11 are the two ends of the block: they arrive at fields 14 and 24, so memo n
    // stands at 13 + n.
    fmgs.cycle.EwdMemoFlags[1] = true;
    fmgs.cycle.EwdMemoFlags[11] = true;
    fmgs.cycle.ToConfigNormal = true;
    // Flaps not entered are -1, which reads the same as a true flag. The second frame, with flaps
    // 2, shows that field 25 carries the number itself.
    fmgs.fpln.ActivePerf.flaps = -1;
    auto a = recordFields(build(), "#ATHR@");
    ASSERT_EQ(a.size(), 28u);
    EXPECT_EQ(a[0], "-1"); // armed
    EXPECT_EQ(a[8], "-1"); // CL detent
    EXPECT_EQ(a[11], "CLB");
    EXPECT_EQ(a[12], "-1"); // alpha floor or TOGA lock
    EXPECT_EQ(a[14], "-1"); // memo 1
    EXPECT_EQ(a[15], "0");
    EXPECT_EQ(a[24], "-1"); // memo 11
    EXPECT_EQ(a[25], "-1"); // take-off flaps not entered
    EXPECT_EQ(a[26], "-1");
    EXPECT_EQ(a[27], "-1");
    fmgs.fpln.ActivePerf.flaps = 2;
    a = recordFields(build(), "#ATHR@");
    EXPECT_EQ(a[25], "2");
}

TEST_F(FrameTest, SdRecordSendsThePageAndTheGrossWeightInHundredsOfKilograms)
{
    // A fresh model already has a page, DOOR, and zero weights give "0", not an empty field.
    EXPECT_EQ(recordFields(build(), "#SD@"), (std::vector<std::string>{"DOOR", "0"}));
    fmgs.cycle.SdPage = "WHEEL";
    // Zero fuel weight plus block fuel: 60.25 + 12.3 = 72.55 t, which is 725.5 hundreds of
    // kilograms and is sent as 726.
    fmgs.fpln.ActiveInitB.Zfw = 60.25L;
    fmgs.fpln.ActiveInitB.Block = 12.3L;
    EXPECT_EQ(recordFields(build(), "#SD@"), (std::vector<std::string>{"WHEEL", "726"}));
}

TEST_F(FrameTest, OverheadRecordSendsTheDestinationsFirstRunwayElevation)
{
    // Without a destination there is no runway to read, and the elevation falls back to 0.
    EXPECT_EQ(recordFields(build(), "#OVHDserver@"), (std::vector<std::string>{"0", "0"}));
    navdb::AirportIndex airports(std::filesystem::path(A320_SOURCE_DIR) / "data/sample/navdata");
    navdb::LoadFromToAirports(airports, "LFPG", "LFMN", false, fmgs.fpln);
    // Stops here if the sample data gave no runways; the elevation would otherwise come out as the
    // fallback 0 and hide the cause.
    ASSERT_FALSE(fmgs.fpln.ActiveToAirport.runways.empty());
    fmgs.cycle.GroundSpoilersExtended = true;
    // LFMN 04L, the first of its lines, stands at 12 ft.
    EXPECT_EQ(recordFields(build(), "#OVHDserver@"), (std::vector<std::string>{"12", "-1"}));
}

TEST_F(FrameTest, FcuRecordCarriesTheWindowAsShown)
{
    cycle::State& c = fmgs.cycle;
    c.FcuSpeedText = "250";
    c.FcuHeadingText = "---";
    c.FcuAltitudeText = "05000";
    // The "@" separates fields, so it goes out as a blank, "-1 00"; left as it is, it would give
    // 23 fields instead of 22.
    c.FcuVsText = "-1@00"; // an "@" in a text costs no field
    c.FcuBaroText = "29.92";
    c.MachMode = false;
    c.HdgVsMode = true;
    c.SpdSelected = true;
    c.HdgSelected = false;
    c.AltSelected = true;
    c.Ap1Engaged = true;
    fmgs.core.AthrArmed = false;
    c.ApprArmed = false;
    c.LocArmed = true; // sent whatever APPR holds
    c.NdMode = 4;
    c.NdRange = 40;
    c.EfisFilter = 3;
    c.FdOn = true;
    c.LsOn = false;
    // A selector is three flags in the model but one number in the record, the index of the flag
    // that is set: 2 here and 0 for the second selector.
    c.NavSelector1 = {false, false, true};
    c.NavSelector2 = {true, false, false};
    fmgs.core.CaptBaroInHg = true;
    // Belongs to the #FOEFIS@ record; the last field of #FCU@ is the captain's unit.
    fmgs.core.FoBaroInHg = true;

    const std::string f = build();
    const auto p = parts(f);
    const std::vector<std::string> expected = {
        "250", "---", "05000", "-1 00", "0",     "-1", "-1", "0", "-1", "-1", "0",
        "0",   "-1",  "4",     "40",    "29.92", "3",  "-1", "0", "2",  "0",  "-1"};
    EXPECT_EQ(fields(p[0], "#FCU@"), expected);
    EXPECT_EQ(p[1], "#FOEFIS@-1@fin#");
}

TEST_F(FrameTest, GuidanceGroupsKeepTheirKeyOrder)
{
    cycle::State& c = fmgs.cycle;
    c.FlightPhase = "CLIMB";
    c.FmaVerticalActive = "CLB";
    c.FmaVerticalArmed = ""; // an empty mode: the next key follows at once
    c.FmaLateralActive = "NAV";
    // Chosen on a half: 250.5 goes to the even 250, while the deviation of -1500.5 below goes to
    // -1500.
    fmgs.core.ApSpeedTarget = 250.5L;
    // Rounds up to 360 and is sent so, not wrapped to 0.
    fmgs.core.ApHeadingTarget = 359.6L;
    fmgs.core.ApAltitudeTarget = 350;
    fmgs.core.TogaLock = true;
    fmgs.fpln.ActivePerf.v1 = 140;
    // Negative markers in the minima pass through unchanged, and the two differ so that #MDA@ and
    // #DH@ cannot be mistaken for each other.
    fmgs.fpln.ActivePerf.mdaFt = -999;
    fmgs.fpln.ActivePerf.dhFt = -998;
    fmgs.fpln.ActiveInitA.CruiseFl = 350;
    c.VerticalDeviation = -1500.5L;

    const std::string f = build();
    // Looks at the raw text, because this is about the characters: nothing stands between the "@"
    // of the empty mode and the "#" of the next key.
    EXPECT_NE(f.find("#APFDva@#APFDle@NAV#"), std::string::npos);
    const auto p = parts(f);
    const auto irs = pairs(p[2]);
    const char* irsKeys[] = {
        "#IRS@",      "#FMGSphase@", "#APFDve@", "#APFDva@", "#APFDle@", "#APFDla@", "#ILSact@",
        "#ATRHarm@",  "#ATRHact@",   "#V1@",     "#VR@",     "#APIAS@",  "#HDGVS@",  "#APHDG@",
        "#APALT@",    "#RA@",        "#RATGT@",  "#RAup@",   "#SPDsel@", "#HDGsel@", "#idlepath@",
        "#geompath@", "#APllz@",     "#cptFD@",  "#AProt@",  "#TOGAlk@"};
    // The count is checked first since the loop and the fixed indexes below read up to the last
    // key.
    ASSERT_EQ(irs.size(), std::size(irsKeys));
    for (std::size_t k = 0; k < irs.size(); ++k)
        EXPECT_EQ(irs[k].first, irsKeys[k]);
    EXPECT_EQ(irs[1].second, "CLIMB");
    EXPECT_EQ(irs[3].second, "");
    EXPECT_EQ(irs[9].second, "140");
    EXPECT_EQ(irs[11].second, "250"); // rounded, half to even
    EXPECT_EQ(irs[13].second, "360");
    EXPECT_EQ(irs[14].second, "350");
    EXPECT_EQ(irs[25].second, "-1");

    const auto qnh = pairs(p[3]);
    const char* qnhKeys[] = {
        "#QNH@", "#TRANSalt@", "#DESTalt@", "#VDEV@",   "#APgs@",    "#ILSapp@", "#MDA@",
        "#DH@",  "#TOGA@",     "#ATHRspd@", "#ATHRm@",  "#CLnotch@", "#IDLE@",   "#THRred@",
        "#CRZ@", "#ALTcstr@",  "#GSacq@",   "#LOCacq@", "#AP1@",     "#inhg@",   "#FOinhg@"};
    ASSERT_EQ(qnh.size(), std::size(qnhKeys));
    for (std::size_t k = 0; k < qnh.size(); ++k)
        EXPECT_EQ(qnh[k].first, qnhKeys[k]);
    EXPECT_EQ(qnh[3].second, "-1500");
    EXPECT_EQ(qnh[6].second, "-999");
    EXPECT_EQ(qnh[7].second, "-998");
    EXPECT_EQ(qnh[14].second, "350");
}

TEST_F(FrameTest, SpeedsRecordSendsTheConfigurationTables)
{
    core::State& s = fmgs.core;
    // Five speed limits, six flap and six slat positions, then three single values: 5 + 6 + 6 + 3
    // = 20 fields.
    s.FlapSpeedLimits = {230, 215, 200, 185, 177};
    s.FlapsPositions = {0, 0, 10, 15, 20, 40};
    s.SlatsPositions = {0, 18, 18, 22, 22, 27};
    s.Vle = 280;
    // Keeps its decimal in this record, unlike the rounded speed target in the #IRS@ group.
    fmgs.cycle.SpeedLowerLimit = 12.5L;
    s.FlapConfig = 2;
    const std::string f = build();
    const auto p = parts(f);
    const std::vector<std::string> expected = {"230", "215", "200", "185", "177",  "0",  "0",
                                               "10",  "15",  "20",  "40",  "0",    "18", "18",
                                               "22",  "22",  "27",  "280", "12.5", "2"};
    EXPECT_EQ(fields(p[4], "#SPEEDS@"), expected);
}

// Goes through whole passes instead of calling the builder, to show that the frame is built with
// or without a sink and handed over once per pass.
TEST(MainCycleFrame, EveryPassSendsItsFrameWholeAndReusesTheBuffer)
{
    model::Fmgs fmgs;
    simlink::MemoryLink link;
    timing::ManualClock clock;
    MainCycle cycle(fmgs, link, clock);

    cycle.pass(); // no sink: built and dropped
    EXPECT_TRUE(std::string_view(cycle.lastFrame()).ends_with("#CONNECTED#fin#"));

    std::vector<std::string> sent;
    // The sink gets a view of a buffer that the next pass fills again, so a receiver that wants to
    // keep a frame must copy it, as emplace_back does here.
    cycle.setFrameSink([&](std::string_view f) { sent.emplace_back(f); });
    cycle.pass();
    fmgs.cycle.FcuHeadingText = "045";
    cycle.pass();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].starts_with("#FCU@")) << sent[0];
    EXPECT_EQ(sent[1], cycle.lastFrame());
    EXPECT_NE(sent[1].find("@045@"), std::string::npos);
    // The first copy still lacks the heading set after it was sent, so it did not change with the
    // second pass.
    EXPECT_EQ(sent[0].find("@045@"), std::string::npos);
}

} // namespace
