// The overhead records, field by field: the start state, then each field
// moved on its own, so a field in the wrong place, with the wrong owner or in
// the wrong form shows as a difference in the whole frame.

#include "clients/overhead/overhead_frame.h"
#include "common/wire/overhead_records.h"
#include "common/wire/split.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace overhead;
using namespace wire;

namespace {

using Fields = std::vector<std::string>;
// Keyword -> fields of each record of a frame.
using FrameFields = std::map<std::string, Fields, std::less<>>;

// In the order the records have in a frame. fieldsOf() pairs the parts with this list by position,
// so a new or moved record must be changed here too.
const std::string_view kKeywords[] = {kOvhdSd1, kOvhdSd2, kOvhdEwd, kOvhdKeys, kOvhdElec};

// Cuts a frame into its records and each record into texts, checking the count, the keywords and
// the endings on the way. Blanking is asked for so that an incomplete record fails the keyword
// check and does not pass as a shorter one.
FrameFields fieldsOf(const std::string& frame)
{
    FrameFields out;
    const auto parts = wire::SplitMessageParts(frame, wire::Incomplete::Blank);
    EXPECT_EQ(parts.size(), 5u) << frame;
    // Both bounds are needed, because the count check above does not stop the function: fewer
    // parts must not be read past their end, nor more parts past the keyword list.
    for (std::size_t i = 0; i < parts.size() && i < 5; ++i) {
        std::string_view part = parts[i];
        const std::string_view keyword = kKeywords[i];
        EXPECT_TRUE(part.starts_with(keyword)) << part;
        EXPECT_TRUE(part.ends_with("@fin#")) << part;
        part.remove_prefix(keyword.size());
        // Only "fin#" is cut and the '@' before it stays, because the loop below ends every field
        // at an '@'. So "0@0@0@" gives three fields, the last one like the others.
        part.remove_suffix(std::string_view("fin#").size());
        Fields& fields = out[std::string(keyword)];
        while (!part.empty()) {
            const auto at = part.find('@');
            fields.emplace_back(part.substr(0, at));
            part.remove_prefix(at + 1);
        }
    }
    return out;
}

// A field of a record, numbered from 1, and the text it must carry.
struct Effect
{
    // Names one of the records in kKeywords, whose fields are replaced in the expected frame.
    std::string_view record;
    int field;
    std::string text;
};

// One change of state and the text it must produce. Rows whose state is also sent by another
// record must list that under elsewhere, since the comparison covers all five records and would
// otherwise report the second field as an unexpected change.
struct Row
{
    int field; // of the record under test
    std::string text;
    std::function<void(OverheadState&)> change;
    std::vector<Effect> elsewhere = {}; // the same state seen by other records
};

// Applies each row to its own default state and compares the complete frame with the default one
// in which just the listed fields are replaced. A value written to the wrong field thus shows
// twice: the right field did not move and another one did. A row must change its field to
// something other than the default, or it proves nothing.
void checkRows(std::string_view record, const std::vector<Row>& rows)
{
    const FrameFields start = fieldsOf(BuildOverheadFrame(OverheadState{}));
    for (const Row& row : rows) {
        OverheadState s;
        row.change(s);
        FrameFields expected = start;
        // Fields count from 1 and the vector from 0. Its at() throws on a number past the record's
        // end, so a wrong row cannot write outside. The map's find() takes the string_view
        // directly because of std::less<>, but the record must be one of the known keywords.
        expected.find(record)->second.at(std::size_t(row.field - 1)) = row.text;
        for (const Effect& e : row.elsewhere)
            expected.find(e.record)->second.at(std::size_t(e.field - 1)) = e.text;
        EXPECT_EQ(fieldsOf(BuildOverheadFrame(s)), expected) << record << " field " << row.field;
    }
}

} // namespace

// The full text, so that order, separators and record endings are fixed as well as values.
// Switches that are on are sent as -1: in the second record fields 30 and 35, automatic landing
// elevation and anti-skid, start that way. The 2800 values are the battery voltages times 100, and
// the 24 values are temperatures and their selectors.
TEST(OverheadFrame, StartStateGivesTheStartTexts)
{
    EXPECT_EQ(BuildOverheadFrame(overheadStartState(1234)),
              "#OVHDsd1@"
              "0@0@0@0@0@0@0@0@0@0@"       // 1-10
              "0@0@0@0@0@0@0@0@0@0@"       // 11-20
              "0@0@0@0@0@0@0@0@0@0@"       // 21-30
              "2800@2800@0@0@0@0@0@0@0@0@" // 31-40
              "0@0@0@0@0@0@0@fin#"
              "#OVHDsd2@"
              "0@0@0@0@0@0@0@0@0@0@"
              "24@24@24@0@0@0@24@24@24@0@"
              "0@0@0@24@24@24@24@0@0@-1@"
              "0@0@0@0@-1@0@0@0@0@fin#"
              "#OVHDewd@0@0@0@0@0@fin#"
              "#OVHDkeys@0@0@0@0@0@fin#"
              "#OVHDelec@0@0@0@fin#");
    // The tick given to the start state is kept there and does not appear in the frame.
    EXPECT_EQ(overheadStartState(1234).LastTickMs, 1234u);
}

