// The situation records against their bytes: sizes, field offsets, the
// 80-bit floats and the length-prefixed texts.

#include "common/plan/kinds.h"
#include "platform/ui/extended80.h"
#include "server/core/situation_records.h"
#include "server/model/mcdu_page_names.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::SituationDataSize;
using core::SituationFlagsSize;
using core::SituationFplnPointSize;

// Encodes with the same ui::encodeExtended80 format the records use, ten bytes a value:
// ManagedSpeed at 258 is followed by the next float at 268.
std::vector<std::uint8_t> f80(long double v)
{
    const auto e = ui::encodeExtended80(v);
    return {e.begin(), e.end()};
}

// Lays the integer out low byte first. The cast to unsigned comes before the shift so that
// negative values give their two's complement bytes: -999 is 0xFFFFFC19 and becomes 19 FC FF FF.
std::vector<std::uint8_t> i32(std::int32_t v)
{
    std::vector<std::uint8_t> b(4);
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    return b;
}

// str[n] as it stands on disk, `n` + 1 bytes.
std::vector<std::uint8_t> str(const std::string& s, std::size_t n)
{
    // The zero fill means a comparison also pins the bytes after the text: they must be 0, not
    // leftovers.
    std::vector<std::uint8_t> b(n + 1, 0);
    b[0] = static_cast<std::uint8_t>(s.size());
    // The text must fit in `n` characters, since nothing is cut here; rows for overlong texts pass
    // an already shortened one.
    std::memcpy(b.data() + 1, s.data(), s.size());
    return b;
}

