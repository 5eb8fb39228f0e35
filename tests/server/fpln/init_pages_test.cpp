// INIT A, INIT B and CLIMB WIND entries through the MCDU keys, on the sample
// navigation database.

#include "mcdu_fixture.h"
#include "server/fpln/plan_edit.h"
#include "server/model/engine_offsets.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using fpln::McduKey;

namespace {

class InitPages : public McduFixture
{
};

// The plan point and the radio altitude of 2500 are planted so that the entry's clearing of both
// shows.
TEST_F(InitPages, FromToSetsBothAirportsEmptiesThePlanAndComputesTheDirectTrip)
{
    s.ActiveFpln.push_back(fpln::newPoint("ABADO", 45.66L, 5.29L));
    fmgs.cycle.GpwsMaxRadioAltitude = 2500;
    enter("LFPG/LFMN");
    press({McduKey::RSK1});

    EXPECT_EQ(s.ActiveInitA.FromIcao, "LFPG");
    EXPECT_EQ(s.ActiveInitA.ToIcao, "LFMN");
    EXPECT_TRUE(s.ActiveFromAirport.found);
    EXPECT_FALSE(s.ActiveFromAirport.runways.empty());
    EXPECT_FALSE(s.ActiveToAirport.runways.empty());
    EXPECT_TRUE(s.ActiveFpln.empty());
    // The direct distance, not one through the removed point.
    EXPECT_NEAR(s.ActiveInitB.TripDistance, 370, 5);
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_EQ(fmgs.cycle.GpwsMaxRadioAltitude, 0);
    EXPECT_TRUE(s.SecondaryInitA.FromIcao.empty());
}

TEST_F(InitPages, FromToOnTheSecondaryPageLeavesTheActivePlan)
{
    s.ActiveFpln.push_back(fpln::newPoint("ABADO", 45.66L, 5.29L));
    s.McduPage = fpln::page::SecInitA;
    s.EditingSecondary = true;
    enter("LFMN/LFPG");
    press({McduKey::RSK1});
    EXPECT_EQ(s.SecondaryInitA.FromIcao, "LFMN");
    EXPECT_TRUE(s.SecondaryToAirport.found);
    EXPECT_TRUE(s.ActiveInitA.FromIcao.empty());
    EXPECT_EQ(s.ActiveFpln.size(), 1u);
}

// LFPG is known and ZZZZ is not, yet FROM stays empty too: nothing is stored unless both are
// found. The message goes to McduMessage, so the typed text survives for correction.
TEST_F(InitPages, FromToWithAnUnknownAirportOrAWrongShapeChangesNothing)
{
    s.ActiveFpln.push_back(fpln::newPoint("ABADO", 45.66L, 5.29L));
    enter("LFPG/ZZZZ");
    press({McduKey::RSK1});
    EXPECT_TRUE(s.McduMessagePending);
    EXPECT_EQ(s.McduMessage, "NOT IN DATABASE");
    EXPECT_EQ(s.Scratchpad, "LFPG/ZZZZ");
    EXPECT_TRUE(s.ActiveInitA.FromIcao.empty());
    EXPECT_EQ(s.ActiveFpln.size(), 1u);

    // Cleared by hand so that a message from the second press would show. LFPGXLFMN has two good
    // idents and the right length, so the missing slash alone makes it fail.
    s.McduMessagePending = false;
    s.Scratchpad = "LFPGXLFMN";
    press({McduKey::RSK1});
    EXPECT_FALSE(s.McduMessagePending);
    EXPECT_EQ(s.Scratchpad, "LFPGXLFMN");
    EXPECT_TRUE(s.ActiveInitA.FromIcao.empty());
}

// The expected scratchpad tells the outcome: empty for a stored value, a message for a refusal, or
// the typed text when the key leaves it alone.
struct EntryCase
{
    std::string_view page;
    McduKey key;
    const char* entry;
    const char* scratchpadAfter;
};

// The cases share one state and run in order, so the values checked at the end also prove that
// later refusals stored nothing. CruiseTemp -50 comes from 350/-50 and outlives 350/, and Block
// 18.5 outlives .5 and AB.
TEST_F(InitPages, EntriesStoreTheirValuesOrRefuseTheText)
{
    const std::vector<EntryCase> cases{
        {fpln::page::InitA, McduKey::LSK6, "350", ""},
        {fpln::page::InitA, McduKey::LSK6, "350/-50", ""},
        {fpln::page::InitA, McduKey::LSK6, "350/", "NOT ALLOWED"},
        {fpln::page::InitA, McduKey::LSK5, "80", ""},
        {fpln::page::InitA, McduKey::LSK5, "8A", "NOT ALLOWED"},
        {fpln::page::InitA, McduKey::LSK3, "AFR1234XY", ""},
        {fpln::page::InitA, McduKey::RSK6, "35000", ""},
        {fpln::page::InitB, McduKey::LSK1, "0.3", ""},
        {fpln::page::InitB, McduKey::LSK1, "A", "NOT ALLOWED"},
        {fpln::page::InitB, McduKey::LSK3, "4", ""},
        {fpln::page::InitB, McduKey::LSK5, "0045", ""},
        {fpln::page::InitB, McduKey::LSK5, "045", "NOT ALLOWED"},
        {fpln::page::InitB, McduKey::RSK2, "18.5", ""},
        {fpln::page::InitB, McduKey::RSK2, ".5", "FORMAT ERROR"},
        {fpln::page::InitB, McduKey::RSK2, "AB", "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.entry);
        s.McduPage = c.page;
        s.Scratchpad = c.entry;
        press({c.key});
        EXPECT_EQ(s.Scratchpad, c.scratchpadAfter);
    }
    const model::TMCDUinitA& a = s.ActiveInitA;
    EXPECT_EQ(a.CruiseFl, 350);
    EXPECT_EQ(a.CruiseTemp, -50);
    EXPECT_EQ(a.CostIndex, 80);
    // The flight number keeps eight characters: AFR1234XY loses its Y.
    EXPECT_EQ(a.FlightNumber, "AFR1234X");
    EXPECT_EQ(a.Tropo, 35000);
    const model::McduInitB& b = s.ActiveInitB;
    EXPECT_EQ(b.Taxi, 0.3L);
    EXPECT_EQ(b.RteRsvPercent, 4);
    // 0045 is read as hhmm, 0 hours and 45 minutes; the three digits 045 were refused.
    EXPECT_EQ(b.FinalHours, 0);
    EXPECT_EQ(b.FinalMinutes, 45);
    EXPECT_EQ(b.Block, 18.5L);
}

// The standard atmosphere starts at 15 degrees and loses about 1.98 per 1000 ft: 15 - 35 * 1.98 =
// -54.3, stored as -54.
TEST_F(InitPages, CruiseLevelAloneTakesTheStandardTemperature)
{
    enter("350");
    press({McduKey::LSK6});
    EXPECT_EQ(s.ActiveInitA.CruiseFl, 350);
    EXPECT_EQ(s.ActiveInitA.CruiseTemp, -54);
}

TEST_F(InitPages, CentreOfGravityAndZeroFuelWeight)
{
    // The text is centre of gravity, slash, weight. Either side may stand alone, though a lone
    // weight needs its slash.
    struct Case
    {
        const char* entry;
        long double zfw;
        long double cg;
        const char* scratchpadAfter;
    };
    const std::vector<Case> cases{
        {"25.5/62.3", 62.3L, 25.5L, ""},
        {"/61.1", 61.1L, 1, ""},
        {"27", 1, 27, ""},
        {".5/60", 1, 1, "FORMAT ERROR"},
        {"/.5", 1, 1, "FORMAT ERROR"},
        {"25/X", 1, 1, "FORMAT ERROR"},
    };
    // The page alone selects the secondary data here; EditingSecondary is not set.
    s.McduPage = fpln::page::SecInitB;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // 1 marks a field that the entry did not touch. With 25/X both stay 1, so a bad weight
        // also keeps the good 25 from being stored.
        s.SecondaryInitB.Zfw = 1;
        s.SecondaryInitB.ZfwCg = 1;
        s.Scratchpad = c.entry;
        press({McduKey::RSK1});
        EXPECT_EQ(s.SecondaryInitB.Zfw, c.zfw);
        EXPECT_EQ(s.SecondaryInitB.ZfwCg, c.cg);
        EXPECT_EQ(s.Scratchpad, c.scratchpadAfter);
    }
    EXPECT_EQ(s.ActiveInitB.Zfw, 0);
}

TEST_F(InitPages, AlignIrsOnlyOnTheActivePage)
{
    s.McduPage = fpln::page::SecInitA;
    press({McduKey::RSK3});
    EXPECT_FALSE(s.SecondaryInitA.IrsAligned);
    s.McduPage = fpln::page::InitA;
    press({McduKey::RSK3});
    EXPECT_TRUE(s.ActiveInitA.IrsAligned);
}

// ClimbWindEdit is the working copy and ActiveInitA.ClimbWinds the stored one. RSK6 copies the
// first into the second, LSK6 the reverse, and both return to INIT A. The text typed once serves
// until LSK1 takes it, since the refused LSK3 leaves it in the scratchpad.
TEST_F(InitPages, ClimbWindLinesFillInOrderAndAreStoredOnlyWithALineOne)
{
    press({McduKey::RSK5});
    ASSERT_EQ(s.McduPage, fpln::page::ClimbWind);
    enter("270/40/100");
    press({McduKey::LSK3}); // line 2 still empty
    EXPECT_FALSE(s.ClimbWindEdit[2].Entered);
    press({McduKey::RSK6}); // nothing to store yet
    EXPECT_EQ(s.McduPage, fpln::page::ClimbWind);

    press({McduKey::LSK1});
    EXPECT_EQ(s.Scratchpad, "");
    EXPECT_EQ(s.ClimbWindEdit[0].WindDir, 270);
    EXPECT_EQ(s.ClimbWindEdit[0].WindSpeed, 40);
    EXPECT_EQ(s.ClimbWindEdit[0].WindFl, 100);
    s.Scratchpad = "280/X/200";
    press({McduKey::LSK2});
    EXPECT_EQ(s.Scratchpad, "NOT ALLOWED");
    EXPECT_FALSE(s.ClimbWindEdit[1].Entered);

    press({McduKey::RSK6});
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
    EXPECT_TRUE(s.ActiveInitA.ClimbWinds[0].Entered);
    EXPECT_EQ(s.ActiveInitA.ClimbWinds[0].WindDir, 270);

    // Discarding reloads the stored lines.
    s.McduPage = fpln::page::ClimbWind;
    s.ClimbWindEdit[0].WindDir = 10;
    press({McduKey::LSK6});
    EXPECT_EQ(s.ClimbWindEdit[0].WindDir, 270);
    EXPECT_EQ(s.McduPage, fpln::page::InitA);
}

// The simulator's weights, in its units.
constexpr std::uint32_t ZfwOffset = model::ZeroFuelWeightOffset;
constexpr std::uint32_t FuelOffset = model::FuelOnBoardOffset;
constexpr std::uint32_t CgOffset = model::CentreOfGravityOffset;

class InitBWeights : public McduFixture
{
protected:
    // Zero fuel weight is held in 1/256 lb and fuel in whole lb: 137346 lb is about 62299 kg and
    // 40786 lb about 18500 kg. The test compares exactly with 62.3 and 18.5, so the page has to
    // round to tenths of a tonne.
    InitBWeights()
    {
        link.open();
        link.set<std::int32_t>(ZfwOffset, 137346 * 256); // 62.3 t
        link.set<std::int32_t>(FuelOffset, 40786);       // 18.5 t
        // The simulator reports the empty-tank centre of gravity only while
        // the tanks hold 10 lb.
        link.setOnExchange([](simlink::MemoryLink& l) {
            l.set<double>(CgOffset, l.get<std::int32_t>(FuelOffset) == 10 ? 0.254 : 0.3);
        });
        s.McduPage = fpln::page::InitB;
    }
};

TEST_F(InitBWeights, ReadsWeightsAndEmptyTankCentreOfGravityThenPutsTheFuelBack)
{
    press({McduKey::RSK3});
    EXPECT_EQ(s.ActiveInitB.Zfw, 62.3L);
    EXPECT_EQ(s.ActiveInitB.Block, 18.5L);
    EXPECT_NEAR(static_cast<double>(s.ActiveInitB.ZfwCg), 25.4, 1e-9);
    EXPECT_EQ(link.get<std::int32_t>(FuelOffset), 40786);

    // The final fuel value would also be right if the tanks were never touched, so the write log
    // is checked: 10 lb first, then the raw value from before.
    std::vector<std::int32_t> fuelWrites;
    for (const auto& c : link.calls())
        if (c.kind == simlink::MemoryLink::Call::Kind::Write && c.offset == FuelOffset) {
            std::int32_t v = 0;
            std::memcpy(&v, c.data.data(), 4);
            fuelWrites.push_back(v);
        }
    EXPECT_EQ(fuelWrites, (std::vector<std::int32_t>{10, 40786}));
}

// Without the fuel reading there is no value to put back after emptying the tanks, so nothing may
// be written. The weight stays 0 too, although only the fuel offset fails.
TEST_F(InitBWeights, NothingIsWrittenWhenTheFuelReadFails)
{
    s.ActiveInitB.Block = 5;
    link.failQueueAt(FuelOffset);
    press({McduKey::RSK3});
    EXPECT_EQ(s.ActiveInitB.Block, 5);
    EXPECT_EQ(s.ActiveInitB.Zfw, 0);
    for (const auto& c : link.calls())
        EXPECT_NE(c.kind, simlink::MemoryLink::Call::Kind::Write);
    EXPECT_EQ(link.get<std::int32_t>(FuelOffset), 40786);
}

} // namespace
