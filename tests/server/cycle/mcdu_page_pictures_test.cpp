// The server's MCDU screen rendered offscreen on the DUPLICATE, LAT REV,
// DEPARTURE SID, STAR (of both plans), HOLD and AIRWAYS pages and on the
// F-PLN page after a departure or an arrival is inserted, as the MCDU
// window's viewer draws it. With A320_MCDU_PICTURES set to a folder, the
// pictures are written there (duplicate.png, latrev.png, departuresid.png,
// fpln-departure.png, star.png, sec-star.png, fpln-arrival.png, hold.png,
// airways.png).

#include "mcdu_pictures_fixture.h"
#include "server/fpln/plan_edit.h"

using fpln::McduKey;

namespace {

using McduPictures = McduPicturesFixture;

TEST_F(McduPictures, DuplicateAndLatRevPagesDrawTheirTexts)
{
    press({McduKey::INIT});
    enter("LFPG/LFMN");
    press({McduKey::RSK1, McduKey::FPLN});
    enter("AKOPA");
    press({McduKey::LSK2});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Duplicate);
    const auto [dupTurq, dupGreen, dupAmber] = colours(picture("duplicate.png"));
    EXPECT_GT(dupTurq, 50);  // the two idents
    EXPECT_GT(dupGreen, 50); // their positions

    press({McduKey::LSK1});
    enter("ABADO");
    press({McduKey::LSK3});
    press({McduKey::LSK3}); // beside ABADO, the empty scratchpad
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::LatRev);
    const auto [latTurq, latGreen, latAmber] = colours(picture("latrev.png"));
    EXPECT_GT(latTurq, 50);  // the entry fields and ALTN prompt
    EXPECT_GT(latGreen, 50); // the ident and position
}

TEST_F(McduPictures, DepartureSidPageWithItsChoicesAndThePlanAfterInsert)
{
    press({McduKey::INIT});
    enter("LFPG/LFMN");
    press({McduKey::RSK1, McduKey::FPLN});
    s.ActiveFplnCursor.firstLine = -1;
    // LAT REV at the origin, DEPARTURE, runway 09R, BSN1H, transition CTL.
    press({McduKey::LSK1, McduKey::LSK1, McduKey::LSK5, McduKey::LSK2, McduKey::RSK3});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::DepartureSid);
    ASSERT_EQ(text("DATA1R").text, "CTL");
    const auto [turq, green, amber] = colours(picture("departuresid.png"));
    EXPECT_GT(turq, 100); // line 1, the SID and the transitions
    EXPECT_GT(green, 20); // the origin

    // INSERT*: the F-PLN page with the runway and the SID's points.
    press({McduKey::RSK6});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Fpln);
    ASSERT_EQ(text("DATA2L").text, "09R");
    const auto [planTurq, planGreen, planAmber] = colours(picture("fpln-departure.png"));
    EXPECT_GT(planGreen, 100); // the origin, the runway and the SID points
}

TEST_F(McduPictures, StarPageWithAStarAndATransitionChosen)
{
    press({McduKey::INIT});
    enter("LFPG/LFMN");
    press({McduKey::RSK1, McduKey::FPLN});
    // LAT REV at the destination, ARRIVAL, ILS04L, NIZ1A, transition LTP.
    press({McduKey::LSK6, McduKey::RSK1, McduKey::LSK3, McduKey::LSK3, McduKey::RSK4});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Star);
    ASSERT_EQ(text("DATA2R").text, "LTP");
    ASSERT_EQ(text("DATA6R").text, "INSERT*");
    const auto [turq, green, amber] = colours(picture("star.png"));
    EXPECT_GT(turq, 100); // line 1, the STARs and the transitions
    EXPECT_GT(green, 20); // the destination

    // INSERT*: the F-PLN page with the discontinuity and the transition's fix.
    s.ActiveFplnCursor.firstLine = -1;
    press({McduKey::RSK6});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Fpln);
    ASSERT_EQ(text("DATA3L").text, "LTP");
    const auto [planTurq, planGreen, planAmber] = colours(picture("fpln-arrival.png"));
    EXPECT_GT(planGreen, 100); // the origin and the arrival's points
}

TEST_F(McduPictures, SecondaryStarPageDrawsTheViasPrompt)
{
    press({McduKey::INIT});
    enter("LFPG/LFMN");
    press({McduKey::RSK1, McduKey::SECFPLN});
    // COPY ACTIVE, LAT REV at the destination, ARRIVAL, ILS04L.
    press({McduKey::LSK1, McduKey::LSK6, McduKey::RSK1, McduKey::LSK3});
    pass();
    ASSERT_TRUE(s.EditingSecondary);
    ASSERT_EQ(s.McduPage, fpln::page::Star);
    // White in the left column of line 2, between line 1's approach and
    // line 3's STAR label: the " APPR" label and the "<VIAS" prompt.
    const QImage img = picture("sec-star.png");
    int white = 0;
    for (int y = 80; y < 122; ++y)
        for (int x = 0; x < 160; ++x) {
            const QColor c = img.pixelColor(x, y);
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        }
    EXPECT_GT(white, 100);
}

TEST_F(McduPictures, HoldAndAirwaysPagesFromAPlanFixOnAnAirway)
{
    s.ActiveFpln = {fpln::newPoint("BRY", 48.407L, 3.294778L),
                    fpln::newPoint("DJL", 47.270778L, 5.097333L)};
    s.ActiveFpln[0].LegCourse = 127;
    s.McduPage = fpln::page::LatRev;
    s.RevisedIndex = 1;
    press({McduKey::LSK3});
    enter("/4.5");
    press({McduKey::LSK3});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Hold);
    ASSERT_EQ(text("DATA3L").text, "0.0/4.5");
    const auto [holdTurq, holdGreen, holdAmber] = colours(picture("hold.png"));
    EXPECT_GT(holdTurq, 50);  // course, turn, time and distance
    EXPECT_GT(holdGreen, 20); // the fix

    press({McduKey::LSK6, McduKey::RSK5});
    enter("A1");
    press({McduKey::LSK1});
    enter("SPR");
    press({McduKey::RSK1});
    pass();
    ASSERT_EQ(s.McduPage, fpln::page::Airways);
    ASSERT_EQ(text("DATA1R").text, "SPR");
    const auto [awyTurq, awyGreen, awyAmber] = colours(picture("airways.png"));
    EXPECT_GT(awyTurq, 50);  // the airway and its TO fix
    EXPECT_GT(awyGreen, 20); // the start fix
}

} // namespace