// Copies a slice out of a record of whatever container type the encoder returns. The range must
// lie inside the record, which is why the tests assert the size before they compare fields.
template <typename Bytes>
std::vector<std::uint8_t> at(const Bytes& bytes, std::size_t offset, std::size_t size)
{
    return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// One expected slice of a record. The length of `expected` decides how many bytes are compared, so
// a row can cover a field, several neighbouring flags or padding.
struct FieldCase
{
    const char* name;
    std::size_t offset;
    std::vector<std::uint8_t> expected;
};

TEST(SituationRecords, FlagsFieldsStandAtTheirOffsets)
{
    // Fields not set here keep their defaults. The chosen values differ from one another so that
    // two swapped fields would show up in the table.
    core::SituationFlags f;
    f.HdgManaged = true;
    f.FdOn = true;
    f.FmaVerticalArmed = "CLB";
    f.McduPage = fpln::page::SecFpln;
    f.FlightPhase = "CRZ";
    f.ApSpeedTarget = -999.0L;
    f.ManagedSpeed = 45.5L;
    f.CstrAltLimit = 12000;
    // `radios` holds a stretch of the record starting at RadioBytesAt, so subtracting that turns
    // the record offset 302 into an index of the array.
    f.radios[302 - core::RadioBytesAt] = 0x10; // NAV1 word, low byte
    f.NdMode = 4;
    f.NavSelector1 = {false, false, true};
    f.NavSelector2 = {true, false, false};
    f.NdRange = 40;
    f.FcuSpeedWindow = 250;
    f.SpeedTarget = 251;
    f.AthrMachHold = true;
    const auto bytes = core::encodeSituationFlags(f);
    ASSERT_EQ(bytes.size(), SituationFlagsSize);

    // HdgManaged is written twice, at 5 and 15, and the 10 at 320 comes from the encoder, not from
    // a field. A text of 30 takes 31 bytes, so FlightPhase runs from 172 to 202, and five pad
    // bytes bring the next float to 208.
    const std::vector<FieldCase> cases = {
        {"HdgManaged", 5, {1}},
        {"FdOn", 14, {1}},
        {"second heading-managed flag", 15, {1}},
        {"HdgSelected", 16, {0}},
        {"FmaVerticalArmed", 17, str("CLB", 30)},
        {"McduPage", 141, str(std::string(fpln::page::SecFpln), 30)},
        {"FlightPhase", 172, str("CRZ", 30)},
        {"pad", 203, {0, 0, 0, 0, 0}},
        {"ApSpeedTarget", 208, f80(-999.0L)},
        {"ManagedSpeed", 258, f80(45.5L)},
        {"CstrAltLimit", 268, f80(12000)},
        {"NAV1 word", 302, {0x10, 0}},
        {"NdMode", 316, i32(4)},
        {"reserved ten", 320, i32(10)},
        {"NavSelector1", 324, {0, 0, 1}},
        {"NavSelector2", 327, {1, 0, 0}},
        {"NdRange", 332, i32(40)},
        {"FcuSpeedWindow", 352, i32(250)},
        {"SpeedTarget", 356, i32(251)},
        {"AthrMachHold", 362, {1}},
        {"end pad", 363, {0, 0, 0, 0, 0}},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(at(bytes, c.offset, c.expected.size()), c.expected) << c.name;

    // Decoding the encoder's own bytes checks the way back; the table above has already tied those
    // bytes to fixed offsets, so matching errors in both directions cannot hide.
    const core::SituationFlags back = core::decodeSituationFlags(bytes);
    EXPECT_EQ(back.ApSpeedTarget, -999.0L);
    EXPECT_EQ(back.ManagedSpeed, 45.5L);
    EXPECT_EQ(back.McduPage, fpln::page::SecFpln);
    EXPECT_EQ(back.NavSelector1, f.NavSelector1);
    EXPECT_EQ(back.radios, f.radios);
    EXPECT_TRUE(back.AthrMachHold);
}

// Covers the large record: the plan data at the front, then the destination and origin blocks,
// then the arrival. Unused runway slots and texts are filled with -999 markers, not zeros.
TEST(SituationRecords, DataRecordHoldsTheBlocksAtTheirOffsets)
{
    core::SituationData d;
    d.ActivePerf.v1 = 142;
    d.ActivePerf.spare = 7;
    d.SpeedLimitKt = 250;
    d.ActiveInitA.FlightNumber = "AFR1234X"; // 8 characters, stored whole
    // Five characters more than the field holds; the table and the decoded value both expect 15.
    d.ActiveInitA.CoRoute = std::string(20, 'C');
    d.ActiveInitA.ClimbWinds[1] = {270, 40, 100, true};
    d.ActiveInitB.Zfw = 62.3L;
    d.ActiveInitB.TripMinutes = 35;
    d.cursorToIndex = 3;
    d.cursorFirstLine = -1;
    d.ActiveToAirport.found = true;
    d.ActiveToAirport.icao = "LFMN";
    model::Tpiste rwy;
    rwy.heading = "044";
    rwy.ident = "04R";
    rwy.lengthM = 2960;
    // Two texts, so the third text slot must carry the "-999" that ends the list on reading.
    rwy.texts = {"A", "B"};
    d.ActiveToAirport.runways = {rwy, rwy};
    d.ActiveFromAirport.icao = "LFPG"; // found 0, no runways
    d.ActiveArrival.ApprName = "ILS04R";
    d.ActiveArrival.Runway = "04R";
    d.ActiveArrival.IlsApproach = true;

    const auto bytes = core::encodeSituationData(d);
    ASSERT_EQ(bytes.size(), SituationDataSize);
    constexpr std::size_t to = core::DestinationBlockAt, from = core::OriginBlockAt;
    constexpr std::size_t slot = core::RunwaySlotSize;
    // Pins the layout the table is computed from. Both airport blocks have the same size, 29240 -
    // 424 = 28816, so the origin block ends at 29240 + 28816 = 58056, where ApprName begins.
    static_assert(to == 424 && from == 29240 && slot == 1368);
    // Runway slots start 64 bytes into an airport block. The heading, a text of 5, takes 6 bytes,
    // so the second runway's ident is at 424 + 64 + 1368 + 6 = 1862. The second climb wind starts
    // with 270 as 14, 1, 0, 0 because 270 = 256 + 14.
    const std::vector<FieldCase> cases = {
        {"v1", 0, i32(142)},
        {"perf spare", 64, i32(7)},
        {"speed limit", 68, i32(250)},
        {"CoRoute cut to 15", 80, str(std::string(15, 'C'), 15)},
        {"FlightNumber", 160, str("AFR1234X", 15)},
        {"second climb wind", 232, {14, 1, 0, 0, 40, 0, 0, 0, 100, 0, 0, 0, 1, 0, 0, 0}},
        {"Zfw", 296, f80(62.3L)},
        {"TripMinutes", 296 + 108, i32(35)},
        {"TO index", 412, i32(3)},
        {"first line", 416, i32(-1)},
        {"destination found", to, {1}},
        {"destination ICAO", to + 32, str("LFMN", 30)},
        {"first runway heading", to + 64, str("044", 5)},
        {"second runway ident", to + 64 + slot + 6, str("04R", 30)},
        {"second runway length", to + 64 + slot + 40, i32(2960)},
        {"second runway third text", to + 64 + slot + 92 + 2 * 31, str("-999", 30)},
        {"third slot unused", to + 64 + 2 * slot, str("-999", 5)},
        {"unused ILS frequency", to + 64 + 2 * slot + 48, f80(-999.0L)},
        {"unused elevation", to + 64 + 2 * slot + 68, i32(-999)},
        {"origin found 0", from, {0}},
        {"origin ICAO", from + 32, str("LFPG", 30)},
        {"origin's first slot unused", from + 64, str("-999", 5)},
        {"origin's last slot unused", from + 64 + 20 * slot, str("-999", 5)},
        {"ApprName", 58056, str("ILS04R", 30)},
        {"IlsApproach", 58180, {1}},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(at(bytes, c.offset, c.expected.size()), c.expected) << c.name;

    // A span of fixed extent must cover exactly that many bytes, which the size assertion above
    // has established.
    const core::SituationData back =
        core::decodeSituationData(std::span<const std::uint8_t, SituationDataSize>(bytes));
    EXPECT_EQ(back.ActiveInitA.FlightNumber, "AFR1234X");
    EXPECT_EQ(back.ActiveInitA.CoRoute, std::string(15, 'C'));
    EXPECT_TRUE(back.ActiveInitA.ClimbWinds[1].Entered);
    ASSERT_EQ(back.ActiveToAirport.runways.size(), 2u);
    EXPECT_EQ(back.ActiveToAirport.runways[1].texts, rwy.texts) << "ended by the first \"-999\"";
    EXPECT_FALSE(back.ActiveFromAirport.found);
    EXPECT_TRUE(back.ActiveFromAirport.runways.empty());
    EXPECT_EQ(back.ActiveArrival.Runway, "") << "the runway is not stored";
}

// The record has room for 21 runways of 41 texts each. Longer lists lose their tail without an
// error: of 23 runways 21 remain, and of 45 texts the last one kept is number 41, "T40".
TEST(SituationRecords, AirportsAndRunwayListsAreSavedCut)
{
    core::SituationData d;
    model::Tpiste rwy;
    rwy.heading = "090";
    for (int i = 0; i < 45; ++i)
        rwy.texts.push_back("T" + std::to_string(i));
    d.ActiveToAirport.runways.assign(23, rwy);
    const auto bytes = core::encodeSituationData(d);
    const auto back =
        core::decodeSituationData(std::span<const std::uint8_t, SituationDataSize>(bytes));
    ASSERT_EQ(back.ActiveToAirport.runways.size(), 21u);
    // Index 20 is the last slot, so this also shows that the final runway is stored whole.
    EXPECT_EQ(back.ActiveToAirport.runways[20].texts.size(), 41u);
    EXPECT_EQ(back.ActiveToAirport.runways[20].texts.back(), "T40");
}

// One plan element is one record of 432 bytes, with the computed points inside it and the hold
// link near its end.
TEST(SituationRecords, PointRecordKeepsComputedBlockAndHoldFields)
{
    plan::TFPLN e;
    e.Ident = std::string(31, 'W'); // cut to 30
    e.Lat = 45.5L;
    e.LegCourse = -999;
    e.AltCstrKind = "MIN";
    e.ComputedPoint = true;
    e.PassAltitude = 3500;
    e.computed.levelOff = {12.5L, 43.1L, 7.2L};
    // The order is distance, latitude, longitude, index; `decel` below has no distance and carries
    // a found flag before its index.
    e.computed.topOfDescent = {120, 44, 6, 5};
    e.computed.fl100 = {40, 43.8L, 7.0L, plan::Unset};
    e.computed.decel = {43.6L, 7.1L, true, 9};
    e.HoldEntry = true;
    e.HoldIndex = 2;
    e.ApprPoint = true; // not stored
    e.RunwayPoint = true;

    const auto bytes = core::encodeSituationFplnPoint(e);
    ASSERT_EQ(bytes.size(), SituationFplnPointSize);
    // The five flag bytes start at 171, and the fourth is ComputedPoint. ApprPoint and RunwayPoint
    // are set on the element but leave no mark in the record.
    const std::vector<FieldCase> cases = {
        {"Ident", 0, str(std::string(30, 'W'), 30)},
        {"Lat", 32, f80(45.5L)},
        {"LegCourse", 52, f80(-999)},
        {"AltCstrKind", 108, str("MIN", 30)},
        {"flags", 171, {0, 0, 0, 1, 0}},
        {"PassAltitude", 176, i32(3500)},
        {"level-off distance", 264, f80(12.5L)},
        {"TOD index", 336, i32(5)},
        {"FL100 index", 376, i32(plan::Unset)},
        {"DECEL found", 404, {1}},
        {"DECEL index", 408, i32(9)},
        {"HoldEntry, HoldExit", 416, {1, 0, 0, 0}},
        {"HoldIndex", 420, i32(2)},
        {"end pad", 424, std::vector<std::uint8_t>(8, 0)},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(at(bytes, c.offset, c.expected.size()), c.expected) << c.name;

    const plan::TFPLN back = core::decodeSituationFplnPoint(bytes);
    EXPECT_EQ(back.Ident, std::string(30, 'W'));
    EXPECT_EQ(back.computed.decel.index, 9);
    EXPECT_EQ(back.computed.topOfDescent.distanceNm, 120);
    EXPECT_EQ(back.computed.levelOff.lon, 7.2L);
    EXPECT_TRUE(back.ComputedPoint);
    // Both were true before encoding, so false here shows that they are cleared on the way back.
    EXPECT_FALSE(back.ApprPoint);
    EXPECT_FALSE(back.RunwayPoint);
    EXPECT_EQ(back.HoldIndex, 2);
}

// PatternPoints and the flags are set to non-default values so that a field dropped on either side
// would fail the comparison.
TEST(SituationRecords, HoldRecordRoundTrips)
{
    plan::THold h;
    h.FixLat = 43.5L;
    h.FixLon = 7.25L;
    h.PatternPoints[2] = {43.6L, 7.3L};
    h.InboundCourse = 224;
    h.Turn = "L";
    h.FixIdent = "NERAS";
    h.LegIsTime = true;
    h.LegTime = 1.5L;
    h.HoldLegDistance = 4;
    h.PlanIndex = 6;
    const auto bytes = core::encodeSituationHold(h);
    ASSERT_EQ(bytes.size(), core::SituationHoldSize);
    // The length byte stands at 90, followed by 30 characters, so the field ends at 120.
    EXPECT_EQ(at(bytes, 90, 31), str("NERAS", 30));
    const plan::THold back = core::decodeSituationHold(bytes);
    // Compared exactly: where long double is wider than double, a detour through double would
    // change 7.3L and fail here.
    EXPECT_EQ(back.PatternPoints[2].lon, 7.3L);
    EXPECT_EQ(back.Turn, "L");
    EXPECT_EQ(back.FixIdent, "NERAS");
    EXPECT_TRUE(back.LegIsTime);
    EXPECT_EQ(back.LegTime, 1.5L);
    EXPECT_EQ(back.PlanIndex, 6);
}

// A length byte of 40 cannot be true for a field of 30, so the reader must limit it to 30 and not
// run on into the following bytes.
TEST(SituationRecords, ALengthByteBeyondItsFieldReadsAsTheWholeField)
{
    auto bytes = core::encodeSituationFplnPoint(plan::TFPLN{});
    bytes[0] = 40;
    // Byte 31 lies between the ident, which ends at 30, and Lat at 32. It is set to 'X' too, so
    // reading one character too many would give 31 of them.
    for (std::size_t i = 1; i <= 31; ++i)
        bytes[i] = 'X';
    EXPECT_EQ(core::decodeSituationFplnPoint(bytes).Ident, std::string(30, 'X'));
}

// The marker text is longer than the field, so the file holds its first 30 characters and the
// decoder has to restore the full ident for plan::isDiscontinuity to recognise it.
TEST(SituationRecords, ADiscontinuityIsStoredCutAndReadBackWhole)
{
    plan::TFPLN e;
    e.Ident = plan::DiscontinuityIdent;
    const auto bytes = core::encodeSituationFplnPoint(e);
    EXPECT_EQ(at(bytes, 0, 31), str(std::string(plan::DiscontinuityIdent.substr(0, 30)), 30));
    EXPECT_TRUE(plan::isDiscontinuity(core::decodeSituationFplnPoint(bytes)));
}

} // namespace
