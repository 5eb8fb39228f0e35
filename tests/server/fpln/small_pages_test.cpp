// RAD NAV tuning, the PROG reference, the TCAS and MCDU MENU user bytes and the
// SEC INDEX plan operations through the MCDU keys on an in-memory link.

#include "mcdu_fixture.h"
#include "server/model/fcu_offsets.h"
#include "server/model/radio_offsets.h"

#include <cstdint>
#include <string>

using fpln::McduKey;
namespace page = fpln::page;

namespace {

// Opens the link before each test, since these pages write to it, and fixes the aircraft's
// position so that a search for the nearest station gives a repeatable answer.
class SmallPages : public McduFixture
{
protected:
    SmallPages()
    {
        link.open();
        // Over northern France, near ABBEVILLE.
        ctx.aircraft.AircraftLat = 50;
        ctx.aircraft.AircraftLon = 2;
    }

    // Sets the page directly and empties the scratchpad first, because typing appends and a
    // message left by a refused entry would block it.
    void enterOn(std::string_view pageName, std::string_view entry, McduKey key)
    {
        s.McduPage = pageName;
        s.Scratchpad.clear();
        enter(entry);
        press({key});
    }
};

// One VHF entry, with the word to watch on the link and the text the scratchpad must end with.
struct VhfCase
{
    McduKey key;
    const char* entry;
    std::uint32_t offset;
    std::uint16_t word; // 0xFFFF: left as it was
    const char* scratchpad;
};

class VhfTuning : public SmallPages, public ::testing::WithParamInterface<VhfCase>
{
};

TEST_P(VhfTuning, WritesTheBcdWordWithinRangeAndRefusesOutside)
{
    const VhfCase& c = GetParam();
    // 0xFFFF is no valid BCD number, so finding it afterwards proves that nothing was written.
    link.set<std::uint16_t>(c.offset, 0xFFFF);
    enterOn(page::RadNav, c.entry, c.key);
    // The word holds the four digits after the leading 1 of the frequency: 113.5 becomes 1350 and
    // 109.05 becomes 0905, each digit in its own four bits.
    EXPECT_EQ(link.get<std::uint16_t>(c.offset), c.word) << c.entry;
    EXPECT_EQ(s.Scratchpad, c.scratchpad) << c.entry;
}

// Both ends of the range are accepted, 108 and 118, while 107.95 and 118.05 are refused. LSK1 and
// LSK3 write the same NAV1 word, RSK1 the NAV2 word. The two refused idents leave the word alone
// but differ in their message, so the texts are part of what is tested.
INSTANTIATE_TEST_SUITE_P(
    RadNav, VhfTuning,
    ::testing::Values(VhfCase{McduKey::LSK1, "113.5", model::Nav1BcdOffset, 0x1350, ""},
                      VhfCase{McduKey::LSK1, "108", model::Nav1BcdOffset, 0x0800, ""},
                      VhfCase{McduKey::LSK1, "118", model::Nav1BcdOffset, 0x1800, ""},
                      VhfCase{McduKey::LSK1, "107.95", model::Nav1BcdOffset, 0xFFFF, "NOT ALLOWED"},
                      VhfCase{McduKey::LSK1, "118.05", model::Nav1BcdOffset, 0xFFFF, "NOT ALLOWED"},
                      VhfCase{McduKey::RSK1, "109.05", model::Nav2BcdOffset, 0x0905, ""},
                      VhfCase{McduKey::LSK3, "110.3", model::Nav1BcdOffset, 0x1030, ""},
                      // An ident: the nearest match's frequency in one press.
                      VhfCase{McduKey::LSK1, "ABB", model::Nav1BcdOffset, 0x0845, ""},
                      VhfCase{McduKey::RSK1, "AALTE", model::Nav2BcdOffset, 0xFFFF, "NOT ALLOWED"},
                      VhfCase{McduKey::LSK1, "ZZZZ", model::Nav1BcdOffset, 0xFFFF,
                              "NOT IN DATABASE"}));

// One ADF entry with the two words it is split into.
struct AdfCase
{
    McduKey key;
    const char* entry;
    std::uint16_t main; // 0xFFFF: nothing written
    std::uint16_t extension;
    const char* scratchpad;
};

class AdfTuning : public SmallPages, public ::testing::WithParamInterface<AdfCase>
{
};

// The main word carries the hundreds, tens and units, the extension the thousands in its high byte
// and the tenths in its low byte. So 1234.5 is stored as 0x0234 and 0x0105, and 1800 as 0x0800 and
// 0x0100.
TEST_P(AdfTuning, WritesTheMainWordThenTheExtension)
{
    const AdfCase& c = GetParam();
    // Any key other than LSK5 is taken as ADF 2, so a new row must use LSK5 or RSK5.
    const bool adf1 = c.key == McduKey::LSK5;
    const std::uint32_t main = adf1 ? model::Adf1BcdOffset : model::Adf2BcdOffset;
    const std::uint32_t ext = adf1 ? model::Adf1ExtensionOffset : model::Adf2ExtensionOffset;
    link.set<std::uint16_t>(main, 0xFFFF);
    link.set<std::uint16_t>(ext, 0xFFFF);
    // Emptied after planting the two words, so that the log holds only what the entry does.
    link.clearCalls();
    enterOn(page::RadNav, c.entry, c.key);
    EXPECT_EQ(link.get<std::uint16_t>(main), c.main) << c.entry;
    EXPECT_EQ(link.get<std::uint16_t>(ext), c.extension) << c.entry;
    EXPECT_EQ(s.Scratchpad, c.scratchpad) << c.entry;
    // Refused rows expect 0xFFFF in the main word and have no write order to check.
    if (c.main != 0xFFFF) {
        std::vector<std::uint32_t> writes;
        for (const auto& call : link.calls())
            if (call.kind == simlink::MemoryLink::Call::Kind::Write) writes.push_back(call.offset);
        // Comparing the whole list checks the order and also that there is no third write.
        EXPECT_EQ(writes, (std::vector<std::uint32_t>{main, ext}));
    }
}

// 1800 is the highest frequency accepted, as 1800.1 is refused; an ident goes through the same
// split into two words as a typed number.
INSTANTIATE_TEST_SUITE_P(
    RadNav, AdfTuning,
    ::testing::Values(AdfCase{McduKey::LSK5, "1234.5", 0x0234, 0x0105, ""},
                      AdfCase{McduKey::LSK5, "350", 0x0350, 0x0000, ""},
                      AdfCase{McduKey::RSK5, "379.5", 0x0379, 0x0005, ""},
                      AdfCase{McduKey::RSK5, "1800", 0x0800, 0x0100, ""},
                      AdfCase{McduKey::LSK5, "98", 0xFFFF, 0xFFFF, "NOT ALLOWED"},
                      AdfCase{McduKey::LSK5, "1800.1", 0xFFFF, 0xFFFF, "NOT ALLOWED"},
                      // The NDB AB, 323 kHz, by its ident.
                      AdfCase{McduKey::RSK5, "AB", 0x0323, 0x0000, ""}));

TEST_F(SmallPages, CourseKeyWritesAnIntegerAndKeepsTheScratchpad)
{
    // Planted as 7 so that the 245 must come from the key.
    link.set<std::uint16_t>(model::Nav1CourseOffset, 7);
    enterOn(page::RadNav, "245", McduKey::LSK2);
    EXPECT_EQ(link.get<std::uint16_t>(model::Nav1CourseOffset), 245);
    EXPECT_EQ(s.Scratchpad, "245");
    // Not an integer, so the 245 stays. The scratchpad keeps its text in both cases, so only the
    // word on the link tells an accepted course from an ignored one.
    enterOn(page::RadNav, "24.5", McduKey::LSK2);
    EXPECT_EQ(link.get<std::uint16_t>(model::Nav1CourseOffset), 245);
    EXPECT_EQ(s.Scratchpad, "24.5");
}

// One byte holds three things. The top two bits are the mode: 00 STBY, 01 TA, 11 TA/RA. The next
// two are the display range: 00 ALL, 01 BELOW, 10 ABOVE, 11 THREAT. The low four belong to the
// selector and must read 1011 after every press.
TEST_F(SmallPages, TcasKeysChangeTheirBitsAndKeepTheSelectorBits)
{
    s.McduPage = page::Tcas;
    link.set<std::uint8_t>(model::NavSelectorOffset, 0b1101'1011);
    press({McduKey::LSK4, McduKey::RSK3}); // TA, then ABOVE
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0b0110'1011);
    // Both groups change in one call, from 01 10 to 11 11, while the low half stays 1011.
    press({McduKey::LSK5, McduKey::RSK2}); // TA/RA, THREAT
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0b1111'1011);
    press({McduKey::LSK3, McduKey::RSK4}); // STBY, BELOW
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0b0001'1011);
    press({McduKey::RSK1}); // ALL
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0b0000'1011);

    // LSK1 and LSK2 leave this byte alone and write 1 or 0 to one of their own.
    press({McduKey::LSK1});
    EXPECT_EQ(link.get<std::uint8_t>(model::TcasModeOffset), 1);
    press({McduKey::LSK2});
    EXPECT_EQ(link.get<std::uint8_t>(model::TcasModeOffset), 0);
}

// These keys change some bits of a shared byte, so they must read it first. Writing after a failed
// read would replace the other bits with made-up ones.
TEST_F(SmallPages, AFailedByteReadWritesNothing)
{
    link.set<std::uint8_t>(model::NavSelectorOffset, 0x0F);
    link.set<std::uint8_t>(model::EfisFilterOffset, 0x01);
    link.failQueueAt(model::NavSelectorOffset);
    link.failQueueAt(model::EfisFilterOffset);
    link.clearCalls();
    s.McduPage = page::Tcas;
    press({McduKey::LSK5});
    s.McduPage = page::McduMenu;
    press({McduKey::LSK2});
    // Failed reads may appear in the log; only a write is an error.
    for (const auto& call : link.calls())
        EXPECT_NE(call.kind, simlink::MemoryLink::Call::Kind::Write) << call.offset;
    EXPECT_EQ(link.get<std::uint8_t>(model::NavSelectorOffset), 0x0F);
    EXPECT_EQ(link.get<std::uint8_t>(model::EfisFilterOffset), 0x01);
}

// The key flips bit 0x20 and keeps the rest: 0x01 becomes 0x21 and then 0x01 again, so the planted
// low bit shows that neighbours survive.
TEST_F(SmallPages, McduMenuLeadsToTcasAndTogglesTheTerrainBit)
{
    s.McduPage = page::McduMenu;
    link.set<std::uint8_t>(model::EfisFilterOffset, 0x01);
    press({McduKey::LSK2});
    EXPECT_EQ(link.get<std::uint8_t>(model::EfisFilterOffset), 0x21);
    press({McduKey::LSK2});
    EXPECT_EQ(link.get<std::uint8_t>(model::EfisFilterOffset), 0x01);
    press({McduKey::LSK1});
    EXPECT_EQ(s.McduPage, page::Tcas);
}

// One text typed as PROG reference and the place it should resolve to.
struct RefCase
{
    const char* entry;
    const char* ident; // "" = no reference
    long double lat;
    long double lon;
};

class ProgReference : public SmallPages, public ::testing::WithParamInterface<RefCase>
{
};

TEST_P(ProgReference, NavaidFirstThenAirportOrRunway)
{
    const RefCase& c = GetParam();
    enterOn(page::Prog, c.entry, McduKey::RSK4);
    const model::TProgBRDdist& ref = s.ProgBrgDistRef;
    EXPECT_EQ(ref.ident, c.ident);
    // With no reference expected, the position is not compared and the message is checked instead.
    if (*c.ident) {
        EXPECT_EQ(s.Scratchpad, "");
        // The margin of a thousandth of a degree is about 111 m in latitude. The airport and its
        // runway 08L lie about 0.014 degrees apart, so mistaking one for the other still fails.
        EXPECT_NEAR(static_cast<double>(ref.lat), static_cast<double>(c.lat), 1e-3);
        EXPECT_NEAR(static_cast<double>(ref.lon), static_cast<double>(c.lon), 1e-3);
    } else {
        EXPECT_EQ(s.Scratchpad, "NOT IN DATABASE");
    }
}

INSTANTIATE_TEST_SUITE_P(PROG, ProgReference,
                         ::testing::Values(RefCase{"ABB", "ABB", 50.135139L, 1.854694L},
                                           RefCase{"LFPG", "LFPG", 49.009742L, 2.562619L},
                                           RefCase{"LFPG08L", "LFPG08L", 48.995664L, 2.552155L},
                                           RefCase{"QQQQ", "", 0, 0}));

// Two plans that differ in every member the index moves.
class SecIndex : public SmallPages
{
protected:
    // Each route is entered through the keys, because that fills the INIT A record together with
    // the airport records. The rest is set directly, with different values on each side: 4
    // elements against 2, V2 145 against 130. It ends on the index page, so tests can press its
    // line keys at once.
    SecIndex()
    {
        s.McduPage = page::InitA;
        s.EditingSecondary = false;
        enter("LFPG/LFMN");
        press({McduKey::RSK1});
        s.ActiveFpln.resize(4);
        s.ActiveFpln[1].Ident = "ABB";
        s.ActiveFplnCursor = {0, 2, 1};
        s.ActiveInitA.IrsAligned = true;
        s.ActivePerf.v2 = 145;
        s.ActiveInitB.Zfw = 60;
        s.ApprLabelOn = true;
        s.McduListIndexes.RwySel = 2;
        s.McduListIndexes.ViaSel = 3;
        s.ActiveHolds.resize(1);

        s.McduPage = page::SecInitA;
        s.EditingSecondary = true;
        enter("LFMN/LFPG");
        press({McduKey::RSK1});
        s.SecondaryFpln.resize(2);
        s.SecondaryFpln[0].Ident = "LFMN";
        s.SecondaryPerf.v2 = 130;
        s.McduListIndexes.SecApprSel = 1;
        s.McduListIndexes.SecViaSel = 4;
        s.McduPage = page::SecIndex;
    }
};

TEST_F(SecIndex, ActivateTwiceRestoresBothPlansButTheAlignment)
{
    // Confirms that the constructor's two entries reached their own plans; without that the swap
    // below would prove nothing.
    ASSERT_EQ(s.ActiveFromAirport.icao, "LFPG");
    ASSERT_EQ(s.SecondaryFromAirport.icao, "LFMN");
    // Exchanges the two plans and stays on the index page.
    press({McduKey::LSK4});
    EXPECT_EQ(s.McduPage, page::SecIndex);
    EXPECT_EQ(s.ActiveFpln.size(), 2u);
    EXPECT_EQ(s.ActivePerf.v2, 130);
    // The plan coming in was never marked aligned, so a plain swap would give false here; the
    // active side has to keep its alignment.
    EXPECT_TRUE(s.ActiveInitA.IrsAligned);
    EXPECT_EQ(s.McduListIndexes.ApprSel, 1);
    // The approach and runway selections cross over with their plans, and so does the label flag
    // checked next.
    EXPECT_EQ(s.McduListIndexes.SecRwySel, 2);
    EXPECT_FALSE(s.ApprLabelOn);
    EXPECT_TRUE(s.SecApprLabelOn);
    // The VIA selections stay with their slot.
    EXPECT_EQ(s.McduListIndexes.ViaSel, 3);
    EXPECT_EQ(s.McduListIndexes.SecViaSel, 4);
    // The airport records go with their INIT A.
    EXPECT_EQ(s.ActiveInitA.FromIcao, "LFMN");
    EXPECT_EQ(s.ActiveFromAirport.icao, "LFMN");
    EXPECT_EQ(s.ActiveToAirport.icao, "LFPG");

    // The second press exchanges them again, so the values from the constructor must return on
    // both sides.
    press({McduKey::LSK4});
    EXPECT_EQ(s.ActiveFpln.size(), 4u);
    EXPECT_EQ(s.ActiveFpln[1].Ident, "ABB");
    EXPECT_EQ(s.ActiveFplnCursor.toIndex, 2);
    EXPECT_EQ(s.ActivePerf.v2, 145);
    EXPECT_EQ(s.ActiveInitB.Zfw, 60);
    EXPECT_EQ(s.ActiveHolds.size(), 1u);
    EXPECT_EQ(s.SecondaryFpln.size(), 2u);
    EXPECT_EQ(s.SecondaryPerf.v2, 130);
    EXPECT_EQ(s.ActiveFromAirport.icao, "LFPG");
    EXPECT_EQ(s.SecondaryFromAirport.icao, "LFMN");
    EXPECT_EQ(s.McduListIndexes.RwySel, 2);
    EXPECT_EQ(s.McduListIndexes.SecApprSel, 1);
    // Set once set: the secondary record keeps the alignment it was given.
    EXPECT_TRUE(s.ActiveInitA.IrsAligned);
    EXPECT_TRUE(s.SecondaryInitA.IrsAligned);
}

TEST_F(SecIndex, CopyActiveTakesThePlanAndItsAirportsAndShowsIt)
{
    // Copies the active plan over the secondary one and opens its page.
    press({McduKey::LSK1});
    EXPECT_EQ(s.McduPage, page::SecFpln);
    EXPECT_EQ(s.SecondaryFpln.size(), 4u);
    EXPECT_EQ(s.SecondaryFplnCursor.toIndex, 2);
    EXPECT_EQ(s.SecondaryPerf.v2, 145);
    EXPECT_EQ(s.SecondaryInitA.FromIcao, "LFPG");
    EXPECT_EQ(s.SecondaryFromAirport.icao, "LFPG");
    EXPECT_EQ(s.SecondaryHolds.size(), 1u);
    EXPECT_TRUE(s.SecApprLabelOn);
    EXPECT_EQ(s.McduListIndexes.SecRwySel, 2);
    // Still the secondary side's own 4, not the active 3: the VIA selection is left out of the
    // copy.
    EXPECT_EQ(s.McduListIndexes.SecViaSel, 4);
    // A copy, not a move: the active plan keeps its four elements.
    EXPECT_EQ(s.ActiveFpln.size(), 4u);
}

TEST_F(SecIndex, ShowDeleteAndInit)
{
    press({McduKey::RSK1}); // INIT: the secondary plan is not empty
    EXPECT_EQ(s.McduPage, page::SecIndex);

    // Showing the plan also places its first line, by the same rule as the FPLN key: with only two
    // elements it is -1.
    press({McduKey::LSK2});
    EXPECT_EQ(s.McduPage, page::SecFpln);
    EXPECT_EQ(s.SecondaryFplnCursor.firstLine, -1); // fewer than 3 elements
    s.SecondaryFpln.resize(5);
    // With five elements and TO at 3, the list starts one element earlier, at 2.
    s.SecondaryFplnCursor.toIndex = 3;
    s.McduPage = page::SecIndex;
    press({McduKey::LSK2});
    EXPECT_EQ(s.SecondaryFplnCursor.firstLine, 2);

    s.McduPage = page::SecIndex;
    // Deletes the elements and stays on the index page, which is why RSK1 can follow without
    // setting the page again.
    press({McduKey::LSK3});
    EXPECT_TRUE(s.SecondaryFpln.empty());
    EXPECT_EQ(s.SecondaryPerf.v2, 130); // only the elements go
    // The same key that was ignored above now opens INIT A, because the plan is empty.
    press({McduKey::RSK1});
    EXPECT_EQ(s.McduPage, page::SecInitA);
}

} // namespace
