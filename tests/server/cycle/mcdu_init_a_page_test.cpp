// The INIT A pages as the main cycle draws them.

#include "mcdu_cycle_fixture.h"

using fpln::McduKey;

namespace {

class InitAPage : public McduCycleFixture
{
};

// Ten spaces between the brackets make 12 characters, the secondary page's form of an empty entry.
const std::string Brackets10 = "[" + std::string(10, ' ') + "]";

TEST_F(InitAPage, AFreshActiveBlockShowsItsPromptsAndBoxesTheMissingEntries)
{
    pass();
    expectScreen({
        {"TitleLine", "INIT", "white"},
        {"Label1L", "  CO RTE", "white"},
        {"Label1R", "FROM/TO  ", "white"},
        {"Label2L", "ALTN/CO RTE", "white"},
        {"LABEL2R", "", "white"},
        {"Label3L", "FLT NBR", "white"},
        {"Label4L", "LAT", "white"},
        {"Label4R", "LONG", "white"},
        {"Label5L", "COST INDEX", "white"},
        {"Label6L", "CRZ FL/TEMP", "white"},
        {"Label6R", "TROPO", "white"},
        {"DATA1L", "", "turq"},
        {"DATA1R", "/         ", "orange"},
        {"DATA2L", "----/-------", "turq"},
        {"DATA2R", "", "turq"},
        {"DATA3L", "", "turq"},
        {"DATA3R", "ALIGN IRS->", "orange"},
        {"DATA4L", "0000.0N", "turq"},
        {"DATA4R", "00000.0E", "turq"},
        {"DATA5L", "", "turq"},
        {"DATA5R", "WIND>", "white"},
        {"DATA6L", "FL0/0\xB0", "turq"},
        {"DATA6R", "36090", "turq"},
    });
    // Boxes 13 to 18 are not part of the set a fresh block shows, hence the two ranges.
    std::vector<int> boxes = boxRange(10, 12);
    for (int n : boxRange(19, 34))
        boxes.push_back(n);
    EXPECT_EQ(shownBoxes(), boxes);
    // The default tropopause is drawn at normal size. An entered one is enlarged, to 1.5 on the
    // active page and 1.2 on the secondary, so the scale tells the two apart.
    EXPECT_EQ(text("DATA6R").scale.y, 1.0f);
    EXPECT_TRUE(visible("flechegauche") && visible("flechedroite"));
    EXPECT_FALSE(visible("TitleLeft") || visible("TitleRight"));
}

TEST_F(InitAPage, EntriesReplaceTheirBoxesAndATropopauseOfItsOwnIsBig)
{
    model::TMCDUinitA& a = s.ActiveInitA;
    a.CoRoute = "PARNCE1";
    a.FromIcao = "LFPG";
    a.ToIcao = "LFMN";
    a.AltnIcao = "LFML";
    a.FlightNumber = "AF7700";
    // Once the IRS is aligned, the ALIGN IRS-> prompt must go; the text becomes empty while its
    // colour stays orange.
    a.IrsAligned = true;
    a.CostIndex = 35;
    a.CruiseFl = 350;
    a.CruiseTemp = -54;
    a.Tropo = 39000;
    pass();
    expectScreen({{"DATA1L", "PARNCE1", "turq"},
                  {"DATA1R", "LFPG/LFMN", "turq"},
                  {"DATA2L", "LFML/-------", "turq"},
                  {"DATA3L", "AF7700", "turq"},
                  {"DATA3R", "", "orange"},
                  {"DATA5L", "35", "turq"},
                  {"DATA6L", "FL350/-54\xB0", "turq"},
                  {"DATA6R", "39000", "turq"}});
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(text("DATA6R").scale.y, 1.5f);
}

TEST_F(InitAPage, TheSecondaryPageShowsBracketsInsteadOfBoxesAndASmallerBigFont)
{
    s.McduPage = fpln::page::SecInitA;
    pass();
    expectScreen(
        {{"TitleLine", "SEC" + std::string(18, ' ') + "INIT" + std::string(28, ' '), "white"},
         {"DATA1L", Brackets10, "turq"},
         {"DATA1R", "[     ] / [     ]", "turq"},
         {"DATA2L", "----/-------", "turq"},
         {"DATA2R", "", "white"},
         {"DATA3L", Brackets10, "turq"},
         {"DATA3R", "", "turq"},
         {"DATA4L", "0000.0N", "green"},
         {"DATA5L", "---", "white"},
         {"DATA5R", "WIND>", "white"}});
    // No entry has been made in this block, yet no box is shown: the brackets mark the gaps here.
    EXPECT_TRUE(shownBoxes().empty());
    EXPECT_EQ(text("DATA6R").scale.y, 1.0f);

    // FROM/TO and the cost index lose their placeholders as soon as they have values, just as on
    // the active page.
    s.SecondaryInitA.Tropo = 38000;
    s.SecondaryInitA.CostIndex = 20;
    s.SecondaryInitA.FromIcao = "LFMN";
    s.SecondaryInitA.ToIcao = "LFPG";
    pass();
    expectScreen({{"DATA1R", "LFMN/LFPG", "turq"}, {"DATA5L", "20", "turq"}});
    EXPECT_EQ(text("DATA6R").scale.y, 1.2f);
    EXPECT_TRUE(shownBoxes().empty());
}

TEST_F(InitAPage, ThePositionLineFollowsTheAircraftAndIsStoredAsTheAlignPosition)
{
    // The simulator's raw position; the cycle converts it before the pages.
    constexpr long double TwoTo32 = 65536.0L * 65536.0L;
    // The latitude is 2^32 units per degree and the longitude 2^48 units per turn. So 45.5 is
    // shown as 45 degrees 30.0 minutes north, and -3.25 as 3 degrees 15.0 minutes west.
    fmgs.core.RawLatitude = 45.5L * TwoTo32;
    fmgs.core.RawLongitude = -3.25L * TwoTo32 * 65536.0L / 360;
    for (std::string_view page : {fpln::page::InitA, fpln::page::SecInitA}) {
        SCOPED_TRACE(page);
        s.McduPage = page;
        pass();
        EXPECT_EQ(text("DATA4L").text, "4530.0N");
        EXPECT_EQ(text("DATA4R").text, "00315.0W");
        // Each page stores the position in its own block, so the block is picked by the page just
        // drawn.
        const model::TMCDUinitA& init =
            s.McduPage == fpln::page::InitA ? s.ActiveInitA : s.SecondaryInitA;
        // Scaling 45.5 by a power of two loses nothing, so equality is exact. The longitude goes
        // through a division by 360 and needs a tolerance.
        EXPECT_EQ(init.AlignLat, 45.5L);
        EXPECT_NEAR(static_cast<double>(init.AlignLon), -3.25, 1e-12);
    }
    // Another page leaves the last position shown in the block.
    s.McduPage = fpln::page::Fpln;
    // The aircraft moves to 10 north while F-PLN is shown. The block must keep 45.5, because the
    // position is stored by the INIT pages and not by the conversion itself.
    fmgs.core.RawLatitude = 10 * TwoTo32;
    pass();
    EXPECT_EQ(s.ActiveInitA.AlignLat, 45.5L);
}

} // namespace