// The counts guard the layout apart from the values: a field added or dropped shows here at once.
// Splitting with Keep as well as with Blank shows that no record depends on the mode to come out
// whole.
TEST(OverheadFrame, RecordsHaveTheirFieldCountsAndSplitWhole)
{
    const std::string frame = BuildOverheadFrame(OverheadState{});
    const FrameFields f = fieldsOf(frame);
    EXPECT_EQ(f.at(std::string(kOvhdSd1)).size(), 47u);
    EXPECT_EQ(f.at(std::string(kOvhdSd2)).size(), 39u);
    EXPECT_EQ(f.at(std::string(kOvhdEwd)).size(), 5u);
    EXPECT_EQ(f.at(std::string(kOvhdKeys)).size(), 5u);
    EXPECT_EQ(f.at(std::string(kOvhdElec)).size(), 3u);
    // The server's split keeps what the clients' would blank: the same five.
    const auto kept = wire::SplitMessageParts(frame, wire::Incomplete::Keep);
    // Fatal, so the endings are checked on exactly five parts.
    ASSERT_EQ(kept.size(), 5u);
    for (const auto part : kept)
        EXPECT_TRUE(wire::EndsWithFin(part)) << part;
}

// Flags are sent as -1 or 0 and codes as their number. Voltages are multiplied by 100 and rounded,
// so 25.104 gives 2510. Pressures are rounded to whole psi with halves going to the even number:
// 2500.5 gives 2500 but 2501.5 gives 2502, and 2999.49 gives 2999. Changing this to ordinary
// rounding would break field 42. AC ESS power is the widest case, seen by three records.
TEST(OverheadFrame, Sd1Fields)
{
    // clang-format off
    checkRows(kOvhdSd1, {
        {1, "-1", [](auto& s) { s.XbleedSel = kXbleedOpen; }},
        {2, "-1", [](auto& s) { s.ApuBleedOn = true; }},
        {3, "-1", [](auto& s) { s.ApuMasterOn = true; }, {{kOvhdKeys, 4, "-1"}}},
        {4, "-1", [](auto& s) { s.FuelXfeedSw = true; }},
        {5, "-1", [](auto& s) { s.FuelXfeedOpen = true; }},
        {6, "-1", [](auto& s) { s.CtrPump1Run = true; }},
        {7, "-1", [](auto& s) { s.CtrPump2Run = true; }},
        {8, "-1", [](auto& s) { s.LtkPump1Run = true; }},
        {9, "-1", [](auto& s) { s.LtkPump2Run = true; }},
        {10, "-1", [](auto& s) { s.RtkPump1Run = true; }},
        {11, "-1", [](auto& s) { s.RtkPump2Run = true; }},
        {12, "-1", [](auto& s) { s.ExtPwrOn = true; }},
        {13, "-1", [](auto& s) { s.RatPowerOn = true; }},
        {14, "-1", [](auto& s) { s.AcBus1Powered = true; }},
        {15, "4", [](auto& s) { s.AcBus1Source = 4; }},
        {16, "-1", [](auto& s) { s.AcBus2Powered = true; }, {{kOvhdElec, 3, "-1"}}},
        {17, "3", [](auto& s) { s.AcBus2Source = 3; }},
        {18, "-1", [](auto& s) { s.AcEssPowered = true; },
         {{kOvhdEwd, 5, "-1"}, {kOvhdElec, 1, "-1"}}},
        {19, "2", [](auto& s) { s.AcEssSource = 2; }, {{kOvhdElec, 2, "2"}}},
        {20, "-1", [](auto& s) { s.EssBusFlag = true; }},
        {21, "2", [](auto& s) { s.ElecCaseCodeA = 2; }},
        {22, "-1", [](auto& s) { s.AcSupplyFlagA = true; }},
        {23, "-1", [](auto& s) { s.AcSupplyFlagB = true; }},
        {24, "-1", [](auto& s) { s.AcSupplyFlagC = true; }},
        {25, "-1", [](auto& s) { s.DcBus1Powered = true; }},
        {26, "-1", [](auto& s) { s.DcBus2Powered = true; }},
        {27, "1", [](auto& s) { s.ElecCaseCodeB = 1; }},
        {28, "-1", [](auto& s) { s.BusTieOn = true; }},
        {29, "-1", [](auto& s) { s.GalleyShed = true; }},
        {30, "-1", [](auto& s) { s.AcEssFeedAltn = true; }},
        {31, "2510", [](auto& s) { s.Bat1Volts = 25.104; }},
        {32, "0", [](auto& s) { s.Bat2Volts = 0; }},
        {33, "1", [](auto& s) { s.Bat1State = 1; }},
        {34, "2", [](auto& s) { s.Bat2State = 2; }},
        {35, "-1", [](auto& s) { s.Bat1On = true; }},
        {36, "-1", [](auto& s) { s.Bat2On = true; }},
        {37, "-1", [](auto& s) { s.Eng1PumpSw = true; }},
        {38, "-1", [](auto& s) { s.Eng2PumpSw = true; }},
        {39, "-1", [](auto& s) { s.BluePumpRun = true; }},
        {40, "-1", [](auto& s) { s.YellowElecPumpSw = true; }},
        {41, "1", [](auto& s) { s.PtuState = 1; }},
        {42, "2500", [](auto& s) { s.BluePsi = 2500.5; }},
        {43, "-1", [](auto& s) { s.RatDeployed = true; }, {{kOvhdEwd, 2, "-1"}}},
        {44, "2502", [](auto& s) { s.GreenPsi = 2501.5; }},
        {45, "2999", [](auto& s) { s.YellowPsi = 2999.49; }},
        {46, "-1", [](auto& s) { s.Eng1BleedOn = true; }},
        {47, "-1", [](auto& s) { s.Eng2BleedOn = true; }},
    });
    // clang-format on
}

TEST(OverheadFrame, Sd2Fields)
{
    // clang-format off
    checkRows(kOvhdSd2, {
        {1, "-1", [](auto& s) { s.WingAntiIceOn = true; }},
        {2, "-1", [](auto& s) { s.GndHpConnected = true; }},
        {3, "38", [](auto& s) { s.Eng1BleedPsi = 38.4; }},
        {4, "40", [](auto& s) { s.Eng2BleedPsi = 39.5; }},
        {5, "-1", [](auto& s) { s.Pack1On = true; }},
        {6, "-1", [](auto& s) { s.Pack2On = true; }},
        {7, "120", [](auto& s) { s.Pack1FlowPct = 120; }},
        {8, "80", [](auto& s) { s.Pack2FlowPct = 80; }},
        {9, "-25", [](auto& s) { s.Pack1OutletTemp = -25.2; }},
        {10, "-24", [](auto& s) { s.Pack2OutletTemp = -24.5; }},
        {11, "25", [](auto& s) { s.CockpitTemp = 24.6; }},
        {12, "22", [](auto& s) { s.FwdCabinTemp = 22.5; }},
        {13, "30", [](auto& s) { s.AftCabinTemp = 30.4; }},
        {14, "-150", [](auto& s) { s.Pack1Demand = -1.5; }},
        {15, "33", [](auto& s) { s.Pack2Demand = 0.334; }},
        {16, "-1", [](auto& s) { s.RamAirOn = true; }},
        {17, "18", [](auto& s) { s.CockpitTempSel = 18; }},
        {18, "30", [](auto& s) { s.FwdCabinTempSel = 30; }},
        {19, "19", [](auto& s) { s.AftCabinTempSel = 19; }},
        {20, "-1", [](auto& s) { s.HotAirOn = true; }},
        {21, "-1", [](auto& s) { s.FwdIsolOn = true; }},
        {22, "-1", [](auto& s) { s.AftIsolOn = true; }},
        {23, "-1", [](auto& s) { s.CargoHotAirOn = true; }},
        {24, "-3", [](auto& s) { s.CargoFwdTemp = -2.5001; }},
        {25, "5", [](auto& s) { s.CargoFwdTempSel = 5; }},
        {26, "26", [](auto& s) { s.CargoAftTemp = 26.0; }},
        {27, "15", [](auto& s) { s.CargoAftTempSel = 15; }},
        {28, "1200", [](auto& s) { s.LdgElev = 1200.0; }},
        {29, "-1", [](auto& s) { s.PressModeMan = true; }},
        {30, "0", [](auto& s) { s.LdgElevAuto = false; }},
        {31, "-1", [](auto& s) { s.PressSysAlternate = true; }},
        {32, "7800", [](auto& s) { s.CabinAlt = 7799.7; }},
        {33, "-2", [](auto& s) { s.CabinVs = -1.5; }},
        {34, "3000", [](auto& s) { s.YellowAccuPsi = 3000; }},
        {35, "0", [](auto& s) { s.AntiSkidOn = false; }},
        {36, "3", [](auto& s) { s.AutoBrakeMode = 3; }, {{kOvhdEwd, 4, "3"}}},
        {37, "-1", [](auto& s) { s.Eng1StartValveOpen = true; }},
        {38, "-1", [](auto& s) { s.Eng2StartValveOpen = true; }},
        {39, "-1", [](auto& s) { s.IgnitionOn = true; }},
    });
    // clang-format on
}

// Field 3 reduces the PTU state to a flag: 1 stays 0, while 2 and 3 both give -1. The first record
// carries the same state as its number in field 41, so three rows are needed to tell the two forms
// apart.
TEST(OverheadFrame, EwdFields)
{
    // clang-format off
    checkRows(kOvhdEwd, {
        {1, "-1", [](auto& s) { s.LdgFlap3On = true; }},
        {2, "-1", [](auto& s) { s.RatDeployed = true; }, {{kOvhdSd1, 43, "-1"}}},
        {3, "0", [](auto& s) { s.PtuState = 1; }, {{kOvhdSd1, 41, "1"}}},
        {3, "-1", [](auto& s) { s.PtuState = 2; }, {{kOvhdSd1, 41, "2"}}},
        {3, "-1", [](auto& s) { s.PtuState = 3; }, {{kOvhdSd1, 41, "3"}}},
        {4, "2", [](auto& s) { s.AutoBrakeMode = 2; }, {{kOvhdSd2, 36, "2"}}},
        {5, "-1", [](auto& s) { s.AcEssPowered = true; },
         {{kOvhdSd1, 18, "-1"}, {kOvhdElec, 1, "-1"}}},
    });
    // clang-format on
}

// The APU master switch is the one value here that another record repeats, as field 3 of the first
// record. The other four rows must leave the remaining records untouched.
TEST(OverheadFrame, KeysFields)
{
    // clang-format off
    checkRows(kOvhdKeys, {
        {1, "-1", [](auto& s) { s.GpwsFlapModeOn = true; }},
        {2, "-1", [](auto& s) { s.GpwsGsModeOn = true; }},
        {3, "-1", [](auto& s) { s.GpwsSysOn = true; }},
        {4, "-1", [](auto& s) { s.ApuMasterOn = true; }, {{kOvhdSd1, 3, "-1"}}},
        {5, "-1", [](auto& s) { s.EngStartSeq = true; }},
    });
    // clang-format on
}

// All three fields repeat values of the first record, but in another order: its fields 18, 19 and
// 16. Mixing up the order would still give plausible texts, so each row names the matching field
// there.
TEST(OverheadFrame, ElecFields)
{
    // clang-format off
    checkRows(kOvhdElec, {
        {1, "-1", [](auto& s) { s.AcEssPowered = true; },
         {{kOvhdSd1, 18, "-1"}, {kOvhdEwd, 5, "-1"}}},
        {2, "3", [](auto& s) { s.AcEssSource = 3; }, {{kOvhdSd1, 19, "3"}}},
        {3, "-1", [](auto& s) { s.AcBus2Powered = true; }, {{kOvhdSd1, 16, "-1"}}},
    });
    // clang-format on
}

// SHUT shows 0 even with APU bleed on and available, and OPEN shows -1 with neither. AUTO shows
// open only when both hold, and two rows take one of them away in turn. XbleedValveOpen is not set
// here, so the result comes from the selector and the APU alone.
TEST(OverheadFrame, CrossbleedShownOpenBySelectorAndApu)
{
    struct Case
    {
        std::int32_t sel;
        bool apuBleed, apuAvailable;
        const char* shown;
    };
    const Case cases[] = {
        {kXbleedShut, true, true, "0"},  {kXbleedOpen, false, false, "-1"},
        {kXbleedAuto, true, false, "0"}, {kXbleedAuto, false, true, "0"},
        {kXbleedAuto, true, true, "-1"},
    };
    for (const Case& c : cases) {
        OverheadState s;
        s.XbleedSel = c.sel;
        s.ApuBleedOn = c.apuBleed;
        s.ApuAvailable = c.apuAvailable;
        // Index 0 is field 1 of the record, the crossbleed.
        EXPECT_EQ(fieldsOf(BuildOverheadFrame(s)).at(std::string(kOvhdSd1)).at(0), c.shown)
            << c.sel << c.apuBleed << c.apuAvailable;
    }
}
